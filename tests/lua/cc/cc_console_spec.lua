-- Console commands in Lua over a real connection, raw writes to it and the
-- console's pause; whole text files; the user-default singleton; the
-- application's 64-bit iOS test.
local spec = require 'spec_support'
local error_of, ends_with, manual_count, member_count = spec.error_of, spec.ends_with, spec.manual_count,
  spec.member_count
local th = require 'testhost'
local socket = require 'socket'

local console = cc.Director:getInstance():getConsole()
local writable = cc.FileUtils:getInstance():getWritablePath()

-- A connected pair of TCP sockets on the loopback interface: the console
-- reads from `served`, the test writes to `client`.
local function connection()
  local server = assert(socket.bind('127.0.0.1', 0))
  local _, port = server:getsockname()
  local client = assert(socket.connect('127.0.0.1', port))
  local served = assert(server:accept())
  server:close()
  client:settimeout(5)
  return client, served
end

-- Steps frames until f() holds, at most `limit` frames.
local function step_until(f, limit)
  for _ = 1, limit or 200 do
    if f() then return true end
    th.step(1)
  end
  return f()
end

describe('cc.Console', function()
  local client, served
  before_each(function()
    client, served = connection()
    assert.is_true(console:listenOnFileDescriptor(served:getfd()))
  end)
  after_each(function()
    console:stop()
    client:close()
    served:close()
  end)

  it('runs the Lua function of a command with the descriptor and the arguments', function()
    local calls = {}
    console:addCommand({ name = 'greet', help = 'says hello' }, function(fd, args) calls[#calls + 1] = { fd, args } end)
    console:addCommand({ name = 'quiet' }, function(fd, args) calls[#calls + 1] = { 'quiet', args } end)
    client:send('greet  world and all\r\nunknown thing\nquiet\ngre')
    assert.is_true(step_until(function() return #calls >= 2 end))
    assert.are.same({ { served:getfd(), 'world and all' }, { 'quiet', '' } }, calls)
    client:send('et again\n')
    assert.is_true(step_until(function() return #calls >= 3 end))
    assert.are.same({ served:getfd(), 'again' }, calls[3], 'a line split across writes')
  end)

  it('sends raw text to a connection, and survives a peer that has gone', function()
    console:send(served:getfd(), 'raw\0bytes\n')
    assert.are.equal('raw\0bytes', client:receive('*l'))
    client:close()
    for _ = 1, 3 do console:send(served:getfd(), string.rep('x', 65536)) end
    console:send('not a descriptor', 'ignored')
    console:send(-1, 'ignored')
  end)

  it('keeps each command function under a custom handler kind of the console, 10000 and up', function()
    local fresh = {}
    ScriptHandlerMgr:getInstance():removeObjectAllHandlers(console)  -- the first custom kind is 10000 again
    console:addCommand({ name = 'one' }, function() fresh[#fresh + 1] = 'one' end)
    console:addCommand({ name = 'two' }, function() fresh[#fresh + 1] = 'two' end)
    console:addCommand('not a table', function() fresh[#fresh + 1] = 'never' end)
    -- Removing kind 10001 releases the second function; the first stays.
    ScriptHandlerMgr:getInstance():unregisterScriptHandler(console, 10001)
    client:send('two\none\n')
    assert.is_true(step_until(function() return #fresh >= 1 end))
    th.step(2)
    assert.are.same({ 'one' }, fresh)
  end)

  it('waits no time for 0 seconds and counts its arguments', function()
    local t = os.clock()
    console:wait(0)
    console:wait('soon')
    assert.is_true(os.clock() - t < 1)
    local cases = {
      { function() console:wait() end, 'cc.Console:wait has wrong number of arguments: 0, was expecting 1' },
      { function() console:send(1) end, 'cc.Console:send has wrong number of arguments: 1, was expecting 2' },
      { function() console:addCommand({}) end, 'cc.Console:addCommand has wrong number of arguments: 1, was expecting 2' },
    }
    for i, c in ipairs(cases) do
      local e = error_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ': ' .. e)
    end
  end)
end)

describe('services', function()
  it('read whole text files, nil for a missing one', function()
    local files = cc.FileUtils:getInstance()
    local text = 'first line\nsecond line\n\n  last'
    local f = assert(io.open(writable .. 'pconsole_text.txt', 'wb'))
    f:write(text)
    f:close()
    assert.are.equal(text, files:getStringFromFile(writable .. 'pconsole_text.txt'))
    assert.is_nil(files:getStringFromFile(writable .. 'pconsole_missing.txt'))
    local empty = assert(io.open(writable .. 'pconsole_empty.txt', 'wb'))
    empty:close()
    assert.are.equal('', files:getStringFromFile(writable .. 'pconsole_empty.txt'))
    local cases = {
      { function() files:getStringFromFile() end, manual_count('cc.FileUtils:getStringFromFile', 0, 1) },
      { function() files:getStringFromFile({}) end, manual_count('cc.FileUtils:getStringFromFile', 1, 1) },
      { function() files:getStringFromFile(true) end, manual_count('cc.FileUtils:getStringFromFile', 1, 1) },
    }
    for i, c in ipairs(cases) do
      local e = error_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ': ' .. e)
    end
  end)

  it('give the user defaults and the iOS test', function()
    local defaults = cc.UserDefault:getInstance()
    assert.are.equal(defaults, cc.UserDefault:getInstance())
    assert.are.equal(debug.getregistry()['cc.UserDefault'], getmetatable(defaults))
    defaults:setIntegerForKey('pconsole', 7)
    assert.are.equal(7, defaults:getIntegerForKey('pconsole'))
    local e = error_of(function() cc.UserDefault:getInstance(1) end)
    assert.is_true(ends_with(e, manual_count('cc.UserDefault:getInstance', 1, 0)), e)

    local app = cc.Application:getInstance()
    assert.is_false(app:isIOS64bit())
    e = error_of(function() app:isIOS64bit(1) end)
    assert.is_true(ends_with(e, member_count('cc.Application:isIOS64bit', 1, 0)), e)
  end)
end)
