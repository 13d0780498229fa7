-- Hostile scripts against object lifetimes, node events and listeners: nothing
-- freed may reach Lua, each event comes once, and big trees stay fast.
local th = require 'testhost'
local spec = require 'spec_support'

local DT = 1 / 60
local director = cc.Director:getInstance()

local function running_scene()
  local scene = cc.Scene:create()
  if director:getRunningScene() then director:replaceScene(scene) else director:runWithScene(scene) end
  th.step(2, DT)
  return scene
end

-- CPU seconds that f takes.
local function cpu(f)
  local t = os.clock()
  f()
  return os.clock() - t
end

describe('lifetimes', function()
  after_each(function() th.drain() end)

  it('drop a freed node from every dispatcher, the ones scripts made too', function()
    local scene = running_scene()
    local own = cc.EventDispatcher:new()
    own:retain()
    local calls = 0
    local node = cc.Node:create()
    scene:addChild(node)
    local l = cc.EventListenerCustom:create('poke', function(event)
      calls = calls + 1
      event:getCurrentTarget()
    end)
    own:addEventListenerWithSceneGraphPriority(l, node)
    own:dispatchEvent(cc.EventCustom:new('poke'))
    assert.are.equal(1, calls)
    scene:removeChild(node)
    node = nil
    th.drain()
    own:dispatchEvent(cc.EventCustom:new('poke'))
    assert.are.equal(1, calls, 'the listener of the freed node is gone')
    own:release()
  end)

  it('keep a node and its parent alive while their events run', function()
    local scene = running_scene()
    local events = {}
    local node = cc.Node:create()
    node:registerScriptHandler(function(ev)
      events[#events + 1] = ev
      if ev == 'enter' then
        director:replaceScene(cc.Scene:create())
        director:mainLoop()
        th.drain()
        collectgarbage()
      end
    end)
    scene:addChild(node)
    th.step(2, DT)
    th.drain()
    assert.are.equal('enter', events[1])
    assert.is_true(#events >= 2, 'the old scene left and took the node with it')
  end)

  it('send exit and cleanup once when a node removes itself in its handlers', function()
    for _, on in ipairs({ 'exitTransitionStart', 'exit', 'cleanup' }) do
      local scene = running_scene()
      local count = {}
      local node = cc.Node:create()
      node:registerScriptHandler(function(ev)
        count[ev] = (count[ev] or 0) + 1
        if ev == on then node:removeFromParent() end
      end)
      scene:addChild(node)
      node:removeFromParent()
      assert.are.equal(1, count.exit, on)
      assert.are.equal(1, count.exitTransitionStart, on)
      assert.are.equal(1, count.cleanup, on)
      assert.is_nil(node:getParent(), on)
      -- The whole-children removal too.
      count = {}
      scene:addChild(node)
      scene:removeAllChildren()
      assert.are.equal(1, count.exit, on)
      assert.are.equal(1, count.cleanup, on)
    end
  end)

  it('remove many nodes with listeners and build deep trees in near-linear time', function()
    local scene = running_scene()
    local d = director:getEventDispatcher()
    local function remove_many(n)
      local parent = cc.Node:create()
      scene:addChild(parent)
      for i = 1, n do
        local child = cc.Node:create()
        parent:addChild(child)
        local l = cc.EventListenerTouchOneByOne:create()
        l:registerScriptHandler(function() return true end, 40)
        d:addEventListenerWithSceneGraphPriority(l, child)
      end
      return cpu(function()
        parent:removeAllChildren()
        th.drain()
        scene:removeChild(parent)
        th.drain()
      end)
    end
    local function build_deep(n)
      return cpu(function()
        local root = cc.Node:create()
        root:retain()
        local tip = root
        for i = 1, n do
          local child = cc.Node:create()
          tip:addChild(child)
          tip = child
        end
        th.drain()
        root:release()
      end)
    end
    -- Four times the work in well under sixteen times the time.
    for _, f in ipairs({ remove_many, build_deep }) do
      f(500)
      local small, big = f(1000), f(4000)
      assert.is_true(big < small * 10 + 0.05, string.format('%.3f s against %.3f s', big, small))
    end
    assert.is_true(build_deep(20000) < 3, 'a tree 20,000 levels deep')
  end)

  it('cast an object only to its own class or one it derives from', function()
    local node, sprite = cc.Node:create(), cc.Sprite:create()
    local cases = {
      { node, 'cc.Sprite', false },
      { node, 'cc.Director', false },
      { node, 'cc.Node', true },
      { node, 'cc.Ref', true },
      { sprite, 'cc.Node', true },
      { sprite, 'cc.Sprite', true },
      { sprite, 'cc.Label', false },
      { sprite, 'no.Such', false },
    }
    for _, c in ipairs(cases) do
      local cast = bridge.cast(c[1], c[2])
      assert.are.equal(c[3], cast ~= nil, tostring(c[1]) .. ' as ' .. c[2])
    end
    assert.is_nil(bridge.cast(newproxy(), 'cc.Node'))
  end)

  it('give custom listeners made with no name the events of the empty name', function()
    local d = director:getEventDispatcher()
    local heard = 0
    local l = cc.EventListenerCustom:create(nil, function() heard = heard + 1 end)
    d:addEventListenerWithFixedPriority(l, 1)
    d:dispatchEvent(cc.EventCustom:new(''))
    d:dispatchEvent(cc.EventCustom:new('other'))
    d:dispatchEvent(cc.EventKeyboard:new(1, true))
    d:removeEventListener(l)
    assert.are.equal(1, heard)
  end)
  it('refuse a collector that a script calls itself, and free the object once when Lua collects it', function()
    -- Every class with a collector of its own, an object of it and a use of it.
    local cases = {
      { 'cc.AABB', function() return cc.AABB:new() end, function(o) return o:isEmpty() end },
      { 'cc.OBB', function() return cc.OBB:new() end, function(o) return bridge.type(o) == 'cc.OBB' end },
      { 'cc.Ray', function() return cc.Ray:new() end, function(o) return bridge.type(o) == 'cc.Ray' end },
      { 'ccexp.AudioProfile', function() return ccexp.AudioProfile:new() end,
        function(o) return o.name == '' end },
      { 'cc.XMLHttpRequest', function() return cc.XMLHttpRequest:new() end, function(o) return o.readyState == 0 end },
      { 'cc.GLNode', function() return cc.GLNode:create() end, function(o) return o:getPosition() == 0 end },
      { 'cc.CSLoader', function() return cc.CSLoader:getInstance() end,
        function(o) return o == cc.CSLoader:getInstance() end },
    }
    local other = cc.AABB:new()
    for _, c in ipairs(cases) do
      local object = c[2]()
      local collector = rawget(getmetatable(object), '.collector')
      assert.is_function(collector, c[1])
      for _, arg in ipairs({ object, other, 1, 'x', {} }) do
        spec.contains(spec.error_of(collector, arg), 'a collector runs only when Lua collects its object')
      end
      spec.contains(spec.error_of(collector), 'a collector runs only when Lua collects its object')
      assert.is_true(c[3](object), c[1] .. ' still works')
      object = nil
      collectgarbage('collect')
      collectgarbage('collect')
    end
    assert.is_true(other:isEmpty())
  end)
end)
