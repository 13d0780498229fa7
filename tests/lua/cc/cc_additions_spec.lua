-- The core additions as a whole: every extend function installs its methods
-- in its class; releases need a matching retain; textures load
-- asynchronously and reach their callback in a later frame.
local spec = require 'spec_support'
local error_of, ends_with = spec.error_of, spec.ends_with
local th = require 'testhost'

local registry = debug.getregistry()

describe('the additions registration', function()
  it('installs each class its methods', function()
    local expected = {
      ['cc.Node'] = { 'registerScriptHandler', 'scheduleUpdateWithPriorityLua', 'unscheduleUpdate', 'getPosition',
        'setContentSize', 'setAnchorPoint', 'enumerateChildren', 'setAdditionalTransform' },
      ['cc.Layer'] = { 'registerScriptTouchHandler', 'setTouchEnabled', 'setAccelerometerInterval' },
      ['cc.MenuItem'] = { 'registerScriptTapHandler', 'unregisterScriptTapHandler' },
      ['cc.MenuItemImage'] = { 'create' }, ['cc.MenuItemLabel'] = { 'create' }, ['cc.MenuItemFont'] = { 'create' },
      ['cc.MenuItemSprite'] = { 'create' }, ['cc.MenuItemToggle'] = { 'create' },
      ['cc.Menu'] = { 'create', 'alignItemsInRows', 'alignItemsInColumns' },
      ['cc.Scheduler'] = { 'scheduleScriptFunc', 'unscheduleScriptEntry' },
      ['cc.Sequence'] = { 'create' }, ['cc.CallFunc'] = { 'create' }, ['cc.Spawn'] = { 'create' },
      ['cc.CardinalSplineBy'] = { 'create' }, ['cc.CatmullRomBy'] = { 'create' }, ['cc.CatmullRomTo'] = { 'create' },
      ['cc.BezierBy'] = { 'create' }, ['cc.BezierTo'] = { 'create' },
      ['cc.DrawNode'] = { 'drawPolygon', 'drawSolidPoly', 'drawPoly', 'drawCardinalSpline', 'drawCatmullRom',
        'drawPoints', 'setBlendFunc' },
      ['cc.Sprite'] = { 'setBlendFunc' }, ['cc.LayerColor'] = { 'setBlendFunc' }, ['cc.LayerMultiplex'] = { 'create' },
      ['cc.ParticleSystem'] = { 'setBlendFunc' }, ['cc.FileUtils'] = { 'getStringFromFile' },
      ['cc.UserDefault'] = { 'getInstance' },
      ['cc.GLProgram'] = { 'create', 'getProgram', 'setUniformLocationF32', 'getUniform',
        'setUniformLocationWithMatrix2fv', 'setUniformLocationWithMatrix3fv', 'setUniformLocationWithMatrix4fv',
        'setUniformLocationWith2iv', 'setUniformLocationWith3iv', 'setUniformLocationWith4iv', 'getVertexAttrib' },
      ['cc.Texture2D'] = { 'setTexParameters' }, ['cc.SpriteBatchNode'] = { 'getDescendants', 'setBlendFunc' },
      ['cc.EventListenerKeyboard'] = { 'create', 'registerScriptHandler', 'clone' },
      ['cc.EventListenerCustom'] = { 'create' }, ['cc.EventListenerAcceleration'] = { 'create' },
      ['cc.ActionCamera'] = { 'reverse' }, ['cc.GridAction'] = { 'reverse' }, ['cc.MotionStreak'] = { 'setBlendFunc' },
      ['cc.AtlasNode'] = { 'setBlendFunc' }, ['cc.ParticleBatchNode'] = { 'setBlendFunc' },
      ['cc.Label'] = { 'createWithTTF' }, ['cc.TMXTiledMap'] = { 'getPropertiesForGID' },
      ['cc.Console'] = { 'wait', 'send', 'addCommand' }, ['cc.GLProgramState'] = { 'setVertexAttribPointer' },
      ['cc.OrbitCamera'] = { 'sphericalRadius' }, ['cc.TMXLayer'] = { 'getTileGIDAt', 'setTiles' },
      ['cc.Application'] = { 'isIOS64bit' }, ['cc.TextureCache'] = { 'addImageAsync' },
      ['cc.GLView'] = { 'getAllTouches' }, ['cc.Camera'] = { 'unproject' },
    }
    for class, methods in pairs(expected) do
      for _, m in ipairs(methods) do
        assert.is_function(rawget(registry[class], m), class .. ':' .. m)
      end
    end
    -- Derived classes reach them through their bases.
    assert.is_function(cc.LayerGradient.setTouchEnabled)
    assert.is_function(cc.Scene.getPosition)
  end)
end)

