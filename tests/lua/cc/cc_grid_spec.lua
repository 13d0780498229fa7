-- Grids, the grid node and grid effects run by the director's fixed step; with
-- the exact binding messages of the overloaded and single creators.
local th = require 'testhost'

local DT = 0.125
local director = cc.Director:getInstance()
local SIZE = { width = 4, height = 3 }

local spec = require 'spec_support'
local error_of = spec.error_of
local is_type = spec.is_type

describe('grids', function()
  it('are made by size, with or without a texture, or empty by new', function()
    local win = director:getWinSize()
    for _, case in ipairs({
      { 'cc.GridBase', cc.GridBase:create(SIZE) },
      { 'cc.GridBase', cc.GridBase:create(SIZE, nil, true) },
      { 'cc.Grid3D', cc.Grid3D:create(SIZE) },
      { 'cc.TiledGrid3D', cc.TiledGrid3D:create(SIZE, nil, false) },
    }) do
      local grid = case[2]
      assert.is_true(is_type(case[1], grid), case[1])
      assert.are.same({ width = 4, height = 3 }, grid:getGridSize())
      local step = grid:getStep()
      assert.is_true(math.abs(step.x - win.width / 4) < 1e-3 and math.abs(step.y - win.height / 3) < 1e-3)
      assert.is_false(grid:isActive())
    end
    local fresh = cc.Grid3D:new()
    assert.is_true(is_type('cc.Grid3D', fresh))
    assert.are.same({ width = 0, height = 0 }, fresh:getGridSize())
    assert.is_true(fresh:initWithSize({ width = 2, height = 2 }))
    assert.are.same({ width = 2, height = 2 }, fresh:getGridSize())
    assert.is_true(is_type('cc.TiledGrid3D', cc.TiledGrid3D:new()))
    -- A size without cells is refused.
    assert.is_nil(cc.Grid3D:create({ width = 0, height = 3 }))
    assert.is_false(fresh:initWithSize({ width = -1, height = 2 }))
  end)

  it('keep what scripts set', function()
    local grid = cc.Grid3D:create(SIZE)
    grid:setActive(true)
    grid:setReuseGrid(2)
    grid:setTextureFlipped(true)
    grid:setStep({ x = 5, y = 6 })
    grid:setGridSize({ width = 2, height = 5 })
    grid:setNeedDepthTestForBlit(true)
    assert.is_true(grid:isActive())
    assert.are.equal(2, grid:getReuseGrid())
    assert.is_true(grid:isTextureFlipped())
    assert.are.same({ x = 5, y = 6 }, grid:getStep())
    assert.are.same({ width = 2, height = 5 }, grid:getGridSize())
    assert.is_true(grid:getNeedDepthTestForBlit())
    grid:reuse()
    assert.are.equal(1, grid:getReuseGrid())
    -- The draw steps run without a target or a context.
    grid:beforeDraw() grid:afterDraw(nil) grid:beforeBlit() grid:blit() grid:afterBlit()
    grid:calculateVertexPoints() grid:set2DProjection()
  end)

  it('are given to a grid node by the effect it runs, under their most-derived type', function()
    local parent = spec.running_scene(DT)
    -- Made when run: a frame drains the autorelease pool.
    local cases = {
      { function() return cc.Waves3D:create(0.5, SIZE, 2, 10) end, 'cc.Grid3D' },
      { function() return cc.Lens3D:create(0.5, SIZE, { x = 10, y = 10 }, 50) end, 'cc.Grid3D' },
      { function() return cc.FlipX3D:create(0.5) end, 'cc.Grid3D' },
      { function() return cc.ShakyTiles3D:create(0.5, SIZE, 3, false) end, 'cc.TiledGrid3D' },
      { function() return cc.TurnOffTiles:create(0.5, SIZE) end, 'cc.TiledGrid3D' },
      { function() return cc.SplitRows:create(0.5, 3) end, 'cc.TiledGrid3D' },
    }
    for i, case in ipairs(cases) do
      local node = cc.NodeGrid:create()
      parent:addChild(node)
      assert.is_nil(node:getGrid())
      local action = case[1]()
      node:runAction(action)
      th.step(2, DT)
      local grid = node:getGrid()
      assert.is_true(is_type(case[2], grid), 'case ' .. i)
      assert.is_true(grid:isActive(), 'case ' .. i)
      assert.is_false(action:isDone(), 'case ' .. i)
      th.step(4, DT)  -- done: the manager has let it go
      assert.are.equal(0, node:getNumberOfRunningActions(), 'case ' .. i)
      node:removeFromParent()
    end
    -- A node that is not a grid node just lets the time pass.
    local plain = cc.Node:create()
    parent:addChild(plain)
    local waves = cc.Waves:create(0.25, SIZE, 1, 5, true, false)
    plain:runAction(waves)
    th.step(2, DT)
    assert.are.equal(1, plain:getNumberOfRunningActions())
    th.step(2, DT)
    assert.are.equal(0, plain:getNumberOfRunningActions())
    plain:removeFromParent()
  end)

  it('answer getGrid on the actions with a new grid of their kind', function()
    assert.is_true(is_type('cc.Grid3D', cc.Ripple3D:create(1, SIZE, { x = 0, y = 0 }, 10, 2, 3):getGrid()))
    assert.is_true(is_type('cc.TiledGrid3D', cc.FadeOutTRTiles:create(1, SIZE):getGrid()))
    local page = cc.PageTurn3D:create(1, SIZE):getGrid()
    assert.is_true(is_type('cc.Grid3D', page))
    assert.is_true(page:getNeedDepthTestForBlit())
    assert.is_nil(cc.Waves3D:create(1, { width = 0, height = 0 }, 1, 1):getGrid())
    local node = cc.NodeGrid:create()
    node:setGrid(cc.TiledGrid3D:create(SIZE))
    assert.is_true(is_type('cc.TiledGrid3D', node:getGrid()))
    node:setGrid(nil)
    assert.is_nil(node:getGrid())
    node:setTarget(cc.Node:create())
    node:setTarget(nil)
  end)

  it('keep the effect settings scripts set', function()
    for _, name in ipairs({ 'JumpTiles3D', 'Liquid', 'Waves3D', 'WavesTiles3D' }) do
      local a = cc[name]:create(1, SIZE, 2, 3)
      assert.are.equal(3, a:getAmplitude(), name)
      a:setAmplitude(7)
      a:setAmplitudeRate(0.5)
      assert.are.equal(7, a:getAmplitude(), name)
      assert.are.equal(0.5, a:getAmplitudeRate(), name)
    end
    local twirl = cc.Twirl:create(1, SIZE, { x = 1, y = 2 }, 2, 3)
    assert.are.same({ x = 1, y = 2 }, twirl:getPosition())
    twirl:setPosition({ x = 3, y = 4 })
    assert.are.same({ x = 3, y = 4 }, twirl:getPosition())
    local lens = cc.Lens3D:create(1, SIZE, { x = 1, y = 2 }, 10)
    assert.is_true(math.abs(lens:getLensEffect() - 0.7) < 1e-6)
    lens:setLensEffect(0.25)
    lens:setConcave(true)
    assert.are.equal(0.25, lens:getLensEffect())
    -- The fading tiles: how much of a tile is left at a time.
    local fade = cc.FadeOutTRTiles:create(1, { width = 4, height = 4 })
    assert.are.equal(0, fade:testFunc({ width = 0, height = 0 }, 0.5))
    assert.are.equal(64, fade:testFunc({ width = 4, height = 4 }, 0.5))
    assert.are.equal(1, fade:testFunc({ width = 2, height = 2 }, 0))
    -- Before a shuffle has started no tile moves.
    assert.are.same({ width = 0, height = 0 }, cc.ShuffleTiles:create(1, SIZE, 7):getDelta({ width = 1, height = 1 }))
    assert.is_true(is_type('cc.TurnOffTiles', cc.TurnOffTiles:create(1, SIZE, 9)))
  end)

  it('raise the exact count and conversion messages', function()
    local grid = cc.GridBase:create(SIZE)
    local lens = cc.Lens3D:create(1, SIZE, { x = 0, y = 0 }, 1)
    local cases = {
      { function() cc.TurnOffTiles:create(1) end, spec.overloaded_count('cc.TurnOffTiles:create', 1, 2) },
      { function() cc.TurnOffTiles:create(1, 'x') end, spec.overloaded_count('cc.TurnOffTiles:create', 2, 2) },
      { function() cc.GridBase:create(SIZE, nil) end, spec.overloaded_count('cc.GridBase:create', 2, 3) },
      { function() cc.Grid3D:create(5) end, spec.overloaded_count('cc.Grid3D:create', 1, 3) },
      { function() grid:initWithSize(5) end, spec.member_count('cc.GridBase:initWithSize', 1, 3) },
      { function() cc.Grid3D.new() end, spec.member_count('cc.Grid3D:Grid3D', -1, 0) },
      { function() cc.TiledGrid3D:new(1) end, spec.member_count('cc.TiledGrid3D:TiledGrid3D', 1, 0) },
      { function() cc.Waves:create(1, SIZE, 1, 1, true) end, spec.static_count('cc.Waves:create', 5, 6) },
      { function() lens:setPosition(1, 2) end, spec.member_count('cc.Lens3D:setPosition', 2, 1) },
      { function() grid:setStep() end, spec.member_count('cc.GridBase:setStep', 0, 1) },
      { function() cc.Lens3D:create(1, SIZE, 'x', 1) end, "invalid arguments in function 'lua_cc_Lens3D_create'" },
      { function() cc.NodeGrid:create():setGrid(cc.Node:create()) end,
        "invalid arguments in function 'lua_cc_NodeGrid_setGrid'" },
      { function() grid:afterDraw(grid) end, "invalid arguments in function 'lua_cc_GridBase_afterDraw'" },
    }
    for i, case in ipairs(cases) do
      local err = error_of(case[1])
      assert.is_truthy(err:find(case[2], 1, true), ('case %d: %s'):format(i, err))
    end
  end)

  it('are reversed, stopped and reused by the actions that say so', function()
    local parent = spec.running_scene(DT)
    local node = cc.NodeGrid:create()
    parent:addChild(node)
    local back = cc.Waves3D:create(0.25, SIZE, 2, 10):reverse()
    assert.is_true(is_type('cc.GridAction', back))
    assert.is_truthy(back:reverse())
    node:runAction(back)
    th.step(2, DT)
    local grid = node:getGrid()
    assert.is_true(is_type('cc.Grid3D', grid))
    assert.is_true(grid:isActive())
    node:runAction(cc.ReuseGrid:create(2))
    th.step(1, DT)
    assert.are.equal(2, grid:getReuseGrid())
    node:runAction(cc.StopGrid:create())
    th.step(1, DT)
    assert.is_false(grid:isActive())
  end)

  it('and the camera, flip and progress actions act on their target', function()
    local parent = spec.running_scene(DT)
    local orbit = cc.OrbitCamera:create(0.25, 1, 0, 0, 180, 0, 0)
    local back = orbit:reverse()
    -- An orbit back, pushed as the camera action it is (its own class).
    assert.is_true(is_type('cc.OrbitCamera', back))
    assert.are.equal(0.25, back:getDuration())
    assert.are.equal(0, back:getEye().x)
    local sprite = cc.Sprite:create()
    parent:addChild(sprite)
    sprite:runAction(cc.FlipX:create(true))
    sprite:runAction(cc.FlipY:create(true))
    th.step(2, DT)
    assert.is_true(sprite:isFlippedX())
    assert.is_true(sprite:isFlippedY())
    local timer = cc.ProgressTimer:create(cc.Sprite:create())
    parent:addChild(timer)
    timer:runAction(cc.ProgressFromTo:create(0.5, 20, 60))
    th.step(3, DT)  -- the first step at 0, then two steps: half the time
    assert.is_true(math.abs(timer:getPercentage() - 40) < 1e-3, tostring(timer:getPercentage()))
    timer:runAction(cc.ProgressTo:create(0.5, 100))
    th.step(6, DT)
    assert.are.equal(100, timer:getPercentage())
  end)
end)
