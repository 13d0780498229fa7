-- Numbers no whole number stands for (NaN, the infinities, numbers past the
-- int range) given where the engine makes a whole number of them: a tile
-- position on staggered maps and the scheduler's time scale. The sanitizer
-- build stops on a conversion out of range, so each case also shows that
-- none is left.
local spec = require 'spec_support'

-- Whether the row (or column) a wild coordinate falls in is a shifted one
-- (odd): NaN is row 0, +inf and huge numbers the last long (odd), -inf and
-- the huge negative ones the first (even).
local SHIFTED = { NaN = false, ['+inf'] = true, ['-inf'] = false, ['1e30'] = true, ['2^31'] = false,
  ['-2^63'] = false }

local function map_xml(orientation, axis)
  return '<map orientation="' .. orientation .. '" width="2" height="2" tilewidth="14" tileheight="12" ' ..
    'hexsidelength="6" staggeraxis="' .. axis .. '" staggerindex="odd">' ..
    '<tileset firstgid="1" name="t" tilewidth="14" tileheight="12"/>' ..
    '<layer name="g" width="2" height="2"><data encoding="csv">1,1,1,1</data></layer></map>'
end

describe('tile positions on hexagonal and staggered maps', function()
  -- Along the y axis rows shift half a tile right (x 14 or 21 for column 1);
  -- along the x axis columns shift half a tile down (y 12 or 6 for row 0).
  local AXES = {
    { axis = 'y', at = function(v) return { x = 1, y = v } end, read = 'x', plain = 14, shifted = 21 },
    { axis = 'x', at = function(v) return { x = v, y = 0 } end, read = 'y', plain = 12, shifted = 6 },
  }
  for _, maps in ipairs({ { 'cc', cc.TMXTiledMap }, { 'ccexp', ccexp.TMXTiledMap } }) do
    for _, orientation in ipairs({ 'hexagonal', 'staggered' }) do
      for _, a in ipairs(AXES) do
        it(string.format('%s %s maps, %s axis: a wild coordinate falls in its documented row', maps[1],
          orientation, a.axis), function()
          local layer = maps[2]:createWithXML(map_xml(orientation, a.axis), ''):getLayer('g')
          assert.are.equal(a.shifted, layer:getPositionAt(a.at(1))[a.read])
          for _, n in ipairs(spec.wild_numbers) do
            local p = layer:getPositionAt(a.at(n.value))
            assert.are.equal(SHIFTED[n.name] and a.shifted or a.plain, p[a.read], n.name)
          end
        end)
      end
    end
  end
end)

describe('the time scale', function()
  local scheduler = cc.Director:getInstance():getScheduler()

  it('refuses NaN and infinities with one line and keeps its scale; takes huge numbers', function()
    for _, n in ipairs(spec.wild_numbers) do
      scheduler:setTimeScale(1.5)
      local before = spec.log_count('the time scale')
      scheduler:setTimeScale(n.value)
      local got = scheduler:getTimeScale()
      if n.value == n.value and math.abs(n.value) < math.huge then
        assert.is_true(math.abs(got - n.value) <= math.abs(n.value) * 1e-7, n.name)
        assert.are.equal(before, spec.log_count('the time scale'), n.name)
      else
        assert.are.equal(1.5, got, n.name)
        assert.are.equal(before + 1, spec.log_count('the time scale'), n.name)
      end
    end
    scheduler:setTimeScale(1)
  end)
end)

describe('grid actions given wild numbers', function()
  local th = require 'testhost'
  local SIZE = { width = 4, height = 3 }

  -- Made before the actions: its first frame drains the autorelease pool.
  local parent = spec.running_scene(0.125)

  local function running(action)
    local node = cc.NodeGrid:create()
    parent:addChild(node)
    node:runAction(action)
    th.step(1, 0.125)
    return node
  end

  it('ShuffleTiles gives no delta for a wild cell, and no order for a wild grid size', function()
    local shuffle = cc.ShuffleTiles:create(1, SIZE, 3)
    local node = running(shuffle)
    for _, n in ipairs(spec.wild_numbers) do
      assert.are.same({ width = 0, height = 0 }, shuffle:getDelta({ width = n.value, height = 1 }), n.name)
      assert.are.same({ width = 0, height = 0 }, shuffle:getDelta({ width = 1, height = n.value }), n.name)
    end
    node:removeFromParent()
    for _, n in ipairs(spec.wild_numbers) do
      local huge = cc.ShuffleTiles:create(1, { width = n.value, height = n.value }, 3)
      node = running(huge)
      assert.are.same({ width = 0, height = 0 }, huge:getDelta({ width = 0, height = 0 }), n.name)
      node:removeFromParent()
    end
  end)

  -- Tiles are not readable from scripts: the sanitizer build is what shows a
  -- wild time turns no count of tiles into an integer out of range.
  it('TurnOffTiles takes any time on its grid and keeps running', function()
    local turn = cc.TurnOffTiles:create(1, SIZE, 3)
    local node = running(turn)
    for _, n in ipairs(spec.wild_numbers) do
      turn:update(n.value)
      assert.is_true(node:getGrid():isActive(), n.name)
      assert.are.equal(1, node:getNumberOfRunningActions(), n.name)
    end
    node:removeFromParent()
  end)
end)

describe('particles of a NaN colour', function()
  it('are drawn with the NaN components as 0', function()
    local th = require 'testhost'
    local parent = spec.running_scene(0.125)
    local e = cc.ParticleSystemQuad:createWithTotalParticles(5)
    e:setEmissionRate(20)
    e:setLife(1)
    e:setDuration(-1)
    e:setStartColor({ r = 0 / 0, g = 0.5, b = 0 / 0, a = 0 / 0 })
    e:setEndColor({ r = 0 / 0, g = 0 / 0, b = 0 / 0, a = 0 / 0 })
    parent:addChild(e)
    th.step(3, 0.125)
    assert.is_true(e:getParticleCount() > 0)
    local start = e:getStartColor()
    assert.is_true(start.r ~= start.r and start.g == 0.5)
    e:removeFromParent()
  end)
end)
