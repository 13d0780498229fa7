-- Layers taking touches, keys and acceleration through the Lua functions that
-- scripts register on them. Touches are injected in frame pixels (origin at
-- the top left); the handlers receive GL coordinates (origin at the bottom left).
local spec = require 'spec_support'
local error_of = spec.error_of
local th = require 'testhost'

local director = cc.Director:getInstance()
local KEY_BACK, KEY_MENU, KEY_A = 6, 18, 124

local running_scene = spec.running_scene

-- A layer in the running scene; later layers lie above earlier ones.
local function fresh_layer()
  local parent = running_scene()
  local layer = cc.Layer:create()
  parent:addChild(layer)
  return layer
end

-- A handler that records "phase x y" lines and answers began with claim.
local function recorder(claim)
  local seen = {}
  local handler = function(phase, x, y)
    seen[#seen + 1] = string.format('%s %g %g', phase, x, y)
    return claim
  end
  return seen, handler
end

local function tap(id, x, y)
  th.touch('began', id, x, y)
  th.touch('moved', id, x + 1, y + 1)
  th.touch('ended', id, x + 1, y + 1)
end

describe('cc.Layer input', function()
  after_each(function()
    spec.clear_scene()
    th.drain()
  end)

  it('raises the count messages', function()
    local layer = fresh_layer()
    local f = function() end
    local cases = {
      { 'registerScriptTouchHandler', 1, {} },
      { 'registerScriptTouchHandler', 1, { f, false, 0, true, 1 } },
      { 'unregisterScriptTouchHandler', 0, { f } },
      { 'registerScriptKeypadHandler', 1, {} },
      { 'unregisterScriptKeypadHandler', 0, { f } },
      { 'registerScriptAccelerateHandler', 1, { f, f } },
      { 'unregisterScriptAccelerateHandler', 0, { 1 } },
      { 'setTouchEnabled', 1, {} },
      { 'isTouchEnabled', 0, { true } },
      { 'setTouchMode', 1, { 1, 2 } },
      { 'getTouchMode', 0, { 1 } },
      { 'setSwallowsTouches', 1, {} },
      { 'isSwallowsTouches', 0, { 1 } },
      { 'setKeyboardEnabled', 1, {} },
      { 'isKeyboardEnabled', 0, { 1 } },
      { 'setAccelerometerEnabled', 1, {} },
      { 'isAccelerometerEnabled', 0, { 1 } },
      { 'setAccelerometerInterval', 1, {} },
    }
    for _, c in ipairs(cases) do
      local method, expected, args = c[1], c[2], c[3]
      local err = error_of(function() layer[method](layer, unpack(args, 1, table.maxn(args))) end)
      local want = spec.manual_count('cc.Layer:' .. method, table.maxn(args), expected)
      assert.are.equal(want, err:sub(-#want), method)
    end
    assert.is_nil(layer:isTouchEnabled(), 'a refused call creates no input dictionary')
  end)

  it('refuses a nil, dead or foreign self', function()
    local dead = cc.Layer:create()
    th.drain()
    local cases = {
      { function() cc.Layer.setTouchEnabled(nil, true) end, "'cc.Layer' expected" },
      { function() cc.Layer.registerScriptTouchHandler(cc.Node:create(), print) end, "'cc.Layer' expected" },
      { function() cc.Layer.isTouchEnabled({}) end, "'cc.Layer' expected" },
      { function() dead:setKeyboardEnabled(true) end, 'the cc.Layer object was destroyed' },
      { function() dead:registerScriptKeypadHandler(print) end, 'the cc.Layer object was destroyed' },
    }
    for i, c in ipairs(cases) do
      local err = error_of(c[1])
      assert.is_truthy(err:find(c[2], 1, true), i .. ': ' .. err)
    end
  end)

  it('answers the getters with nil until a setter made the dictionary', function()
    local layer = fresh_layer()
    local getters = { 'isTouchEnabled', 'getTouchMode', 'isSwallowsTouches', 'isKeyboardEnabled',
      'isAccelerometerEnabled' }
    for _, g in ipairs(getters) do assert.is_nil(layer[g](layer), g) end
    layer:registerScriptKeypadHandler(print)
    assert.is_nil(layer:isKeyboardEnabled(), 'registering a handler makes no dictionary')
    layer:setTouchMode(1)
    assert.are.same({ false, 1, false, false, false },
      { layer:isTouchEnabled(), layer:getTouchMode(), layer:isSwallowsTouches(), layer:isKeyboardEnabled(),
        layer:isAccelerometerEnabled() })
    layer:setSwallowsTouches(true)
    layer:setKeyboardEnabled(true)
    layer:setAccelerometerEnabled(true)
    layer:setTouchEnabled(1)
    layer:setTouchMode(0.9)
    assert.are.same({ true, 0, true, true, true },
      { layer:isTouchEnabled(), layer:getTouchMode(), layer:isSwallowsTouches(), layer:isKeyboardEnabled(),
        layer:isAccelerometerEnabled() })
    layer:setAccelerometerEnabled(false)
    layer:setAccelerometerInterval(0.5)
    assert.is_false(layer:isAccelerometerEnabled())
  end)

  it('delivers one-by-one touches in GL coordinates while the began touch is claimed', function()
    local win = director:getWinSize()
    local cases = {
      { claim = true, want = { 'began 10 ' .. (win.height - 20), 'moved 11 ' .. (win.height - 21),
        'ended 11 ' .. (win.height - 21) } },
      { claim = 1, want = { 'began 10 ' .. (win.height - 20), 'moved 11 ' .. (win.height - 21),
        'ended 11 ' .. (win.height - 21) } },
      { claim = false, want = { 'began 10 ' .. (win.height - 20) } },
      { claim = 0, want = { 'began 10 ' .. (win.height - 20) } },
      { claim = nil, want = { 'began 10 ' .. (win.height - 20) } },
    }
    for i, c in ipairs(cases) do
      local layer = fresh_layer()
      local seen, handler = recorder(c.claim)
      layer:registerScriptTouchHandler(handler)
      layer:setTouchEnabled(true)
      tap(1, 10, 20)
      assert.are.same(c.want, seen, 'case ' .. i)
      layer:removeFromParent()
    end
  end)

  it('delivers cancelled touches to a claiming one-by-one handler', function()
    local layer = fresh_layer()
    local seen, handler = recorder(true)
    layer:registerScriptTouchHandler(handler)
    layer:setTouchEnabled(true)
    th.touch('began', 3, 5, 5)
    th.touch('cancelled', 3, 5, 5)
    assert.are.same({ 'began', 'cancelled' }, { seen[1]:match('^%a+'), seen[2]:match('^%a+') })
  end)

  it('delivers all touches at once as one flat table', function()
    local win = director:getWinSize()
    local layer = fresh_layer()
    local seen = {}
    layer:registerScriptTouchHandler(function(phase, points)
      seen[#seen + 1] = { phase, points }
    end, true)
    layer:setTouchEnabled(true)
    th.touch('began', { 1, 10, 20 }, { 2, 30, 40 })
    th.touch('moved', { 1, 12, 22 })
    th.touch('ended', { 1, 12, 22 }, { 2, 30, 40 })
    assert.are.equal(3, #seen)
    local began = seen[1][2]
    assert.are.equal('began', seen[1][1])
    assert.are.same({ 10, win.height - 20, 30, win.height - 40 }, { began[1], began[2], began[4], began[5] })
    assert.are_not.equal(began[3], began[6], 'each touch carries its own id')
    assert.are.same({ 'moved', 12, win.height - 22, began[3] },
      { seen[2][1], seen[2][2][1], seen[2][2][2], seen[2][2][3] })
    assert.are.same({ 'ended', 6 }, { seen[3][1], #seen[3][2] })
  end)

  it('lets a claiming layer above swallow the touch only when it swallows', function()
    local cases = {
      { swallow = true, below = 0 },
      { swallow = false, below = 1 },
    }
    for _, c in ipairs(cases) do
      local lower = fresh_layer()
      local upper = fresh_layer()
      local lowerSeen, lowerHandler = recorder(true)
      local upperSeen, upperHandler = recorder(true)
      lower:registerScriptTouchHandler(lowerHandler)
      lower:setTouchEnabled(true)
      upper:registerScriptTouchHandler(upperHandler, false, 0, c.swallow)
      upper:setTouchEnabled(true)
      th.touch('began', 1, 50, 50)
      th.touch('ended', 1, 50, 50)
      assert.are.equal(2, #upperSeen, 'the upper layer sees its touch')
      assert.are.equal(c.below * 2, #lowerSeen, 'swallow ' .. tostring(c.swallow))
      -- Switching the flag later rebuilds the listener with the new setting.
      upper:setSwallowsTouches(not c.swallow)
      th.touch('began', 2, 50, 50)
      th.touch('ended', 2, 50, 50)
      assert.are.equal(c.below * 2 + (1 - c.below) * 2, #lowerSeen, 'after setSwallowsTouches')
      spec.clear_scene()
    end
  end)

  it('claims nothing with a handler that is no function', function()
    local lower = fresh_layer()
    local upper = fresh_layer()
    local seen, handler = recorder(true)
    lower:registerScriptTouchHandler(handler)
    lower:setTouchEnabled(true)
    upper:registerScriptTouchHandler('not a function')
    upper:setTouchEnabled(true)
    th.touch('began', 1, 50, 50)
    th.touch('ended', 1, 50, 50)
    assert.are.equal(2, #seen, 'the touch goes on to the layer below')
  end)

  it('takes touches outside the scene only with a fixed priority', function()
    local cases = { { priority = 0, want = 0 }, { priority = -1, want = 3 }, { priority = 5, want = 3 } }
    for _, c in ipairs(cases) do
      local layer = cc.Layer:create()
      layer:retain()
      local seen, handler = recorder(true)
      layer:registerScriptTouchHandler(handler, false, c.priority)
      layer:setTouchEnabled(true)
      tap(1, 40, 40)
      assert.are.equal(c.want, #seen, 'priority ' .. c.priority)
      layer:setTouchEnabled(false)
      layer:release()
    end
  end)

  it('stops touches when switched off or unregistered', function()
    local layer = fresh_layer()
    local seen, handler = recorder(true)
    layer:registerScriptTouchHandler(handler)
    layer:setTouchEnabled(true)
    layer:setTouchEnabled(true)
    tap(1, 10, 10)
    assert.are.equal(3, #seen, 'switching on twice leaves one listener')
    layer:setTouchEnabled(false)
    tap(1, 10, 10)
    assert.are.equal(3, #seen)

    layer:setTouchEnabled(true)
    layer:unregisterScriptTouchHandler()
    tap(1, 10, 10)
    assert.are.equal(3, #seen)
    assert.is_true(layer:isTouchEnabled(), 'unregistering leaves the switch on')
    layer:registerScriptTouchHandler(handler)
    tap(1, 10, 10)
    assert.are.equal(3, #seen, 'registering the same settings again rebuilds nothing')
    layer:setTouchEnabled(true)
    tap(1, 10, 10)
    assert.are.equal(6, #seen, 'switching on again builds a fresh listener')
  end)

  it('survives handlers that rebuild or switch off their own listener', function()
    local layer = fresh_layer()
    local phases = {}
    layer:registerScriptTouchHandler(function(phase)
      phases[#phases + 1] = phase
      if phase == 'began' then layer:setTouchMode(0) layer:setTouchMode(1) return true end
    end)
    layer:setTouchEnabled(true)
    tap(1, 10, 10)
    assert.are.same({ 'began' }, phases, 'the rebuilt listener never saw the touch begin')

    phases = {}
    layer:registerScriptTouchHandler(function(phase)
      phases[#phases + 1] = phase
      if phase == 'moved' then layer:setTouchEnabled(false) end
      return true
    end)
    th.touch('began', 2, 10, 10)
    th.touch('moved', 2, 11, 11)
    th.touch('moved', 2, 12, 12)
    th.touch('ended', 2, 12, 12)
    assert.are.same({ 'began', 'moved' }, phases)
    assert.is_false(layer:isTouchEnabled())
  end)

  it('turns released keys into keypad events', function()
    local layer = fresh_layer()
    local seen = {}
    layer:registerScriptKeypadHandler(function(...) seen[#seen + 1] = select('#', ...) > 0 and ... or '-' end)
    th.key(KEY_BACK)
    assert.are.same({}, seen, 'no key events before the switch')
    layer:setKeyboardEnabled(true)
    layer:setKeyboardEnabled(true)
    th.key(KEY_BACK, true)
    assert.are.same({}, seen, 'presses send nothing')
    th.key(KEY_BACK, false)
    th.key(KEY_MENU)
    th.key(KEY_A)
    assert.are.same({ 'backClicked', 'menuClicked', '-' }, seen)
    layer:setKeyboardEnabled(false)
    th.key(KEY_MENU)
    assert.are.equal(3, #seen)
    layer:setKeyboardEnabled(true)
    layer:unregisterScriptKeypadHandler()
    th.key(KEY_MENU)
    assert.are.equal(3, #seen)
    assert.is_true(layer:isKeyboardEnabled())
  end)

  it('hands acceleration readings to the accelerometer handler', function()
    local layer = fresh_layer()
    local seen = {}
    layer:registerScriptAccelerateHandler(function(...) seen[#seen + 1] = { ... } end)
    th.accelerate(1, 2, 3, 4)
    assert.are.same({}, seen)
    layer:setAccelerometerEnabled(true)
    th.accelerate(0.5, -0.25, 1, 7)
    assert.are.same({ { 0.5, -0.25, 1, 7 } }, seen)
    layer:setAccelerometerEnabled(false)
    th.accelerate(1, 1, 1, 1)
    layer:setAccelerometerEnabled(true)
    layer:unregisterScriptAccelerateHandler()
    th.accelerate(1, 1, 1, 1)
    assert.are.equal(1, #seen)
  end)

  it('is inherited by the layer classes', function()
    for _, name in ipairs({ 'LayerColor', 'LayerGradient', 'LayerMultiplex', 'Menu' }) do
      assert.is_function(cc[name].setTouchEnabled, name)
      assert.is_function(cc[name].registerScriptTouchHandler, name)
    end
    local parent = running_scene()
    local layer = cc.LayerColor:create()
    parent:addChild(layer)
    local seen, handler = recorder(true)
    layer:registerScriptTouchHandler(handler)
    layer:setTouchEnabled(true)
    tap(1, 1, 1)
    assert.are.equal(3, #seen)
  end)
end)
