-- Module sp: skeleton nodes created from scripts, their animation calls by
-- name, the script event handlers and their event tables, the ball-name
-- creator, the creators' messages and nodes freed with handlers registered.
-- The fixtures are written by the test under the writable path: the two-region
-- skeleton of the engine tests, a ball-name skeleton, and a 16x16 page.
local testhost = require 'testhost'

local files = cc.FileUtils:getInstance()
local writable = files:getWritablePath()

local START, END, COMPLETE, EVENT = 0, 1, 2, 3

local spec = require 'spec_support'
local error_of = spec.error_of
local contains = spec.contains

local function write(name, text)
  local f = assert(io.open(writable .. name, 'wb'))
  f:write(text)
  f:close()
  return writable .. name
end

local function read(path)
  local f = assert(io.open(path, 'rb'))
  local text = f:read('*a')
  f:close()
  return text
end

local function page(name, size)
  local rt = cc.RenderTexture:create(size, size)
  rt:beginWithClear(1, 1, 1, 1)
  rt:endToLua()
  assert.is_true(rt:saveToFile(name, 1, true))
end

page('sp_pair.png', 16)
local ATLAS = write('sp_pair.atlas', (read('../skeleton/nodes/fixtures/pair.atlas'):gsub('pair.png', 'sp_pair.png')))
local JSON = write('sp_pair.json', read('../skeleton/nodes/fixtures/pair.json'))

-- Ball slots "_0", "_31" and "_30" (not a ball slot) with two sizes of ball.
local BALLS = write('sp_balls.json', [[
{
"bones": [ { "name": "root" } ],
"slots": [ { "name": "_0", "bone": "root" }, { "name": "_31", "bone": "root" }, { "name": "_30", "bone": "root" } ],
"skins": { "default": {
  "_0": { "small": { "path": "a", "width": 4, "height": 4 }, "large": { "path": "a", "width": 20, "height": 20 } },
  "_31": { "small": { "path": "a", "width": 4, "height": 4 }, "large": { "path": "a", "width": 20, "height": 20 } },
  "_30": { "small": { "path": "a", "width": 4, "height": 4 }, "large": { "path": "a", "width": 20, "height": 20 } }
} },
"animations": {
  "rotation": { "slots": {
    "_31": { "attachment": [ { "time": 0, "name": "small" } ] },
    "_30": { "attachment": [ { "time": 0, "name": "small" } ] } } },
  "Rotation": { "slots": { "_31": { "attachment": [ { "time": 0, "name": "small" } ] } } },
  "clear_balls": { "slots": { "_0": { "attachment": [ { "time": 0, "name": null }, { "time": 1, "name": "small" } ] } } }
}
}]])

-- The twelve names in the order of the ball slots: "_0" first, "_31" second.
local function ball_names(first, second)
  local names = { first, second }
  for i = 3, 12 do names[i] = 'none' end
  return names
end

local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
testhost.step(1, 0.25)

local function running_node(...)
  local node = sp.SkeletonAnimation:create(JSON, ATLAS, ...)
  scene:addChild(node)
  return node
end

