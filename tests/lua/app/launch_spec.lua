-- The state that launch leaves to scripts.
local testhost = require 'testhost'

describe('launch', function()
  it('replaces print and adds release_print', function()
    testhost.clear_log()
    print('not logged')
    release_print('logged', 1, nil, true, {})
    assert.are.same({ '[LUA-print] logged\t1\tnil\ttrue\ttable' }, testhost.log())
  end)

  it('puts the script loader second in package.loaders', function()
    -- Lua's four, the script loader, and the network module's alias searcher last.
    assert.are.equal(4 + 1 + 1, #package.loaders)
    local tmp = os.tmpname()
    os.remove(tmp)
    local dir = tmp .. '_mods'
    os.execute('mkdir -p ' .. dir .. '/pkg')
    local f = io.open(dir .. '/pkg/mod.lua', 'w')
    f:write('return "module body"')
    f:close()
    local saved = package.path
    package.path = dir .. '/?.lua;' .. saved
    assert.are.equal('module body', require 'pkg.mod')
    package.path = saved
    os.execute('rm -rf ' .. dir)
  end)

  it('steps frames without leaking objects', function()
    testhost.step(1)
    local before = testhost.live_objects()
    testhost.step(3, 0.5)
    assert.are.equal(before, testhost.live_objects())
    assert.has_error(function() testhost.step(-1) end)
    assert.has_error(function() testhost.step(1, 0) end)
  end)
end)
