-- Tile maps, their layers, map infos, object groups and the parallax node as scripts see them.
local spec = require 'spec_support'
local ends_with, member_count = spec.ends_with, spec.member_count
require 'testhost'

local err_of = spec.error_of
local static_count = spec.static_count

local function class_is(name, object)
  assert.are.equal(debug.getregistry()[name], getmetatable(object), 'expected ' .. name)
end

-- A 3x2 map of 16x8 tiles: one tile set with properties on tile id 4 (gid 5),
-- a ground layer in CSV, an object group.
local MAP = [[
<map orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="8">
 <properties><property name="music" value="theme.ogg"/></properties>
 <tileset firstgid="1" name="terrain" tilewidth="16" tileheight="8">
  <image source="terrain.png" width="64" height="16"/>
  <tile id="4"><properties><property name="solid" value="yes"/></properties></tile>
 </tileset>
 <layer name="ground" width="3" height="2">
  <properties><property name="depth" value="1"/></properties>
  <data encoding="csv">1,2,0,4,5,6</data>
 </layer>
 <objectgroup name="spawns">
  <object name="hero" type="player" x="10" y="4" width="6" height="2"/>
  <object name="foe" x="0" y="0"/>
 </objectgroup>
</map>]]

describe('count and conversion messages', function()
  it('are exact for every shape of the tile-map classes', function()
    local map = cc.TMXTiledMap:createWithXML(MAP, '')
    local layer = map:getLayer('ground')
    local p = { x = 0, y = 0 }
    local cases = {
      -- setTileGID is overloaded: every failure reports the two-argument form.
      { function() layer:setTileGID(1) end, member_count('cc.TMXLayer:setTileGID', 1, 2) },
      { function() layer:setTileGID(1, 'here') end, member_count('cc.TMXLayer:setTileGID', 2, 2) },
      { function() layer:setTileGID(1, p, 'flags') end, member_count('cc.TMXLayer:setTileGID', 3, 2) },
      { function() layer:setTileGID(1, p, 0, 0) end, member_count('cc.TMXLayer:setTileGID', 4, 2) },
      -- The parallax node's own four-argument entry hides the forms of cc.Node.
      { function() cc.ParallaxNode:create():addChild(cc.Node:create()) end,
        member_count('cc.ParallaxNode:addChild', 1, 4) },
      { function() map:getLayer() end, member_count('cc.TMXTiledMap:getLayer', 0, 1) },
      { function() map:getLayer({}) end, "invalid arguments in function 'lua_cc_TMXTiledMap_getLayer'" },
      { function() layer:setTileSet(cc.Node:create()) end, "invalid arguments in function 'lua_cc_TMXLayer_setTileSet'" },
      { function() layer:getTileAt('x') end, "invalid arguments in function 'lua_cc_TMXLayer_getTileAt'" },
      { function() cc.TMXTiledMap:create() end, static_count('cc.TMXTiledMap:create', 0, 1) },
      { function() cc.TMXMapInfo:createWithXML(MAP) end, static_count('cc.TMXMapInfo:createWithXML', 1, 2) },
      { function() cc.TMXLayer:create(nil, nil) end, static_count('cc.TMXLayer:create', 2, 3) },
      { function() cc.TileMapAtlas:create('a', 'b', 1) end, static_count('cc.TileMapAtlas:create', 3, 4) },
      { function() cc.TMXLayer:new(1) end, member_count('cc.TMXLayer:TMXLayer', 1, 0) },
      { function() cc.TMXMapInfo:new(1) end, member_count('cc.TMXMapInfo:TMXMapInfo', 1, 0) },
      { function() cc.TMXLayerInfo:new(1) end, member_count('cc.TMXLayerInfo:TMXLayerInfo', 1, 0) },
      { function() cc.TMXTilesetInfo:new(1) end, member_count('cc.TMXTilesetInfo:TMXTilesetInfo', 1, 0) },
      { function() cc.TMXObjectGroup:new(1) end, member_count('cc.TMXObjectGroup:TMXObjectGroup', 1, 0) },
      { function() cc.TileMapAtlas:new(1) end, member_count('cc.TileMapAtlas:TileMapAtlas', 1, 0) },
      { function() cc.TMXTilesetInfo:new():getRectForGID('x') end,
        "invalid arguments in function 'lua_cc_TMXTilesetInfo_getRectForGID'" },
    }
    for i, c in ipairs(cases) do
      local e = err_of(c[1])
      assert.is_true(ends_with(e, c[2]), 'case ' .. i .. ' gave: ' .. e)
    end
  end)
end)

