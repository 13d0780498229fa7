-- Sprites, frames, batch nodes, textures, images and render textures. The
-- image fixtures are made by the test: a render texture cleared to a colour
-- and saved as a PNG file under the writable path.
local testhost = require 'testhost'

local files = cc.FileUtils:getInstance()
local writable = files:getWritablePath()

local spec = require 'spec_support'
local error_of, contains = spec.error_of, spec.contains

-- A w x h PNG of one colour, written by a render texture; its full path.
local function png(name, w, h, r, g, b, a)
  local rt = cc.RenderTexture:create(w, h)
  rt:beginWithClear(r, g, b, a)
  rt:endToLua()
  assert.is_true(rt:saveToFile(name, 1, true))
  return writable .. name
end

describe('images and textures', function()
  it('write, decode and sample real PNG files', function()
    local path = png('psprites_red.png', 6, 3, 1, 0, 0, 1)
    local image = cc.Image:new()
    assert.is_true(image:initWithImageFile(path))
    assert.are.same({6, 3, true, 32}, {image:getWidth(), image:getHeight(), image:hasAlpha(), image:getBitPerPixel()})
    assert.are.same({255, 0, 0, 255}, {image:getRGB(0, 0, 0), image:getRGB(5, 2, 1), image:getRGB(2, 1, 2), image:getRGB(1, 1, 3)})
    assert.are.equal(0, image:getRGB(6, 0, 0))
    contains(error_of(function() image:getRGB(1) end), 'cc.Image:getRGB has wrong number of arguments: 1, was expecting 3')
    -- The one-argument save drops the alpha channel.
    assert.is_true(image:saveToFile(writable .. 'psprites_rgb.png'))
    local again = cc.Image:new()
    assert.is_true(again:initWithImageFile(writable .. 'psprites_rgb.png'))
    assert.are.same({false, 24}, {again:hasAlpha(), again:getBitPerPixel()})
    assert.is_false(cc.Image:new():initWithImageFile(writable .. 'psprites_missing.png'))

    local texture = cc.Texture2D:new()
    assert.is_true(texture:initWithImage(image))
    assert.are.same({width = 6, height = 3}, texture:getContentSize())
    assert.are.equal(32, texture:getBitsPerPixelForFormat())
    assert.are.equal(24, texture:getBitsPerPixelForFormat(3))
    contains(error_of(function() texture:getBitsPerPixelForFormat(1, 2) end), 'wrong number of arguments: 2, was expecting 0')
  end)

  it('make text textures by the forms of initWithString', function()
    local t = cc.Texture2D:new()
    assert.is_true(t:initWithString('abcd', 'Arial', 10))
    -- the size of the text as a label of that font lays it out
    local size = cc.Label:createWithSystemFont('abcd', 'Arial', 10):getContentSize()
    assert.are.same({math.ceil(size.width), math.ceil(size.height)}, {t:getPixelsWide(), t:getPixelsHigh()})
    assert.is_true(t:initWithString('ab', 'Arial', 10, {width = 30, height = 12}))
    assert.are.same({30, 12}, {t:getPixelsWide(), t:getPixelsHigh()})
    contains(error_of(function() t:initWithString('abc') end),
      'cc.Texture2D:initWithString has wrong number of arguments: 1, was expecting 3')
  end)

  it('show their text on screen in a sprite', function()
    local t = cc.Texture2D:new()
    assert.is_true(t:initWithString('Score 10', 'Arial', 24))
    local w, h = t:getPixelsWide(), t:getPixelsHigh()
    local sprite = cc.Sprite:createWithTexture(t)
    sprite:setAnchorPoint({x = 0, y = 0})
    local rt = cc.RenderTexture:create(w, h)
    rt:beginWithClear(0, 0, 0, 0)
    sprite:visit()
    rt:endToLua()
    local image = rt:newImage()
    -- white ink, premultiplied, in the left and the right half of the text
    local left, right, grey = 0, 0, 0
    for y = 0, h - 1 do
      for x = 0, w - 1 do
        local r, a = image:getRGB(x, y, 0), image:getRGB(x, y, 3)
        if a > 128 then
          if x < w / 2 then left = left + 1 else right = right + 1 end
        end
        if math.abs(r - a) > 2 then grey = grey + 1 end
      end
    end
    image:release()
    assert.is_true(left > 40, 'ink on the left: ' .. left)
    assert.is_true(right > 40, 'ink on the right: ' .. right)
    assert.are.equal(0, grey)
    -- two lines make a texture twice as high
    local two = cc.Texture2D:new()
    assert.is_true(two:initWithString('Score 10\nLives 3', 'Arial', 24))
    assert.are.equal(2 * h, two:getPixelsHigh())
  end)

  it('keep textures in the cache by file and by key', function()
    local path = png('psprites_cache.png', 2, 2, 0, 1, 0, 1)
    local cache = cc.Director:getInstance():getTextureCache()
    local t = cache:addImage(path)
    assert.are.equal(t, cache:addImage(path))
    assert.are.equal(t, cache:getTextureForKey(path))
    local image = cc.Image:new()
    image:initWithImageFile(path)
    local keyed = cache:addImage(image, 'psprites-key')
    assert.are.equal(keyed, cache:getTextureForKey('psprites-key'))
    contains(error_of(function() cache:addImage(path, 'k') end),
      'cc.TextureCache:addImage has wrong number of arguments: 2, was expecting 1')
    cache:removeTextureForKey('psprites-key')
    assert.is_nil(cache:getTextureForKey('psprites-key'))
    local own = cc.TextureCache:new()
    assert.is_nil(own:getTextureForKey(path))
  end)
end)

