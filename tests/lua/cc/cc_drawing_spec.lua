-- Drawing with point arrays, blend functions and texture parameters, checked
-- in the pixels that a render texture reads back.
local spec = require 'spec_support'
local error_of, ends_with, manual_count, member_count = spec.error_of, spec.ends_with, spec.manual_count,
  spec.member_count
require 'testhost'

local GL_ZERO, GL_ONE, GL_NEAREST, GL_LINEAR, GL_CLAMP = 0, 1, 0x2600, 0x2601, 0x812F
local RED, GREEN, BLUE = { r = 1, g = 0, b = 0, a = 1 }, { r = 0, g = 1, b = 0, a = 1 }, { r = 0, g = 0, b = 1, a = 1 }

local function pt(x, y) return { x = x, y = y } end

-- Draws the node into a w x h render texture cleared to `clear` and returns
-- px(x, y) -> {r, g, b, a} in world coordinates (y up).
local function draw(node, w, h, clear)
  w, h, clear = w or 32, h or 32, clear or { 0, 0, 0, 0 }
  local rt = cc.RenderTexture:create(w, h)
  rt:beginWithClear(clear[1], clear[2], clear[3], clear[4])
  node:visit()
  rt:endToLua()
  local image = rt:newImage()
  local pixels = {}
  for y = 0, h - 1 do
    for x = 0, w - 1 do
      local row = h - 1 - y
      pixels[y * w + x] = { image:getRGB(x, row, 0), image:getRGB(x, row, 1), image:getRGB(x, row, 2), image:getRGB(x, row, 3) }
    end
  end
  image:release()
  return function(x, y) return pixels[y * w + x] end
end

local function same_pixel(expected, actual, what, tolerance)
  tolerance = tolerance or 2
  for i = 1, 4 do
    assert.is_true(math.abs(expected[i] - actual[i]) <= tolerance,
      string.format('%s: expected {%d, %d, %d, %d}, got {%d, %d, %d, %d}', what, expected[1], expected[2], expected[3],
        expected[4], actual[1], actual[2], actual[3], actual[4]))
  end
end

local function painted(px, w, h)
  local n = 0
  for y = 0, (h or 32) - 1 do
    for x = 0, (w or 32) - 1 do
      if px(x, y)[4] > 0 then n = n + 1 end
    end
  end
  return n
end

local CLEAR = { 0, 0, 0, 0 }
local square = { pt(2, 2), pt(14, 2), pt(14, 14), pt(2, 14) }

