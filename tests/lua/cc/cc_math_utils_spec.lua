-- The four math globals against hand-computed values, and cc.utils.
local th = require 'testhost'

local IDENTITY = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }

local function near_table(expected, actual, what)
  assert.is_table(actual, what)
  for k, v in pairs(expected) do
    assert.is_true(math.abs(v - actual[k]) < 1e-4, string.format('%s.%s: expected %g, got %s', what, tostring(k), v,
      tostring(actual[k])))
  end
end

describe('math globals', function()
  it('invert, transform, decompose and cross', function()
    -- Scale by 2 on x, translate by (3, 4, 5); columns in GL order.
    local m = { 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1 }
    near_table({ 0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1.5, -4, -5, 1 }, mat4_getInversed(m), 'inverse')
    near_table({ x = 5, y = 5, z = 6, w = 1 },
      mat4_transformVector(m, { x = 1, y = 1, z = 1, w = 1 }, { x = 0, y = 0, z = 0, w = 0 }), 'point')
    near_table({ x = 2, y = 1, z = 1 }, mat4_transformVector(m, 1, 1, 1, 0, { x = 0, y = 0, z = 0 }), 'direction')
    local s, r, t = mat4_decompose(m, { x = 0, y = 0, z = 0 }, { x = 0, y = 0, z = 0, w = 0 }, { x = 0, y = 0, z = 0 })
    near_table({ x = 2, y = 1, z = 1 }, s, 'scale')
    near_table({ x = 0, y = 0, z = 0, w = 1 }, r, 'rotation')
    near_table({ x = 3, y = 4, z = 5 }, t, 'translation')
    s, r, t = mat4_decompose(IDENTITY, { x = 9, y = 9, z = 9 }, { x = 9, y = 9, z = 9, w = 9 }, { x = 9, y = 9, z = 9 })
    near_table({ x = 1, y = 1, z = 1 }, s, 'identity scale')
    near_table({ x = 0, y = 0, z = 0, w = 1 }, r, 'identity rotation')
    near_table({ x = 0, y = 0, z = 0 }, t, 'identity translation')
    near_table({ x = 0, y = 0, z = 1 }, vec3_cross({ x = 1, y = 0, z = 0 }, { x = 0, y = 1, z = 0 }), 'x cross y')
    near_table({ x = -3, y = 6, z = -3 },
      vec3_cross({ x = 1, y = 2, z = 3 }, { x = 4, y = 5, z = 6 }, { x = 0, y = 0, z = 0 }), 'with a destination')
  end)

  it('return nothing for calls that do not fit', function()
    local cases = {
      { 'a matrix of 15 numbers', function() return mat4_getInversed({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }) end },
      { 'no matrix', function() return mat4_getInversed('m') end },
      { 'four arguments', function() return mat4_transformVector(IDENTITY, 1, 2, 3) end },
      { 'a vector that is no table', function() return mat4_transformVector(IDENTITY, 5, {}) end },
      { 'decompose without a rotation', function() return mat4_decompose(IDENTITY, {}, 5, {}) end },
      { 'cross of one vector', function() return vec3_cross({ x = 1, y = 0, z = 0 }) end },
      { 'cross of a number', function() return vec3_cross(1, { x = 1, y = 0, z = 0 }) end },
    }
    for _, c in ipairs(cases) do
      assert.are.equal(0, select('#', c[2]()), c[1])
    end
  end)
end)

describe('cc.utils', function()
  it('find children by name, and nothing for a missing name or no node', function()
    local root = cc.Node:create()
    local a, b, c = cc.Node:create(), cc.Node:create(), cc.Sprite:create()
    a:setName('hero')
    b:setName('foe')
    c:setName('hero')
    root:addChild(a)
    root:addChild(b)
    root:addChild(c)
    assert.are.same({ a, c }, cc.utils:findChildren(root, 'hero'))
    assert.are.same({ b }, cc.utils:findChildren(root, 'foe'))
    assert.are.same({}, cc.utils:findChildren(root, 'nobody'))
    assert.are.same({}, cc.utils:findChildren('not a node', 'hero'))
    assert.are.same({}, cc.utils:findChildren(cc.Director:getInstance(), 'hero'))
  end)

  it('read a missing name as "" and take any count of arguments', function()
    local root = cc.Node:create()
    local a = cc.Node:create()
    a:setName('hero')
    root:addChild(a)
    local cases = {
      { 'no name', function() return cc.utils:findChildren(root) end, {} },
      { 'nothing', function() return cc.utils:findChildren() end, {} },
      { 'a name that is no text', function() return cc.utils:findChildren(root, {}) end, {} },
      { 'an extra argument', function() return cc.utils:findChildren(root, 'hero', 'more') end, { a } },
    }
    for _, c in ipairs(cases) do
      local results = { c[2]() }
      assert.are.equal(1, #results, c[1])
      assert.are.same(c[3], results[1], c[1])
    end
  end)

  it('capture the screen and call back once for a missing file name or extra arguments', function()
    local calls = {}
    cc.utils:captureScreen(function(ok, file) calls[#calls + 1] = { 'bare', ok, file } end)
    cc.utils:captureScreen(function(ok, file) calls[#calls + 1] = { 'extra', ok, file } end, 'putils_extra.png', 1)
    th.step(2)
    assert.are.equal(2, #calls)
    assert.are.equal('bare', calls[1][1])
    assert.are.equal('boolean', type(calls[1][2]))
    assert.are.equal('string', type(calls[1][3]))
    assert.are.equal('extra', calls[2][1])
    assert.is_truthy(calls[2][3]:find('putils_extra.png', 1, true))
  end)

  it('capture the next frame into a PNG file and call back once', function()
    local scene = cc.Scene:create()
    local layer = cc.LayerColor:create({ r = 0, g = 255, b = 0, a = 255 })
    scene:addChild(layer)
    cc.Director:getInstance():replaceScene(scene)
    th.step(1)
    local calls = {}
    cc.utils:captureScreen(function(ok, file) calls[#calls + 1] = { ok, file } end, 'putils_shot.png')
    cc.utils:captureScreen(function(ok, file) calls[#calls + 1] = { ok, file } end, '/outside/putils.png')
    assert.are.same({}, calls, 'the capture waits for the frame')
    th.step(2)
    local writable = cc.FileUtils:getInstance():getWritablePath()
    assert.are.equal(2, #calls)
    assert.is_true(calls[1][1])
    assert.is_truthy(calls[1][2]:find('putils_shot.png', 1, true))
    local image = cc.Image:new()
    assert.is_true(image:initWithImageFile(calls[1][2]))
    assert.are.same({ 0, 255, 0 }, { image:getRGB(1, 1, 0), image:getRGB(1, 1, 1), image:getRGB(1, 1, 2) })
    assert.are.same({ false, '/outside/putils.png' }, calls[2], 'a path outside the writable path is refused')
    assert.is_true(writable ~= '')
  end)
end)
