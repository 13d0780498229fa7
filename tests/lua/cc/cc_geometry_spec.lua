-- Node geometry in both argument shapes and the other class additions:
-- cameras, action reverses, the touches of the view, the two shapes of
-- Label:createWithTTF and the tile-map helpers.
local spec = require 'spec_support'
local error_of, ends_with, member_count = spec.error_of, spec.ends_with, spec.member_count
local th = require 'testhost'

local FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'

local function near(expected, actual, what)
  assert.is_true(math.abs(expected - actual) < 1e-3,
    string.format('%s: expected %g, got %g', what or 'value', expected, actual))
end

local function check_errors(cases)
  for i, c in ipairs(cases) do
    local e = error_of(c[1])
    assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ': ' .. e)
  end
end

describe('node geometry', function()
  it('gives the position as two numbers and takes anchors and sizes in both shapes', function()
    local n = cc.Node:create()
    n:setPosition(3, 4)
    local x, y = n:getPosition()
    assert.are.same({ 3, 4 }, { x, y })
    assert.are.same({ 3, 4 }, { n:getPosition(9, 9) })
    local shapes = {
      { 'anchor table', function() n:setAnchorPoint({ x = 0.25, y = 0.75 }) end, function() return n:getAnchorPoint() end,
        { x = 0.25, y = 0.75 } },
      { 'anchor numbers', function() n:setAnchorPoint(0.5, 0.1) end, function() return n:getAnchorPoint() end,
        { x = 0.5, y = 0.1 } },
      { 'anchor that does not read', function() n:setAnchorPoint('a', 'b') end, function() return n:getAnchorPoint() end,
        { x = 0.5, y = 0.1 } },
      { 'size table', function() n:setContentSize({ width = 10, height = 20 }) end,
        function() return n:getContentSize() end, { width = 10, height = 20 } },
      { 'size numbers', function() n:setContentSize(30, 40) end, function() return n:getContentSize() end,
        { width = 30, height = 40 } },
      { 'size that does not read', function() n:setContentSize(5) end, function() return n:getContentSize() end,
        { width = 30, height = 40 } },
    }
    for _, s in ipairs(shapes) do
      s[2]()
      local got, want = s[3](), s[4]
      for k, v in pairs(want) do near(v, got[k], s[1] .. ' ' .. k) end
    end
  end)

  it('adds an affine or a matrix transform to the node', function()
    local n = cc.Node:create()
    n:setAdditionalTransform({ a = 1, b = 0, c = 0, d = 1, tx = 5, ty = 7 })
    local p = n:convertToWorldSpace({ x = 0, y = 0 })
    near(5, p.x, 'affine x')
    near(7, p.y, 'affine y')
    local m = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 3, 0, 1 }
    n:setAdditionalTransform(m)
    p = n:convertToWorldSpace({ x = 0, y = 0 })
    near(-2, p.x, 'matrix x')
    near(3, p.y, 'matrix y')
  end)

  it('raises the count messages', function()
    local n = cc.Node:create()
    check_errors({
      { function() n:getPosition(1, 2, 3) end,
        'cc.Node:getPosition function in Node has wrong number of arguments: 3, was expecting 0\n' },
      { function() n:setAnchorPoint() end, member_count('cc.Node:setAnchorPoint', 0, 1) },
      { function() n:setContentSize(1, 2, 3) end, member_count('cc.Node:setContentSize', 3, 1) },
      { function() n:setAdditionalTransform({ 1, 2 }) end, member_count('cc.Node:setAdditionalTransform', 1, 1) },
      { function() n:setAdditionalTransform() end, member_count('cc.Node:setAdditionalTransform', 0, 1) },
    })
  end)
end)

