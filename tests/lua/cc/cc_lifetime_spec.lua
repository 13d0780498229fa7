-- Hostile scripts against object lifetimes, node events and listeners: nothing
-- freed may reach Lua, each event comes once, and big trees stay fast.
local th = require 'testhost'
local spec = require 'spec_support'
local error_of = spec.error_of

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

  it('let a class collector free only an object of its class that Lua owns', function()
    local sprite = cc.Sprite3D:create('../engine/3d/fixtures/shapes.obj')
    local node = cc.Node:create()
    -- class, an object of the class Lua does not own, an owned object of another class
    local classes = {
      { cc.AABB, sprite:getAABB(), function() return cc.OBB:new() end },
      { cc.OBB, nil, function() return cc.AABB:new() end },
      { cc.Ray, nil, function() return cc.AABB:new() end },
      { cc.CSLoader, cc.CSLoader:getInstance(), function() return cc.Ray:new() end },
      { ccexp.AudioProfile, ccexp.AudioEngine:getDefaultProfile(), function() return cc.CSLoader:new() end },
    }
    for _, c in ipairs(classes) do
      local class, foreign = c[1], c[3]()
      local collect = class['.collector']
      local name = bridge.type(class:new())
      assert.are.equal('function', type(collect), name)
      local ignored = { class, 1, {}, 'x', true, newproxy(), node, foreign, c[2] or false }
      for i, value in ipairs(ignored) do
        collect(value)
        assert.is_true(pcall(collect), name .. ': no argument')
        assert.are_not.equal('nil', bridge.type(value), name .. ', case ' .. i)
      end
      assert.is_false(bridge.isnull(foreign), name .. ': the object of another class was freed')
      -- An owned object of the class is freed once, and its userdata is dead.
      local own = class:new()
      collect(own)
      assert.is_true(bridge.isnull(own), name .. ': the owned object is still held')
      collect(own)
      own = nil
      collectgarbage('collect')
    end
    assert.is_true(sprite:getAABB():isEmpty() == false, 'the sprite keeps its box')
    assert.is_true(cc.CSLoader:getInstance() ~= nil)
    assert.are.equal('number', type(ccexp.AudioEngine:getDefaultProfile().maxInstances))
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
    -- The collectors of the classes whose objects Lua owns through the
    -- ownership list ignore what is not such an object (the case above); the
    -- others refuse any call that is not Lua's collection.
    local cases = {
      { 'cc.AABB', function() return cc.AABB:new() end, function(o) return o:isEmpty() end, true },
      { 'cc.OBB', function() return cc.OBB:new() end, function(o) return bridge.type(o) == 'cc.OBB' end, true },
      { 'cc.Ray', function() return cc.Ray:new() end, function(o) return bridge.type(o) == 'cc.Ray' end, true },
      { 'ccexp.AudioProfile', function() return ccexp.AudioProfile:new() end,
        function(o) return o.name == '' end, true },
      { 'cc.XMLHttpRequest', function() return cc.XMLHttpRequest:new() end, function(o) return o.readyState == 0 end },
      { 'cc.GLNode', function() return cc.GLNode:create() end, function(o) return o:getPosition() == 0 end },
      { 'cc.CSLoader', function() return cc.CSLoader:getInstance() end,
        function(o) return o == cc.CSLoader:getInstance() end, true },
    }
    local other = cc.AABB:new()
    for _, c in ipairs(cases) do
      local object = c[2]()
      local collector = rawget(getmetatable(object), '.collector')
      assert.is_function(collector, c[1])
      if c[4] then
        for _, arg in ipairs({ 1, 'x', {} }) do
          assert.is_true(pcall(collector, arg), c[1])
        end
        assert.is_true(pcall(collector), c[1])
      else
        for _, arg in ipairs({ object, other, 1, 'x', {} }) do
          spec.contains(spec.error_of(collector, arg), 'a collector runs only when Lua collects its object')
        end
        spec.contains(spec.error_of(collector), 'a collector runs only when Lua collects its object')
      end
      assert.is_true(c[3](object), c[1] .. ' still works')
      object = nil
      collectgarbage('collect')
      collectgarbage('collect')
    end
    assert.is_true(other:isEmpty())
  end)
