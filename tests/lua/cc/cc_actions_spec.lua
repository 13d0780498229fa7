-- Actions, eases and transitions run by the director with a fixed time step.
-- An action run between frames takes its first step (time 0) in the next
-- frame, so after n frames of dt it has run (n - 1) * dt seconds.
local th = require 'testhost'

local DT = 0.125
local director = cc.Director:getInstance()

local spec = require 'spec_support'
local ends_with = spec.ends_with
local error_of = spec.error_of

-- A node added to the running scene (running nodes run their actions).
local root
local function fresh_node()
  if not root then
    root = cc.Scene:create()
    director:runWithScene(root)
    th.step(1, DT)
  end
  local n = cc.Node:create()
  root:addChild(n)
  return n
end

local function near(expected, actual, eps)
  assert.is_true(math.abs(expected - actual) <= (eps or 1e-3),
    string.format('expected %s, got %s', tostring(expected), tostring(actual)))
end

describe('actions', function()
  it('change a node over time', function()
    local cases = {
      { name = 'MoveBy at half time', frames = 5,
        make = function() return cc.MoveBy:create(1, { x = 80, y = 40 }) end,
        check = function(n) near(40, n:getPositionX()); near(20, n:getPositionY()) end },
      { name = 'MoveTo at the end', frames = 9,
        make = function() return cc.MoveTo:create(1, { x = -8, y = 16 }) end,
        check = function(n) near(-8, n:getPositionX()); near(16, n:getPositionY()) end },
      { name = 'ScaleTo at the end', frames = 5,
        make = function() return cc.ScaleTo:create(0.5, 3) end,
        check = function(n) near(3, n:getScaleX()); assert.are.equal(0, n:getNumberOfRunningActions()) end },
      { name = 'EaseIn at 0.5', frames = 5,
        make = function() return cc.EaseIn:create(cc.MoveBy:create(1, { x = 100, y = 0 }), 2) end,
        check = function(n) near(25, n:getPositionX()) end },
      { name = 'Repeat halfway through its second round', frames = 4,
        make = function() return cc.Repeat:create(cc.MoveBy:create(0.25, { x = 10, y = 0 }), 3) end,
        check = function(n) near(15, n:getPositionX()); assert.are.equal(1, n:getNumberOfRunningActions()) end },
      { name = 'Repeat counts its rounds', frames = 12,
        make = function() return cc.Repeat:create(cc.MoveBy:create(0.25, { x = 10, y = 0 }), 3) end,
        check = function(n) near(30, n:getPositionX()); assert.are.equal(0, n:getNumberOfRunningActions()) end },
      { name = 'Speed doubles the time', frames = 3,
        make = function() return cc.Speed:create(cc.MoveBy:create(1, { x = 100, y = 0 }), 2) end,
        check = function(n) near(50, n:getPositionX()) end },
      { name = 'RotateBy with two angles', frames = 5,
        make = function() return cc.RotateBy:create(0.5, 90) end,
        check = function(n) near(90, n:getRotation()) end },
      { name = 'CustomRotateBy turns by its angle', frames = 3,
        make = function() return cc.CustomRotateBy:create(0.5, 40) end,
        check = function(n) near(20, n:getRotation()) end },
      { name = 'JumpBy is at its apex halfway through one jump', frames = 5,
        make = function() return cc.JumpBy:create(1, { x = 100, y = 0 }, 30, 1) end,
        check = function(n) near(50, n:getPositionX()); near(30, n:getPositionY()) end },
      { name = 'FadeTo keeps the low 8 bits of its opacity', frames = 3,
        make = function() return cc.FadeTo:create(0.25, 300) end,
        check = function(n) assert.are.equal(44, n:getOpacity()) end },
      { name = 'TintBy keeps colours within range', frames = 3,
        make = function() return cc.TintBy:create(0.25, -50, 0, 255) end,
        check = function(n) local c = n:getColor(); assert.are.same({ 205, 255, 255 }, { c.r, c.g, c.b }) end },
      { name = 'Blink gives back the visibility when it ends', frames = 9,
        make = function() return cc.Blink:create(1, 3) end,
        check = function(n) assert.is_true(n:isVisible()) end },
      { name = 'Hide at once', frames = 1,
        make = function() return cc.Hide:create() end,
        check = function(n) assert.is_false(n:isVisible()) end },
      { name = 'Place at once', frames = 1,
        make = function() return cc.Place:create({ x = 7, y = 9 }) end,
        check = function(n) near(7, n:getPositionX()); near(9, n:getPositionY()) end },
      { name = 'RemoveSelf takes the node out', frames = 1,
        make = function(n) n:retain(); return cc.RemoveSelf:create() end,
        check = function(n) assert.is_nil(n:getParent()); root:addChild(n); n:release() end },
      { name = 'a zero duration completes in the first frame', frames = 1,
        make = function() return cc.MoveBy:create(0, { x = 5, y = 6 }) end,
        check = function(n) near(5, n:getPositionX()); assert.are.equal(0, n:getNumberOfRunningActions()) end },
      { name = 'a repeated zero-duration action runs every round at once', frames = 1,
        make = function() return cc.Repeat:create(cc.MoveBy:create(0, { x = 5, y = 0 }), 3) end,
        check = function(n) near(15, n:getPositionX()) end },
    }
    for _, case in ipairs(cases) do
      local n = fresh_node()
      n:runAction(case.make(n))
      th.step(case.frames, DT)
      local ok, err = pcall(case.check, n)
      assert(ok, case.name .. ': ' .. tostring(err))
      n:removeFromParent()
    end
  end)

  it('follow the curves of the eases at half time', function()
    local eases = {
      { 'EaseIn', function(a) return cc.EaseIn:create(a, 2) end, 0.25 },
      { 'EaseOut', function(a) return cc.EaseOut:create(a, 2) end, math.sqrt(0.5) },
      { 'EaseInOut', function(a) return cc.EaseInOut:create(a, 3) end, 0.5 },
      { 'EaseSineOut', function(a) return cc.EaseSineOut:create(a) end, math.sin(math.pi / 4) },
      { 'EaseExponentialIn', function(a) return cc.EaseExponentialIn:create(a) end, 2 ^ -5 - 0.001 },
      { 'EaseQuadraticActionInOut', function(a) return cc.EaseQuadraticActionInOut:create(a) end, 0.5 },
      { 'EaseCubicActionOut', function(a) return cc.EaseCubicActionOut:create(a) end, 0.875 },
      { 'EaseBounceOut', function(a) return cc.EaseBounceOut:create(a) end, 0.765625 },
      { 'EaseBackIn', function(a) return cc.EaseBackIn:create(a) end, 0.25 * (2.70158 * 0.5 - 1.70158) },
      { 'EaseElasticOut', function(a) return cc.EaseElasticOut:create(a, 0.3) end,
        2 ^ -5 * math.sin((0.5 - 0.075) * math.pi * 2 / 0.3) + 1 },
    }
    for _, e in ipairs(eases) do
      local n = fresh_node()
      n:runAction(e[2](cc.MoveBy:create(1, { x = 1000, y = 0 })))
      th.step(5, DT)
      local ok, err = pcall(near, 1000 * e[3], n:getPositionX(), 0.05)
      assert(ok, e[1] .. ': ' .. tostring(err))
      n:removeFromParent()
    end
  end)

  it('keep running forever until stopped by tag', function()
    local n = fresh_node()
    local forever = cc.RepeatForever:create(cc.RotateBy:create(0.5, 90))
    forever:setTag(7)
    n:runAction(forever)
    th.step(17, DT)  -- 2 seconds: four rounds
    near(360, n:getRotation())
    assert.are.equal(forever, n:getActionByTag(7))
    n:stopActionByTag(7)
    th.step(4, DT)
    near(360, n:getRotation())
    assert.are.equal(0, n:getNumberOfRunningActions())
    n:removeFromParent()
  end)

  it('stand still while their target is paused', function()
    local n = fresh_node()
    local manager = director:getActionManager()
    n:runAction(cc.MoveBy:create(1, { x = 80, y = 0 }))
    th.step(3, DT)
    near(20, n:getPositionX())
    manager:pauseTarget(n)
    th.step(4, DT)
    near(20, n:getPositionX())
    manager:resumeTarget(n)
    th.step(2, DT)
    near(40, n:getPositionX())
    local paused = manager:pauseAllRunningActions()
    assert.is_true(#paused >= 1)
    manager:resumeTargets(paused)
    assert.is_nil(manager:getActionByTag(12345, n))
    n:removeFromParent()
  end)

  it('refuse a nil or destroyed action in every call that runs or holds one', function()
    local function move() return cc.MoveBy:create(1, { x = 1, y = 0 }) end
    local n = fresh_node()
    local manager = director:getActionManager()
    local speed, rep, forever = cc.Speed:create(move(), 1), cc.Repeat:create(move(), 2), cc.RepeatForever:create(move())
    speed:retain()
    rep:retain()
    forever:retain()
    -- Made at load time, run later without a retain: the object is gone.
    local dead = move()
    th.drain()
    local calls = {
      { 'runAction', function(a) return n:runAction(a) end },
      { 'addAction', function(a) manager:addAction(a, n, false) end },
      { 'Repeat', function(a) return cc.Repeat:create(a, 3) end },
      { 'RepeatForever', function(a) return cc.RepeatForever:create(a) end },
      { 'Speed', function(a) return cc.Speed:create(a, 2) end },
      { 'TargetedAction', function(a) return cc.TargetedAction:create(cc.Node:create(), a) end, '#2' },
      { 'EaseIn', function(a) return cc.EaseIn:create(a, 2) end },
      { 'EaseSineIn', function(a) return cc.EaseSineIn:create(a) end },
      { 'EaseBounceOut', function(a) return cc.EaseBounceOut:create(a) end },
      { 'EaseElasticOut', function(a) return cc.EaseElasticOut:create(a) end },
      { 'EaseElasticOut with a period', function(a) return cc.EaseElasticOut:create(a, 0.3) end },
      { 'EaseBezierAction', function(a) return cc.EaseBezierAction:create(a) end },
      { 'Speed:setInnerAction', function(a) speed:setInnerAction(a) end },
      { 'Repeat:setInnerAction', function(a) rep:setInnerAction(a) end },
      { 'RepeatForever:setInnerAction', function(a) forever:setInnerAction(a) end },
    }
    local actions = { { nil, 'the action is nil' }, { dead, "the action's cc.Action object was destroyed" } }
    for _, c in ipairs(calls) do
      for _, a in ipairs(actions) do
        local e = error_of(function() c[2](a[1]) end)
        assert.is_truthy(e:find('bad argument ' .. (c[3] or '#1'), 1, true), c[1] .. ' gave: ' .. e)
        assert.is_truthy(e:find(a[2], 1, true), c[1] .. ' gave: ' .. e)
      end
    end
    assert.are.equal(0, n:getNumberOfRunningActions())
    for _, wrapper in ipairs({ speed, rep, forever }) do
      assert.is_not_nil(wrapper:getInnerAction())
      wrapper:release()
    end
    -- Stopping or removing nothing stays silent.
    n:stopAction(nil)
    n:stopAction(dead)
    manager:removeAction(nil)
    manager:removeAction(dead)
    -- A value that is no action still fails its reading as before; Follow
    -- takes a node, not an action.
    assert.is_true(ends_with(error_of(function() n:runAction(cc.Node:create()) end),
      "invalid arguments in function 'lua_cc_Node_runAction'"))
    assert.is_nil(cc.Follow:create(nil))
    -- A live action still runs.
    n:runAction(cc.Speed:create(cc.MoveBy:create(0.25, { x = 8, y = 0 }), 1))
    th.step(4, DT)
    near(8, n:getPositionX())
    n:removeFromParent()
  end)

  it('hand back inner actions under their own types', function()
    local move = cc.MoveTo:create(1, { x = 1, y = 1 })
    local mt = getmetatable(move)
    assert.are.equal(mt, getmetatable(cc.Speed:create(move, 2):getInnerAction()))
    assert.are.equal(mt, getmetatable(cc.EaseSineIn:create(move):getInnerAction()))
    local ease = cc.EaseIn:create(cc.MoveBy:create(1, { x = 1, y = 0 }), 2)
    assert.are.equal(2, ease:getRate())
    ease:setRate(3)
    assert.are.equal(3, ease:getRate())
    assert.are.equal(0.75, cc.Repeat:create(cc.DelayTime:create(0.25), 3):getDuration())
    local eye = cc.ActionCamera:new()
    eye:setEye({ x = 1, y = 2, z = 3 })
    assert.are.same({ 1, 2, 3 }, { eye:getEye().x, eye:getEye().y, eye:getEye().z })
    local a = cc.DelayTime:create(1)
    a:setTag('7')
    assert.are.equal(7, a:getTag())
  end)

  it('raise the count and conversion messages of their shapes', function()
    local move = cc.MoveBy:create(1, { x = 1, y = 0 })
    local cases = {
      { function() cc.Repeat:create(move) end, 'cc.Repeat:create has wrong number of arguments: 1, was expecting 2\n ' },
      { function() cc.Follow:create() end, 'cc.Follow:create has wrong number of arguments: 0, was expecting 1\n ' },
      { function() cc.RotateBy:create(2, 'a') end, 'cc.RotateBy:create has wrong number of arguments: 2, was expecting 2' },
      { function() cc.ScaleTo:create(1) end, 'cc.ScaleTo:create has wrong number of arguments: 1, was expecting 4' },
      { function() cc.CustomRotateBy:create(1, 'x') end, 'cc.CustomRotateBy:create has wrong number of arguments: 2, was expecting 2' },
      { function() cc.RemoveSelf:create(true, 1) end, 'cc.RemoveSelf:create has wrong number of arguments: 2, was expecting 0\n ' },
      { function() cc.EaseSineIn:create() end, 'cc.EaseSineIn:create has wrong number of arguments: 0, was expecting 1\n ' },
      { function() cc.EaseSineIn:create(5) end, "invalid arguments in function 'lua_cc_EaseSineIn_create'" },
      { function() cc.EaseElasticOut:create(move, 'x') end, 'cc.EaseElasticOut:create has wrong number of arguments: 2, was expecting 2' },
      { function() cc.EaseElasticOut:create(move, 1, 2) end, 'cc.EaseElasticOut:create has wrong number of arguments: 3, was expecting 2' },
      { function() cc.EaseBezierAction:create(move):setBezierParamer(1, 2, 3) end,
        'cc.EaseBezierAction:setBezierParamer has wrong number of arguments: 3, was expecting 4 \n' },
      { function() cc.ActionCamera:new():setEye(1, 2, 'x') end, 'cc.ActionCamera:setEye has wrong number of arguments: 3, was expecting 1 \n' },
      { function() cc.ActionManager:new(1) end, 'cc.ActionManager:ActionManager has wrong number of arguments: 1, was expecting 0 \n' },
      { function() move:setTag('x') end, "invalid arguments in function 'lua_cc_Action_setTag'" },
      { function() cc.TransitionFade:create(0.5, 3) end, 'cc.TransitionFade:create has wrong number of arguments: 2, was expecting 3' },
      { function() cc.TransitionCrossFade:create(1) end, 'cc.TransitionCrossFade:create has wrong number of arguments: 1, was expecting 2\n ' },
      { function() cc.TransitionCrossFade:create(1, 5) end, "invalid arguments in function 'lua_cc_TransitionCrossFade_create'" },
      { function() cc.TransitionSceneOriented:create(1, cc.Scene:create()) end,
        'cc.TransitionSceneOriented:create has wrong number of arguments: 2, was expecting 3\n ' },
      { function() cc.TransitionPageTurn:create(1, cc.Scene:create()) end,
        'cc.TransitionPageTurn:create has wrong number of arguments: 2, was expecting 3\n ' },
    }
    for i, c in ipairs(cases) do
      local err = error_of(c[1])
      assert(ends_with(err, c[2]), 'case ' .. i .. ' gave: ' .. tostring(err))
    end
  end)

  it('leave a finished action dead once the pool drains', function()
    local n = fresh_node()
    local move = cc.MoveBy:create(0.25, { x = 1, y = 0 })
    n:runAction(move)
    assert.are.equal(0.25, move:getDuration())
    th.step(4, DT)
    th.drain()
    assert.are.equal(0, n:getNumberOfRunningActions())
    assert.has_error(function() move:getDuration() end)
    n:removeFromParent()
  end)
end)

describe('transitions', function()
  it('switch to the incoming scene after their duration', function()
    local makers = {
      function(s) return cc.TransitionFade:create(0.5, s) end,
      function(s) return cc.TransitionFade:create(0.5, s, { r = 255, g = 255, b = 255 }) end,
      function(s) return cc.TransitionCrossFade:create(0.5, s) end,
      function(s) return cc.TransitionMoveInR:create(0.5, s) end,
      function(s) return cc.TransitionSlideInB:create(0.5, s) end,
      function(s) return cc.TransitionRotoZoom:create(0.5, s) end,
      function(s) return cc.TransitionJumpZoom:create(0.5, s) end,
      function(s) return cc.TransitionFlipX:create(0.5, s, 1) end,
      function(s) return cc.TransitionZoomFlipY:create(0.5, s) end,
      function(s) return cc.TransitionSplitRows:create(0.5, s) end,
      function(s) return cc.TransitionPageTurn:create(0.5, s, true) end,
      function(s) return cc.TransitionProgressRadialCW:create(0.5, s) end,
    }
    fresh_node():removeFromParent()
    for i, make in ipairs(makers) do
      local incoming = cc.Scene:create()
      local t = make(incoming)
      assert(t ~= nil, 'transition ' .. i)
      director:replaceScene(t)
      th.step(5, DT)  -- entered, then 0.375 s of its 0.5
      assert(director:getRunningScene() == t, 'transition ' .. i .. ' ended early')
      th.step(1, DT)
      assert(director:getRunningScene() == incoming, 'transition ' .. i .. ' did not switch')
      near(0, incoming:getPositionX())
      near(1, incoming:getScale())
      assert(incoming:isVisible(), 'transition ' .. i .. ' left the scene hidden')
    end
  end)

  it('move the incoming scene in while they run', function()
    local width = director:getWinSize().width
    local incoming = cc.Scene:create()
    director:replaceScene(cc.TransitionMoveInL:create(1, incoming))
    th.step(1, DT)
    near(-width, incoming:getPositionX())
    th.step(5, DT)  -- half time, eased out with rate 2
    near(-width + width * math.sqrt(0.5), incoming:getPositionX(), 0.01)
    th.step(4, DT)
    assert.are.equal(incoming, director:getRunningScene())
  end)

  it('are refused inside the tree of their own incoming or outgoing scene', function()
    th.clear_log()
    local running = director:getRunningScene()
    local refused = 'a transition would hold its own incoming or outgoing scene'
    local cases = {
      { 'under its incoming scene', function(t, incoming) return incoming, t end },
      { 'under its outgoing scene, the running one', function(t) return running, t end },
      { 'under a child of its incoming scene', function(t, incoming)
        local n = cc.Node:create()
        incoming:addChild(n)
        return n, t
      end },
      { 'in a subtree added to its outgoing scene', function(t)
        local holder = cc.Node:create()
        holder:addChild(t)
        return running, holder
      end },
      { 'through a further transition', function(t, incoming)
        return incoming, cc.TransitionFade:create(0.5, t)
      end },
    }
    for _, c in ipairs(cases) do
      local incoming = cc.Scene:create()
      local t = cc.TransitionFade:create(0.5, incoming)
      local parent, child = c[2](t, incoming)
      local before = spec.log_count(refused)
      parent:addChild(child)
      assert.is_nil(child:getParent(), c[1])
      assert.are.equal(before + 1, spec.log_count(refused), c[1])
    end
    -- The refused transitions can still run, and a transition under an
    -- unrelated node stays allowed.
    local incoming = cc.Scene:create()
    local t = cc.TransitionFade:create(0.5, incoming)
    incoming:addChild(t)
    local other = cc.Node:create()
    other:addChild(cc.TransitionFade:create(0.5, cc.Scene:create()))
    assert.are.equal(1, other:getChildrenCount())
    director:replaceScene(t)
    th.step(8, DT)
    assert.are.equal(incoming, director:getRunningScene())
  end)

  it('refuse a missing incoming scene', function()
    assert.is_nil(cc.TransitionFade:create(0.5, nil))
    assert.is_nil(cc.TransitionCrossFade:create(0.5, nil))
    assert.is_nil(cc.TransitionFlipX:create(0.5, nil, 1))
    assert.is_nil(cc.TransitionFade:create(0.5, director:getRunningScene()))
  end)

  it('ease through the easing interface of their class', function()
    local t = cc.TransitionMoveInL:create(1, cc.Scene:create())
    local eased = cc.TransitionEaseScene.easeActionWithAction(t, cc.MoveBy:create(1, { x = 1, y = 0 }))
    assert.are.equal(getmetatable(cc.EaseOut:create(cc.DelayTime:create(1), 2)), getmetatable(eased))
    assert.has_error(function() cc.TransitionEaseScene.easeActionWithAction(cc.Node:create(), eased) end)
    assert.is_not_nil(cc.TransitionMoveInR:create(1, cc.Scene:create()):action())
  end)
end)