describe('cameras, reverses and touches', function()
  it('unproject the screen centre onto the line of sight', function()
    local win = cc.Director:getInstance():getWinSize()
    local camera = cc.Camera:create()
    local p = camera:unproject(win, { x = win.width / 2, y = win.height / 2, z = 0.5 }, { x = 0, y = 0, z = 0 })
    near(win.width / 2, p.x, 'x')
    near(win.height / 2, p.y, 'y')
    assert.is_nil(camera:unproject('viewport', { x = 0, y = 0, z = 0 }, { x = 0, y = 0, z = 0 }))
    check_errors({ { function() camera:unproject(win) end, member_count('cc.Camera:unproject', 1, 3) } })
  end)

  it('give the spherical coordinates of an orbit camera', function()
    local orbit = cc.OrbitCamera:create(1, 1, 0, 0, 0, 0, 0)
    orbit:setEye(0, 2, 0)
    local r, zenith, azimuth = orbit:sphericalRadius(0, 0, 0)
    assert.is_true(r > 0)
    near(math.pi / 2, zenith, 'zenith')
    near(math.pi / 2, azimuth, 'azimuth')
    orbit:setEye(0, 0, 2)
    local r2, z2 = orbit:sphericalRadius(5, 5, 5)
    near(r, r2, 'the same distance')
    near(0, z2, 'zenith along z')
    check_errors({
      { function() orbit:sphericalRadius(1) end, member_count('cc.OrbitCamera:sphericalRadius', 1, 3) },
      { function() orbit:reverse(1) end, member_count('cc.ActionCamera:reverse', 1, 0) },
      { function() cc.Waves:create(1, { width = 2, height = 2 }, 1, 1, true, true):reverse(1) end,
        member_count('cc.GridAction:reverse', 1, 0) },
    })
  end)

  it('list the touches that are down', function()
    local view = cc.Director:getInstance():getOpenGLView()
    assert.are.same({}, view:getAllTouches())
    th.touch('began', 1, 10, 10)
    local touches = view:getAllTouches()
    assert.are.equal(1, #touches)
    assert.are.equal(debug.getregistry()['cc.Touch'], getmetatable(touches[1]))
    th.touch('ended', 1, 10, 10)
    assert.are.same({}, view:getAllTouches())
    check_errors({ { function() view:getAllTouches(1) end, member_count('cc.GLView:getAllTouches', 1, 0) } })
  end)
end)

describe('cc.Label:createWithTTF', function()
  it('takes the general shape and the configuration shape', function()
    local general = cc.Label:createWithTTF('Hi', FONT, 20)
    assert.are.equal('Hi', general:getString())
    assert.are.equal(FONT, general:getTTFConfig().fontFilePath)
    assert.are.equal(20, general:getTTFConfig().fontSize)
    local sized = cc.Label:createWithTTF('Hi', FONT, 20, { width = 100, height = 40 }, 1, 2)
    assert.are.same({ width = 100, height = 40 }, sized:getDimensions())
    assert.are.equal(1, sized:getHorizontalAlignment())
    assert.are.equal(2, sized:getVerticalAlignment())
    local configured = cc.Label:createWithTTF({ fontFilePath = FONT, fontSize = 14 }, 'Cfg')
    assert.are.equal('Cfg', configured:getString())
    assert.are.equal(14, configured:getTTFConfig().fontSize)
    assert.are.equal(1, configured:getHorizontalAlignment(), 'the configuration shape centres by default')
    assert.is_nil(cc.Label:createWithTTF('x', 'no/such/font.ttf', 12))
    assert.is_nil(cc.Label:createWithTTF({ fontFilePath = FONT }, {}))
    local e = error_of(function() cc.Label:createWithTTF('only') end)
    assert.is_true(ends_with(e, 'cc.Label:createWithTTF has wrong number of arguments: 1, was expecting 2\n '), e)
  end)

  it('leaves the general shape when an alignment is no number', function()
    local dims = { width = 100, height = 40 }
    local cases = {
      { 'horizontal', { 'Hi', FONT, 20, dims, 'left' }, 5 },
      { 'vertical', { 'Hi', FONT, 20, dims, 1, 'top' }, 6 },
      { 'vertical table', { 'Hi', FONT, 20, dims, 1, {} }, 6 },
    }
    for _, c in ipairs(cases) do
      local e = error_of(cc.Label.createWithTTF, cc.Label, unpack(c[2]))
      assert.is_true(ends_with(e, 'cc.Label:createWithTTF has wrong number of arguments: ' .. c[3]
                                  .. ', was expecting 2\n '), c[1] .. ': ' .. e)
    end
  end)
end)

describe('tile-map helpers', function()
  local MAP = [[
<map orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="8">
 <tileset firstgid="1" name="terrain" tilewidth="16" tileheight="8">
  <image source="terrain.png" width="64" height="16"/>
  <tile id="4"><properties><property name="solid" value="yes"/></properties></tile>
 </tileset>
 <layer name="ground" width="3" height="2">
  <data encoding="csv">1,2,0,2147483652,5,6</data>
 </layer>
</map>]]

  it('read gids with their flags and replace every tile', function()
    local map = cc.TMXTiledMap:createWithXML(MAP, '')
    local layer = map:getLayer('ground')
    assert.are.same({ 1, 0 }, { layer:getTileGIDAt({ x = 0, y = 0 }) })
    assert.are.same({ 4, 0x80000000 }, { layer:getTileGIDAt({ x = 0, y = 1 }, 0) })
    assert.are.same({ 4, 0 }, { layer:getTileGIDAt({ x = 0, y = 1 }) })
    assert.are.same({}, { layer:getTileGIDAt('here') })
    layer:setTiles({ 6, 5, 4 })
    assert.are.same({ 6, 5, 4, 0, 0, 0 }, {
      layer:getTileGIDAt({ x = 0, y = 0 }), layer:getTileGIDAt({ x = 1, y = 0 }), layer:getTileGIDAt({ x = 2, y = 0 }),
      layer:getTileGIDAt({ x = 0, y = 1 }), layer:getTileGIDAt({ x = 1, y = 1 }), (layer:getTileGIDAt({ x = 2, y = 1 })),
    })
    layer:setTiles({ 1, 2, 3, 4, 5, 6, 7, 8 })
    assert.are.equal(6, layer:getTileGIDAt({ x = 2, y = 1 }))
    check_errors({
      { function() layer:setTiles({}) end, "Table's len equal 0" },
      { function() layer:setTiles(5) end, "Table's len equal 0" },
      { function() layer:setTiles() end, member_count('cc.TMXLayer:setTiles', 0, 1) },
      { function() layer:getTileGIDAt() end, member_count('cc.TMXLayer:getTileGIDAt', 0, 1) },
    })
  end)

  it('give the properties of a gid as a value', function()
    local map = cc.TMXTiledMap:createWithXML(MAP, '')
    assert.are.same({ solid = 'yes' }, map:getPropertiesForGID(5))
    assert.is_nil(map:getPropertiesForGID(1))
    assert.is_nil(map:getPropertiesForGID('five'))
    check_errors({ { function() map:getPropertiesForGID() end, member_count('cc.TMXTiledMap:getPropertiesForGID', 0, 1) } })
  end)
end)