end)

describe('actions and the nodes they name', function()
  after_each(function() th.drain() end)

  -- A node of the running scene, held by nothing else once the pool drains:
  -- taking it out of the scene frees it.
  local function scene_node(scene)
    local n = cc.Node:create()
    scene:addChild(n)
    th.drain()
    return n
  end

  local function free(n)
    n:removeFromParent()
    th.drain()
  end

  it('give no target once the node is freed, however the action got it', function()
    local scene = running_scene()
    local cases = {
      { 'stopped by stopAction', function(a, n) n:runAction(a); th.step(2, DT); n:stopAction(a) end },
      { 'stopped by stopAllActions', function(a, n) n:runAction(a); th.step(2, DT); n:stopAllActions() end },
      { 'stopped by cleanup', function(a, n) n:runAction(a); th.step(2, DT); n:cleanup() end },
      { 'still running', function(a, n) n:runAction(a); th.step(2, DT) end },
      { 'finished', function(a, n) n:runAction(a); th.step(40, DT) end },
      { 'setTarget, never run', function(a, n) a:setTarget(n) end },
      { 'setOriginalTarget, never run', function(a, n) a:setOriginalTarget(n) end },
    }
    for _, c in ipairs(cases) do
      local action = cc.MoveBy:create(0.25, { x = 10, y = 0 })
      action:retain()
      local n = scene_node(scene)
      c[2](action, n)
      free(n)
      assert.is_nil(action:getTarget(), c[1])
      assert.is_nil(action:getOriginalTarget(), c[1])
      action:release()
    end
  end)

  it('never step an action shared by two composites into a freed node', function()
    local scene = running_scene()
    local makers = {
      Spawn = function(inner) return cc.Spawn:create(inner, cc.DelayTime:create(1)) end,
      Sequence = function(inner) return cc.Sequence:create(inner, cc.DelayTime:create(1)) end,
      Repeat = function(inner) return cc.Repeat:create(inner, 2) end,
    }
    for name, make in pairs(makers) do
      local move = cc.MoveBy:create(1, { x = 100, y = 0 })
      move:retain()
      local a, b = scene_node(scene), scene_node(scene)
      a:runAction(make(move))
      b:runAction(make(move))  -- the inner action now names b
      th.step(3, DT)
      local ax = a:getPositionX()
      free(b)
      th.step(10, DT)  -- a's composite steps the inner action, which has no target now
      assert.are.equal(ax, a:getPositionX(), name)
      assert.are.equal(1, a:getNumberOfRunningActions(), name)
      assert.is_nil(move:getTarget(), name)
      assert.is_nil(move:getOriginalTarget(), name)
      free(a)
      move:release()
    end
    -- Stepped by hand without a target, an action changes nothing.
    local loose = cc.MoveBy:create(1, { x = 5, y = 5 })
    loose:step(0.5)
    loose:update(0.5)
    assert.is_nil(loose:getTarget())
  end)

  it('keep the object a binding was called on until the call returns', function()
    local scene = running_scene()
    local n = scene_node(scene)
    local ran = 0
    local seq = cc.Sequence:create(cc.CallFunc:create(function()
      ran = ran + 1
      scene:removeAllChildren()  -- frees n, whose action manager holds the sequence's only reference
    end), cc.DelayTime:create(1))
    n:runAction(seq)
    th.drain()
    seq:update(0.5)
    assert.are.equal(1, ran)
    local err = error_of(seq.update, seq, 0.75)
    assert.is_truthy(err and err:find('object was destroyed', 1, true), tostring(err))
  end)
end)
