-- Every hand-written addition of the core classes called with hostile selves
-- and hostile arguments: each call returns or raises a Lua error, and the
-- process lives on (the test host runs under the sanitizers).
local th = require 'testhost'

local registry = debug.getregistry()
local director = cc.Director:getInstance()

-- A live object of each extended class (or of a class derived from it).
local function samples()
  local texture = cc.RenderTexture:create(2, 2):getSprite():getTexture()
  local map = cc.TMXTiledMap:createWithXML([[
<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
 <tileset firstgid="1" name="t" tilewidth="8" tileheight="8"><image source="t.png" width="8" height="8"/></tileset>
 <layer name="l" width="2" height="1"><data encoding="csv">1,0</data></layer>
</map>]], '')
  return {
    ['cc.Node'] = cc.Node:create(), ['cc.Layer'] = cc.Layer:create(), ['cc.MenuItem'] = cc.MenuItemFont:create('m'),
    ['cc.Menu'] = cc.Menu:create(), ['cc.Scheduler'] = director:getScheduler(),
    ['cc.DrawNode'] = cc.DrawNode:create(), ['cc.Sprite'] = cc.Sprite:create(),
    ['cc.LayerColor'] = cc.LayerColor:create({ r = 1, g = 2, b = 3, a = 4 }),
    ['cc.ParticleSystem'] = cc.ParticleSystemQuad:createWithTotalParticles(4),
    ['cc.FileUtils'] = cc.FileUtils:getInstance(), ['cc.GLProgram'] = cc.GLProgram:createWithByteArrays(
      'attribute vec4 a_position; void main() { gl_Position = a_position; }', 'void main() { gl_FragColor = vec4(1.0); }'),
    ['cc.Texture2D'] = texture, ['cc.SpriteBatchNode'] = cc.SpriteBatchNode:createWithTexture(texture),
    ['cc.ActionCamera'] = cc.OrbitCamera:create(1, 1, 0, 0, 0, 0, 0),
    ['cc.GridAction'] = cc.Waves:create(1, { width = 2, height = 2 }, 1, 1, true, true),
    ['cc.MotionStreak'] = cc.MotionStreak:create(1, 1, 4, { r = 1, g = 1, b = 1 }, 'none.png'),
    ['cc.ParticleBatchNode'] = cc.ParticleBatchNode:createWithTexture(texture),
    ['cc.TMXTiledMap'] = map, ['cc.TMXLayer'] = map:getLayer('l'), ['cc.Console'] = director:getConsole(),
    ['cc.GLProgramState'] = cc.GLProgramState:create(cc.GLProgram:createWithByteArrays(
      'attribute vec4 a_position; void main() { gl_Position = a_position; }', 'void main() { gl_FragColor = vec4(1.0); }')),
    ['cc.OrbitCamera'] = cc.OrbitCamera:create(1, 1, 0, 0, 0, 0, 0), ['cc.Application'] = cc.Application:getInstance(),
    ['cc.TextureCache'] = director:getTextureCache(), ['cc.GLView'] = director:getOpenGLView(),
    ['cc.Camera'] = cc.Camera:create(), ['cc.Label'] = cc.Label:create(),
  }
end

