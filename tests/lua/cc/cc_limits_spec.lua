-- Hostile sizes, nestings and intervals: the engine refuses what it cannot
-- hold, and every frame ends.
local th = require 'testhost'

local function map_with_layer(width, height)
  return string.format([[
<map orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="8">
 <tileset firstgid="1" name="t" tilewidth="16" tileheight="8"><image source="t.png" width="64" height="16"/></tileset>
 <layer name="ground" width="%s" height="%s"><data encoding="csv">1,2,3,4,5,6</data></layer>
</map>]], width, height)
end

local spec = require 'spec_support'

describe('tile maps', function()
  it('refuse layer sizes that are not whole tile counts within the cap, with one log line', function()
    for _, size in ipairs({ { 'nan', '2' }, { '3', 'nan' }, { '-1', '2' }, { '3', '-2' }, { '1e12', '1' },
                            { '100000', '100000' }, { '4294967297', '1' }, { '3.5', '2' }, { '', '2' } }) do
      th.clear_log()
      assert.is_nil(cc.TMXTiledMap:createWithXML(map_with_layer(size[1], size[2]), ''), size[1] .. 'x' .. size[2])
      assert.are.equal(1, spec.log_count('unusable size'), size[1] .. 'x' .. size[2])
    end
    assert.is_not_nil(cc.TMXTiledMap:createWithXML(map_with_layer(3, 2), ''))
    assert.is_not_nil(cc.TMXTiledMap:createWithXML(map_with_layer(0, 0), ''), 'an empty layer')
  end)

  it('resize the tile storage with the layer size', function()
    local map = cc.TMXTiledMap:createWithXML(map_with_layer(3, 2), '')
    local layer = map:getLayer('ground')
    layer:setLayerSize({ width = 40, height = 30 })
    assert.are.equal(40, layer:getLayerSize().width)
    assert.is_not_nil(layer:getTileAt({ x = 1, y = 1 }), 'kept tiles stay where they were')
    assert.is_nil(layer:getTileAt({ x = 39, y = 29 }))
    layer:setTileGID(2, { x = 39, y = 29 })
    assert.is_not_nil(layer:getTileAt({ x = 39, y = 29 }))
    layer:removeTileAt({ x = 39, y = 29 })
    assert.is_nil(layer:getTileAt({ x = 39, y = 29 }))
    layer:setLayerSize({ width = 1, height = 1 })
    assert.is_not_nil(layer:getTileAt({ x = 0, y = 0 }))
    layer:setTileGID(2, { x = 39, y = 29 })
    assert.is_nil(layer:getTileAt({ x = 39, y = 29 }), 'outside the layer')
    layer:setTileGID(3, { x = 2, y = 0 })
    th.clear_log()
    for _, bad in ipairs({ { width = -1, height = 1 }, { width = 0 / 0, height = 1 }, { width = 1e12, height = 1e12 } }) do
      layer:setLayerSize(bad)
    end
    assert.are.equal(3, spec.log_count('setLayerSize: refused'))
    assert.are.equal(1, layer:getLayerSize().width)
    assert.is_not_nil(layer:getTileAt({ x = 0, y = 0 }))
  end)
end)

local scene
local function stage()
  if not scene then
    scene = cc.Scene:create()
    local director = cc.Director:getInstance()
    if director:getRunningScene() then director:replaceScene(scene) else director:runWithScene(scene) end
    th.step(2, 1 / 60)
  end
  return scene
end

describe('actions', function()
  after_each(function() th.drain() end)

  it('refuse to contain themselves, directly or through inner actions', function()
    local parent = stage()
    local delay = cc.DelayTime:create(1)
    local r1 = cc.Repeat:create(delay, 2)
    local r2 = cc.Repeat:create(r1, 2)
    local forever = cc.RepeatForever:create(cc.EaseIn:create(r2, 2))
    local cases = {
      { function() r1:setInnerAction(r1) end, r1, delay },
      { function() r1:setInnerAction(r2) end, r1, delay },
      { function() forever:setInnerAction(forever) end, forever, nil },
      { function() forever:setInnerAction(cc.EaseIn:create(forever, 2)) end, forever, nil },
    }
    for i, c in ipairs(cases) do
      local before = c[2]:getInnerAction()
      th.clear_log()
      c[1]()
      if c[3] then assert.are.equal(c[3], c[2]:getInnerAction(), i) else assert.are.equal(before, c[2]:getInnerAction(), i) end
      if not c[4] then assert.are.equal(1, spec.log_count('would contain itself'), i) end
    end
    -- A sound change is still taken, and what is refused still runs.
    local other = cc.DelayTime:create(2)
    r1:setInnerAction(other)
    assert.are.equal(other, r1:getInnerAction())
    local node = cc.Node:create()
    parent:addChild(node)
    node:runAction(r2)
    th.step(2, 0.25)
    assert.are.equal(1, node:getNumberOfRunningActions())
    node:removeFromParent()
  end)

  it('cap their nesting, and run and free deep ones without deep recursion', function()
    th.clear_log()
    local action = cc.MoveBy:create(1, { x = 1, y = 0 })
    local depth, refused = 1, nil
    for i = 1, 100000 do
      local outer = cc.EaseIn:create(action, 1)
      if not outer then refused = i break end
      action, depth = outer, depth + 1
    end
    assert.is_not_nil(refused, 'a nesting past the cap is refused')
    assert.is_true(depth >= 1000, 'deep nestings below the cap are fine')
    assert.are.equal(1, spec.log_count('nested deeper'))
    local parent = stage()
    local node = cc.Node:create()
    parent:addChild(node)
    node:runAction(action)
    th.step(2, 0.25)
    assert.is_true(node:getPositionX() > 0, 'the deep action moves the node')
    node:removeFromParent()
    action = nil
    th.drain()
    collectgarbage()
  end)
end)

describe('scheduler entries', function()
  it('fire once per frame for intervals shorter than the frame, and catch up by a few calls', function()
    stage()
    local scheduler = cc.Director:getInstance():getScheduler()
    -- interval, frames, frame time, the most calls, the fewest calls
    local cases = {
      { 1e-9, 3, 1 / 60, 3, 3 },
      { 1e-30, 2, 0.5, 2, 2 },
      { 0, 3, 1 / 60, 3, 3 },
      { 0.1, 1, 1000, 8, 1 },
      { 0.5, 1, 1.0, 2, 2 },
    }
    for _, c in ipairs(cases) do
      local calls, elapsed = 0, 0
      local id = scheduler:scheduleScriptFunc(function(dt) calls = calls + 1 elapsed = dt end, c[1], false)
      th.step(c[2], c[3])
      scheduler:unscheduleScriptEntry(id)
      assert.is_true(calls <= c[4] and calls >= c[5], string.format('%g: %d calls', c[1], calls))
      assert.is_true(elapsed > 0, 'each call gets the time since the last one')
    end
  end)
end)