-- Records every event table of the four handler kinds as a short text.
local function journal(node)
  local lines = {}
  for kind = START, EVENT do
    node:registerSkeletonEventHandler(function(e)
      local line = string.format('%s %d %s %d', e.type, e.trackIndex, e.animation, e.loopCount)
      if e.eventData then
        local d = e.eventData
        line = line .. string.format(' %s %d %g %q', d.name, d.intValue, d.floatValue, d.stringValue)
      end
      lines[#lines + 1] = line
    end, kind)
  end
  return lines
end

describe('sp.SkeletonAnimation notifications', function()
  it('arrive in the order the state fires them at a fixed step', function()
    local node = running_node()
    local lines = journal(node)
    node:setAnimation(0, 'walk', true)
    assert.are.same({ 'start 0 walk 0' }, lines)
    testhost.step(12, 0.25)
    node:clearTrack(0)
    assert.are.same({
      'start 0 walk 0',
      'event 0 walk 0 step 2 0.5 ""', 'complete 0 walk 1',
      'event 0 walk 0 step 2 0.5 ""', 'complete 0 walk 2',
      'event 0 walk 0 step 2 0.5 ""', 'complete 0 walk 3',
      'end 0 walk 0',
    }, lines)
    node:removeFromParent()
  end)

  it('report queued entries when they start and the ended entry by name', function()
    local node = running_node()
    local lines = journal(node)
    node:setAnimation(1, 'walk', false)
    node:addAnimation(1, 'jump', false)
    testhost.step(8, 0.25)
    assert.are.same({
      'start 1 walk 0', 'event 1 walk 0 step 2 0.5 ""', 'complete 1 walk 1', 'end 1 walk 0',
      'start 1 jump 0', 'event 1 jump 0 hit 0 0 "pow"', 'complete 1 jump 1', 'end 1 jump 0',
    }, lines)
    node:removeFromParent()
  end)

  it('mix queued animations over the duration set by name', function()
    local function box_after_switch(mix)
      local node = running_node()
      if mix then node:setMix('walk', 'jump', mix) end
      node:setAnimation(0, 'walk', true)
      testhost.step(2, 0.25)
      node:setAnimation(0, 'jump', false)
      testhost.step(1, 0.25)
      local r = node:getBoundingBox()
      node:removeFromParent()
      return r
    end
    local plain, mixed, zero = box_after_switch(nil), box_after_switch(1), box_after_switch(0)
    assert.are.same(plain, zero)
    assert.are_not.same(plain, mixed)
  end)

  it('stop when the node listener is removed while the handler stays registered', function()
    local node = running_node()
    local lines = journal(node)
    node:setStartListener(nil)
    node:setAnimation(0, 'walk', false)
    assert.are.same({}, lines)
    -- Unregistering type 7 removes the start handler; the end one still runs.
    node:unregisterSkeletonEventHandler(7)
    node:clearTrack(0)
    assert.are.same({ 'end 0 walk 0' }, lines)
    node:removeFromParent()
  end)

  it('register nothing for an unsupported type and refuse bad arguments', function()
    local node = running_node()
    local calls = 0
    node:registerSkeletonEventHandler(function() calls = calls + 1 end, 5)
    node:setAnimation(0, 'walk', false)
    assert.are.equal(0, calls)
    contains(error_of(node.registerSkeletonEventHandler, node, 'not a function', 0),
             "error in function 'registerSkeletonEventHandler'")
    contains(error_of(node.unregisterSkeletonEventHandler, node, 'x'), "error in function 'unregisterScriptHandler'")
    contains(error_of(node.setAnimation, node, 0, 'walk'), 'setAnimation has wrong number of arguments: 2, was expecting 3')
    contains(error_of(node.addAnimation, node, 0), 'addAnimation has wrong number of arguments: 1, was expecting 3')
    node:removeFromParent()
  end)

  it('let handlers clear their track, set animations and remove their node', function()
    local node = running_node()
    local seen = {}
    node:registerSkeletonEventHandler(function(e)
      seen[#seen + 1] = e.animation
      if e.animation == 'walk' then node:setAnimation(0, 'jump', false) else node:removeFromParent() end
    end, COMPLETE)
    node:setAnimation(0, 'walk', true)
    testhost.step(8, 0.25)
    assert.are.same({ 'walk', 'jump' }, seen)
    assert.are.equal(0, #scene:getChildren())
  end)
end)

describe('sp.SkeletonAnimation creators', function()
  it('raise their count messages', function()
    contains(error_of(sp.SkeletonAnimation.create, sp.SkeletonAnimation, JSON),
             "'createWithFile' function of SkeletonAnimation has wrong number of arguments: 1, was expecting 2")
    local names = ball_names('large', 'large')
    for _, n in ipairs({ 14, 16 }) do
      local args = { JSON, ATLAS, 1 }
      for i = 1, n - 3 do args[#args + 1] = names[i] or 'x' end
      contains(error_of(sp.SkeletonAnimation.createForBalls, sp.SkeletonAnimation, unpack(args)),
               "'lua_cc_CCSkeletonAnimation_createForBalls' function of SkeletonAnimation has wrong number of arguments: "
               .. n .. ', was expecting 15')
    end
    -- A value that is no string is refused, never passed on as a missing name.
    contains(error_of(sp.SkeletonAnimation.create, sp.SkeletonAnimation, {}, ATLAS),
             "'createWithFile' function of SkeletonAnimation has wrong number of arguments")
    local bad = ball_names('large', {})
    contains(error_of(sp.SkeletonAnimation.createForBalls, sp.SkeletonAnimation, JSON, ATLAS, 1, unpack(bad)),
             "'lua_cc_CCSkeletonAnimation_createForBalls' function of SkeletonAnimation has wrong number of arguments")
    contains(error_of(sp.SkeletonRenderer.createWithFile, sp.SkeletonRenderer, JSON),
             'sp.SkeletonRenderer:createWithFile has wrong number of arguments: 1, was expecting 2')
  end)

  it('refuse every track listener call, nil entry included, without a call of the engine', function()
    local node = running_node()
    node:setAnimation(0, 'walk', true)
    testhost.clear_log()
    for _, method in ipairs({ 'setTrackStartListener', 'setTrackEndListener',
                              'setTrackCompleteListener', 'setTrackEventListener' }) do
      local invalid = "invalid arguments in function 'lua_cc_skeleton_SkeletonAnimation_" .. method .. "'"
      for _, entry in ipairs({ { nil }, { 0 }, { node } }) do
        contains(error_of(node[method], node, entry[1], function() end), invalid)
        contains(error_of(node[method], node, entry[1], nil), invalid)
      end
      contains(error_of(node[method], node, nil),
               spec.member_count('sp.SkeletonAnimation:' .. method, 1, 2))
    end
    assert.are.equal(0, spec.log_count('refused a track listener'))
    node:removeFromParent()
  end)

  it('push script nodes as sp.SkeletonAnimation and getSkeleton gives the node', function()
    local node = sp.SkeletonAnimation:create(JSON, ATLAS, 2)
    assert.is_function(node.setAnimation)   -- the methods of sp.SkeletonAnimation
    assert.is_function(node.setTimeScale)   -- and of its base
    assert.are.equal(node, node:getSkeleton())
    local renderer = sp.SkeletonRenderer:createWithFile(JSON, ATLAS)
    assert.is_nil(renderer.setAnimation)
    assert.is_function(renderer.setSkin)
    assert.are.same({ x = -24, y = -4, width = 42, height = 8 }, renderer:getBoundingBox())
  end)

  it('replace the twelve names only in "rotation" and "clear_balls"', function()
    local function box(node, animation, seconds)
      scene:addChild(node)
      node:setAnimation(0, animation, false)
      testhost.step(1, seconds)
      local r = node:getBoundingBox()
      node:removeFromParent()
      return r.width
    end
    local names = ball_names('large', 'large')
    local function balls() return sp.SkeletonAnimation:createForBalls(BALLS, ATLAS, 1, unpack(names)) end
    local function plain() return sp.SkeletonAnimation:create(BALLS, ATLAS) end
    assert.are.equal(20, box(balls(), 'rotation', 0.1))   -- "_31" shows the second name; "_30" keeps small
    assert.are.equal(4, box(plain(), 'rotation', 0.1))
    assert.are.equal(4, box(balls(), 'Rotation', 0.1))   -- the rule is case-sensitive
    assert.are.equal(0, box(balls(), 'clear_balls', 0.5)) -- a null key stays no attachment
    assert.are.equal(20, box(balls(), 'clear_balls', 1.5)) -- "_0" shows the first name
  end)
end)

describe('sp nodes freed by the engine', function()
  it('release their handlers and refuse later calls', function()
    local node = running_node()
    local calls = 0
    node:registerSkeletonEventHandler(function() calls = calls + 1 end, START)
    node:setAnimation(0, 'walk', true)
    assert.are.equal(1, calls)
    node:removeFromParent()
    testhost.drain()
    testhost.step(4, 0.25)
    assert.are.equal(1, calls)
    assert.is_false(pcall(node.setAnimation, node, 0, 'walk', true))
  end)
end)
