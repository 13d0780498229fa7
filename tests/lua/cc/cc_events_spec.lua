-- The event, listener and dispatcher bindings.
local testhost = require 'testhost'
local spec = require 'spec_support'
local error_of = spec.error_of

local EVENT = { TOUCH = 0, KEYBOARD = 1, ACCELERATION = 2, MOUSE = 3, FOCUS = 4, CUSTOM = 6 }

local function dispatcher() return cc.Director:getInstance():getEventDispatcher() end
local function class_of(object) return getmetatable(object) end
local function registered(name) return debug.getregistry()[name] end

describe('events', function()
  it('raise the count and conversion messages', function()
    local d = dispatcher()
    local cases = {
      { function() cc.EventCustom:new() end, 'cc.EventCustom:EventCustom has wrong number of arguments: 0, was expecting 1 \n' },
      { function() cc.EventKeyboard:new({}, true) end, "invalid arguments in function 'lua_cc_EventKeyboard_constructor'" },
      { function() cc.EventMouse:new('down') end, "invalid arguments in function 'lua_cc_EventMouse_constructor'" },
      { function() cc.EventFocus:new(1, nil) end, "invalid arguments in function 'lua_cc_EventFocus_constructor'" },
      { function() cc.EventDispatcher:new(1) end, 'cc.EventDispatcher:EventDispatcher has wrong number of arguments: 1, was expecting 0 \n' },
      { function() d:removeEventListenersForTarget() end,
        'cc.EventDispatcher:removeEventListenersForTarget has wrong number of arguments: 0, was expecting 1 \n' },
      { function() d:pauseEventListenersForTarget(nil, true, 1) end,
        'cc.EventDispatcher:pauseEventListenersForTarget has wrong number of arguments: 3, was expecting 1 \n' },
      { function() d:setPriority({}, 1) end, "invalid arguments in function 'lua_cc_EventDispatcher_setPriority'" },
      { function() d:addCustomEventListener('x') end,
        'cc.EventDispatcher:addCustomEventListener has wrong number of arguments: 1, was expecting 2 \n' },
      { function() d:dispatchEvent(d) end, "invalid arguments in function 'lua_cc_EventDispatcher_dispatchEvent'" },
      { function() cc.EventTouch:new():setEventCode() end, 'cc.EventTouch:setEventCode has wrong number of arguments: 0, was expecting 1 \n' },
      { function() cc.EventMouse:new(1):setCursorPosition(1) end, 'cc.EventMouse:setCursorPosition has wrong number of arguments: 1, was expecting 2 \n' },
    }
    for _, c in ipairs(cases) do
      local err = error_of(c[1])
      assert.are.equal(c[2], err:sub(-#c[2]))
    end
  end)

  it('are made autoreleased, typed by their class', function()
    testhost.drain()
    local before = testhost.live_objects()
    local made = {
      { cc.EventCustom:new('tick'), 'cc.EventCustom', EVENT.CUSTOM },
      { cc.EventKeyboard:new(124, true), 'cc.EventKeyboard', EVENT.KEYBOARD },
      { cc.EventMouse:new(1), 'cc.EventMouse', EVENT.MOUSE },
      { cc.EventTouch:new(), 'cc.EventTouch', EVENT.TOUCH },
      { cc.EventFocus:new(nil, nil), 'cc.EventFocus', EVENT.FOCUS },
    }
    for _, m in ipairs(made) do
      assert.are.equal(registered(m[2]), class_of(m[1]), m[2])
      assert.are.equal(m[3], m[1]:getType(), m[2])
      assert.is_nil(m[1]:getCurrentTarget())
    end
    assert.are.equal(before + #made, testhost.live_objects())
    testhost.drain()
    assert.are.equal(before, testhost.live_objects())
  end)

  it('carry their data', function()
    local custom = cc.EventCustom:new('tick')
    assert.are.equal('tick', custom:getEventName())
    assert.are.equal('7', cc.EventCustom:new(7):getEventName(), 'numbers read as their text')
    assert.is_false(custom:isStopped())
    custom:stopPropagation()
    assert.is_true(custom:isStopped())

    local mouse = cc.EventMouse:new(1)
    mouse:setCursorPosition(10, 20)
    mouse:setCursorPosition(15, 25)
    mouse:setScrollData(1.5, -2)
    mouse:setMouseButton(2)
    local win = cc.Director:getInstance():getWinSize()
    assert.are.same({ 15, 25, 1.5, -2, 2 },
      { mouse:getCursorX(), mouse:getCursorY(), mouse:getScrollX(), mouse:getScrollY(), mouse:getMouseButton() })
    assert.are.same({ x = 15, y = 25 }, mouse:getLocationInView())
    assert.are.same({ x = 10, y = 20 }, mouse:getPreviousLocationInView())
    assert.are.same({ x = 10, y = 20 }, mouse:getStartLocationInView())
    assert.are.same({ x = 15, y = win.height - 25 }, mouse:getLocation())
    assert.are.same({ x = 10, y = win.height - 20 }, mouse:getStartLocation())
    assert.are.same({ x = 10, y = win.height - 20 }, mouse:getPreviousLocation())
    assert.are.same({ x = 5, y = -5 }, mouse:getDelta())

    local touch = cc.EventTouch:new()
    assert.are.equal(0, touch:getEventCode())
    touch:setEventCode(2)
    assert.are.equal(2, touch:getEventCode())
    touch:setEventCode(99)
    assert.are.equal(99, touch:getEventCode(), 'codes pass through unchanged')
    dispatcher():dispatchEvent(touch)
  end)
end)

describe('listeners', function()
  it('of the binding get empty callbacks', function()
    local d = dispatcher()
    local called = false
    local l = d:addCustomEventListener('ping', function() called = true end)
    assert.are.equal(registered('cc.EventListenerCustom'), class_of(l))
    assert.is_true(l:checkAvailable())
    assert.is_true(l:isEnabled())
    d:dispatchEvent(cc.EventCustom:new('ping'))
    assert.is_false(called)

    local copy = l:clone()
    assert.are_not.equal(l, copy)
    assert.are.equal(registered('cc.EventListenerCustom'), class_of(copy), 'the copy keeps its own class')
    d:addEventListenerWithFixedPriority(copy, 3)
    d:dispatchEvent(cc.EventCustom:new('ping'))
    assert.is_false(called)
    d:removeCustomEventListeners('ping')
    assert.are.equal(registered('cc.EventListenerCustom'), class_of(d:addCustomEventListener('', function() end)),
      'the empty name is a name like any other')
  end)

  it('inherit the listener methods', function()
    for _, name in ipairs({ 'Acceleration', 'Custom', 'Focus', 'Keyboard', 'Mouse', 'TouchAllAtOnce', 'TouchOneByOne' }) do
      local class = cc['EventListener' .. name]
      assert.is_function(class.setEnabled, name)
      assert.is_function(class.clone, name)
    end
    assert.is_function(cc.EventListenerTouchOneByOne.setSwallowTouches)
    assert.is_nil(cc.EventListenerTouchAllAtOnce.setSwallowTouches)
  end)
end)

describe('cc.EventDispatcher', function()
  it('makes independent dispatchers', function()
    local own = cc.EventDispatcher:new()
    assert.are.equal(registered('cc.EventDispatcher'), class_of(own))
    assert.are_not.equal(dispatcher(), own)
    own:setEnabled(false)
    assert.is_false(own:isEnabled())
    assert.is_true(dispatcher():isEnabled())
  end)

  it('refuses what the engine cannot take', function()
    local d = dispatcher()
    testhost.clear_log()
    d:dispatchEvent(nil)
    d:addEventListenerWithFixedPriority(nil, 1)
    d:removeEventListener(nil)
    d:removeEventListenersForTarget(nil, true)
    d:removeEventListenersForType(99)
    assert.is_true(#testhost.log() >= 1, 'the engine logs its refusals')
  end)
end)
