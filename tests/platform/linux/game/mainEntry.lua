-- A game that records what its listeners receive from the window, for the
-- window input test (tests/platform/linux/window_input_test.py drives it under Xvfb).
-- Every event is written at once as a line of the log, so the driver can wait
-- for it, and so is every frame's update; F12 compares each listener's record with what the driver did and
-- writes "RESULT PASS" or "RESULT FAIL ..." as the last line.
local logPath = os.getenv('WINDOW_TEST_LOG') or 'events.log'
local out = assert(io.open(logPath, 'w'))
local director = cc.Director:getInstance()
local view = director:getOpenGLView()
local seen = {}

local function f(n) return string.format('%.1f', n) end

local function note(kind, text)
  seen[kind] = seen[kind] or {}
  table.insert(seen[kind], text)
  out:write(kind, ' ', text, '\n')
  out:flush()
end

-- The design area is 480 x 320 on a 960 x 640 window: one design point is two
-- window pixels, and GL y grows upwards.
view:setDesignResolutionSize(480, 320, cc.ResolutionPolicy and cc.ResolutionPolicy.SHOW_ALL or 2)

local scene = cc.Scene:create()
-- Each frame's update counts the frames and writes "frame N" (the director's
-- count), which the driver waits by.
local frames = 0
director:getScheduler():scheduleScriptFunc(function()
  frames = frames + 1
  out:write('frame ', director:getTotalFrames(), '\n')
  out:flush()
end, 0, false)

-- Touches: a one-by-one and an all-at-once listener, and two layers (single and multi-touch).
local PHASES = { [40] = 'began', [41] = 'moved', [42] = 'ended', [43] = 'cancelled' }
local dispatcher = director:getEventDispatcher()
local one = cc.EventListenerTouchOneByOne:create()
for kind, phase in pairs(PHASES) do
  one:registerScriptHandler(function(touch)
    local p = touch:getLocation()
    note('touch', phase .. ' ' .. touch:getId() .. ' ' .. f(p.x) .. ' ' .. f(p.y))
    return true
  end, kind)
