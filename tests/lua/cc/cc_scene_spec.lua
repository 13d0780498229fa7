-- Scenes, layers and the special nodes as scripts see them.
local testhost = require 'testhost'
local spec = require 'spec_support'
local ends_with, member_count = spec.ends_with, spec.member_count

local err_of = spec.error_of

local red = { r = 255, g = 0, b = 0, a = 255 }
local blue = { r = 0, g = 0, b = 255, a = 128 }
local white4f = { r = 1, g = 1, b = 1, a = 1 }

describe('count and conversion messages', function()
  it('are exact for every shape', function()
    local draw = cc.DrawNode:create()
    local p = { x = 0, y = 0 }
    local cases = {
      { function() cc.LayerColor:create(red, 1) end, spec.overloaded_count('cc.LayerColor:create', 2, 1) },
      { function() cc.LayerGradient:create(red, 5) end, spec.overloaded_count('cc.LayerGradient:create', 2, 3) },
      { function() cc.ClippingNode:create(1, 2) end, spec.overloaded_count('cc.ClippingNode:create', 2, 0) },
      { function() cc.ClippingNode:create({}) end, spec.overloaded_count('cc.ClippingNode:create', 1, 0) },
      { function() cc.ClippingRectangleNode:create(1, 2) end,
        spec.overloaded_count('cc.ClippingRectangleNode:create', 2, 1) },
      { function() cc.MotionStreak:create(1, 2, 3, red, {}) end,
        spec.overloaded_count('cc.MotionStreak:create', 5, 5) },
      { function() draw:drawCircle(p, 1, 0, 8, false, 1, white4f) end, member_count('cc.DrawNode:drawCircle', 7, 8) },
      { function() draw:drawSolidCircle(p, 1, 0, 8, 1, 1) end, member_count('cc.DrawNode:drawSolidCircle', 6, 7) },
      { function() draw:drawRect(p, p) end, member_count('cc.DrawNode:drawRect', 2, 3) },
      { function() draw:drawDot(p, 'x', white4f) end, "invalid arguments in function 'lua_cc_DrawNode_drawDot'" },
      { function() cc.Touch:new(1) end, member_count('cc.Touch:Touch', 1, 0) },
      { function() cc.Touch:new():setTouchInfo(1, 2) end, member_count('cc.Touch:setTouchInfo', 2, 3) },
      { function() cc.Touch:new():getId(1) end, member_count('cc.Touch:getID', 1, 0) },
      { function() cc.ProtectedNode:create():addProtectedChild() end,
        member_count('cc.ProtectedNode:addProtectedChild', 0, 3) },
      { function() cc.ProtectedNode:create():removeProtectedChild() end,
        member_count('cc.ProtectedNode:removeProtectedChild', 0, 1) },
      { function() cc.Scene:create():render(nil) end, "invalid arguments in function 'lua_cc_Scene_render'" },
      { function() cc.Scene:createWithSize(3) end, "invalid arguments in function 'lua_cc_Scene_createWithSize'" },
    }
    for i, c in ipairs(cases) do
      local e = err_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ' gave: ' .. e)
    end
  end)
end)

describe('cc.Scene', function()
  it('creates scenes of the window size or of a given size', function()
    local win = cc.Director:getInstance():getWinSize()
    assert.are.same(win, cc.Scene:create():getContentSize())
    assert.are.same(win, cc.Scene:createWithPhysics():getContentSize())
    assert.are.same({ width = 30, height = 40 }, cc.Scene:createWithSize({ width = 30, height = 40 }):getContentSize())
    assert.is_nil(cc.Scene:create():getPhysicsWorld())
  end)

  it('is the scene of its descendants', function()
    local scene, layer, node = cc.Scene:create(), cc.Layer:create(), cc.Node:create()
    scene:addChild(layer)
    layer:addChild(node)
    assert.are.equal(scene, node:getScene())
  end)
end)