describe('cc.TMXTiledMap', function()
  it('builds its layers and object groups from map text', function()
    local map = cc.TMXTiledMap:createWithXML(MAP, '')
    class_is('cc.TMXTiledMap', map)
    assert.are.same({ width = 3, height = 2 }, map:getMapSize())
    assert.are.same({ width = 16, height = 8 }, map:getTileSize())
    assert.are.equal(0, map:getMapOrientation())
    assert.are.equal('theme.ogg', map:getProperty('music'))
    assert.are.same({ music = 'theme.ogg' }, map:getProperties())
    local layer = map:getLayer('ground')
    class_is('cc.TMXLayer', layer)
    assert.is_nil(map:getLayer('sky'))
    assert.are.equal('ground', layer:getLayerName())
    assert.are.equal('1', layer:getProperty('depth'))
    local group = map:getObjectGroup('spawns')
    class_is('cc.TMXObjectGroup', group)
    assert.is_nil(map:getObjectGroup('nobody'))
    local groups = map:getObjectGroups()
    assert.are.equal(1, #groups)
    assert.are.equal(group, groups[1])
  end)

  it('gives nil for maps it cannot read, and keeps what setters set', function()
    assert.is_nil(cc.TMXTiledMap:create('no/such/map.tmx'))
    assert.is_nil(cc.TMXTiledMap:createWithXML('<map', ''))
    local map = cc.TMXTiledMap:createWithXML(MAP, '')
    map:setMapSize({ width = 7, height = 5 })
    map:setTileSize({ width = 4, height = 2 })
    map:setMapOrientation(2)
    map:setProperties({ level = 3 })
    map:setObjectGroups({ cc.TMXObjectGroup:new(), cc.TMXObjectGroup:new() })
    assert.are.same({ width = 7, height = 5 }, map:getMapSize())
    assert.are.same({ width = 4, height = 2 }, map:getTileSize())
    assert.are.equal(2, map:getMapOrientation())
    assert.are.equal(3, map:getProperty('level'))
    assert.are.equal(2, #map:getObjectGroups())
  end)
end)

describe('cc.TMXLayer', function()
  it('reads, sets and removes tiles', function()
    local layer = cc.TMXTiledMap:createWithXML(MAP, ''):getLayer('ground')
    local tile = layer:getTileAt({ x = 1, y = 0 })
    class_is('cc.Sprite', tile)
    assert.are.same({ 16, 8 }, { tile:getPositionX(), tile:getPositionY() })
    assert.are.same({ x = 32, y = 0 }, layer:getPositionAt({ x = 2, y = 1 }))
    assert.is_nil(layer:getTileAt({ x = 2, y = 0 }))  -- empty
    assert.is_nil(layer:getTileAt({ x = 9, y = 9 }))  -- outside
    layer:setTileGID(3, { x = 2, y = 0 })
    assert.is_not_nil(layer:getTileAt({ x = 2, y = 0 }))
    layer:setTileGID(0, { x = 2, y = 0 }, 0)  -- three-argument form: gid 0 empties the tile
    assert.is_nil(layer:getTileAt({ x = 2, y = 0 }))
    layer:setTileGID(2, { x = 2, y = 0 }, 0x40000000)
    assert.is_not_nil(layer:getTileAt({ x = 2, y = 0 }))
    layer:removeTileAt({ x = 1, y = 0 })
    assert.is_nil(layer:getTileAt({ x = 1, y = 0 }))
    layer:releaseMap()
    assert.is_nil(layer:getTileAt({ x = 0, y = 0 }))
  end)

  it('is made from infos, or by new, and keeps what setters set', function()
    assert.is_nil(cc.TMXLayer:create(nil, nil, nil))
    local info = cc.TMXMapInfo:createWithXML(MAP, '')
    local made = cc.TMXLayer:create(info:getTilesets()[1], info:getLayers()[1], info)
    class_is('cc.TMXLayer', made)
    assert.are.same({ width = 3, height = 2 }, made:getLayerSize())
    assert.are.equal(info:getTilesets()[1], made:getTileSet())

    local layer = cc.TMXLayer:new()
    class_is('cc.TMXLayer', layer)
    assert.is_false(layer:initWithTilesetInfo(nil, nil, nil))
    assert.is_true(layer:initWithTilesetInfo(nil, info:getLayers()[1], info))
    assert.is_nil(layer:getTileSet())
    layer:setLayerName('renamed')
    layer:setLayerOrientation(2)
    layer:setLayerSize({ width = 4, height = 3 })
    layer:setMapTileSize({ width = 10, height = 6 })
    layer:setProperties({ z = 'top' })
    layer:setTileSet(info:getTilesets()[1])
    layer:setupTiles()
    assert.are.equal('renamed', layer:getLayerName())
    assert.are.equal(2, layer:getLayerOrientation())
    assert.are.same({ width = 4, height = 3 }, layer:getLayerSize())
    assert.are.same({ width = 10, height = 6 }, layer:getMapTileSize())
    assert.are.same({ z = 'top' }, layer:getProperties())
    assert.are.same({ width = 40, height = 18 }, layer:getContentSize())
    assert.are.equal(info:getTilesets()[1], layer:getTileSet())
  end)
end)

describe('cc.TMXMapInfo', function()
  it('has no base class in Lua', function()
    for _, info in ipairs({ cc.TMXMapInfo:new(), cc.TMXMapInfo:createWithXML(MAP, '') }) do
      class_is('cc.TMXMapInfo', info)
      assert.is_nil(info.retain)
      assert.is_nil(info.release)
      assert.is_nil(info.getReferenceCount)
    end
  end)

  it('keys tile properties by the decimal text of the gid', function()
    local info = cc.TMXMapInfo:createWithXML(MAP, '')
    local props = info:getTileProperties()
    assert.are.same({ solid = 'yes' }, props['5'])
    assert.is_nil(props[5])
    info:setTileProperties({ [9] = { hard = true } })
    assert.are.same({ ['9'] = { hard = true } }, info:getTileProperties())
  end)

  it('parses files and texts and keeps what setters set', function()
    local info = cc.TMXMapInfo:new()
    assert.is_false(info:initWithTMXFile('no/such/map.tmx'))
    assert.is_false(info:parseXMLString('<nomap/>'))
    assert.is_true(info:initWithXML(MAP, 'res'))
    assert.are.equal(1, #info:getLayers())
    class_is('cc.TMXLayerInfo', info:getLayers()[1])
    class_is('cc.TMXTilesetInfo', info:getTilesets()[1])
    class_is('cc.TMXObjectGroup', info:getObjectGroups()[1])
    assert.are.equal(16, info:getLayerAttribs())  -- CSV data
    assert.is_nil(cc.TMXMapInfo:create('no/such/map.tmx'))

    local pairs_of = {
      { 'Orientation', 3 }, { 'LayerAttribs', 2 }, { 'ParentElement', 4 }, { 'ParentGID', 12 },
      { 'CurrentString', 'text' }, { 'TMXFileName', 'a.tmx' },
      { 'MapSize', { width = 5, height = 6 } }, { 'TileSize', { width = 7, height = 8 } },
      { 'Properties', { k = 'v' } },
    }
    for _, c in ipairs(pairs_of) do
      info['set' .. c[1]](info, c[2])
      assert.are.same(c[2], info['get' .. c[1]](info), c[1])
    end
    info:setStoringCharacters(true)
    assert.is_true(info:isStoringCharacters())
    info:setLayers({ cc.TMXLayerInfo:new(), cc.TMXLayerInfo:new() })
    info:setTilesets({})
    info:setObjectGroups({ cc.TMXObjectGroup:new() })
    assert.are.same({ 2, 0, 1 }, { #info:getLayers(), #info:getTilesets(), #info:getObjectGroups() })
  end)
end)

describe('the map records', function()
  it('object groups give their objects, properties, name and offset', function()
    local group = cc.TMXTiledMap:createWithXML(MAP, ''):getObjectGroup('spawns')
    assert.are.equal('spawns', group:getGroupName())
    local hero = group:getObject('hero')
    assert.are.equal('player', hero.type)
    assert.are.equal(10, hero.x)
    assert.are.equal(10, hero.y)  -- from the bottom of the 16-point-high map: 16 - 4 - 2
    assert.are.same({}, group:getObject('nobody'))
    assert.are.equal(2, #group:getObjects())
    group:setObjects({ { name = 'only' } })
    assert.are.same({ { name = 'only' } }, group:getObjects())
    group:setGroupName('renamed')
    group:setPositionOffset({ x = 3, y = 4 })
    group:setProperties({ team = 'red' })
    assert.are.equal('renamed', group:getGroupName())
    assert.are.same({ x = 3, y = 4 }, group:getPositionOffset())
    assert.are.equal('red', group:getProperty('team'))
    assert.is_nil(group:getProperty('absent'))
  end)

  it('layer and tile-set infos are made by new and keep their values', function()
    local info = cc.TMXLayerInfo:new()
    class_is('cc.TMXLayerInfo', info)
    info:setProperties({ a = 1 })
    assert.are.same({ a = 1 }, info:getProperties())
    local tileset = cc.TMXTilesetInfo:new()
    class_is('cc.TMXTilesetInfo', tileset)
    assert.are.same({ x = 0, y = 0, width = 0, height = 0 }, tileset:getRectForGID(1))
    local terrain = cc.TMXMapInfo:createWithXML(MAP, ''):getTilesets()[1]
    -- 64 wide: four 16-wide tiles per row; gid 6 is the second of row 2.
    assert.are.same({ x = 16, y = 8, width = 16, height = 8 }, terrain:getRectForGID(6))
  end)
end)

describe('maps saved by the editor', function()
  -- fixtures/editor_1_9_level.tmx: 4 x 4 tiles of 16 x 16 points, 64 high.
  it('keep the editor\'s places of tile objects, tile offsets and kinds in both map classes', function()
    for _, class in ipairs({ cc.TMXTiledMap, ccexp.TMXTiledMap }) do
      local map = class:create('fixtures/editor_1_9_level.tmx')
      assert.is_not_nil(map)
      local group = map:getObjectGroup('things')
      -- A tile object stands on its bottom edge (64 - 32), a rectangle hangs
      -- from its top (64 - 10 - 20); "class" is the object's type.
      local coin, door = group:getObject('coin'), group:getObject('door')
      assert.are.same({ 16, 32, 16, 'pickup' }, { coin.x, coin.y, coin.height, coin.type })
      assert.are.same({ 8, 34, 'exit' }, { door.x, door.y, door.type })
      assert.is_nil(coin.class)
      -- The tile set's offset (4, 6) moves its tiles 4 right and 6 down; cells stay.
      local layer = map:getLayer('ground')
      assert.are.same({ x = 16, y = 48 }, layer:getPositionAt({ x = 1, y = 0 }))
      local tile = layer:getTileAt({ x = 1, y = 0 })
      assert.are.same({ 20, 42 }, { tile:getPositionX(), tile:getPositionY() })
      tile = layer:getTileAt({ x = 3, y = 3 })
      assert.are.same({ 52, -6 }, { tile:getPositionX(), tile:getPositionY() })
    end
  end)
end)

describe('cc.ParallaxNode', function()
  it('places each child by its ratio and offset and removes them all', function()
    local parallax = cc.ParallaxNode:create()
    class_is('cc.ParallaxNode', parallax)
    local far, near = cc.Node:create(), cc.Node:create()
    parallax:addChild(far, 0, { x = 0.5, y = 0 }, { x = 10, y = 20 })
    parallax:addChild(near, 1, { x = 2, y = 1 }, { x = 0, y = 0 })
    assert.are.same({ 10, 20 }, { far:getPositionX(), far:getPositionY() })
    assert.are.equal(parallax, far:getParent())
    assert.are.equal(1, near:getLocalZOrder())
    parallax:removeAllChildrenWithCleanup(true)
    assert.are.equal(0, parallax:getChildrenCount())
    assert.is_nil(far:getParent())
  end)
end)

describe('cc.TileMapAtlas', function()
  it('is made by new, gives nil for maps it cannot read and black where no map is', function()
    local atlas = cc.TileMapAtlas:new()
    class_is('cc.TileMapAtlas', atlas)
    assert.is_false(atlas:initWithTileFile('none.png', 'none.tga', 16, 16))
    assert.is_nil(cc.TileMapAtlas:create('none.png', 'none.tga', 16, 16))
    assert.are.same({ r = 0, g = 0, b = 0 }, atlas:getTileAt({ x = 0, y = 0 }))
    atlas:setTile({ r = 5, g = 0, b = 0 }, { x = 0, y = 0 })  -- refused: no map
    atlas:releaseMap()
    assert.are.same({ r = 0, g = 0, b = 0 }, atlas:getTileAt({ x = 0, y = 0 }))
  end)
end)
