-- The engine build's animation classes: silent refusals instead of messages.
local testhost = require 'testhost'

local function count(...) return select('#', ...) end
local function pack(...) return { n = select('#', ...), ... } end
local function registered(name) return debug.getregistry()[name] end

describe('cc.HugeAnimManager', function()
  local manager = cc.HugeAnimManager:getInstance()

  it('gives the one manager only to a call made on the class', function()
    assert.are.equal(registered('cc.HugeAnimManager'), getmetatable(manager))
    assert.are.equal(manager, cc.HugeAnimManager:getInstance())
    assert.are.equal(0, count(cc.HugeAnimManager.getInstance()))
    assert.are.equal(0, count(cc.HugeAnimManager:getInstance(1)))
    assert.is_nil(manager.retain, 'no cc.Ref methods')
  end)

  it('loads the strings and the numbers of a list', function()
    manager:purgeAnimations()
    manager:loadAnimations({ 'walk', true, 'run', 7, {} })
    for _, name in ipairs({ 'walk', 'run', '7' }) do
      assert.is_not_nil(cc.HugeAnimeNode:create(name), name)
    end
    assert.is_nil(cc.HugeAnimeNode:create('true'), 'a boolean entry is skipped')
    assert.is_nil(cc.HugeAnimeNode:create('fly'))
  end)

  it('refuses silently, but reports a list that is not a table', function()
    local cases = {
      function() return manager:loadAnimations() end,
      function() return manager:loadAnimations({ 'a' }, 1) end,
      function() return manager.loadAnimations(nil, { 'fly' }) end,
      function() return manager.purgeAnimations() end,
      function() return manager.purgeAnimations({}) end,
    }
    for i, f in ipairs(cases) do
      local results = pack(pcall(f))
      assert.is_true(results[1], 'case ' .. i)
      assert.are.equal(1, results.n, 'case ' .. i .. ' returns nothing')
    end
    assert.is_nil(cc.HugeAnimeNode:create('fly'), 'a nil manager loads nothing')
    local ok, err = pcall(manager.loadAnimations, manager, 7)
    assert.is_false(ok)
    assert.are.equal("invalid arguments in function 'lua_cc_HugeAnimManager_loadAnimations'",
                     tostring(err):sub(-#"invalid arguments in function 'lua_cc_HugeAnimManager_loadAnimations'"))
  end)
end)

describe('cc.HugeAnimeNode', function()
  local manager = cc.HugeAnimManager:getInstance()
  manager:loadAnimations({ 'walk' })

  it('makes nodes typed as its own class and as nodes', function()
    local node = cc.HugeAnimeNode:create('walk')
    assert.are.equal(registered('cc.HugeAnimeNode'), getmetatable(node))
    assert.is_function(node.play)
    assert.is_function(node.stop)
    assert.are.equal(registered('cc.Node'), getmetatable(registered('cc.HugeAnimeNode')), 'a node in Lua')
    assert.are.equal(0, count(cc.HugeAnimeNode:create()))
    assert.are.equal(0, count(cc.HugeAnimeNode:create('walk', 1)))
    assert.are.equal(0, count(cc.HugeAnimeNode:create({})))
    assert.are.equal(1, count(cc.HugeAnimeNode:create(nil)), 'nil reads as the empty name')
    assert.is_nil(cc.HugeAnimeNode:create(nil))
  end)

  it('plays only with two or four readable arguments', function()
    local node = cc.HugeAnimeNode:create('walk')
    -- An empty clip reaches the engine, which logs its refusal: that shows which calls get through.
    local cases = {
      { function() node:play('', 1) end, true },
      { function() node:play('', 1, 'next', 2) end, true },
      { function() node:play('', '2') end, true },
      { function() node:play('') end, false },
      { function() node:play('', 1, 'next') end, false },
      { function() node:play('', 'x') end, false },
      { function() node:play('', 1, 'next', 'x') end, false },
      { function() node:play({}, 1) end, false },
      { function() cc.HugeAnimeNode.play(nil, '', 1) end, false },
      { function() cc.HugeAnimeNode.play(manager, '', 1) end, false },
    }
    for i, c in ipairs(cases) do
      testhost.clear_log()
      assert.are.equal(0, count(c[1]()), 'case ' .. i)
      local reached = false
      for _, line in ipairs(testhost.log()) do
        if line:find('HugeAnimeNode::Play', 1, true) then reached = true end
      end
      assert.are.equal(c[2], reached, 'case ' .. i)
    end
    node:play('idle', 1)
    node:stop(1, 2, 3)
    cc.HugeAnimeNode.stop()
    cc.HugeAnimeNode.stop(manager)
  end)
end)
