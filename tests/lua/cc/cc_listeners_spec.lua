-- Event listeners that call Lua functions: creation, handler registration,
-- clones, and the events that reach the functions through the dispatcher.
local testhost = require 'testhost'
local spec = require 'spec_support'
local error_of = spec.error_of

local KIND = {
  ACCELERATION = 36, CUSTOM = 37, KEY_PRESSED = 38, KEY_RELEASED = 39,
  TOUCH_BEGAN = 40, TOUCH_MOVED = 41, TOUCH_ENDED = 42, TOUCH_CANCELLED = 43,
  TOUCHES_BEGAN = 44, TOUCHES_MOVED = 45, TOUCHES_ENDED = 46, TOUCHES_CANCELLED = 47,
  MOUSE_DOWN = 48, MOUSE_UP = 49, MOUSE_MOVE = 50, MOUSE_WHEEL = 51,
}
local VIEW_HEIGHT = 640 -- touches are injected in frame pixels; GL y flips

local function dispatcher() return cc.Director:getInstance():getEventDispatcher() end
local function registered(name) return debug.getregistry()[name] end

-- The number of Lua functions that native code holds handler ids for.
local held_functions = spec.held_functions

-- Adds listeners with fixed priorities 1, 2, ... and removes them afterwards.
local function with_listeners(listeners, body)
  local d = dispatcher()
  for i, l in ipairs(listeners) do d:addEventListenerWithFixedPriority(l, i) end
  local ok, err = pcall(body)
  for _, l in ipairs(listeners) do d:removeEventListener(l) end
  if not ok then error(err, 0) end
end