describe('the layers', function()
  it('pick the create form by the arguments', function()
    local win = cc.Director:getInstance():getWinSize()
    local plain = cc.LayerColor:create()
    assert.are.same(win, plain:getContentSize())
    local coloured = cc.LayerColor:create(red)
    assert.are.same({ r = 255, g = 0, b = 0 }, coloured:getColor())
    assert.are.same(win, coloured:getContentSize())
    local sized = cc.LayerColor:create(blue, 10, 20)
    assert.are.same({ width = 10, height = 20 }, sized:getContentSize())
    assert.are.equal(128, sized:getOpacity())
    sized:changeWidthAndHeight(3, 4)
    assert.are.same({ width = 3, height = 4 }, sized:getContentSize())
    sized:changeWidth(7)
    sized:changeHeight(8)
    assert.are.same({ width = 7, height = 8 }, sized:getContentSize())
  end)

  it('keep a gradient with its colours, opacities and vector', function()
    local g = cc.LayerGradient:create(red, blue)
    assert.are.same({ r = 255, g = 0, b = 0 }, g:getStartColor())
    assert.are.same({ r = 0, g = 0, b = 255 }, g:getEndColor())
    assert.are.same({ 255, 128 }, { g:getStartOpacity(), g:getEndOpacity() })
    g = cc.LayerGradient:create(red, blue, { x = 1, y = 0 })
    assert.are.same({ x = 1, y = 0 }, g:getVector())
    g:setEndOpacity(300)
    assert.are.equal(44, g:getEndOpacity())
    g:setStartColor({ r = 1, g = 2, b = 3 })
    assert.are.same({ r = 1, g = 2, b = 3 }, g:getStartColor())
    g:setCompressedInterpolation(false)
    assert.is_false(g:isCompressedInterpolation())
    assert.are.equal(getmetatable(cc.LayerGradient:create()), getmetatable(g))
  end)
end)

