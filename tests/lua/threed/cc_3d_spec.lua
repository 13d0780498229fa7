-- 3D sprites through the bindings: a model read from a small .obj file, its
-- meshes, and the hand-written additions to cc.Sprite3D.
local spec = require 'spec_support'
local error_of = spec.error_of

local MODEL = '../engine/3d/fixtures/shapes.obj'

describe('cc.Sprite3D', function()
  it('reads its meshes from a model file', function()
    local s = cc.Sprite3D:create(MODEL)
    assert.is_not_nil(s)
    assert.are.equal(2, s:getMeshCount())
    assert.are.equal('box', s:getMesh():getName())
    assert.are.equal('tri', s:getMeshByIndex(1):getName())
    assert.is_nil(s:getMeshByName('none'))
    assert.is_nil(s:getSkeleton())
    assert.is_nil(cc.Sprite3D:create('no-such-model.obj'))
  end)

  it('takes a blend function and counts its arguments', function()
    local s = cc.Sprite3D:create(MODEL)
    s:setBlendFunc(1, 0)
    local f = s:getBlendFunc()
    assert.are.equal(1, f.src)
    assert.are.equal(0, f.dst)
    assert.are.equal(1, s:getMesh():getBlendFunc().src)
    assert.is_true(spec.ends_with(error_of(function() s:setBlendFunc(1) end),
      'cc.Sprite3D:setBlendFunc has wrong number of arguments: 1, was expecting 2 \n'))
    assert.is_true(spec.ends_with(error_of(function() s:getMesh():setBlendFunc({ src = 1, dst = 0 }) end),
      "invalid arguments in function 'lua_cc_3d_Mesh_setBlendFunc'"))
  end)

  it('animations and billboards', function()
    assert.is_nil(cc.Animation3D:create('walk.c3b'))
    assert.are.equal('number', type(cc.Animate3D:getTransitionTime()))
    assert.is_not_nil(cc.BillBoard:create())
    assert.are.equal(0, cc.BillBoard:create():getMode())
  end)
end)

-- Hand-computed bounding-volume cases.
local testhost = require 'testhost'

local function near(a, b) return math.abs(a - b) < 1e-4 end
local function same(v, x, y, z)
  return near(v.x, x) and near(v.y, y) and near(v.z, z)
end
local function translation(x, y, z)
  return { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1 }
end

