-- The preloaded network modules: LuaSocket's C and Lua modules, pack and the
-- three names the embedded modules ask for.
require 'testhost'
local spec = require 'spec_support'

describe('network preloading', function()
  it('preloads every module without touching the search paths', function()
    for _, name in ipairs({ 'socket.core', 'mime.core', 'pack', 'ltn12', 'mime', 'socket.ftp', 'socket.headers',
                            'socket.http', 'socket.mbox', 'socket.smtp', 'socket.tp', 'socket.url', 'socket' }) do
      assert.are.equal('function', type(package.preload[name]), name)
    end
    -- The three names the embedded modules ask for come from the last searcher.
    for _, name in ipairs({ 'socket.socket', 'socket.ltn12', 'socket.mime' }) do
      assert.is_nil(package.preload[name], name)
      assert.are.equal('function', type(package.loaders[#package.loaders](name)), name)
    end
    assert.is_nil(package.loaders[#package.loaders]('socket.other'))
  end)

  it('preloads exactly the names the README lists', function()
    local readme = assert(io.open('../../README.md')):read('*a'):gsub('\n%s*', ' ')
    local list = assert(readme:match('the host preloads these names: (.-)%. '))
    local listed, preloaded = {}, {}
    for name in list:gmatch('"([^"]+)"') do listed[#listed + 1] = name end
    for name in pairs(package.preload) do
      if name ~= 'testhost' then preloaded[#preloaded + 1] = name end -- the test runner's own
    end
    table.sort(listed)
    table.sort(preloaded)
    assert.are.same(preloaded, listed)
    -- The names it says are not preloaded are not.
    for _, name in ipairs({ 'socket.socket', 'socket.ltn12', 'socket.mime' }) do
      assert.truthy(readme:find('"' .. name .. '"', 1, true), name)
      assert.is_nil(package.preload[name], name)
    end
  end)

  it('stores each embedded module compiled from its own text', function()
    for _, name in ipairs({ 'ltn12', 'mime', 'socket.ftp', 'socket.headers', 'socket.http', 'socket.mbox',
                            'socket.smtp', 'socket.tp', 'socket.url', 'socket' }) do
      local chunk = package.preload[name]
      local info = debug.getinfo(chunk, 'S')
      assert.are.equal('main', info.what, name)
      assert.is_truthy(#info.source > 200 and info.source:find('local', 1, true), name) -- the text is the chunk's name
      local dumped = string.dump(chunk)
      assert.are.equal('\27Lua', dumped:sub(1, 4), name)
      assert.are.equal(chunk, setfenv(chunk, getfenv(chunk)), name)
    end
    assert.is_truthy(debug.getinfo(package.preload['socket.url'], 'S').source:find('URL 1.0.3', 1, true))
  end)

  it("lets a game's own socket/socket.lua win over the alias", function()
    local dir = cc.FileUtils:getInstance():getWritablePath() .. 'net_own/'
    assert.is_true(cc.FileUtils:getInstance():createDirectory(dir .. 'socket'))
    local f = assert(io.open(dir .. 'socket/socket.lua', 'wb'))
    f:write('return { own = true }')
    f:close()
    local path, loaded = package.path, package.loaded['socket.socket']
    package.path = dir .. '?.lua;' .. path
    package.loaded['socket.socket'] = nil
    local ok, own = pcall(require, 'socket.socket')
    package.path = path
    package.loaded['socket.socket'] = loaded
    assert.is_true(ok, tostring(own))
    assert.is_true(own.own)
  end)

  it('loads the Lua modules over the native ones', function()
    local socket = require('socket')
    assert.are.equal('function', type(socket.tcp))
    assert.are.equal(socket, require('socket.socket'))
    assert.are.equal('LTN12 1.0.3', require('ltn12')._VERSION)
    assert.are.equal(require('ltn12'), require('socket.ltn12'))
    assert.are.equal(require('mime'), require('socket.mime'))
    assert.are.equal('URL 1.0.3', require('socket.url')._VERSION)
    assert.are.equal('table', type(require('socket.mbox')))
    for _, name in ipairs({ 'socket.http', 'socket.tp', 'socket.headers', 'socket.smtp', 'socket.ftp' }) do
      assert.are.equal('table', type(require(name)), name)
    end
  end)

  it('round-trips base64 through mime', function()
    local mime = require('mime')
    local bytes = 'any\0bytes\255here'
    local encoded = mime.b64(bytes)
    assert.are.equal('YW55AGJ5dGVz/2hlcmU=', encoded)
    assert.are.equal(bytes, (mime.unb64(encoded)))
  end)

  it('echoes through a loopback TCP connection', function()
    local socket = require('socket')
    local server = assert(socket.bind('127.0.0.1', 0))
    local _, port = server:getsockname()
    local client = assert(socket.connect('127.0.0.1', port))
    local peer = assert(server:accept())
    client:settimeout(5)
    peer:settimeout(5)
    assert(client:send('ping\n'))
    local line = assert(peer:receive('*l'))
    assert(peer:send(line:upper() .. '\n'))
    assert.are.equal('PING', client:receive('*l'))
    client:close()
    peer:close()
    server:close()
  end)

  it('requests a page from a loopback HTTP server through socket.http', function()
    local server = assert(io.popen('exec ' .. spec.python .. ' ../engine/network/http_server.py'))
    local port, pid = server:read('*n', '*n')
    local http = require('socket.http')
    local ltn12 = require('ltn12')
    local base = 'http://127.0.0.1:' .. port
    local body, code, headers = http.request(base .. '/doc.json')
    assert.are.equal(200, code)
    assert.are.equal('{"name": "doc", "items": [1, 2, 3]}', body)
    assert.are.equal('application/json', headers['content-type'])
    local echoed = {}
    local _, postCode = http.request({ url = base .. '/echo', method = 'POST', source = ltn12.source.string('a=1'),
                                       headers = { ['content-length'] = 3 }, sink = ltn12.sink.table(echoed) })
    assert.are.equal(200, postCode)
    assert.are.equal('a=1', table.concat(echoed))
    local _, missing = http.request(base .. '/missing')
    assert.are.equal(404, missing)
    os.execute('kill ' .. pid)
    server:close()
  end)

  it('lets an error of a socket function reach the script', function()
    local socket = require('socket')
    local ok, e = pcall(socket.tcp().settimeout)
    assert.is_false(ok)
    assert.truthy(tostring(e):find('tcp', 1, true), tostring(e))
  end)
end)
