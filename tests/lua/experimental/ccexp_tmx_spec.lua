-- Module "ccexp" tile maps over fixtures/ccexp_map.tmx (3 x 2 tiles of
-- 16 x 8; layer "ground" in CSV with flipped gids, layer "sky" zlib): types,
-- gids and flags, tile sprites, edits, resizing, properties and messages.
local spec = require 'spec_support'

local MAP = 'fixtures/ccexp_map.tmx'
local H, V, D = 2147483648, 1073741824, 536870912

local function load()
  local map = ccexp.TMXTiledMap:create(MAP)
  assert.is_not_nil(map)
  return map, map:getLayer('ground'), map:getLayer('sky')
end

local function tile_count(layer)
  return #layer:getChildren()
end

local function position(node)
  return { x = node:getPositionX(), y = node:getPositionY() }
end

describe('ccexp.TMXTiledMap', function()
  it('creates maps and layers of the ccexp types', function()
    local map, ground, sky = load()
    assert.are.equal('ccexp.TMXTiledMap', bridge.type(map))
    assert.are.equal('ccexp.TMXLayer', bridge.type(ground))
    assert.are.equal('ccexp.TMXLayer', bridge.type(sky))
    assert.are.equal('ccexp.TMXLayer', bridge.type(map:getChildren()[1]))
    assert.are.equal(ground, map:getLayer('ground'))
    assert.is_nil(map:getLayer('water'))
    assert.are.same({ width = 3, height = 2 }, map:getMapSize())
    assert.are.same({ width = 16, height = 8 }, map:getTileSize())
    assert.are.same({ width = 48, height = 16 }, map:getContentSize())
    assert.are.equal(0, map:getMapOrientation())
    -- The core classes stay themselves.
    local core = cc.TMXTiledMap:create(MAP)
    assert.are.equal('cc.TMXTiledMap', bridge.type(core))
    assert.are.equal('cc.TMXLayer', bridge.type(core:getLayer('ground')))
  end)

  it('reads the text of a map and refuses what it cannot read', function()
    local f = assert(io.open(MAP, 'rb'))
    local text = f:read('*a')
    f:close()
    local map = ccexp.TMXTiledMap:createWithXML(text, '')
    assert.are.equal('ccexp.TMXTiledMap', bridge.type(map))
    assert.are.equal(2, #map:getChildren())
    assert.is_nil(ccexp.TMXTiledMap:create('fixtures/missing.tmx'))
    assert.is_nil(ccexp.TMXTiledMap:createWithXML('<map', ''))
    assert.is_nil(ccexp.TMXLayer:create(nil, nil, nil))
  end)

  it('gives properties, tile properties and object groups', function()
    local map, ground = load()
    assert.are.equal('theme.ogg', map:getProperty('music'))
    assert.is_nil(map:getProperty('missing'))
    assert.are.same({ music = 'theme.ogg' }, map:getProperties())
    assert.are.same({ solid = 'yes' }, map:getPropertiesForGID(5))
    assert.is_nil(map:getPropertiesForGID(99))
    assert.are.equal('1', ground:getProperty('depth'))
    assert.is_nil(ground:getProperty('missing'))
    local group = map:getObjectGroup('spawns')
    assert.are.equal('cc.TMXObjectGroup', bridge.type(group))
    assert.are.equal('hero', group:getObject('hero').name)
    assert.is_nil(map:getObjectGroup('none'))
    assert.are.equal(1, #map:getObjectGroups())
    map:setObjectGroups({})
    assert.are.equal(0, #map:getObjectGroups())
    map:setProperties({ level = 3 })
    assert.are.equal(3, map:getProperty('level'))
    map:setMapSize({ width = 5, height = 6 })
    assert.are.same({ width = 5, height = 6 }, map:getMapSize())
  end)
end)

describe('ccexp maps of the current editor', function()
  local R = 268435456  -- the 120 degree turn of hexagonal tiles
  local HEX = '<map orientation="hexagonal" width="2" height="2" tilewidth="14" tileheight="12" ' ..
    'hexsidelength="6" staggeraxis="y" staggerindex="odd">' ..
    '<tileset firstgid="1" name="t" tilewidth="14" tileheight="12"/>' ..
    '<layer name="g" width="2" height="2"><data encoding="csv">' ..
    (R + 2) .. ',' .. (R + D + 2) .. ',1,0</data></layer>' ..
    '<objectgroup name="o"><object name="flipped" gid="2147483930" x="0" y="0"/></objectgroup></map>'

  it('masks every flag bit from the gid and keeps the 120 degree bit in the flags', function()
    local map = ccexp.TMXTiledMap:createWithXML(HEX, '')
    local layer = map:getLayer('g')
    assert.are.same({ 2, R }, { layer:getTileGIDAt({ x = 0, y = 0 }, 0) })
    assert.are.same({ 2, R + D }, { layer:getTileGIDAt({ x = 1, y = 0 }, 0) })
    assert.are.same({ 2, 0 }, { layer:getTileGIDAt({ x = 0, y = 0 }) })
    assert.are.equal(120, layer:getTileAt({ x = 0, y = 0 }):getRotation())
    assert.are.equal(180, layer:getTileAt({ x = 1, y = 0 }):getRotation())
  end)

  it('lays hexagonal rows out along their stagger axis', function()
    local layer = ccexp.TMXTiledMap:createWithXML(HEX, ''):getLayer('g')
    local origin = layer:getPositionAt({ x = 0, y = 0 })
    local right = layer:getPositionAt({ x = 1, y = 0 })
    local below = layer:getPositionAt({ x = 0, y = 1 })
    assert.are.same({ 14, 0 }, { right.x - origin.x, right.y - origin.y })
    assert.are.same({ 7, -9 }, { below.x - origin.x, below.y - origin.y })
  end)

  it('gives object gids unsigned, as the file holds them', function()
    local map = ccexp.TMXTiledMap:createWithXML(HEX, '')
    assert.are.equal(2147483930, map:getObjectGroup('o'):getObject('flipped').gid)
  end)
end)

describe('ccexp.TMXLayer', function()
  it('gives gids with and without their flags from CSV and zlib data', function()
    local _, ground, sky = load()
    local cases = {
      -- layer, coordinate, gid, flags
      { ground, { x = 0, y = 0 }, 1, 0 },
      { ground, { x = 2, y = 0 }, 0, 0 },
      { ground, { x = 0, y = 1 }, 4, H },
      { ground, { x = 2, y = 1 }, 6, D + V },
      { sky, { x = 1, y = 0 }, 7, 0 },
      { sky, { x = 1, y = 1 }, 8, V },
      { sky, { x = 5, y = 5 }, 0, 0 },
    }
    for i, c in ipairs(cases) do
      local gid, flags = c[1]:getTileGIDAt(c[2])
      assert.are.same({ c[3], 0 }, { gid, flags }, i)
      gid, flags = c[1]:getTileGIDAt(c[2], 0)
      assert.are.same({ c[3], c[4] }, { gid, flags }, i)
    end
    assert.are.equal(2, select('#', ground:getTileGIDAt({ x = 0, y = 0 })))
    -- Values that do not read give nothing, and raise nothing.
    assert.are.equal(0, select('#', ground:getTileGIDAt('here')))
    assert.are.equal(0, select('#', ground:getTileGIDAt({ x = 0, y = 0 }, 'flags')))
  end)

  it('shows every tile as a sprite placed and flipped by its gid', function()
    local _, ground, sky = load()
    assert.are.equal(5, tile_count(ground))
    assert.are.equal(2, tile_count(sky))
    assert.is_nil(ground:getTileAt({ x = 2, y = 0 }))
    assert.is_nil(ground:getTileAt({ x = 9, y = 0 }))
    local plain = ground:getTileAt({ x = 1, y = 0 })
    assert.are.equal('cc.Sprite', bridge.type(plain))
    assert.are.same({ x = 16, y = 8 }, position(plain))
    local flipped = ground:getTileAt({ x = 0, y = 1 })
    assert.is_true(flipped:isFlippedX())
    assert.is_false(flipped:isFlippedY())
    local turned = ground:getTileAt({ x = 2, y = 1 })  -- diagonal and vertical: turned 270 about its centre
    assert.are.equal(270, turned:getRotation())
    assert.are.same({ x = 40, y = 4 }, position(turned))
    assert.is_true(sky:getTileAt({ x = 1, y = 1 }):isFlippedY())
    assert.are.same({ x = 32, y = 0 }, ground:getPositionAt({ x = 2, y = 1 }))
    assert.are.same({ width = 48, height = 16 }, ground:getContentSize())
  end)

  it('edits gids and their sprites', function()
    local _, ground = load()
    ground:setTileGID(9, { x = 2, y = 0 })
    assert.are.same({ 9, 0 }, { ground:getTileGIDAt({ x = 2, y = 0 }, 0) })
    assert.is_not_nil(ground:getTileAt({ x = 2, y = 0 }))
    ground:setTileGID(3, { x = 2, y = 0 }, H)
    assert.are.same({ 3, H }, { ground:getTileGIDAt({ x = 2, y = 0 }, 0) })
    assert.is_true(ground:getTileAt({ x = 2, y = 0 }):isFlippedX())
    ground:setTileGID(0, { x = 2, y = 0 })
    assert.is_nil(ground:getTileAt({ x = 2, y = 0 }))
    ground:removeTileAt({ x = 0, y = 0 })
    assert.are.same({ 0, 0 }, { ground:getTileGIDAt({ x = 0, y = 0 }) })
    assert.are.equal(4, tile_count(ground))
    ground:setTileGID(1, { x = 7, y = 7 })  -- outside: refused
    assert.are.same({ 0, 0 }, { ground:getTileGIDAt({ x = 7, y = 7 }) })
  end)

  it('keeps its tiles and sprites in step when resized', function()
    local _, ground = load()
    ground:setLayerSize({ width = 2, height = 2 })
    assert.are.same({ width = 2, height = 2 }, ground:getLayerSize())
    assert.are.same({ 4, H }, { ground:getTileGIDAt({ x = 0, y = 1 }, 0) })
    assert.are.same({ 0, 0 }, { ground:getTileGIDAt({ x = 2, y = 1 }) })
    assert.are.equal(4, tile_count(ground))
    ground:setLayerSize({ width = 4, height = 3 })
    assert.are.equal(4, tile_count(ground))
    assert.are.same({ 5, 0 }, { ground:getTileGIDAt({ x = 1, y = 1 }) })
    ground:setTileGID(3, { x = 3, y = 2 })
    assert.are.same({ 3, 0 }, { ground:getTileGIDAt({ x = 3, y = 2 }) })
    assert.are.equal(5, tile_count(ground))
    ground:setLayerSize({ width = -1, height = 2 })  -- refused
    assert.are.same({ width = 4, height = 3 }, ground:getLayerSize())
  end)

  it('makes uninitialised layers and keeps what scripts set', function()
    local layer = ccexp.TMXLayer:new()
    assert.are.equal('ccexp.TMXLayer', bridge.type(layer))
    assert.are.same({ width = 0, height = 0 }, layer:getLayerSize())
    assert.are.same({ 0, 0 }, { layer:getTileGIDAt({ x = 0, y = 0 }) })
    assert.is_nil(layer:getTileSet())
    layer:setLayerName('extra')
    assert.are.equal('extra', layer:getLayerName())
    layer:setMapTileSize({ width = 4, height = 4 })
    assert.are.same({ width = 4, height = 4 }, layer:getMapTileSize())
    layer:setLayerOrientation(2)
    assert.are.equal(2, layer:getLayerOrientation())
    layer:setProperties({ a = 'b' })
    assert.are.same({ a = 'b' }, layer:getProperties())
    local info = cc.TMXTilesetInfo:new()
    layer:setTileSet(info)
    assert.are.equal(info, layer:getTileSet())
    layer:setupTiles()
    local sprite = cc.Sprite:create()
    layer:setupTileSprite(sprite, { x = 3, y = 4 }, H + 1)
    assert.is_true(sprite:isFlippedX())
    assert.are.same({ x = 3, y = 4 }, position(sprite))
  end)

  it('cuts tiles by the loaded image when the tile set gives no image size', function()
    -- A 32 x 16 image of 8 x 8 tiles: four to a row, so gid 6 is the second tile of the second row.
    local rt = cc.RenderTexture:create(32, 16)
    rt:beginWithClear(0, 1, 0, 1)
    rt:endToLua()
    assert.is_true(rt:saveToFile('ccexp_sizeless.png', 1, true))
    local folder = cc.FileUtils:getInstance():getWritablePath()
    local map = ccexp.TMXTiledMap:createWithXML('<map orientation="orthogonal" width="2" height="1" tilewidth="8"'
      .. ' tileheight="8"><tileset firstgid="1" name="s" tilewidth="8" tileheight="8">'
      .. '<image source="ccexp_sizeless.png"/></tileset><layer name="l" width="2" height="1">'
      .. '<data encoding="csv">2,6</data></layer></map>', folder)
    assert.is_not_nil(map)
    local layer = map:getLayer('l')
    assert.are.same({ x = 8, y = 0, width = 8, height = 8 }, layer:getTileAt({ x = 0, y = 0 }):getTextureRect())
    assert.are.same({ x = 8, y = 8, width = 8, height = 8 }, layer:getTileAt({ x = 1, y = 0 }):getTextureRect())
  end)

  it('raises the count and conversion messages', function()
    local map, ground = load()
    local p = { x = 0, y = 0 }
    local cases = {
      { function() ground:setTileGID(1) end, spec.member_count('ccexp.TMXLayer:setTileGID', 1, 2) },
      { function() ground:setTileGID(1, 'here') end, spec.member_count('ccexp.TMXLayer:setTileGID', 2, 2) },
      { function() ground:setTileGID(1, p, 'flags') end, spec.member_count('ccexp.TMXLayer:setTileGID', 3, 2) },
      { function() ground:setTileGID(1, p, 0, 0) end, spec.member_count('ccexp.TMXLayer:setTileGID', 4, 2) },
      { function() ground:getTileGIDAt() end, spec.member_count('ccexp.TMXLayer:getTileGIDAt', 0, 1) },
      { function() ground:getTileGIDAt(p, 0, 0) end, spec.member_count('ccexp.TMXLayer:getTileGIDAt', 3, 1) },
      { function() ccexp.TMXLayer:new(1) end, spec.member_count('ccexp.TMXLayer:TMXLayer', 1, 0) },
      { function() map:getLayer() end, spec.member_count('ccexp.TMXTiledMap:getLayer', 0, 1) },
      { function() map:getLayer({}) end, "invalid arguments in function 'lua_cc_experimental_TMXTiledMap_getLayer'" },
      { function() ground:getTileAt('x') end, "invalid arguments in function 'lua_cc_experimental_TMXLayer_getTileAt'" },
      { function() ground:setTileSet(cc.Node:create()) end,
        "invalid arguments in function 'lua_cc_experimental_TMXLayer_setTileSet'" },
      { function() ccexp.TMXTiledMap:create() end, spec.static_count('ccexp.TMXTiledMap:create', 0, 1) },
      { function() ccexp.TMXTiledMap:createWithXML('x') end, spec.static_count('ccexp.TMXTiledMap:createWithXML', 1, 2) },
      { function() ccexp.TMXLayer:create(nil, nil) end, spec.static_count('ccexp.TMXLayer:create', 2, 3) },
      { function() ccexp.TMXLayer.getTileGIDAt(cc.Node:create(), p) end, 'invalid self' },
    }
    for i, case in ipairs(cases) do
      local err = spec.error_of(case[1])
      assert.is_truthy(err:find(case[2], 1, true), i .. ': ' .. err)
    end
  end)
end)