-- A function that records its call as tag (and what describe(...) returns).
local function recorder(log, tag, result, describe)
  return function(...)
    log[#log + 1] = describe and { tag, describe(...) } or tag
    return result
  end
end

describe('listener classes', function()
  local four = { 'Keyboard', 'Mouse', 'TouchOneByOne', 'TouchAllAtOnce' }

  it('gain create, registerScriptHandler and clone of their own', function()
    for _, name in ipairs(four) do
      local class = cc['EventListener' .. name]
      for _, method in ipairs({ 'create', 'registerScriptHandler', 'clone' }) do
        assert.is_function(rawget(registered('cc.EventListener' .. name), method), name .. ':' .. method)
      end
      assert.are_not.equal(cc.EventListener.clone, class.clone, name .. ' shadows the base clone')
      local l = class:create()
      assert.are.equal(registered('cc.EventListener' .. name), getmetatable(l), name)
    end
    assert.is_function(rawget(registered('cc.EventListenerCustom'), 'create'))
    assert.is_function(rawget(registered('cc.EventListenerAcceleration'), 'create'))
    assert.is_nil(rawget(registered('cc.EventListenerCustom'), 'registerScriptHandler'))
  end)

  it('raise the count messages and create nothing', function()
    local keyboard, mouse = cc.EventListenerKeyboard:create(), cc.EventListenerMouse:create()
    local one, all = cc.EventListenerTouchOneByOne:create(), cc.EventListenerTouchAllAtOnce:create()
    local f = function() end
    local cases = {
      { function() cc.EventListenerKeyboard:create(1) end, 'cc.EventListenerKeyboard:create', 1, 0 },
      { function() keyboard:registerScriptHandler(f) end, 'cc.EventListenerKeyboard:registerScriptHandler', 1, 2 },
      { function() keyboard:clone(1) end, 'cc.EventListenerKeyboard:clone', 1, 0 },
      { function() cc.EventListenerMouse:create(1, 2) end, 'cc.EventListenerMouse:create', 2, 0 },
      { function() mouse:registerScriptHandler(f, 48, 1) end, 'cc.EventListenerMouse:registerScriptHandler', 3, 2 },
      { function() mouse:clone(nil) end, 'cc.EventListenerMouse:clone', 1, 0 },
      { function() cc.EventListenerTouchOneByOne:create({}) end, 'cc.EventListenerTouchOneByOne:create', 1, 0 },
      { function() one:registerScriptHandler() end, 'cc.EventListenerTouchOneByOne:registerScriptHandler', 0, 2 },
      { function() one:clone(true) end, 'cc.EventListenerTouchOneByOne:clone', 1, 0 },
      { function() cc.EventListenerTouchAllAtOnce:create('x') end, 'cc.EventListenerTouchAllAtOnce:create', 1, 0 },
      { function() all:registerScriptHandler(f) end, 'cc.EventListenerTouchAllAtOnce:registerScriptHandler', 1, 2 },
      { function() all:clone(1, 2) end, 'cc.EventListenerTouchAllAtOnce:clone', 2, 0 },
      { function() cc.EventListenerAcceleration:create() end, 'cc.EventListenerAcceleration:create', 0, 1 },
      { function() cc.EventListenerAcceleration:create(f, f) end, 'cc.EventListenerAcceleration:create', 2, 1 },
      { function() cc.EventListenerCustom:create(f) end, 'cc.EventListenerCustom:create', 1, 2 },
      { function() cc.EventListenerCustom:create('a', f, 1) end, 'cc.EventListenerCustom:create', 3, 2 },
    }
    testhost.drain()
    local live, held = testhost.live_objects(), held_functions()
    for _, c in ipairs(cases) do
      local expected = spec.manual_count(c[2], c[3], c[4])
      local err = error_of(c[1])
      assert.are.equal(expected, err:sub(-#expected), c[2])
    end
    assert.are.equal(live, testhost.live_objects(), 'no listener made')
    assert.are.equal(held, held_functions(), 'no function referenced')
  end)

  it('refuse a missing, destroyed or foreign self', function()
    local f = function() end
    local mouse = cc.EventListenerMouse:create()
    local dead = cc.EventListenerKeyboard:create()
    testhost.drain() -- dead is destroyed; mouse too, so make another
    mouse = cc.EventListenerMouse:create()
    local K, O, A = cc.EventListenerKeyboard, cc.EventListenerTouchOneByOne, cc.EventListenerTouchAllAtOnce
    local cases = {
      function() K.registerScriptHandler(nil, f, KIND.KEY_PRESSED) end,
      function() K.registerScriptHandler(dead, f, KIND.KEY_PRESSED) end,
      function() K.registerScriptHandler(mouse, f, KIND.KEY_PRESSED) end,
      function() O.registerScriptHandler(5, f, KIND.TOUCH_BEGAN) end,
      function() A.clone(mouse) end,
      function() K.clone(dead) end,
      function() O.clone({}) end,
    }
    for i, c in ipairs(cases) do
      local err = error_of(c)
      assert.is_truthy(err:find('invalid self', 1, true), 'case ' .. i .. ': ' .. err)
    end
  end)
end)

describe('keyboard listeners', function()
  it('hand key code and event to the pressed and released functions', function()
    local log = {}
    local l = cc.EventListenerKeyboard:create()
    local describe_key = function(code, event) return code, event:getType(), getmetatable(event) end
    l:registerScriptHandler(recorder(log, 'pressed', nil, describe_key), KIND.KEY_PRESSED)
    l:registerScriptHandler(recorder(log, 'released', nil, describe_key), KIND.KEY_RELEASED)
    with_listeners({ l }, function()
      testhost.key(124)
      testhost.key(59, true)
    end)
    local keyboard_event = registered('cc.EventKeyboard')
    assert.are.same({
      { 'pressed', 124, 1, keyboard_event },
      { 'released', 124, 1, keyboard_event },
      { 'pressed', 59, 1, keyboard_event },
    }, log)
  end)

  it('keep one handler per kind and ignore kinds they do not drive', function()
    local log = {}
    local l = cc.EventListenerKeyboard:create()
    l:registerScriptHandler(recorder(log, 'first'), KIND.KEY_PRESSED)
    local held = held_functions()
    l:registerScriptHandler(recorder(log, 'second'), KIND.KEY_PRESSED)
    assert.are.equal(held, held_functions(), 'the first function is released')
    -- Kinds of other classes and odd numbers register nothing and raise nothing.
    for _, kind in ipairs({ KIND.TOUCHES_BEGAN, KIND.MOUSE_DOWN, 0, -38, 2 ^ 32 + 38, 0 / 0, 'x', nil }) do
      l:registerScriptHandler(recorder(log, 'other ' .. tostring(kind)), kind)
    end
    l:registerScriptHandler(recorder(log, 'released'), KIND.KEY_RELEASED + 0.75) -- the integer part counts
    with_listeners({ l }, function() testhost.key(130) end)
    assert.are.same({ 'second', 'released' }, log)
  end)

  it('do nothing for a value that is no function', function()
    local log = {}
    local l = cc.EventListenerKeyboard:create()
    l:registerScriptHandler(recorder(log, 'released'), KIND.KEY_RELEASED)
    l:registerScriptHandler('not a function', KIND.KEY_PRESSED)
    with_listeners({ l }, function() testhost.key(140) end)
    assert.are.same({ 'released' }, log)
  end)
end)

describe('mouse listeners', function()
  it('route each mouse event to the function of its kind', function()
    local log = {}
    local l = cc.EventListenerMouse:create()
    local names = { [KIND.MOUSE_DOWN] = 'down', [KIND.MOUSE_UP] = 'up', [KIND.MOUSE_MOVE] = 'move', [KIND.MOUSE_WHEEL] = 'wheel' }
    for kind, name in pairs(names) do
      l:registerScriptHandler(recorder(log, name, nil, function(event, extra) return event, extra end), kind)
    end
    local events = {}
    with_listeners({ l }, function()
      for type = 1, 4 do
        events[type] = cc.EventMouse:new(type)
        dispatcher():dispatchEvent(events[type])
      end
    end)
    assert.are.same({ { 'down', events[1] }, { 'up', events[2] }, { 'move', events[3] }, { 'wheel', events[4] } }, log)
    assert.are.equal(events[4], log[4][2], 'the dispatched event itself')
  end)
end)

describe('one-by-one touch listeners', function()
  local function touch_listener(log, began_result, tag)
    tag = tag or ''
    local l = cc.EventListenerTouchOneByOne:create()
    local where = function(touch, event)
      local p = touch:getLocation()
      return p.x, p.y, event:getType()
    end
    l:registerScriptHandler(recorder(log, tag .. 'began', began_result, where), KIND.TOUCH_BEGAN)
    l:registerScriptHandler(recorder(log, tag .. 'moved', nil, where), KIND.TOUCH_MOVED)
    l:registerScriptHandler(recorder(log, tag .. 'ended', nil, where), KIND.TOUCH_ENDED)
    l:registerScriptHandler(recorder(log, tag .. 'cancelled', nil, where), KIND.TOUCH_CANCELLED)
    return l
  end

  it('claim a touch only when began answers true or a non-zero number', function()
    local cases = {
      { nil, false }, { false, false }, { 0, false }, { 'yes', false }, { {}, false },
      { true, true }, { 1, true }, { -2, true }, { 7.5, true },
    }
    for _, c in ipairs(cases) do
      local log = {}
      local l = touch_listener(log, c[1])
      with_listeners({ l }, function()
        testhost.touch('began', 3, 100, 40)
        testhost.touch('moved', 3, 110, 50)
        testhost.touch('ended', 3, 120, 60)
        testhost.touch('began', 4, 1, 2)
        testhost.touch('cancelled', 4, 1, 2)
      end)
      local expected = { { 'began', 100, VIEW_HEIGHT - 40, 0 } }
      if c[2] then
        expected[2] = { 'moved', 110, VIEW_HEIGHT - 50, 0 }
        expected[3] = { 'ended', 120, VIEW_HEIGHT - 60, 0 }
      end
      expected[#expected + 1] = { 'began', 1, VIEW_HEIGHT - 2, 0 }
      if c[2] then expected[#expected + 1] = { 'cancelled', 1, VIEW_HEIGHT - 2, 0 } end
      assert.are.same(expected, log, 'began answered ' .. tostring(c[1]))
    end
  end)

  it('swallow claimed touches only when told to', function()
    for _, swallow in ipairs({ true, false }) do
      local log = {}
      local front = touch_listener(log, true, 'front ')
      local back = touch_listener(log, true, 'back ')
      local all = cc.EventListenerTouchAllAtOnce:create()
      all:registerScriptHandler(recorder(log, 'all began', nil, function(touches) return #touches end), KIND.TOUCHES_BEGAN)
      front:setSwallowTouches(swallow)
      with_listeners({ front, back, all }, function()
        testhost.touch('began', 5, 10, 10)
        testhost.touch('ended', 5, 10, 10)
      end)
      local tags = {}
      for _, entry in ipairs(log) do tags[#tags + 1] = entry[1] .. (entry[1] == 'all began' and entry[2] or '') end
      if swallow then
        assert.are.same({ 'front began', 'front ended' }, tags)
      else
        assert.are.same({ 'front began', 'back began', 'all began1', 'front ended', 'back ended' }, tags)
      end
    end
  end)

  it('count a failing began function as no claim', function()
    local log = {}
    local l = touch_listener(log, nil)
    l:registerScriptHandler(function() log[#log + 1] = 'raised'; error('began failed') end, KIND.TOUCH_BEGAN)
    with_listeners({ l }, function()
      testhost.touch('began', 6, 5, 5)
      testhost.touch('ended', 6, 5, 5)
    end)
    assert.are.same({ 'raised' }, log)
  end)

  it('let a function replace its own handler while it runs', function()
    local log = {}
    local l = cc.EventListenerTouchOneByOne:create()
    l:registerScriptHandler(function()
      log[#log + 1] = 'first'
      l:registerScriptHandler(function() log[#log + 1] = 'second'; return true end, KIND.TOUCH_BEGAN)
      return true
    end, KIND.TOUCH_BEGAN)
    l:registerScriptHandler(recorder(log, 'ended'), KIND.TOUCH_ENDED)
    with_listeners({ l }, function()
      for id = 1, 2 do
        testhost.touch('began', id, 5, 5)
        testhost.touch('ended', id, 5, 5)
      end
    end)
    assert.are.same({ 'first', 'ended', 'second', 'ended' }, log)
  end)

  it('deliver to listeners attached to running nodes', function()
    local scene = cc.Scene:create()
    local node = cc.Node:create()
    scene:addChild(node)
    cc.Director:getInstance():runWithScene(scene)
    testhost.step(2)
    local log = {}
    local l = touch_listener(log, true)
    local d = dispatcher()
    d:addEventListenerWithSceneGraphPriority(l, node)
    testhost.touch('began', 9, 30, 40)
    testhost.touch('ended', 9, 30, 40)
    d:removeEventListener(l)
    assert.are.same({ { 'began', 30, VIEW_HEIGHT - 40, 0 }, { 'ended', 30, VIEW_HEIGHT - 40, 0 } }, log)
  end)
end)

describe('all-at-once touch listeners', function()
  it('hand the touches as an array with the event', function()
    local log = {}
    local l = cc.EventListenerTouchAllAtOnce:create()
    local phases = { [KIND.TOUCHES_BEGAN] = 'began', [KIND.TOUCHES_MOVED] = 'moved',
                     [KIND.TOUCHES_ENDED] = 'ended', [KIND.TOUCHES_CANCELLED] = 'cancelled' }
    for kind, phase in pairs(phases) do
      l:registerScriptHandler(recorder(log, phase, nil, function(touches, event)
        local ids = {}
        for i, t in ipairs(touches) do
          assert.are.equal(registered('cc.Touch'), getmetatable(t))
          ids[i] = t:getLocation().x
        end
        return table.concat(ids, ','), event:getType()
      end), kind)
    end
    with_listeners({ l }, function()
      testhost.touch('began', { 1, 10, 10 }, { 2, 20, 20 })
      testhost.touch('moved', { 1, 11, 11 }, { 2, 21, 21 })
      testhost.touch('ended', { 2, 21, 21 })
      testhost.touch('cancelled', { 1, 11, 11 })
    end)
    assert.are.same({ { 'began', '10,20', 0 }, { 'moved', '11,21', 0 }, { 'ended', '21', 0 }, { 'cancelled', '11', 0 } }, log)
  end)
end)

describe('acceleration listeners', function()
  it('hand the event and the reading to the function', function()
    local log = {}
    local l = cc.EventListenerAcceleration:create(function(event, x, y, z, t)
      log[#log + 1] = { getmetatable(event) == registered('cc.EventAcceleration'), event:getType(), x, y, z, t }
    end)
    assert.are.equal(registered('cc.EventListenerAcceleration'), getmetatable(l))
    with_listeners({ l }, function() testhost.accelerate(0.5, -0.25, 1, 7) end)
    assert.are.same({ { true, 2, 0.5, -0.25, 1, 7 } }, log)
  end)

  it('are made for a value that is no function, calling nothing', function()
    local l = cc.EventListenerAcceleration:create(42)
    assert.are.equal(registered('cc.EventListenerAcceleration'), getmetatable(l))
    with_listeners({ l }, function() testhost.accelerate(1, 2, 3) end)
  end)
end)

describe('custom listeners', function()
  it('listen to the events of their name', function()
    local cases = {
      { 'ping', 'ping' },
      { 7, '7' }, -- a number listens under its text
    }
    for _, c in ipairs(cases) do
      local log = {}
      local l = cc.EventListenerCustom:create(c[1], function(event) log[#log + 1] = event end)
      assert.are.equal(registered('cc.EventListenerCustom'), getmetatable(l))
      local mine, other = cc.EventCustom:new(c[2]), cc.EventCustom:new(c[2] .. '!')
      with_listeners({ l }, function()
        dispatcher():dispatchEvent(other)
        dispatcher():dispatchEvent(mine)
      end)
      assert.are.same({ mine }, log, tostring(c[1]))
      assert.are.equal(mine, log[1])
    end
  end)

  it('reach nothing through a clone once the listener they were made for is gone', function()
    local log = {}
    local source = cc.EventListenerCustom:create('after', function() log[#log + 1] = 'called' end)
    local copy = source:clone()
    copy:retain()
    with_listeners({ copy }, function()
      dispatcher():dispatchEvent(cc.EventCustom:new('after'))
      assert.are.same({ 'called' }, log, 'the copied callback serves the source while it lives')
      source = nil
      collectgarbage()
      testhost.drain() -- the engine frees the source
      dispatcher():dispatchEvent(cc.EventCustom:new('after'))
    end)
    copy:release()
    assert.are.same({ 'called' }, log)
  end)

  it('take a missing name as the empty name', function()
    local l = cc.EventListenerCustom:create(nil, function() end)
    assert.are.equal(registered('cc.EventListenerCustom'), getmetatable(l))
    assert.is_true(l:checkAvailable(), 'a listener of the empty name can be added')
  end)
end)

describe('clones', function()
  -- For each class: a listener with every kind registered, and the events
  -- that fire each kind once, in order.
  local classes = {
    { 'Keyboard', { KIND.KEY_PRESSED, KIND.KEY_RELEASED }, function() testhost.key(124) end },
    { 'Mouse', { KIND.MOUSE_DOWN, KIND.MOUSE_UP, KIND.MOUSE_MOVE, KIND.MOUSE_WHEEL }, function()
        for type = 1, 4 do dispatcher():dispatchEvent(cc.EventMouse:new(type)) end
      end },
    { 'TouchOneByOne', { KIND.TOUCH_BEGAN, KIND.TOUCH_MOVED, KIND.TOUCH_ENDED, KIND.TOUCH_CANCELLED }, function()
        testhost.touch('began', 1, 5, 5); testhost.touch('moved', 1, 6, 6); testhost.touch('ended', 1, 6, 6)
        testhost.touch('began', 2, 5, 5); testhost.touch('cancelled', 2, 5, 5)
      end, { 40, 41, 42, 40, 43 } },
    { 'TouchAllAtOnce', { KIND.TOUCHES_BEGAN, KIND.TOUCHES_MOVED, KIND.TOUCHES_ENDED, KIND.TOUCHES_CANCELLED }, function()
        testhost.touch('began', 1, 5, 5); testhost.touch('moved', 1, 6, 6); testhost.touch('ended', 1, 6, 6)
        testhost.touch('began', 2, 5, 5); testhost.touch('cancelled', 2, 5, 5)
      end, { 44, 45, 46, 44, 47 } },
  }

  it('keep the handlers, under ids of their own', function()
    testhost.drain()
    for _, c in ipairs(classes) do
      local name, kinds, fire = c[1], c[2], c[3]
      local log = {}
      local source = cc['EventListener' .. name]:create()
      for _, kind in ipairs(kinds) do source:registerScriptHandler(recorder(log, kind, true), kind) end
      local held = held_functions()
      local copy = source:clone()
      assert.are.equal(registered('cc.EventListener' .. name), getmetatable(copy), name)
      assert.are_not.equal(source, copy, name)
      assert.are.equal(held + #kinds, held_functions(), name .. ': one fresh id per handler')
      -- The source dies with its handlers; the copy keeps working.
      source = nil
      dispatcher():addEventListenerWithFixedPriority(copy, 1)
      testhost.drain()
      assert.are.equal(held, held_functions(), name .. ': the source released its ids')
      local ok, err = pcall(fire)
      dispatcher():removeEventListener(copy)
      assert(ok, err)
      assert.are.same(c[4] or kinds, log, name)
    end
  end)

  it('of a listener without handlers are bare listeners of the same class', function()
    for _, c in ipairs(classes) do
      local held = held_functions()
      local copy = cc['EventListener' .. c[1]]:create():clone()
      assert.are.equal(registered('cc.EventListener' .. c[1]), getmetatable(copy), c[1])
      assert.are.equal(held, held_functions(), c[1])
    end
  end)

  it('of a one-by-one listener keep the swallow flag', function()
    for _, swallow in ipairs({ true, false }) do
      local l = cc.EventListenerTouchOneByOne:create()
      l:setSwallowTouches(swallow)
      assert.are.equal(swallow, l:clone():isSwallowTouches())
    end
  end)
end)

describe('core additions', function()
  it('are installed into their classes at start-up and inherited below them', function()
    local cases = {
      { 'cc.Node', 'registerScriptHandler' }, { 'cc.Layer', 'setTouchEnabled' },
      { 'cc.MenuItem', 'registerScriptTapHandler' }, { 'cc.Scheduler', 'scheduleScriptFunc' },
      { 'cc.CallFunc', 'create' }, { 'cc.EventListenerKeyboard', 'registerScriptHandler' },
      { 'cc.EventListenerAcceleration', 'create' },
    }
    for _, c in ipairs(cases) do
      assert.is_function(rawget(registered(c[1]), c[2]), c[1] .. ':' .. c[2])
    end
    assert.are.equal(rawget(registered('cc.Layer'), 'setTouchEnabled'), cc.LayerColor.setTouchEnabled)
    assert.are.equal(rawget(registered('cc.Node'), 'registerScriptHandler'), cc.Sprite.registerScriptHandler)
  end)
end)