-- The additions of each class (the static creators are called on the class table).
local METHODS = {
  ['cc.Node'] = { 'getPosition', 'setContentSize', 'setAnchorPoint', 'enumerateChildren', 'setAdditionalTransform' },
  ['cc.Menu'] = { 'alignItemsInRows', 'alignItemsInColumns' },
  ['cc.DrawNode'] = { 'drawPolygon', 'drawSolidPoly', 'drawPoly', 'drawCardinalSpline', 'drawCatmullRom', 'drawPoints',
    'setBlendFunc' },
  ['cc.Sprite'] = { 'setBlendFunc' }, ['cc.LayerColor'] = { 'setBlendFunc' }, ['cc.ParticleSystem'] = { 'setBlendFunc' },
  ['cc.FileUtils'] = { 'getStringFromFile' },
  ['cc.GLProgram'] = { 'getProgram', 'setUniformLocationF32', 'getUniform', 'setUniformLocationWithMatrix2fv',
    'setUniformLocationWithMatrix3fv', 'setUniformLocationWithMatrix4fv', 'setUniformLocationWith2iv',
    'setUniformLocationWith3iv', 'setUniformLocationWith4iv', 'getVertexAttrib' },
  ['cc.Texture2D'] = { 'setTexParameters' }, ['cc.SpriteBatchNode'] = { 'getDescendants', 'setBlendFunc' },
  ['cc.ActionCamera'] = { 'reverse' }, ['cc.GridAction'] = { 'reverse' }, ['cc.MotionStreak'] = { 'setBlendFunc' },
  ['cc.ParticleBatchNode'] = { 'setBlendFunc' }, ['cc.TMXTiledMap'] = { 'getPropertiesForGID' },
  ['cc.Console'] = { 'send', 'addCommand' }, ['cc.GLProgramState'] = { 'setVertexAttribPointer' },
  ['cc.OrbitCamera'] = { 'sphericalRadius' }, ['cc.TMXLayer'] = { 'getTileGIDAt', 'setTiles' },
  ['cc.Application'] = { 'isIOS64bit' }, ['cc.TextureCache'] = { 'addImageAsync' },
  ['cc.GLView'] = { 'getAllTouches' }, ['cc.Camera'] = { 'unproject' },
}
local CREATORS = {
  ['cc.MenuItemImage'] = 'create', ['cc.MenuItemLabel'] = 'create', ['cc.MenuItemFont'] = 'create',
  ['cc.MenuItemSprite'] = 'create', ['cc.MenuItemToggle'] = 'create', ['cc.Menu'] = 'create',
  ['cc.Sequence'] = 'create', ['cc.Spawn'] = 'create', ['cc.CardinalSplineBy'] = 'create',
  ['cc.CatmullRomBy'] = 'create', ['cc.CatmullRomTo'] = 'create', ['cc.BezierBy'] = 'create',
  ['cc.BezierTo'] = 'create', ['cc.LayerMultiplex'] = 'create', ['cc.UserDefault'] = 'getInstance',
  ['cc.GLProgram'] = 'create', ['cc.Label'] = 'createWithTTF',
}

-- Hostile values (no large numbers: console:wait is left out for that reason).
local function hostile(foreign, dead)
  return { nil, -1, 0.5, 'x', {}, { {}, 'y', { x = 'a' } }, io.stdout, foreign, dead, function() end, 4294967296 }
end

describe('the hand-written additions', function()
  it('survive hostile selves and arguments', function()
    local dead = cc.Node:create()
    th.drain() -- the engine frees `dead`
    -- Autoreleased: they live until the next frame, and no frame runs below.
    local objects = samples()
    local foreign = cc.Touch:new()
    local values = hostile(foreign, dead)
    local calls, errors = 0, 0
    local function try(f, ...)
      calls = calls + 1
      if not pcall(f, ...) then errors = errors + 1 end
    end
    for class, methods in pairs(METHODS) do
      for _, name in ipairs(methods) do
        local f = rawget(registry[class], name)
        assert.is_function(f, class .. ':' .. name)
        local self = objects[class]
        assert.is_not_nil(self, class)
        -- Bad selves.
        for i = 1, #values + 1 do try(f, values[i]) end
        -- Hostile arguments of every count up to 7, each value in each place.
        for n = 0, 7 do
          for i = 1, #values + 1 do
            local args = {}
            for k = 1, n do args[k] = values[i] end
            try(f, self, unpack(args, 1, n))
          end
        end
      end
    end
    for class, name in pairs(CREATORS) do
      local f = rawget(registry[class], name)
      assert.is_function(f, class .. ':' .. name)
      for n = 0, 7 do
        for i = 1, #values + 1 do
          local args = {}
          for k = 1, n do args[k] = values[i] end
          try(f, registry[class], unpack(args, 1, n))
          try(f, unpack(args, 1, n))
        end
      end
    end
    th.step(3)
    th.drain()
    assert.is_true(calls > 3000)
    assert.is_true(errors > 0 and errors < calls)
  end)
end)