describe('cc.ProtectedNode', function()
  it('keeps protected children apart from the ordinary ones', function()
    local p = cc.ProtectedNode:create()
    local a, b, c = cc.Node:create(), cc.Node:create(), cc.Node:create()
    p:addProtectedChild(a)
    p:addProtectedChild(b, 2)
    p:addProtectedChild(c, 1, 30)
    assert.are.equal(0, p:getChildrenCount())
    assert.are.equal(p, a:getParent())
    assert.are.equal(2, b:getLocalZOrder())
    assert.are.equal(c, p:getProtectedChildByTag(30))
    assert.is_nil(p:getProtectedChildByTag(31))
    p:reorderProtectedChild(c, 5)
    assert.are.equal(5, c:getLocalZOrder())
    local events = {}
    ScriptHandlerMgr:getInstance():registerScriptHandler(c, function(ev) events[#events + 1] = ev end, 0)
    p:removeProtectedChildByTag(30, false)
    assert.is_nil(c:getParent())
    assert.are.same({}, events)
    p:removeProtectedChild(a)
    assert.is_nil(a:getParent())
    p:removeAllProtectedChildrenWithCleanup(true)
    assert.is_nil(b:getParent())
    p:removeProtectedChild(nil)
  end)

  it('cascades opacity to its protected children', function()
    local p = cc.ProtectedNode:create()
    local a = cc.Node:create()
    p:addProtectedChild(a)
    p:setCascadeOpacityEnabled(true)
    p:setOpacity(128)
    assert.are.equal(128, a:getDisplayedOpacity())
    p:disableCascadeOpacity()
    assert.are.equal(255, a:getDisplayedOpacity())
  end)
end)

describe('the clipping nodes', function()
  it('keep a stencil, a threshold and the inversion', function()
    local stencil = cc.DrawNode:create()
    local clip = cc.ClippingNode:create(stencil)
    assert.are.equal(stencil, clip:getStencil())
    assert.is_nil(cc.ClippingNode:create():getStencil())
    assert.are.equal(1, clip:getAlphaThreshold())
    clip:setAlphaThreshold(0.5)
    assert.are.equal(0.5, clip:getAlphaThreshold())
    assert.is_false(clip:isInverted())
    clip:setInverted(true)
    assert.is_true(clip:isInverted())
    assert.is_false(clip:hasContent())
    clip:addChild(cc.Node:create())
    assert.is_true(clip:hasContent())
    -- A stencil that is the node or an ancestor would draw itself.
    local holder = cc.Node:create()
    holder:addChild(clip)
    clip:setStencil(clip)
    clip:setStencil(holder)
    assert.are.equal(stencil, clip:getStencil())
    clip:visit()
    clip:setStencil(nil)
    assert.is_nil(clip:getStencil())
  end)

  it('clip to a rectangle', function()
    local rect = { x = 1, y = 2, width = 3, height = 4 }
    local r = cc.ClippingRectangleNode:create(rect)
    assert.are.same(rect, r:getClippingRegion())
    assert.are.same({ x = 0, y = 0, width = 0, height = 0 }, cc.ClippingRectangleNode:create():getClippingRegion())
    assert.is_true(r:isClippingEnabled())
    r:setClippingEnabled(false)
    assert.is_false(r:isClippingEnabled())
  end)
end)

describe('cc.DrawNode', function()
  it('takes every primitive it binds', function()
    local d = cc.DrawNode:create()
    local p, q, r, s = { x = 0, y = 0 }, { x = 1, y = 0 }, { x = 1, y = 1 }, { x = 0, y = 1 }
    d:drawPoint(p, 2, white4f)
    d:drawLine(p, q, white4f)
    d:drawRect(p, r, white4f)
    d:drawRect(p, q, r, s, white4f)
    d:drawCircle(p, 5, 0, 16, true, white4f)
    d:drawCircle(p, 5, 0, 16, true, 2, 3, white4f)
    d:drawSolidCircle(p, 5, 0, 16, white4f)
    d:drawSolidCircle(p, 5, 0, 16, 2, 3, white4f)
    d:drawQuadBezier(p, q, r, 10, white4f)
    d:drawCubicBezier(p, q, r, s, 10, white4f)
    d:drawDot(p, 3, white4f)
    d:drawSolidRect(p, r, white4f)
    d:drawSegment(p, r, 1, white4f)
    d:drawTriangle(p, q, r, white4f)
    d:onDraw({ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, 0)
    d:clear()
  end)
end)

describe('cc.MotionStreak', function()
  it('is made with a texture object or a file name', function()
    local with_nil = cc.MotionStreak:create(1, 2, 3, { r = 1, g = 2, b = 3 }, nil)
    assert.is_nil(with_nil:getTexture())
    assert.are.same({ r = 1, g = 2, b = 3 }, with_nil:getColor())
    local with_path = cc.MotionStreak:create(1, 2, 3, { r = 1, g = 2, b = 3 }, 'no/such/file.png')
    assert.is_nil(with_path:getTexture())
    with_path:tintWithColor({ r = 9, g = 8, b = 7 })
    assert.are.same({ r = 9, g = 8, b = 7 }, with_path:getColor())
    assert.is_false(with_path:isFastMode())
    with_path:setFastMode(true)
    assert.is_true(with_path:isFastMode())
    assert.is_false(with_path:isStartingPositionInitialized())
    with_path:setPosition(1, 1)
    assert.is_true(with_path:isStartingPositionInitialized())
    with_path:reset()
  end)
end)

describe('cc.Component', function()
  it('has no owner until a node takes it', function()
    local c = cc.Component:create()
    assert.is_nil(c:getOwner())
    assert.is_true(c:init())
    c:setName('c')
    assert.are.equal('c', c:getName())
    assert.is_true(c:isEnabled())
    c:setEnabled(false)
    assert.is_false(c:isEnabled())
    -- Only a node that holds the component can own it.
    local n = cc.Node:create()
    c:setOwner(n)
    assert.is_nil(c:getOwner())
    assert.is_true(n:addComponent(c))
    assert.are.equal(n, c:getOwner())
    c:setOwner(n)
    assert.are.equal(n, c:getOwner())
    c:update(0.5)
  end)
end)

describe('cc.Touch', function()
  it('is created by new and keeps its id and points', function()
    local t = cc.Touch:new()
    assert.are.equal(getmetatable(cc.Touch:new()), getmetatable(t))
    assert.are_not.equal(getmetatable(cc.Node:create()), getmetatable(t))
    t:setTouchInfo(3.9, 10.5, 20.25)
    assert.are.equal(3, t:getId())
    assert.are.same({ x = 10.5, y = 20.25 }, t:getLocationInView())
    assert.are.same({ x = 10.5, y = 20.25 }, t:getStartLocationInView())
    t:setTouchInfo(3, 12.5, 22.25)
    assert.are.same({ x = 10.5, y = 20.25 }, t:getPreviousLocationInView())
    local d, now, prev = t:getDelta(), t:getLocation(), t:getPreviousLocation()
    assert.are.same({ now.x - prev.x, now.y - prev.y }, { d.x, d.y })
    assert.are.equal(2, math.abs(d.x))
    -- The touch was autoreleased: draining the pool frees it.
    testhost.drain()
    assert.has_error(function() t:getId() end)
  end)
end)
