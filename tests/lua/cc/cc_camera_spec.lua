-- Cameras and lights as scripts see them.
local spec = require 'spec_support'
local ends_with, member_count = spec.ends_with, spec.member_count
require 'testhost'

local err_of = spec.error_of
local static_count = spec.static_count

local function near(a, b)
  return math.abs(a - b) < 1e-4
end

local function assert_vec3(v, x, y, z)
  assert.is_true(near(v.x, x) and near(v.y, y) and near(v.z, z),
    string.format('got {%g, %g, %g}, expected {%g, %g, %g}', v.x, v.y, v.z, x, y, z))
end

-- Column-major 4x4 product.
local function mul(a, b)
  local r = {}
  for c = 0, 3 do
    for row = 0, 3 do
      local s = 0
      for k = 0, 3 do s = s + a[k * 4 + row + 1] * b[c * 4 + k + 1] end
      r[c * 4 + row + 1] = s
    end
  end
  return r
end

local function transform_point(m, x, y, z)
  return {
    x = m[1] * x + m[5] * y + m[9] * z + m[13],
    y = m[2] * x + m[6] * y + m[10] * z + m[14],
    z = m[3] * x + m[7] * y + m[11] * z + m[15],
  }
end

describe('count and conversion messages', function()
  it('are exact', function()
    local cam = cc.Camera:createPerspective(60, 1.5, 1, 1000)
    local cases = {
      { function() cc.Camera:createPerspective(60, 1.5, 1) end, static_count('cc.Camera:createPerspective', 3, 4) },
      { function() cc.Camera:createPerspective(60, 1.5, 1, 'far') end,
        "invalid arguments in function 'lua_cc_Camera_createPerspective'" },
      { function() cam:lookAt({ x = 0, y = 0, z = 0 }) end, member_count('cc.Camera:lookAt', 1, 2) },
      { function() cc.SpotLight:create({ x = 0, y = 0, z = -1 }) end, static_count('cc.SpotLight:create', 1, 6) },
      { function() cc.AmbientLight:create('white') end, "invalid arguments in function 'lua_cc_AmbientLight_create'" },
      { function() cc.PointLight:create({}, {}, 10):setRange() end, member_count('cc.PointLight:setRange', 0, 1) },
    }
    for i, c in ipairs(cases) do
      local e = err_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ' gave: ' .. e)
    end
  end)
end)

