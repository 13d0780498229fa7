-- Particle emitters driven by the director's fixed step, loaded from files and
-- dictionaries, batched, and the presets; with the exact binding messages.
local th = require 'testhost'

local DT = 0.125
local director = cc.Director:getInstance()

local spec = require 'spec_support'
local error_of = spec.error_of
local is_type = spec.is_type

local function near(expected, actual)
  assert.is_true(math.abs(expected - actual) < 1e-4, ('expected %s, got %s'):format(expected, actual))
end

local PLIST = [[<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>7</integer>
  <key>particleLifespan</key><real>2</real>
  <key>duration</key><real>-1</real>
  <key>emitterType</key><integer>1</integer>
  <key>maxRadius</key><real>30</real>
  <key>minRadius</key><real>5</real>
  <key>rotatePerSecond</key><real>90</real>
  <key>angle</key><real>45</real>
  <key>startColorRed</key><real>0.5</real>
  <key>startColorAlpha</key><real>1</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
</dict></plist>]]

describe('particle emitters', function()
  it('emit over time until full, then stop after their duration and remove themselves', function()
    local parent = spec.running_scene(DT)  -- before the emitter: a frame drains the autorelease pool
    local e = cc.ParticleSystemQuad:createWithTotalParticles(5)
    e:setEmissionRate(20)
    e:setLife(1)
    e:setDuration(0.5)
    e:setAutoRemoveOnFinish(true)
    parent:addChild(e)
    local children = parent:getChildrenCount()
    assert.are.equal(0, e:getParticleCount())
    th.step(3, DT)
    local count = e:getParticleCount()
    assert.is_true(count > 0 and count <= 5, 'count ' .. count)
    th.step(2, DT)
    assert.is_true(e:isFull())
    assert.is_false(e:addParticle())
    th.step(3, DT)  -- past the duration: no more emission
    assert.is_false(e:isActive())
    assert.is_true(e:getParticleCount() > 0)
    th.step(6, DT)  -- every particle has died
    -- The finished emitter has left its parent (and, held by nothing else, is gone).
    assert.are.equal(children - 1, parent:getChildrenCount())
  end)

  it('keeps every property a script sets', function()
    local e = cc.ParticleSystem:createWithTotalParticles(3)
    local numbers = { 'Angle', 'AngleVar', 'Duration', 'EmissionRate', 'EndRadius', 'EndRadiusVar', 'EndSize',
      'EndSizeVar', 'EndSpin', 'EndSpinVar', 'Life', 'LifeVar', 'RadialAccel', 'RadialAccelVar', 'RotatePerSecond',
      'RotatePerSecondVar', 'Speed', 'SpeedVar', 'StartRadius', 'StartRadiusVar', 'StartSize', 'StartSizeVar',
      'StartSpin', 'StartSpinVar', 'TangentialAccel', 'TangentialAccelVar', 'AtlasIndex', 'TotalParticles' }
    local function value(i, name)
      if name == 'AtlasIndex' or name == 'TotalParticles' then return i end  -- integers
      return i + 0.5
    end
    for i, name in ipairs(numbers) do e['set' .. name](e, value(i, name)) end
    for i, name in ipairs(numbers) do near(value(i, name), e['get' .. name](e)) end
    e:setGravity({ x = 1, y = -2 })
    e:setPosVar({ x = 3, y = 4 })
    e:setSourcePosition({ x = 5, y = 6 })
    assert.are.same({ x = 1, y = -2 }, e:getGravity())
    assert.are.same({ x = 3, y = 4 }, e:getPosVar())
    assert.are.same({ x = 5, y = 6 }, e:getSourcePosition())
    e:setStartColor({ r = 1, g = 0.5, b = 0.25, a = 1 })
    assert.are.same({ r = 1, g = 0.5, b = 0.25, a = 1 }, e:getStartColor())
    e:setEmitterMode(1)
    e:setPositionType(2)
    assert.are.equal(1, e:getEmitterMode())
    assert.are.equal(2, e:getPositionType())
    for _, flag in ipairs({ 'BlendAdditive', 'OpacityModifyRGB', 'AutoRemoveOnFinish' }) do
      e['set' .. flag](e, true)
      assert.is_true(e['is' .. flag](e), flag)
    end
    e:setRotationIsDir(true)
    assert.is_true(e:getRotationIsDir())
    e:setScale(2)
    assert.are.equal(2, e:getScaleX())
    e:setTexture(nil)
    assert.is_nil(e:getTexture())
    assert.is_nil(e:getBatchNode())
  end)

  it('load from a property-list file and from a dictionary', function()
    local path = os.tmpname() .. '.plist'
    local f = assert(io.open(path, 'w'))
    f:write(PLIST)
    f:close()
    local dict = { maxParticles = 7, particleLifespan = 2, duration = -1, emitterType = 1, maxRadius = 30,
      minRadius = 5, rotatePerSecond = 90, angle = 45, startColorRed = 0.5, startColorAlpha = 1,
      blendFuncSource = 770, blendFuncDestination = 1 }
    local made = {
      { 'cc.ParticleSystem', cc.ParticleSystem:create(path) },
      { 'cc.ParticleSystemQuad', cc.ParticleSystemQuad:create(path) },
      { 'cc.ParticleSystemQuad', cc.ParticleSystemQuad:create(dict) },
    }
    os.remove(path)
    for i, case in ipairs(made) do
      local e = case[2]
      assert.is_true(is_type(case[1], e), 'case ' .. i)
      assert.are.equal(7, e:getTotalParticles())
      assert.are.equal(1, e:getEmitterMode())
      assert.are.equal(30, e:getStartRadius())
      assert.are.equal(5, e:getEndRadius())
      assert.are.equal(45, e:getAngle())
      near(3.5, e:getEmissionRate())
      near(0.5, e:getStartColor().r)
      assert.is_true(e:isBlendAdditive())
    end
    -- Missing files and empty names give nil; no argument gives an empty emitter.
    -- A missing file is said to be missing, by its name; a file that is there
    -- but holds no emitter is said to be no emitter file.
    local garbage = os.tmpname() .. '.plist'
    f = assert(io.open(garbage, 'w'))
    f:write('not a property list')
    f:close()
    local lines = {
      { 'no-such.plist', 'ParticleSystem: refused, the emitter file no-such.plist is not found' },
      { garbage, 'ParticleSystem: refused, ' .. garbage .. ' is not an emitter file' },
    }
    for _, c in ipairs(lines) do
      for _, class in ipairs({ cc.ParticleSystem, cc.ParticleSystemQuad }) do
        th.clear_log()
        assert.is_nil(class:create(c[1]))
        assert.are.same({ c[2] }, th.log(), c[1])
      end
    end
    os.remove(garbage)
    assert.is_nil(cc.ParticleSystemQuad:create(nil))
    local empty = cc.ParticleSystemQuad:create()
    assert.is_true(is_type('cc.ParticleSystemQuad', empty))
    assert.are.equal(0, empty:getParticleCount())
  end)

  it('come as presets of their own Lua type with every base method', function()
    for _, name in ipairs({ 'Explosion', 'Fire', 'Fireworks', 'Flower', 'Galaxy', 'Meteor', 'Rain', 'Smoke',
      'Snow', 'Spiral', 'Sun' }) do
      local class = cc['Particle' .. name]
      local e = class:create()
      assert.is_true(is_type('cc.Particle' .. name, e), name)
      assert.is_true(e:getTotalParticles() > 0, name)
      assert.is_true(e:getLife() > 0, name)
      local small = class:createWithTotalParticles(5)
      assert.is_true(is_type('cc.Particle' .. name, small), name)
      assert.are.equal(5, small:getTotalParticles())
      small:setPosition(1, 2)  -- cc.Node
      small:setTextureWithRect(nil, { x = 0, y = 0, width = 1, height = 1 })  -- cc.ParticleSystemQuad
      assert.are.equal(1, small:getPositionX())
    end
    assert.is_nil(cc.ParticleFire:createWithTotalParticles(-1))
  end)

  it('show the texture of a sprite frame they are given', function()
    local sheet = cc.RenderTexture:create(8, 8):getSprite():getTexture()
    local frame = cc.SpriteFrame:createWithTexture(sheet, { x = 2, y = 0, width = 4, height = 2 }, true,
      { x = 0, y = 0 }, { width = 4, height = 2 })
    local e = cc.ParticleSystemQuad:createWithTotalParticles(1)
    assert.is_nil(e:getTexture())
    e:setDisplayFrame(frame)
    assert.are.equal(sheet, e:getTexture())
    e:setDisplayFrame(nil)  -- refused: the frame's texture stays
    assert.are.equal(sheet, e:getTexture())
  end)

  it('join a batch node, which takes emitters only', function()
    local batch = cc.ParticleBatchNode:createWithTexture(nil)
    assert.is_true(is_type('cc.ParticleBatchNode', batch))
    local a = cc.ParticleSystemQuad:createWithTotalParticles(4)
    local b = cc.ParticleSystemQuad:createWithTotalParticles(6)
    batch:addChild(a)
    batch:addChild(b)
    batch:addChild(cc.Node:create())
    assert.are.equal(2, batch:getChildrenCount())
    assert.are.equal(batch, a:getBatchNode())
    assert.are.equal(0, a:getAtlasIndex())
    assert.are.equal(4, b:getAtlasIndex())
    -- Out-of-range indexes and null emitters are refused.
    batch:removeChildAtIndex(5, true)
    batch:insertChild(nil, 0)
    batch:disableParticle(-1)
    assert.are.equal(2, batch:getChildrenCount())
    batch:removeChildAtIndex(0, true)
    assert.are.equal(1, batch:getChildrenCount())
    assert.is_nil(a:getBatchNode())
    assert.are.equal(0, b:getAtlasIndex())
    -- An emitter cannot claim a batch node that does not hold it.
    a:setBatchNode(batch)
    assert.is_nil(a:getBatchNode())
    batch:removeAllChildrenWithCleanup(true)
    assert.are.equal(0, batch:getChildrenCount())
    assert.is_nil(b:getBatchNode())
    batch:setTextureAtlas(nil)
    assert.is_nil(batch:getTextureAtlas())
    assert.is_nil(cc.ParticleBatchNode:create('no-such.png', 50))
  end)

  it('raise the exact count and conversion messages', function()
    local e = cc.ParticleSystemQuad:createWithTotalParticles(1)
    local batch = cc.ParticleBatchNode:createWithTexture(nil, 10)
    local cases = {
      { function() cc.ParticleBatchNode:create() end, spec.static_count('cc.ParticleBatchNode:create', 0, 1) },
      { function() cc.ParticleBatchNode:createWithTexture() end,
        spec.static_count('cc.ParticleBatchNode:createWithTexture', 0, 1) },
      { function() cc.ParticleSystemQuad:create(true) end, spec.overloaded_count('cc.ParticleSystemQuad:create', 1, 1) },
      { function() cc.ParticleSystemQuad:create(1, 2) end, spec.overloaded_count('cc.ParticleSystemQuad:create', 2, 1) },
      { function() e:setScale(2, 3) end, spec.member_count('cc.ParticleSystem:setScale', 2, 1) },
      { function() e:setRotation(1, 2) end, spec.member_count('cc.ParticleSystem:setRotation', 2, 1) },
      { function() e:getAngle(1) end, spec.member_count('cc.ParticleSystem:getAngle', 1, 0) },
      { function() e:setTextureWithRect(nil) end, spec.member_count('cc.ParticleSystemQuad:setTextureWithRect', 1, 2) },
      { function() batch:insertChild(e) end, spec.member_count('cc.ParticleBatchNode:insertChild', 1, 2) },
      { function() e:setTexture(cc.Node:create()) end, "invalid arguments in function 'lua_cc_ParticleSystem_setTexture'" },
      { function() batch:setTextureAtlas({}) end,
        "invalid arguments in function 'lua_cc_ParticleBatchNode_setTextureAtlas'" },
      { function() batch:insertChild(cc.Node:create(), 0) end,
        "invalid arguments in function 'lua_cc_ParticleBatchNode_insertChild'" },
      { function() e:setStartColor(5) end, "invalid arguments in function 'lua_cc_ParticleSystem_setStartColor'" },
    }
    for i, case in ipairs(cases) do
      local err = error_of(case[1])
      assert.is_truthy(err:find(case[2], 1, true), ('case %d: %s'):format(i, err))
    end
  end)
end)