describe('release', function()
  it('needs a matching retain and never drops what the engine holds', function()
    local parent = cc.Node:create()
    parent:retain()
    local child = cc.Node:create()
    parent:addChild(child)
    th.drain()
    local e = error_of(function() child:release() end)
    assert.is_true(ends_with(e, 'release without a matching retain'), e)
    assert.are.equal(parent, child:getParent(), 'the child is still held')
    child:retain()
    child:retain()
    child:release()
    child:release()
    e = error_of(function() child:release() end)
    assert.is_true(ends_with(e, 'release without a matching retain'), e)
    e = error_of(function() cc.Node:create():release() end)
    assert.is_true(ends_with(e, 'release without a matching retain'), 'an autoreleased object: ' .. e)
    assert.are.equal(1, parent:getChildrenCount())
    parent:release()
    -- newImage hands its creation reference to the script.
    local rt = cc.RenderTexture:create(2, 2)
    local image = rt:newImage()
    image:release()
    local kept = rt:newImage(false)
    kept:retain()
    kept:release()
    kept:release()
    e = error_of(function() kept:release() end)
    assert.is_truthy(e:find('cc.Ref:release', 1, true) or e:find('release without a matching retain', 1, true), e)
  end)
end)

describe('cc.TextureCache:addImageAsync', function()
  local writable = cc.FileUtils:getInstance():getWritablePath()
  local function png(name)
    local rt = cc.RenderTexture:create(3, 2)
    rt:beginWithClear(0, 0, 1, 1)
    rt:endToLua()
    assert.is_true(rt:saveToFile(name, 1, true))
    return writable .. name
  end

  -- Steps frames until every expected call arrived; a bounded loop, no sleeping.
  local function step_until(calls, n)
    for _ = 1, 1000 do
      if #calls >= n then return end
      th.step(1)
    end
  end

  it('calls back once in a later frame with the texture, or nil', function()
    local path = png('padditions_async.png')
    local cache = cc.Director:getInstance():getTextureCache()
    cache:removeTextureForKey(path)
    local calls = {}
    cache:addImageAsync(path, function(t) calls[#calls + 1] = { 'file', t } end)
    cache:addImageAsync(writable .. 'padditions_missing.png', function(t) calls[#calls + 1] = { 'missing', t } end)
    cache:addImageAsync('', function(t) calls[#calls + 1] = { 'empty', t } end)
    assert.are.same({}, calls, 'nothing is called at once')
    th.step(1)
    step_until(calls, 3)
    assert.are.equal(3, #calls)
    local by = {}
    for _, c in ipairs(calls) do by[c[1]] = c[2] end
    assert.are.equal(registry['cc.Texture2D'], getmetatable(by.file))
    assert.are.same({ width = 3, height = 2 }, by.file:getContentSize())
    assert.are.equal(by.file, cache:getTextureForKey(path))
    assert.is_nil(by.missing)
    assert.is_nil(by.empty)
    -- An image already cached comes back the same way.
    local again = {}
    cache:addImageAsync(path, function(t) again[#again + 1] = t end)
    assert.are.same({}, again)
    step_until(again, 1)
    assert.are.same({ by.file }, again)
    th.step(3)
    assert.are.equal(3, #calls, 'each callback runs once')
    local e = error_of(function() cache:addImageAsync(path) end)
    assert.is_true(ends_with(e,
      'cc.TextureCache:addImageAsync function of TextureCache has wrong number of arguments: 1, was expecting 2\n'), e)
  end)
end)