describe('cc.DrawNode drawing', function()
  it('fills polygons and solid polygons and outlines polygons', function()
    local d = cc.DrawNode:create()
    d:drawPolygon(square, 4, RED, 1, BLUE)
    d:drawSolidPoly({ pt(18, 2), pt(30, 2), pt(30, 14), pt(18, 14) }, 4, GREEN)
    d:drawPoly({ pt(2.5, 20.5), pt(29.5, 20.5), pt(29.5, 29.5) }, 3, true, BLUE)
    local px = draw(d)
    same_pixel({ 255, 0, 0, 255 }, px(8, 8), 'polygon fill')
    same_pixel({ 0, 0, 255, 255 }, px(2, 8), 'polygon border')
    same_pixel({ 0, 255, 0, 255 }, px(24, 8), 'solid polygon')
    same_pixel({ 0, 0, 255, 255 }, px(16, 20), 'poly outline')
    same_pixel({ 0, 0, 0, 0 }, px(24, 23), 'inside the outline')
    same_pixel({ 0, 0, 0, 0 }, px(16, 16), 'between the shapes')
  end)

  it('draw the first count points only, and nothing when the count passes the table', function()
    local cases = {
      { 'count below the table', function(d) d:drawSolidPoly(square, 3, RED) end,
        { { 12, 4, 255 }, { 4, 12, 0 } } },
      { 'count above the table', function(d) d:drawSolidPoly(square, 5, RED) end, { { 12, 4, 0 }, { 8, 8, 0 } } },
      { 'an element that is no point', function(d) d:drawSolidPoly({ pt(2, 2), 'x', pt(14, 14) }, 3, RED) end,
        { { 8, 8, 0 } } },
      { 'a colour that does not read', function(d) d:drawSolidPoly(square, 4, 'red') end, { { 8, 8, 0 } } },
      { 'drawPoly with a closed flag that does not read', function(d) d:drawPoly(square, 4, {}, RED) end,
        { { 8, 2, 0 } } },
    }
    for _, c in ipairs(cases) do
      local d = cc.DrawNode:create()
      c[2](d)
      local px = draw(d)
      for _, probe in ipairs(c[3]) do
        assert.are.equal(probe[3], px(probe[1], probe[2])[1], c[1] .. ' at ' .. probe[1] .. ',' .. probe[2])
      end
    end
  end)

  it('draws points, cardinal splines and Catmull-Rom curves', function()
    local d = cc.DrawNode:create()
    d:drawPoints({ pt(4.5, 4.5), pt(8.5, 4.5) }, 2, RED)
    d:drawCardinalSpline({ pt(2, 12.5), pt(16, 12.5), pt(30, 12.5) }, 0.5, 20, GREEN)
    d:drawCatmullRom({ pt(2, 24.5), pt(16, 24.5), pt(30, 24.5) }, 20, BLUE)
    local px = draw(d)
    same_pixel({ 255, 0, 0, 255 }, px(4, 4), 'first point')
    same_pixel({ 255, 0, 0, 255 }, px(8, 4), 'second point')
    same_pixel({ 0, 0, 0, 0 }, px(6, 4), 'between the points')
    same_pixel({ 0, 255, 0, 255 }, px(16, 12), 'spline')
    same_pixel({ 0, 0, 255, 255 }, px(16, 24), 'Catmull-Rom curve')
    same_pixel({ 0, 0, 0, 0 }, px(16, 18), 'between the curves')
    local none = cc.DrawNode:create()
    none:drawCardinalSpline({ 5 }, 0.5, 20, GREEN)
    none:drawCatmullRom({ pt(1, 1), pt(9, 9) }, 'many', BLUE)
    assert.are.equal(0, painted(draw(none)))
  end)

  it('raise the count messages, drawPolygon also for a count of 0', function()
    local d = cc.DrawNode:create()
    local cases = {
      { function() d:drawPolygon(square, 0, RED, 1, BLUE) end, manual_count('cc.DrawNode:drawPolygon', 5, 5) },
      { function() d:drawPolygon(square, 4, RED) end, manual_count('cc.DrawNode:drawPolygon', 3, 5) },
      { function() d:drawSolidPoly(square, 0, RED) end, member_count('cc.DrawNode:drawSolidPoly', 3, 3) },
      { function() d:drawSolidPoly(square) end, member_count('cc.DrawNode:drawSolidPoly', 1, 3) },
      { function() d:drawPoly(square, 'four', true, RED) end, member_count('cc.DrawNode:drawPoly', 4, 4) },
      { function() d:drawPoints(square, 4) end, member_count('cc.DrawNode:drawPoints', 2, 3) },
      { function() d:drawCardinalSpline(square, 1, 2) end, member_count('cc.DrawNode:drawCardinalSpline', 3, 4) },
      { function() d:drawCatmullRom(square) end, member_count('cc.DrawNode:drawCatmullRom', 1, 3) },
      { function() d:setBlendFunc(1) end, "'setBlendFunc' has wrong number of arguments: 1, was expecting 2\n" },
    }
    for i, c in ipairs(cases) do
      local e = error_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ': ' .. e)
    end
  end)
end)