describe('cc.AABB', function()
  it('is made empty or from two corners, and its fields read as copies', function()
    assert.is_true(cc.AABB:new():isEmpty())
    local box = cc.AABB:new({ x = 0, y = 0, z = 0 }, { x = 1, y = 1, z = 1 })
    assert.is_false(box:isEmpty())
    assert.are.same({ x = 0, y = 0, z = 0 }, box._min)
    assert.are.same({ x = 1, y = 1, z = 1 }, box._max)
    local a, b = box._min, box._min
    assert.are_not.equal(a, b)
    a.x = 7
    assert.are.equal(0, box._min.x)
    box._min = { x = -1, y = -2 }
    assert.are.same({ x = -1, y = -2, z = 0 }, box._min)
    box._max = 5
    assert.are.same({ x = 1, y = 1, z = 1 }, box._max)
  end)

  it('answers centre, containment, corners, growth, transform and reset', function()
    local box = cc.AABB:new({ x = 0, y = 0, z = 0 }, { x = 2, y = 4, z = 6 })
    assert.is_true(same(box:getCenter(), 1, 2, 3))
    assert.is_true(box:containPoint({ x = 1, y = 1, z = 1 }))
    assert.is_false(box:containPoint({ x = 3, y = 1, z = 1 }))
    local corners = {}
    assert.is_nil(box:getCorners(corners))
    local want = { { 0, 4, 6 }, { 0, 0, 6 }, { 2, 0, 6 }, { 2, 4, 6 }, { 2, 4, 0 }, { 2, 0, 0 }, { 0, 0, 0 }, { 0, 4, 0 } }
    assert.are.equal(8, #corners)
    for i, c in ipairs(want) do assert.is_true(same(corners[i], c[1], c[2], c[3]), 'corner ' .. i) end
    box:updateMinMax({ { x = 5, y = -1, z = 0 }, { x = 100, y = 100, z = 100 } }, 1)
    assert.is_true(same(box._max, 5, 4, 6))
    assert.is_true(same(box._min, 0, -1, 0))
    -- a count beyond the list, and a nil list, never reach the engine
    box:updateMinMax({ { x = 50, y = 0, z = 0 } }, 2)
    box:updateMinMax(nil, 1)
    assert.is_true(same(box._max, 5, 4, 6))
    box:transform(translation(10, 0, 0))
    assert.is_true(same(box._min, 10, -1, 0))
    assert.is_true(same(box._max, 15, 4, 6))
    box:set({ x = 1, y = 1, z = 1 }, { x = 2, y = 2, z = 2 })
    assert.is_true(same(box:getCenter(), 1.5, 1.5, 1.5))
    box:reset()
    assert.is_true(box:isEmpty())
  end)

  it('counts its arguments', function()
    assert.is_true(spec.ends_with(error_of(function() cc.AABB:new({}) end), spec.member_count('cc.AABB:AABB', 1, 0)))
    assert.is_true(spec.ends_with(error_of(function() cc.AABB:new({}, 3) end), spec.member_count('cc.AABB:AABB', 2, 0)))
    local box = cc.AABB:new()
    assert.is_true(spec.ends_with(error_of(function() box:set({}) end), spec.member_count('cc.AABB:set', 1, 2)))
    assert.is_true(spec.ends_with(error_of(function() box:updateMinMax({}) end), spec.member_count('cc.AABB:updateMinMax', 1, 2)))
    assert.is_nil(box:containPoint(3))
  end)
end)

describe('cc.OBB', function()
  local function fromBox(x0, y0, z0, x1, y1, z1)
    return cc.OBB:new(cc.AABB:new({ x = x0, y = y0, z = z0 }, { x = x1, y = y1, z = z1 }))
  end

  it('is made from a box or from points', function()
    local o = fromBox(0, 0, 0, 2, 4, 6)
    assert.is_true(same(o._center, 1, 2, 3))
    assert.is_true(same(o._extents, 1, 2, 3))
    assert.is_true(same(o._xAxis, 1, 0, 0))
    assert.is_true(o:containPoint({ x = 1.9, y = 3.9, z = 5.9 }))
    assert.is_false(o:containPoint({ x = 2.1, y = 1, z = 1 }))
    local zero = cc.OBB:new()
    assert.is_true(same(zero._extents, 0, 0, 0))
    local pts = cc.OBB:new({ { x = 0, y = 0, z = 0 }, { x = 4, y = 0, z = 0 }, { x = 0, y = 2, z = 0 }, { x = 4, y = 2, z = 0 } }, 4)
    assert.is_true(same(pts._center, 2, 1, 0))
    assert.is_true(spec.ends_with(error_of(function() cc.OBB:new({ {} }, 5) end), spec.member_count('cc.OBB:OBB', 2, 2)))
    assert.is_true(spec.ends_with(error_of(function() cc.OBB:new(nil) end), spec.member_count('cc.OBB:OBB', 1, 2)))
    assert.is_true(spec.ends_with(error_of(function() cc.OBB:new(1, 2, 3) end), spec.member_count('cc.OBB:OBB', 3, 2)))
  end)

  it('intersects by separating axes', function()
    local a = fromBox(0, 0, 0, 2, 2, 2)
    assert.is_true(a:intersects(fromBox(1, 1, 1, 3, 3, 3)))
    assert.is_false(a:intersects(fromBox(5, 0, 0, 6, 1, 1)))
    -- a box turned 45 degrees about z: its corner reaches x = cx - sqrt(2)
    local s = math.sqrt(0.5)
    local turned = cc.OBB:new()
    turned:set({ x = 3.2, y = 0, z = 0 }, { x = s, y = s, z = 0 }, { x = -s, y = s, z = 0 }, { x = 0, y = 0, z = 1 },
      { x = 1, y = 1, z = 1 })
    assert.is_true(a:intersects(turned))
    turned._center = { x = 3.5, y = 0, z = 0 }
    turned:set(turned._center, turned._xAxis, turned._yAxis, turned._zAxis, turned._extents)
    assert.is_false(a:intersects(turned))
    assert.is_nil(a:intersects(cc.AABB:new()))
    a:transform(translation(0, 10, 0))
    assert.is_true(same(a._center, 1, 11, 1))
  end)

  it('gives its corners into a table of at least eight', function()
    local o = fromBox(0, 0, 0, 2, 4, 6)
    local c = o:getCorners({ 1, 2, 3, 4, 5, 6, 7, 8 })
    assert.are.equal(8, #c)
    assert.is_true(same(c[1], 0, 4, 6))
    assert.is_true(same(c[7], 0, 0, 0))
    local long = o:getCorners({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 })
    assert.are.equal(10, #long)
    assert.is_true(same(long[10], 0, 0, 0))
    assert.are.equal(8, #o:getCorners({ 1 }))
    assert.is_true(spec.ends_with(error_of(function() o:getCorners({}) end), "Table's len equal 0"))
  end)
end)

describe('cc.Ray', function()
  it('meets boxes in front of its origin', function()
    local box = cc.OBB:new(cc.AABB:new({ x = -1, y = -1, z = -1 }, { x = 1, y = 1, z = 1 }))
    local r = cc.Ray:new({ x = 0, y = 0, z = -10 }, { x = 0, y = 0, z = 5 })
    assert.is_true(same(r._direction, 0, 0, 1))
    assert.is_true(r:intersects(box))
    r:set({ x = 0, y = 0, z = -10 }, { x = 0, y = 0, z = -1 })
    assert.is_false(r:intersects(box))
    r:set({ x = 5, y = 0, z = -10 }, { x = 0, y = 0, z = 1 })
    assert.is_false(r:intersects(box))
    r:transform(translation(-5, 0, 0))
    assert.is_true(r:intersects(box))
    assert.is_nil(r:intersects(cc.AABB:new()))
    assert.is_true(spec.ends_with(error_of(function() cc.Ray:new({}) end), spec.member_count('cc.Ray:Ray', 1, 0)))
  end)
end)

describe('cc.Sprite3D boxes', function()
  it('gives its own box in world space, dead once the sprite goes', function()
    local s = cc.Sprite3D:create(MODEL)
    s:setPosition(10, 0)
    local box = s:getAABB()
    assert.are.equal(box, s:getAABB())
    assert.is_true(same(box._min, 9, 0, -2))
    assert.is_true(same(box._max, 16, 6, 2))
    s = nil
    testhost.drain()
    collectgarbage()
    assert.is_nil(box._min)
    assert.is_not_nil(error_of(function() box:getCenter() end))
  end)
end)
