-- Two levels and a one-second fade between them, for the window transition
-- test (tests/platform/linux/window_transition_test.py drives it under Xvfb).
-- Every key, mouse button and touch event the listeners receive is written at
-- once as a line of the log, and so is every frame's update ("frame N", the
-- director's count); T on level one starts the fade to level two.
local logPath = os.getenv('WINDOW_TEST_LOG') or 'events.log'
local out = assert(io.open(logPath, 'w'))
local director = cc.Director:getInstance()
local dispatcher = director:getEventDispatcher()

local function note(text)
  out:write(text, '\n')
  out:flush()
end

local KEY_T = 143

director:getScheduler():scheduleScriptFunc(function() note('frame ' .. director:getTotalFrames()) end, 0, false)

-- Listeners of the whole game (fixed priorities): keys, mouse buttons, touch 0.
local keys = cc.EventListenerKeyboard:create()
keys:registerScriptHandler(function(code) note('key pressed ' .. code) end, 38)
keys:registerScriptHandler(function(code) note('key released ' .. code) end, 39)
dispatcher:addEventListenerWithFixedPriority(keys, 1)
local mouse = cc.EventListenerMouse:create()
mouse:registerScriptHandler(function(event) note('mouse down ' .. event:getMouseButton()) end, 48)
mouse:registerScriptHandler(function(event) note('mouse up ' .. event:getMouseButton()) end, 49)
dispatcher:addEventListenerWithFixedPriority(mouse, 2)
local touch = cc.EventListenerTouchOneByOne:create()
for kind, phase in pairs({ [40] = 'began', [41] = 'moved', [42] = 'ended', [43] = 'cancelled' }) do
  touch:registerScriptHandler(function(t)
    note('touch ' .. phase .. ' ' .. t:getId())
    return true
  end, kind)
end
dispatcher:addEventListenerWithFixedPriority(touch, 3)

-- Each level has a key listener of its own, on its scene.
local function level(name, onPress)
  local scene = cc.Scene:create()
  local own = cc.EventListenerKeyboard:create()
  own:registerScriptHandler(function(code)
    note(name .. ' pressed ' .. code)
    if onPress then onPress(code) end
  end, 38)
  own:registerScriptHandler(function(code) note(name .. ' released ' .. code) end, 39)
  dispatcher:addEventListenerWithSceneGraphPriority(own, scene)
  scene:registerScriptHandler(function(event)
    if event == 'enterTransitionFinish' then note(name .. ' entered') end
  end)
  return scene
end

local started = false
local one = level('one', function(code)
  if code ~= KEY_T or started then return end
  started = true
  local fade = cc.TransitionFade:create(1.0, level('two'))
  fade:registerScriptHandler(function(event)
    if event == 'enter' then note('transition running') end
  end)
  director:replaceScene(fade)
end)
director:runWithScene(one)
note('ready')