describe('cc.Camera', function()
  it('creates perspective and orthographic cameras with their types and projections', function()
    local p = cc.Camera:createPerspective(90, 2, 1, 101)
    assert.are.equal(getmetatable(cc.Camera), getmetatable(p))
    assert.are.equal(1, p:getType())
    local m = p:getProjectionMatrix()
    assert.are.equal(16, #m)
    -- fov 90: cot(45) = 1; divided by the aspect on x.
    assert.is_true(near(m[1], 0.5) and near(m[6], 1) and near(m[12], -1))
    assert.is_true(near(m[11], (101 + 1) / (1 - 101)))

    local o = cc.Camera:createOrthographic(200, 100, -1, 1)
    assert.are.equal(2, o:getType())
    local om = o:getProjectionMatrix()
    assert.is_true(near(om[1], 2 / 200) and near(om[6], 2 / 100) and near(om[13], -1) and near(om[14], -1))
  end)

  it('refuses degenerate projections with nil', function()
    assert.is_nil(cc.Camera:createPerspective(60, 0, 1, 100))
    assert.is_nil(cc.Camera:createPerspective(60, 1, 5, 5))
    assert.is_nil(cc.Camera:createOrthographic(0, 100, -1, 1))
  end)

  it('gives the inverse of its world transform as the view matrix', function()
    local parent = cc.Node:create()
    parent:setPosition(100, 50)
    local cam = cc.Camera:createPerspective(60, 1, 1, 1000)
    parent:addChild(cam)
    cam:setPosition3D({ x = 10, y = 20, z = 300 })
    -- The camera's own origin is at (110, 70, 300) in the world: the view maps it to the origin.
    assert_vec3(transform_point(cam:getViewMatrix(), 110, 70, 300), 0, 0, 0)
    local vp = cam:getViewProjectionMatrix()
    local expected = mul(cam:getProjectionMatrix(), cam:getViewMatrix())
    for i = 1, 16 do assert.is_true(near(vp[i], expected[i]), 'element ' .. i) end
  end)

  it('turns towards a target with lookAt', function()
    local cam = cc.Camera:createPerspective(60, 1, 1, 1000)
    cam:setPosition3D({ x = 0, y = 0, z = 0 })
    cam:lookAt({ x = 10, y = 0, z = 0 }, { x = 0, y = 1, z = 0 })
    -- The target lies straight ahead, on the view's -z axis.
    assert_vec3(transform_point(cam:getViewMatrix(), 10, 0, 0), 0, 0, -10)
    assert_vec3(transform_point(cam:getViewMatrix(), 0, 5, 0), 0, 5, 0)
    -- Up along the line of sight is refused: the orientation stays.
    cam:lookAt({ x = 0, y = 10, z = 0 }, { x = 0, y = 1, z = 0 })
    assert_vec3(transform_point(cam:getViewMatrix(), 10, 0, 0), 0, 0, -10)
  end)

  it('keeps its flag as an unsigned 16-bit value', function()
    local cam = cc.Camera:create()
    assert.are.equal(1, cam:getCameraFlag())
    for _, c in ipairs({ { 4, 4 }, { 256, 256 }, { 65536 + 2, 2 } }) do
      cam:setCameraFlag(c[1])
      assert.are.equal(c[2], cam:getCameraFlag())
    end
  end)

  it('has no visiting camera outside a draw', function()
    assert.is_nil(cc.Camera:getVisitingCamera())
  end)
end)

describe('lights', function()
  local white = { r = 255, g = 255, b = 255 }

  it('share the base light state', function()
    local lights = {
      { cc.AmbientLight:create({ r = 10, g = 20, b = 30 }), 3, cc.AmbientLight },
      { cc.DirectionLight:create({ x = 0, y = -1, z = 0 }, white), 0, cc.DirectionLight },
      { cc.PointLight:create({ x = 1, y = 2, z = 3 }, white, 50), 1, cc.PointLight },
      { cc.SpotLight:create({ x = 0, y = 0, z = -1 }, { x = 0, y = 0, z = 0 }, white, 0.1, 0.2, 9), 2, cc.SpotLight },
    }
    for _, l in ipairs(lights) do
      local light = l[1]
      assert.are.equal(getmetatable(l[3]), getmetatable(light))
      assert.are.equal(l[2], light:getLightType())
      assert.are.equal(1, light:getIntensity())
      assert.is_true(light:isEnabled())
      assert.are.equal(1, light:getLightFlag())
      light:setIntensity(0.5)
      light:setEnabled(false)
      light:setLightFlag(8)
      assert.are.equal(0.5, light:getIntensity())
      assert.is_false(light:isEnabled())
      assert.are.equal(8, light:getLightFlag())
    end
    local c = lights[1][1]:getColor()
    assert.are.same({ 10, 20, 30 }, { c.r, c.g, c.b })
  end)

  it('keep their direction normalised, as a new table each time', function()
    local light = cc.DirectionLight:create({ x = 0, y = 0, z = -5 }, white)
    local d = light:getDirection()
    assert_vec3(d, 0, 0, -1)
    d.z = 7
    assert_vec3(light:getDirection(), 0, 0, -1)
    light:setDirection({ x = 3, y = 4, z = 0 })
    assert_vec3(light:getDirection(), 0.6, 0.8, 0)
    light:setDirection({ x = 0, y = 0, z = 0 })  -- refused
    assert_vec3(light:getDirection(), 0.6, 0.8, 0)
  end)

  it('turn their direction in the world with their parents', function()
    local parent = cc.Node:create()
    parent:setRotation(90)  -- clockwise
    local light = cc.DirectionLight:create({ x = 1, y = 0, z = 0 }, white)
    parent:addChild(light)
    assert_vec3(light:getDirectionInWorld(), 0, -1, 0)
    assert_vec3(light:getDirection(), 1, 0, 0)
  end)

  it('place point and spot lights, spot direction first', function()
    local p = cc.PointLight:create({ x = 1, y = 2, z = 3 }, white, 50)
    assert_vec3(p:getPosition3D(), 1, 2, 3)
    assert.are.equal(50, p:getRange())
    p:setRange(70)
    assert.are.equal(70, p:getRange())

    local s = cc.SpotLight:create({ x = 0, y = -2, z = 0 }, { x = 5, y = 6, z = 7 }, white, 0.5, 1, 9)
    assert_vec3(s:getDirection(), 0, -1, 0)
    assert_vec3(s:getPosition3D(), 5, 6, 7)
    assert.is_true(near(s:getInnerAngle(), 0.5) and near(s:getCosInnerAngle(), math.cos(0.5)))
    assert.is_true(near(s:getOuterAngle(), 1) and near(s:getCosOuterAngle(), math.cos(1)))
    s:setInnerAngle(0)
    s:setOuterAngle(math.pi)
    assert.is_true(near(s:getCosInnerAngle(), 1) and near(s:getCosOuterAngle(), -1))
    assert.are.equal(9, s:getRange())
  end)
end)
