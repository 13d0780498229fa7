-- Numbers no whole number stands for (NaN, the infinities, numbers past the
-- int range) given to armature speeds, timeline frames and inner action
-- types. The sanitizer build stops on a conversion out of range or an int
-- sum that overflows, so each case also shows that none is left.
local spec = require 'spec_support'
local testhost = require 'testhost'

local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
testhost.step(1)

local INT_MAX, INT_MIN = 2147483647, -2147483648

-- What an int parameter reads a wild number as; NaN raises the conversion message.
local AS_INT = { ['+inf'] = INT_MAX, ['-inf'] = INT_MIN, ['1e30'] = INT_MAX, ['2^31'] = INT_MIN, ['-2^63'] = INT_MIN }

describe('an armature whose speed is a wild number', function()
  ccs.ArmatureDataManager:getInstance():addArmatureFileInfo('editor/knight.json')
  -- A NaN or infinite speed holds the movement on its frame; a huge one ends
  -- it at once; a huge negative one plays it backward, never to its end.
  local COMPLETES = { NaN = false, ['+inf'] = false, ['-inf'] = false, ['1e30'] = true, ['2^31'] = true,
    ['-2^63'] = false }

  for _, movement in ipairs({ 'swing', 'idle' }) do
    it('keeps the speed as given and plays ' .. movement .. ' as documented', function()
      for _, n in ipairs(spec.wild_numbers) do
        local armature = ccs.Armature:create('knight')
        scene:addChild(armature)
        local animation = armature:getAnimation()
        local events = {}
        animation:setMovementEventCallFunc(function(_, kind) events[#events + 1] = kind end)
        animation:play(movement)
        animation:setSpeedScale(n.value)
        testhost.step(3)
        local speed = animation:getSpeedScale()
        if n.value ~= n.value then
          assert.is_true(speed ~= speed, n.name)
        else
          assert.is_true(speed == n.value or math.abs(speed - n.value) <= math.abs(n.value) * 1e-7, n.name)
        end
        -- A looping movement never completes; a huge speed only loops it.
        local complete, looped = false, false
        for _, kind in ipairs(events) do
          complete = complete or kind == 1
          looped = looped or kind == 2
        end
        assert.are.equal(movement == 'swing' and COMPLETES[n.name], complete, n.name)
        assert.are.equal(movement == 'idle' and COMPLETES[n.name], looped, n.name)
        armature:removeFromParent()
      end
    end)
  end
end)

describe('a timeline sent to a wild frame', function()
  -- Event frames at 0 and at the highest int; the names of the frames entered.
  local function timeline_with_events()
    local action = ccs.ActionTimeline:create()
    local timeline = ccs.Timeline:create()
    for _, index in ipairs({ 0, INT_MAX }) do
      local frame = ccs.EventFrame:create()
      frame:setFrameIndex(index)
      frame:setEvent(tostring(index))
      timeline:addFrame(frame)
    end
    action:addTimeline(timeline)
    local entered = {}
    action:setFrameEventCallFunc(function(frame) entered[#entered + 1] = frame:getEvent() end)
    return timeline, entered
  end

  it('goes to the frame an int reads, the lowest int included', function()
    for _, n in ipairs(spec.wild_numbers) do
      local timeline, entered = timeline_with_events()
      if n.name == 'NaN' then
        spec.contains(spec.error_of(timeline.gotoFrame, timeline, n.value), 'invalid arguments in function')
      else
        timeline:gotoFrame(n.value)
        assert.are.same(AS_INT[n.name] == INT_MAX and { tostring(INT_MAX) } or {}, entered, n.name)
      end
    end
  end)

  it('steps back to the lowest int and passes frame 0 on the way forward', function()
    for _, n in ipairs(spec.wild_numbers) do
      if AS_INT[n.name] == INT_MIN then
        local timeline, entered = timeline_with_events()
        timeline:stepToFrame(5)
        assert.are.same({ '0' }, entered, n.name)
        timeline:stepToFrame(n.value)
        timeline:stepToFrame(0)
        assert.are.same({ '0', '0' }, entered, n.name)
      end
    end
  end)
end)

describe('ccs.InnerActionFrame', function()
  it('reads back the inner action type as stored, declared or not', function()
    local frame = ccs.InnerActionFrame:create()
    local CASES = { { 0, 0 }, { 2, 2 }, { -1, -1 }, { 7, 7 }, { 2 ^ 53, INT_MAX }, { -2 ^ 53, INT_MIN } }
    for _, c in ipairs(CASES) do
      frame:setInnerActionType(c[1])
      assert.are.equal(c[2], frame:getInnerActionType(), tostring(c[1]))
    end
  end)

  -- The node's inner timeline, started by an inner action frame of the given type.
  local function inner_started_by(type)
    local node = cc.Node:create()
    node:setTag(7)
    scene:addChild(node)
    local inner = ccs.ActionTimeline:create()
    inner:setDuration(2)
    inner:addTimeline(ccs.Timeline:create())
    inner:setTag(7)
    node:runAction(inner)
    local frame = ccs.InnerActionFrame:create()
    frame:setInnerActionType(type)
    local outer = ccs.Timeline:create()
    outer:addFrame(frame)
    outer:setNode(node)
    outer:gotoFrame(0)
    return node, inner
  end

  it('plays the inner timeline once for a type that is neither loop nor single frame', function()
    for _, c in ipairs({ { type = 0, playing = true }, { type = 1, playing = false }, { type = -1, playing = false },
      { type = 7, playing = false } }) do
      local node, inner = inner_started_by(c.type)
      assert.is_true(inner:isPlaying(), tostring(c.type))
      testhost.step(10)
      assert.are.equal(c.playing, inner:isPlaying(), tostring(c.type))
      node:removeFromParent()
    end
  end)
end)