describe('render textures', function()
  it('read back their pixels and choose the saveToFile form by its arguments', function()
    local rt = cc.RenderTexture:create(4, 2)
    rt:beginWithClear(0, 0, 1, 1)
    rt:endToLua()
    local image = rt:newImage()
    assert.are.same({4, 2, 0, 255}, {image:getWidth(), image:getHeight(), image:getRGB(3, 1, 0), image:getRGB(3, 1, 2)})
    image:release()
    assert.is_true(rt:saveToFile('psprites_flag.png', true))
    testhost.clear_log()
    assert.is_true(rt:saveToFile('psprites_cb.png', true, function() error('never called') end))
    assert.is_true(rt:saveToFile('psprites_cb.png', 1, true, function() error('never called') end))
    assert.are.same({ 'cc.RenderTexture:saveToFile: the Lua function is not kept and is never called; '
      .. 'no handler registration serves instead' }, testhost.log())
    assert.is_false(rt:saveToFile('psprites_fmt.jpg', 0))
    contains(error_of(function() rt:saveToFile() end),
      'cc.RenderTexture:saveToFile has wrong number of arguments: 0, was expecting 1')
    contains(error_of(function() rt:beginWithClear(1, 2, 3) end), 'wrong number of arguments: 3, was expecting 6')
    assert.is_nil(cc.RenderTexture:create(0, 5))
    local rgb = cc.RenderTexture:create(3, 3, 3)
    assert.are.equal(3, rgb:getSprite():getTexture():getPixelFormat())
  end)

  it('and images are saved only inside the writable path', function()
    -- A folder outside the writable path, and a link to it from inside.
    local outside = os.tmpname()
    os.remove(outside)
    assert(os.execute("mkdir -p '" .. outside .. "'") == 0)
    local link = writable .. 'psprites_link'
    os.remove(link)
    assert(os.execute("ln -s '" .. outside .. "' '" .. link .. "'") == 0)
    local above = writable .. '../psprites_above.png'
    os.remove(above)
    local rt = cc.RenderTexture:create(2, 2)
    rt:beginWithClear(0, 1, 0, 1)
    rt:endToLua()
    local image = rt:newImage()
    local refusals = {
      { function() return rt:saveToFile('../psprites_above.png') end, 'RenderTexture::saveToFile: refused' },
      { function() return rt:saveToFile('psprites_link/rt.png', 1, true) end, 'RenderTexture::saveToFile: refused' },
      { function() return image:saveToFile(above) end, 'cc.Image:saveToFile: refused' },
      { function() return image:saveToFile(link .. '/image.png', false) end, 'cc.Image:saveToFile: refused' },
      { function() return image:saveToFile(outside .. '/image.png') end, 'cc.Image:saveToFile: refused' },
    }
    for i, c in ipairs(refusals) do
      testhost.clear_log()
      assert.is_false(c[1](), 'case ' .. i)
      local lines = testhost.log()
      assert.are.equal(1, #lines, 'case ' .. i)
      contains(lines[1], c[2])
      contains(lines[1], 'outside the writable path')
    end
    for _, path in ipairs({ above, outside .. '/rt.png', outside .. '/image.png' }) do
      assert.is_nil(io.open(path, 'rb'), path .. ' is not written')
    end
    -- Inside, through a folder and back, both still write.
    assert(os.execute("mkdir -p '" .. writable .. "psprites_dir'") == 0)
    assert.is_true(rt:saveToFile('psprites_dir/../psprites_inside.png'))
    assert.is_true(image:saveToFile(writable .. 'psprites_dir/../psprites_image.png'))
    assert.is_not_nil(io.open(writable .. 'psprites_image.png', 'rb'))
    image:release()
    os.remove(link)
    os.execute("rm -rf '" .. outside .. "'")
  end)
end)

describe('sprites', function()
  local path
  before_each(function() path = png('psprites_sheet.png', 8, 4, 1, 1, 1, 1) end)

  it('are made from files, textures and rectangles', function()
    local s = cc.Sprite:create(path)
    assert.are.same({x = 0, y = 0, width = 8, height = 4}, s:getTextureRect())
    assert.are.same({width = 8, height = 4}, s:getContentSize())
    assert.is_nil(cc.Sprite:create(writable .. 'psprites_none.png'))
    assert.is_not_nil(cc.Sprite:create())
    contains(error_of(function() cc.Sprite:create(path, 5) end),
      'cc.Sprite:create has wrong number of arguments: 2, was expecting 2')
    local t = s:getTexture()
    assert.is_false(cc.Sprite:createWithTexture(t, {x = 0, y = 0, width = 2, height = 2}):isTextureRectRotated())
    assert.is_true(cc.Sprite:createWithTexture(t, {x = 0, y = 0, width = 2, height = 2}, true):isTextureRectRotated())
    contains(error_of(function() cc.Sprite:createWithTexture() end), 'wrong number of arguments: 0, was expecting 1')
    contains(error_of(function() s:setTextureRect({x = 0, y = 0, width = 1, height = 1}, true) end),
      'cc.Sprite:setTextureRect has wrong number of arguments: 2, was expecting 1')
    contains(error_of(function() s:setTextureAtlas(5) end), "invalid arguments in function 'lua_cc_Sprite_setTextureAtlas'")
    s:setTextureAtlas(nil)
  end)

  it('take frames from the frame cache, by object and by name', function()
    local sheet = [[<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{1,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{6,4}</string></dict>
  <key>42</key><dict><key>frame</key><string>{{4,0},{2,2}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><true/><key>sourceSize</key><string>{2,2}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer></dict>
</dict></plist>]]
    local cache = cc.SpriteFrameCache:getInstance()
    local texture = cc.Sprite:create(path):getTexture()
    cache:addSpriteFramesWithFileContent(sheet, texture)
    local a = cache:getSpriteFrame('a.png')
    assert.are.same({x = 0, y = 0, width = 4, height = 4}, a:getRect())
    assert.are.same({x = 1, y = 0}, a:getOffset())
    assert.are.same({width = 6, height = 4}, a:getOriginalSize())
    assert.is_nil(cache:getSpriteFrame('missing.png'))

    local s = cc.Sprite:createWithSpriteFrameName('a.png')
    assert.are.same({width = 6, height = 4}, s:getContentSize())
    assert.are.same({x = 2, y = 0}, s:getOffsetPosition())
    assert.is_true(s:isFrameDisplayed(a))
    assert.are.equal(a, s:getSpriteFrame())
    s:setSpriteFrame(nil)            -- the frame form with a null frame: refused
    assert.is_true(s:isFrameDisplayed(a))
    s:setSpriteFrame(42)             -- the name form, with the number's text
    assert.is_true(s:isTextureRectRotated())
    assert.are.same({x = 4, y = 0, width = 2, height = 2}, s:getTextureRect())

    contains(error_of(function() cache:addSpriteFrames() end),
      'cc.SpriteFrameCache:addSpriteFramesWithFile has wrong number of arguments: 0, was expecting 2')
    cache:removeSpriteFramesFromFileContent(sheet)
    assert.is_nil(cache:getSpriteFrame('a.png'))

    local plist = writable .. 'psprites_sheet.plist'
    local f = assert(io.open(plist, 'w'))
    f:write((sheet:gsub('<key>format</key>', '<key>textureFileName</key><string>psprites_sheet.png</string><key>format</key>')))
    f:close()
    cache:addSpriteFrames(plist)
    assert.are.same({x = 4, y = 0, width = 2, height = 2}, cache:getSpriteFrame('42'):getRect())
    cache:removeSpriteFrames()
    cache:addSpriteFrames(plist, texture)
    assert.are.equal(texture, cache:getSpriteFrame('a.png'):getTexture())
    cache:removeSpriteFrames()
  end)

  it('join batch nodes with atlas indexes in order', function()
    local batch = cc.SpriteBatchNode:create(path)
    assert.is_nil(batch:getTextureAtlas())  -- no Lua class: the atlas pushes as nil
    local sprites = {}
    for i = 1, 3 do
      sprites[i] = cc.Sprite:create(path)
      batch:addChild(sprites[i], 3 - i)
    end
    assert.are.same({0, 1, 2}, {sprites[1]:getAtlasIndex(), sprites[2]:getAtlasIndex(), sprites[3]:getAtlasIndex()})
    assert.are.equal(batch, sprites[1]:getBatchNode())
    batch:reorderBatch(true)
    assert.are.same({2, 1, 0}, {sprites[1]:getAtlasIndex(), sprites[2]:getAtlasIndex(), sprites[3]:getAtlasIndex()})
    batch:removeChild(sprites[2], true)
    assert.is_nil(sprites[2]:getBatchNode())
    assert.are.equal(-1, sprites[2]:getAtlasIndex())
    batch:addChild(cc.Node:create())  -- only sprites join
    assert.are.equal(2, batch:getChildrenCount())
    assert.is_nil(cc.SpriteBatchNode:create(writable .. 'psprites_none.png'))
    contains(error_of(function() batch:insertQuadFromSprite(sprites[1], 'x') end),
      "invalid arguments in function 'lua_cc_SpriteBatchNode_insertQuadFromSprite'")
  end)
end)

describe('JPEG files and files that do not load', function()
  -- A 9 x 5 JPEG file written by cjpeg from a PPM file of one colour.
  local function jpeg(name)
    local ppm = writable .. name .. '.ppm'
    local f = assert(io.open(ppm, 'wb'))
    f:write('P6\n9 5\n255\n', string.rep('\200\40\120', 45))
    f:close()
    local path = writable .. name
    local ok = os.execute("cjpeg -outfile '" .. path .. "' '" .. ppm .. "'")
    assert.is_true(ok == 0 or ok == true, 'cjpeg is installed by tools/install-deps')
    return path
  end

  it('load as opaque RGB images on the script paths', function()
    local path = jpeg('psprites_photo.jpg')
    local image = cc.Image:new()
    assert.is_true(image:initWithImageFile(path))
    assert.are.same({9, 5, false, false, 24, 0},
      {image:getWidth(), image:getHeight(), image:hasAlpha(), image:hasPremultipliedAlpha(),
       image:getBitPerPixel(), image:getFileType()})
    local sprite = cc.Sprite:create(path)
    assert.is_not_nil(sprite)
    assert.are.same({width = 9, height = 5}, sprite:getContentSize())
    assert.is_not_nil(cc.Director:getInstance():getTextureCache():addImage(path))
    assert.are.same({width = 9, height = 5}, ccui.ImageView:create(path):getContentSize())
    assert.is_false(image:saveToFile(writable .. 'psprites_out.jpg'), 'JPEG files are read, never written')
  end)

  it('log one line naming the file and the reason in every image and font loader', function()
    local missing = writable .. 'psprites_absent.png'
    local text = writable .. 'psprites_text.png'
    local f = assert(io.open(text, 'wb'))
    f:write('no image here')
    f:close()
    local cache = cc.Director:getInstance():getTextureCache()
    local loaders = {
      {'cc.Sprite:create', function(p) return cc.Sprite:create(p) == nil end},
      {'cc.Image:initWithImageFile', function(p) return not cc.Image:new():initWithImageFile(p) end},
      {'cc.TextureCache:addImage', function(p) return cache:addImage(p) == nil end},
      {'ccui.ImageView:create', function(p) return ccui.ImageView:create(p):getContentSize().width == 0 end},
      {'ccui.Button:create', function(p) return ccui.Button:create(p):getContentSize().width == 0 end},
      {'cc.Sprite:setTexture', function(p)
        local sprite = cc.Sprite:create()
        sprite:setTexture(p)
        return sprite:getContentSize().width == 0
      end},
      {'cc.ParticleBatchNode:create', function(p) return cc.ParticleBatchNode:create(p) == nil end},
      {'cc.Label:createWithTTF', function(p) return cc.Label:createWithTTF('a', p, 12) == nil end},
      {'cc.Label:createWithBMFont', function(p) return cc.Label:createWithBMFont(p, 'a') == nil end},
    }
    for _, case in ipairs({{missing, 'not found'}, {text, 'format not supported'}}) do
      for _, loader in ipairs(loaders) do
        local label = loader[1] .. ' ' .. case[1]
        testhost.clear_log()
        assert.is_true(loader[2](case[1]), label)
        local lines = testhost.log()
        assert.are.equal(1, #lines, label .. ': ' .. table.concat(lines, ' | '))
        assert.is_truthy(lines[1]:find(case[1], 1, true), lines[1])
        assert.is_truthy(lines[1]:find(case[2], 1, true), lines[1])
      end
    end
  end)
end)