describe('setBlendFunc', function()
  -- Half-transparent red (premultiplied by the draw node) over opaque blue:
  -- the default blend mixes them, (ONE, ZERO) writes the source.
  it('reaches the drawing of draw nodes, sprites and colour layers', function()
    local over = { 0, 0, 1, 1 }
    local function half_red_node() local d = cc.DrawNode:create(); d:drawSolidPoly(square, 4, { r = 1, g = 0, b = 0, a = 0.5 }); return d end
    local d = half_red_node()
    same_pixel({ 128, 0, 128, 255 }, draw(d, 32, 32, over)(8, 8), 'default blend', 3)
    d:setBlendFunc(GL_ONE, GL_ZERO)
    same_pixel({ 128, 0, 0, 128 }, draw(d, 32, 32, over)(8, 8), 'ONE, ZERO', 3)
    d:setBlendFunc('one', GL_ONE)
    same_pixel({ 128, 0, 0, 128 }, draw(d, 32, 32, over)(8, 8), 'a factor that is no number changes nothing', 3)

    local layer = cc.LayerColor:create({ r = 255, g = 0, b = 0, a = 128 }, 8, 8)
    local mixed = draw(layer, 16, 16, over)(4, 4)
    layer:setBlendFunc(GL_ONE, GL_ZERO)
    local replaced = draw(layer, 16, 16, over)(4, 4)
    assert.is_true(mixed[3] > 100, 'the layer blends with the blue below')
    assert.is_true(replaced[3] < 5, 'ONE, ZERO replaces the blue')

    local texture = cc.RenderTexture:create(4, 4)
    texture:beginWithClear(1, 0, 0, 0.5)
    texture:endToLua()
    local sprite = cc.Sprite:createWithTexture(texture:getSprite():getTexture())
    sprite:setAnchorPoint(0, 0)
    local before = draw(sprite, 8, 8, over)(1, 1)
    sprite:setBlendFunc(GL_ONE, GL_ZERO)
    local after = draw(sprite, 8, 8, over)(1, 1)
    assert.is_true(before[3] > 100 and after[3] < 5, 'the sprite blend reaches its pixels')
  end)

  it('is installed on every blending class', function()
    for _, class in ipairs({ 'cc.AtlasNode', 'cc.DrawNode', 'cc.LayerColor', 'cc.MotionStreak', 'cc.ParticleBatchNode',
      'cc.ParticleSystem', 'cc.Sprite', 'cc.SpriteBatchNode' }) do
      assert.is_function(rawget(debug.getregistry()[class], 'setBlendFunc'), class)
    end
    cc.MotionStreak:create(1, 1, 4, { r = 255, g = 255, b = 255 }, 'none.png'):setBlendFunc(GL_ONE, GL_ZERO)
  end)
end)

describe('textures and batch nodes', function()
  -- A 2 x 1 texture, red then blue, drawn 16 times as large.
  local function two_texel_sprite()
    local rt = cc.RenderTexture:create(2, 1)
    local d = cc.DrawNode:create()
    d:drawSolidPoly({ pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1) }, 4, RED)
    d:drawSolidPoly({ pt(1, 0), pt(2, 0), pt(2, 1), pt(1, 1) }, 4, BLUE)
    rt:beginWithClear(0, 0, 0, 0)
    d:visit()
    rt:endToLua()
    local texture = rt:getSprite():getTexture()
    local sprite = cc.Sprite:createWithTexture(texture)
    sprite:setAnchorPoint(0, 0)
    sprite:setScale(16)
    return sprite, texture
  end

  it('take their parameters into sampling', function()
    local sprite, texture = two_texel_sprite()
    texture:setTexParameters(GL_NEAREST, GL_NEAREST, GL_CLAMP, GL_CLAMP)
    local sharp = draw(sprite, 32, 16)(14, 8)
    texture:setTexParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP, GL_CLAMP)
    local smooth = draw(sprite, 32, 16)(14, 8)
    same_pixel({ 255, 0, 0, 255 }, sharp, 'nearest texel')
    assert.is_true(smooth[3] > 30 and smooth[1] < 225, 'linear filtering mixes the texels')
    local e = error_of(function() texture:setTexParameters(1, 2, 3) end)
    assert.is_true(ends_with(e, "'setTexParameters' function of Texture2D wrong number of arguments: 3, was expecting 4\n"), e)
  end)

  it('list the sprites of a batch node without keeping them', function()
    local _, texture = two_texel_sprite()
    local batch = cc.SpriteBatchNode:createWithTexture(texture)
    assert.are.same({}, batch:getDescendants())
    local a, b = cc.Sprite:createWithTexture(texture), cc.Sprite:createWithTexture(texture)
    batch:addChild(a)
    batch:addChild(b)
    local count = a:getReferenceCount()
    local list = batch:getDescendants()
    assert.are.same({ a, b }, list)
    assert.are.equal(count, a:getReferenceCount(), 'no extra reference')
    local e = error_of(function() batch:getDescendants(1) end)
    assert.is_true(ends_with(e, member_count('cc.SpriteBatchNode:getDescendants', 1, 0)), e)
  end)
end)
