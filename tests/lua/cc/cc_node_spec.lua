-- cc.Ref and cc.Node as scripts see them.
local testhost = require 'testhost'
local spec = require 'spec_support'
local ends_with, member_count = spec.ends_with, spec.member_count

-- The message of the error that f raises.
local err_of = spec.error_of

-- Shows the scene: runs it first, replaces the running one after.
local function show(scene)
  local director = cc.Director:getInstance()
  if director:getRunningScene() then director:replaceScene(scene) else director:runWithScene(scene) end
  testhost.step(2)
end

-- The node events that reach n's handler, in order.
local function record_events(n)
  local events = {}
  ScriptHandlerMgr:getInstance():registerScriptHandler(n, function(ev) events[#events + 1] = ev end, 0)
  return events
end

local function has(list, value)
  for _, v in ipairs(list) do if v == value then return true end end
  return false
end

describe('cc.Node', function()
  local node
  before_each(function() node = cc.Node:create() end)

  it('places a node by two numbers or by a table', function()
    node:setPosition(3, 4)
    assert.are.same({ 3, 4 }, { node:getPositionX(), node:getPositionY() })
    node:setPosition({ x = 5, y = 6 })
    assert.are.same({ 5, 6 }, { node:getPositionX(), node:getPositionY() })
  end)

  it('raises the exact count and conversion messages', function()
    local cases = {
      { function() node:setPosition(3) end, member_count('cc.Node:setPosition', 1, 1) },
      { function() node:setPosition('a', 2) end, member_count('cc.Node:setPosition', 2, 1) },
      { function() node:setScale('big') end, member_count('cc.Node:setScale', 1, 1) },
      { function() node:removeChild() end, member_count('cc.Node:removeChild', 0, 1) },
      { function() node:addChild(cc.Node:create(), 0, {}) end, member_count('cc.Node:addChild', 3, 3) },
      { function() node:removeFromParent(1, 2) end, member_count('cc.Node:removeFromParent', 2, 0) },
      { function() node:removeAllChildren('x') end, member_count('cc.Node:removeAllChildren', 1, 0) },
      { function() node:setOnEnterCallback() end, member_count('cc.Node:setOnEnterCallback', 0, 1) },
      { function() node:draw(1, 2) end, member_count('cc.Node:draw', 2, 3) },
      { function() node:visit(1, 2) end, member_count('cc.Node:visit', 2, 3) },
      -- A null renderer never reaches the engine: it fails its reading.
      { function() node:draw(nil, {}, 0) end, member_count('cc.Node:draw', 3, 3) },
      { function() node:visit(nil, {}, 0) end, member_count('cc.Node:visit', 3, 3) },
      { function() cc.Node.create() end, 'cc.Node:create has wrong number of arguments: -1, was expecting 0\n ' },
      { function() node:setTag('x') end, "invalid arguments in function 'lua_cc_Node_setTag'" },
      { function() node:removeChild({}) end, "invalid arguments in function 'lua_cc_Node_removeChild'" },
    }
    for i, c in ipairs(cases) do
      local e = err_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ' gave: ' .. e)
    end
  end)

  it('refuses a self that is not a live node', function()
    assert.has_error(function() cc.Node.setTag(nil, 1) end)
    assert.has_error(function() cc.Node.setTag({}, 1) end)
    assert.has_error(function() cc.Node.setTag(cc.Touch:new(), 1) end)
    local dead = cc.Node:create()
    testhost.drain()
    assert.has_error(function() dead:setTag(1) end)
  end)

  it('adds children by its four forms, a numeric string being a tag', function()
    local a, b, c, d = cc.Node:create(), cc.Node:create(), cc.Node:create(), cc.Node:create()
    a:setTag(11)
    node:addChild(a)
    node:addChild(b, 5)
    node:addChild(c, 0, '42')
    node:addChild(d, 0, 'hero')
    assert.are.equal(11, a:getTag())
    assert.are.equal(5, b:getLocalZOrder())
    assert.are.equal(c, node:getChildByTag(42))
    assert.are.equal('', c:getName())
    assert.are.equal(d, node:getChildByName('hero'))
    assert.are.equal(-1, d:getTag())
    assert.are.equal(4, node:getChildrenCount())
    -- The array comes in drawing order: z 0 by arrival, then z 5.
    local kids = node:getChildren()
    assert.are.same({ a, c, d, b }, kids)
    for _, k in ipairs(kids) do assert.are.equal(node, k:getParent()) end
  end)

  it('returns nil for a missing parent or child', function()
    assert.is_nil(node:getParent())
    assert.is_nil(node:getChildByTag(7))
    assert.is_nil(node:getChildByName('none'))
    assert.is_nil(node:getScene())
    assert.are.same({}, node:getChildren())
  end)

  it('removes children with and without cleanup', function()
    -- The child's cleanup event shows whether it was cleaned up.
    local cases = {
      { 'removeChild(child)', function(c) node:removeChild(c) end, true },
      { 'removeChild(child, false)', function(c) node:removeChild(c, false) end, false },
      { 'removeChildByTag(tag)', function(c) node:removeChildByTag(c:getTag()) end, true },
      { 'removeChildByTag(tag, false)', function(c) node:removeChildByTag(c:getTag(), false) end, false },
      { 'removeChildByName(name)', function(c) c:setName('n'); node:removeChildByName('n') end, true },
      { 'removeChildByName(name, false)', function(c) c:setName('n'); node:removeChildByName('n', false) end, false },
      { 'removeFromParent()', function(c) c:removeFromParent() end, true },
      { 'removeFromParent(false)', function(c) c:removeFromParent(false) end, false },
      { 'removeAllChildren()', function() node:removeAllChildren() end, true },
      { 'removeAllChildren(false)', function() node:removeAllChildren(false) end, false },
    }
    for i, c in ipairs(cases) do
      local child = cc.Node:create()
      node:addChild(child, 0, 100 + i)
      local events = record_events(child)
      c[2](child)
      assert.is_nil(child:getParent(), c[1])
      assert.are.equal(0, node:getChildrenCount(), c[1])
      assert.are.equal(c[3], has(events, 'cleanup'), c[1])
    end
  end)

  it('keeps the low 8 bits of an opacity', function()
    node:setOpacity(300)
    assert.are.equal(44, node:getOpacity())
    node:setOpacity(255)
    assert.are.equal(255, node:getOpacity())
  end)

  it('scales by one or two numbers', function()
    node:setScale(2)
    assert.are.same({ 2, 2 }, { node:getScaleX(), node:getScaleY() })
    node:setScale(3, 4)
    assert.are.same({ 3, 4 }, { node:getScaleX(), node:getScaleY() })
  end)

  it('moves values through their tables', function()
    node:setColor({ r = 10, g = 20, b = 30 })
    assert.are.same({ r = 10, g = 20, b = 30 }, node:getColor())
    node:setPosition3D({ x = 1, y = 2, z = 3 })
    assert.are.same({ x = 1, y = 2, z = 3 }, node:getPosition3D())
    assert.are.same({ x = 0, y = 0 }, node:getAnchorPoint())
    assert.are.same({ width = 0, height = 0 }, node:getContentSize())
    local m = node:getNodeToParentTransform()
    assert.are.equal(16, #m)
    assert.are.same({ 1, 2, 3 }, { m[13], m[14], m[15] })
    local t = node:getNodeToParentAffineTransform()
    assert.are.same({ 1, 0, 0, 1, 1, 2 }, { t.a, t.b, t.c, t.d, t.tx, t.ty })
    node:setPosition(10, 0)
    assert.are.same({ x = 15, y = 0 }, node:convertToWorldSpace({ x = 5, y = 0 }))
    assert.are.same({ x = -5, y = 0 }, node:convertToNodeSpace({ x = 5, y = 0 }))
    assert.are.same({ x = 10, y = 0, width = 0, height = 0 }, node:getBoundingBox())
  end)

  it('sets the camera mask of the children unless told not to', function()
    local child = cc.Node:create()
    node:addChild(child)
    node:setCameraMask(4)
    assert.are.same({ 4, 4 }, { node:getCameraMask(), child:getCameraMask() })
    node:setCameraMask(2, false)
    assert.are.same({ 2, 4 }, { node:getCameraMask(), child:getCameraMask() })
  end)

  it('adds, finds and removes components by object or name', function()
    local c = cc.Component:create()
    c:setName('brain')
    assert.is_true(node:addComponent(c))
    assert.is_false(node:addComponent(c))
    assert.are.equal(c, node:getComponent('brain'))
    assert.are.equal(node, c:getOwner())
    assert.is_true(node:removeComponent('brain'))
    assert.is_false(node:removeComponent('brain'))
    assert.is_nil(c:getOwner())
    c = cc.Component:create()
    c:setName('legs')
    node:addComponent(c)
    assert.is_true(node:removeComponent(c))
    assert.is_nil(node:getComponent('legs'))
  end)

  it('draws and visits through the forms without a renderer', function()
    local child = cc.Node:create()
    node:addChild(child)
    -- No error means the engine was reached; a wrong count would raise.
    node:draw()
    node:visit()
  end)

  it('never calls the Lua function given as an engine callback', function()
    local called = false
    local scene = cc.Scene:create()
    local n = cc.Node:create()
    local f = function() called = true end
    testhost.clear_log()
    n:setOnEnterCallback(nil)  -- no function: nothing to say
    for _ = 1, 2 do
      n:setOnEnterCallback(f)
      n:setOnExitCallback(f)
      n:setonEnterTransitionDidFinishCallback(f)
      n:setonExitTransitionDidStartCallback(f)
    end
    cc.Sprite:create():setOnEnterCallback(f)  -- the same binding on another node and class
    -- One line per binding, the first time only, naming the registration that serves.
    local tail = ': the Lua function is not kept and is never called; registerScriptHandler serves instead'
    assert.are.same({
      'cc.Node:setOnEnterCallback' .. tail,
      'cc.Node:setOnExitCallback' .. tail,
      'cc.Node:setonEnterTransitionDidFinishCallback' .. tail,
      'cc.Node:setonExitTransitionDidStartCallback' .. tail,
    }, testhost.log())
    scene:addChild(n)
    local events = record_events(n)
    show(scene)
    show(cc.Scene:create())
    -- The node did enter and exit, and no callback ran.
    assert.is_true(has(events, 'enter'))
    assert.is_true(has(events, 'exit'))
    assert.is_false(called)
  end)

  it('keeps its user object alive', function()
    local other = cc.Node:create()
    other:setTag(9)
    node:setUserObject(other)
    assert.are.equal(2, other:getReferenceCount())
    node:setUserObject(nil)
    assert.are.equal(1, other:getReferenceCount())
  end)

  it('takes a parent only from a node that holds it', function()
    local stranger = cc.Node:create()
    node:setParent(stranger)
    assert.is_nil(node:getParent())
    local child = cc.Node:create()
    node:addChild(child)
    child:setParent(node)
    assert.are.equal(node, child:getParent())
    -- A node can be neither its own parent nor its ancestor's.
    node:setParent(child)
    assert.is_nil(node:getParent())
  end)

  it('names the one parent that lists it: setParent(nil) on a listed node is refused', function()
    local scene = cc.Scene:create()
    local other = cc.Node:create()
    local child = cc.Node:create()
    other:retain()
    child:retain()
    scene:addChild(other)
    scene:addChild(child)
    show(scene)
    -- Leaving a parent (directly, or from an exit or cleanup handler while a
    -- removal runs) is removeFromParent's; setParent(nil) and a second
    -- parent are refused, so the node is never listed twice.
    local refused = 'Node::setParent: refused, the parent still holds this node as a child (removeFromParent takes it out)'
    testhost.clear_log()
    child:setParent(nil)
    other:addChild(child)
    assert.are.equal(scene, child:getParent())
    assert.are.equal(0, other:getChildrenCount())
    assert.are.same({ refused, 'Node::addChild: refused, the child already has a parent' }, testhost.log())
    local cases = {
      { 'removeFromParent', function() child:removeFromParent() end },
      { 'removeAllChildren', function() scene:removeAllChildren() end },
    }
    for _, c in ipairs(cases) do
      scene:addChild(child)
      scene:addChild(other)
      testhost.clear_log()
      local seen = {}
      child:registerScriptHandler(function(ev)
        if ev == 'exit' or ev == 'cleanup' then
          child:setParent(nil)
          other:addChild(child)
          seen[#seen + 1] = ev
        end
      end)
      c[2]()
      child:unregisterScriptHandler()
      assert.are.same({ 'exit', 'cleanup' }, seen, c[1])
      assert.is_nil(child:getParent(), c[1])
      for _, parent in ipairs({ scene, other }) do
        for _, n in ipairs(parent:getChildren()) do assert.are_not.equal(child, n, c[1]) end
      end
      assert.are.equal(refused, testhost.log()[1], c[1])
      other:removeFromParent()
    end
    -- A node that no parent lists takes nil as it is.
    testhost.clear_log()
    child:setParent(nil)
    assert.are.same({}, testhost.log())
    other:release()
    child:release()
  end)

  it('raises an error naming the child when it is nil or destroyed, in every form that adds or reorders', function()
    local dead = cc.Node:create()
    testhost.drain()  -- never retained: the object is gone, the value stays
    node = cc.Node:create()
    local parallax = cc.ParallaxNode:create()
    local forms = {
      { 'addChild(child)', function(c) node:addChild(c) end },
      { 'addChild(child, z)', function(c) node:addChild(c, 1) end },
      { 'addChild(child, z, tag)', function(c) node:addChild(c, 1, 7) end },
      { 'addChild(child, z, name)', function(c) node:addChild(c, 1, 'hero') end },
      { 'reorderChild(child, z)', function(c) node:reorderChild(c, 2) end },
      { 'ParallaxNode:addChild', function(c) parallax:addChild(c, 1, { x = 1, y = 1 }, { x = 0, y = 0 }) end },
      { 'a Layout child', function(c) ccui.Layout:create():addChild(c, 1) end },
    }
    local children = { { nil, 'the child is nil' }, { dead, "the child's cc.Node object was destroyed" } }
    for _, form in ipairs(forms) do
      for _, child in ipairs(children) do
        local e = err_of(function() form[2](child[1]) end)
        assert.is_truthy(e:find('bad argument #1', 1, true), form[1] .. ' gave: ' .. e)
        assert.is_truthy(e:find(child[2], 1, true), form[1] .. ' gave: ' .. e)
      end
    end
    assert.are.equal(0, node:getChildrenCount())
    assert.are.equal(0, parallax:getChildrenCount())
    -- A value that is no node still fails its reading as before.
    assert.is_true(ends_with(err_of(function() node:reorderChild({}, 1) end),
      "invalid arguments in function 'lua_cc_Node_reorderChild'"))
  end)

  it('reorders a child among its siblings', function()
    local a, b = cc.Node:create(), cc.Node:create()
    node:addChild(a, 1)
    node:addChild(b, 2)
    node:reorderChild(a, 3)
    assert.are.same({ b, a }, node:getChildren())
    assert.are.equal(3, a:getLocalZOrder())
  end)

  it('hands back a child of a derived class under its own class', function()
    local draw = cc.DrawNode:create()
    node:addChild(draw, 0, 5)
    local back = node:getChildByTag(5)
    assert.are.equal(draw, back)
    assert.are.equal(getmetatable(cc.DrawNode:create()), getmetatable(back))
    assert.is_function(back.drawDot)
    local scene = cc.Scene:create()
    scene:addChild(node)
    assert.are.equal(scene, back:getParent():getScene())
    assert.is_function(node:getScene().createWithSize)
  end)
end)

describe('cc.Ref', function()
  it('counts references through retain and release', function()
    local n = cc.Node:create()
    local before = n:getReferenceCount()
    n:retain()
    assert.are.equal(before + 1, n:getReferenceCount())
    n:release()
    assert.are.equal(before, n:getReferenceCount())
  end)

  it('is reachable from every node class through its bases', function()
    assert.is_function(cc.Sprite.retain)
    assert.is_function(cc.Sprite.setPosition)
    assert.is_function(cc.LayerGradient.getReferenceCount)
  end)
end)

describe('node events', function()
  it('reach a registered handler on enter and exit when a scene runs', function()
    local scene = cc.Scene:create()
    local n = cc.Node:create()
    scene:addChild(n)
    local events = record_events(n)
    n:retain()  -- outlives its scene
    show(scene)
    assert.are.same({ 'enter', 'enterTransitionFinish' }, events)
    assert.is_true(n:isRunning())
    show(cc.Scene:create())
    assert.is_false(n:isRunning())
    n:release()
    assert.are.same({ 'enter', 'enterTransitionFinish', 'exitTransitionStart', 'exit', 'cleanup' }, events)
  end)
end)

describe('removing all children', function()
  it('refuses a handler that places the scene below a child already done', function()
    local scene = cc.Scene:create()
    show(scene)
    local parent = cc.Node:create()
    scene:addChild(parent)
    local done, later = cc.Node:create(), cc.Node:create()
    local grandchild = cc.Node:create()
    done:addChild(grandchild)
    parent:addChild(done)
    parent:addChild(later)
    local line = 'Node::addChild: refused, the child is this node or one of its ancestors'
    local before = spec.log_count(line)
    ScriptHandlerMgr:getInstance():registerScriptHandler(later, function(event)
      -- The done child has left the parent but is still listed under it.
      if event == 'exit' then grandchild:addChild(scene) end
    end, 0)
    parent:removeAllChildren()
    assert.is_nil(scene:getParent())
    assert.are.equal(0, grandchild:getChildrenCount())
    assert.are.equal(0, parent:getChildrenCount())
    assert.are.equal(before + 1, spec.log_count(line))
    -- The tree walks end: the scene runs its frames.
    testhost.step(2)
    assert.are.equal(scene, parent:getParent())
  end)
end)