end
dispatcher:addEventListenerWithFixedPriority(one, 1)
local all = cc.EventListenerTouchAllAtOnce:create()
for kind, phase in pairs({ [44] = 'began', [45] = 'moved', [46] = 'ended', [47] = 'cancelled' }) do
  all:registerScriptHandler(function(touches)
    local t = touches[1]
    local p = t:getLocation()
    note('touches', phase .. ' ' .. #touches .. ' ' .. t:getId() .. ' ' .. f(p.x) .. ' ' .. f(p.y))
  end, kind)
end
dispatcher:addEventListenerWithFixedPriority(all, 2)

local single = cc.Layer:create()
single:registerScriptTouchHandler(function(phase, x, y)
  note('layer', phase .. ' ' .. f(x) .. ' ' .. f(y))
  return true
end)
single:setTouchMode(cc.TOUCHES_ONE_BY_ONE or 1)
single:setSwallowsTouches(false)
single:setTouchEnabled(true)
scene:addChild(single)
local multi = cc.Layer:create()
multi:registerScriptTouchHandler(function(phase, points)
  note('multi', phase .. ' ' .. f(points[1]) .. ' ' .. f(points[2]) .. ' ' .. points[3])
end, true)
multi:setTouchEnabled(true)
scene:addChild(multi)

-- Mouse: every kind, with the button, the GL cursor and the scroll amounts.
local mouse = cc.EventListenerMouse:create()
for kind, name in pairs({ [48] = 'down', [49] = 'up', [50] = 'move', [51] = 'scroll' }) do
  mouse:registerScriptHandler(function(event)
    local text = name .. ' ' .. event:getMouseButton() .. ' ' .. f(event:getCursorX()) .. ' ' .. f(event:getCursorY())
    local at = event:getLocation()
    if at.x ~= event:getCursorX() or at.y ~= event:getCursorY() then text = text .. ' location ' .. f(at.x) .. ' ' .. f(at.y) end
    if name == 'scroll' then text = text .. ' ' .. f(event:getScrollX()) .. ' ' .. f(event:getScrollY()) end
    note('mouse', text)
  end, kind)
end
dispatcher:addEventListenerWithFixedPriority(mouse, 3)

-- A menu item and a ccui panel that only know touches.
local item = cc.MenuItemFont:create('go')
item:setPosition(400, 200)
item:registerScriptTapHandler(function() note('menu', 'activated') end)
local menu = cc.Menu:create(item)
menu:setPosition(0, 0)
scene:addChild(menu)
local panel = ccui.Layout:create()
panel:setContentSize({ width = 60, height = 40 })
panel:setPosition(370, 100)
panel:setTouchEnabled(true)
panel:addTouchEventListener(function(_, kind) note('panel', tostring(kind)) end)
scene:addChild(panel)

-- Text input: a text field at (100, 40) and an edit box centred at (300, 40).
local field = ccui.TextField:create('type', 'Arial', 20)
field:setPosition(100, 40)
field:setTouchEnabled(true)
field:setTouchSize({ width = 120, height = 30 })
field:setTouchAreaEnabled(true)
field:addEventListener(function(_, kind) note('field', tostring(kind)) end)
scene:addChild(field)
local box = ccui.EditBox:create({ width = 120, height = 30 }, '')
box:setPosition(300, 40)
box:registerScriptEditBoxHandler(function(name) note('box', name) end)
scene:addChild(box)

-- Keys: each press and release with the engine's code, and the frame count;
-- F12 checks, F2 switches the layer's keypad off, F3 notes the view's sizes.
local keypad = cc.Layer:create()
-- Keys other than back and menu reach the handler without a name.
keypad:registerScriptKeypadHandler(function(name) if name then note('keypad', name) end end)
keypad:setKeyboardEnabled(true)
scene:addChild(keypad)

local expected -- filled below

-- The list without repeats of the same entry in a row (text inserted in frames
-- that follow each other gives one insert event per frame).
local function squeezed(list)
  local out = {}
  for _, v in ipairs(list) do
    if v ~= out[#out] then table.insert(out, v) end
  end
  return out
end
local function check()
  local failures = {}
  for kind, want in pairs(expected) do
    local got = seen[kind] or {}
    if kind == 'field' then got = squeezed(got) end
    local n = math.max(#got, #want)
    for i = 1, n do
      if got[i] ~= want[i] then
        table.insert(failures, string.format('%s[%d]: got %s, want %s', kind, i, tostring(got[i]), tostring(want[i])))
        break
      end
    end
  end
  -- a, b, c held (repeated at least once), one backward delete: at least one c is left.
  if not field:getString():match('^abc+$') then table.insert(failures, 'text field holds ' .. field:getString()) end
  if box:getText() ~= 'xy' then table.insert(failures, 'edit box holds ' .. box:getText()) end
  table.sort(failures)
  out:write(#failures == 0 and 'RESULT PASS\n' or ('RESULT FAIL ' .. table.concat(failures, '; ') .. '\n'))
  out:flush()
end

local marks = {}
local keys = cc.EventListenerKeyboard:create()
keys:registerScriptHandler(function(code)
  note('key', 'pressed ' .. code)
  if code == 48 then keypad:setKeyboardEnabled(false) end -- F2
  if code == 49 then -- F3
    local frame, design = view:getFrameSize(), view:getDesignResolutionSize()
    note('view', f(frame.width) .. ' ' .. f(frame.height) .. ' ' .. f(design.width) .. ' ' .. f(design.height) ..
      ' ' .. view:getResolutionPolicy())
  end
  if code == 50 then -- F4: sizes the window cannot take are refused; the frame stays the window's
    for _, size in ipairs({ { 1e9, 1e9 }, { math.huge, math.huge }, { 0 / 0, 640 }, { 1200, -math.huge }, { 100000, 640 } }) do
      view:setFrameSize(size[1], size[2])
    end
    local frame = view:getFrameSize()
    note('refused', f(frame.width) .. ' ' .. f(frame.height))
  end
  if code >= 132 and code <= 135 then marks[code] = frames end -- i, j, k, l
  if code == 58 then -- F12
    -- In the background (between j and k) no frame runs; after restoring (l) they do.
    note('frames', tostring(marks[133] == marks[134]) .. ' ' .. tostring(marks[135] > marks[134]))
    check()
  end
end, 38)
keys:registerScriptHandler(function(code) note('key', 'released ' .. code) end, 39)
dispatcher:addEventListenerWithFixedPriority(keys, 4)

local function tap(kind, x, y, extra)
  return { 'began ' .. (extra or '') .. x .. ' ' .. y, 'ended ' .. (extra or '') .. x .. ' ' .. y }
end

-- What the driver does, in design GL coordinates (see the driver's steps).
local path = {
  -- click at (50, 270); drag (100, 220) -> (120, 190) -> (150, 170); outside:
  -- (200, 120) -> (500, -30); focus lost: (50, 70) -> (60, 70) cancelled; the
  -- menu (400, 200), panel (400, 120), field (100, 40) and box (300, 40) claim
  -- and swallow their clicks; after the resize to 1200 x 640 a click at (50, 270).
  { 'began', '50.0 270.0' }, { 'ended', '50.0 270.0' },
  { 'began', '100.0 220.0' }, { 'moved', '120.0 190.0' }, { 'moved', '150.0 170.0' }, { 'ended', '150.0 170.0' },
  { 'began', '200.0 120.0' }, { 'moved', '500.0 -30.0' }, { 'ended', '500.0 -30.0' },
  { 'began', '50.0 70.0' }, { 'moved', '60.0 70.0' }, { 'cancelled', '60.0 70.0' },
  { 'began', '50.0 270.0' }, { 'ended', '50.0 270.0' },
}
local function along(prefix)
  local list = {}
  for _, step in ipairs(path) do table.insert(list, prefix(step[1], step[2])) end
  return list
end

expected = {
  touch = along(function(phase, at) return phase .. ' 0 ' .. at end),
  touches = along(function(phase, at) return phase .. ' 1 0 ' .. at end),
  layer = along(function(phase, at) return phase .. ' ' .. at end),
  multi = along(function(phase, at) return phase .. ' ' .. at .. ' 0' end),
  mouse = {
    'move -1 50.0 270.0', 'down 0 50.0 270.0', 'up 0 50.0 270.0',
    'move -1 100.0 220.0', 'down 0 100.0 220.0', 'move -1 120.0 190.0', 'move -1 150.0 170.0', 'up 0 150.0 170.0',
    'down 1 150.0 170.0', 'up 1 150.0 170.0', 'down 2 150.0 170.0', 'up 2 150.0 170.0',
    'scroll -1 150.0 170.0 0.0 -1.0', 'scroll -1 150.0 170.0 0.0 1.0',
    'scroll -1 150.0 170.0 1.0 0.0', 'scroll -1 150.0 170.0 -1.0 0.0',
    'move -1 200.0 120.0', 'down 0 200.0 120.0', 'move -1 500.0 -30.0', 'up 0 500.0 -30.0',
    'move -1 50.0 70.0', 'down 0 50.0 70.0', 'move -1 60.0 70.0', 'up 0 60.0 70.0',
    'move -1 400.0 200.0', 'down 0 400.0 200.0', 'up 0 400.0 200.0',
    'move -1 400.0 120.0', 'down 0 400.0 120.0', 'up 0 400.0 120.0',
    'move -1 100.0 40.0', 'down 0 100.0 40.0', 'up 0 100.0 40.0',
    'move -1 300.0 40.0', 'down 0 300.0 40.0', 'up 0 300.0 40.0',
    'move -1 50.0 270.0', 'down 0 50.0 270.0', 'up 0 50.0 270.0',
  },
  -- a 1 F1 Left Shift Enter Tab Space Escape Menu, F2, Backspace, b, then the
  -- text keys (c held: its repeats give no events), F3, F4, F3, i j k l and F12.
  key = (function()
    local list = {}
    -- a b c Backspace Enter z into the field; x y Enter into the box
    local codes = { 124, 77, 47, 26, 12, 164, 8, 59, 6, 18, 48, 7, 125,
      124, 125, 126, 7, 164, 149, 147, 148, 164, 49, 50, 49, 132, 133, 134, 135 }
    for _, code in ipairs(codes) do
      table.insert(list, 'pressed ' .. code)
      table.insert(list, 'released ' .. code)
    end
    table.insert(list, 'pressed 58')
    return list
  end)(),
  keypad = { 'backClicked', 'menuClicked' },
  menu = { 'activated' },
  panel = { '0', '2' },
  field = { '0', '2', '3', '1' }, -- attach, inserts, delete, detach
  box = { 'began', 'changed', 'changed', 'ended', 'return' },
  view = { '1200.0 640.0 480.0 320.0 2', '1200.0 640.0 480.0 320.0 2' },
  refused = { '1200.0 640.0' },
  frames = { 'true true' },
}

director:runWithScene(scene)
note('ready', f(view:getFrameSize().width) .. ' ' .. f(view:getFrameSize().height))
