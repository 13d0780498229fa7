-- The example game: three boxes (sprites anchored at their centres) drift
-- across the screen under a title label, moved every frame by a scheduled
-- script function; touching a box (or clicking it with the mouse) turns it
-- around, the menu item "pulse" plays a sequence on the title, and Escape
-- ends the game.
local game = {}

local BOX = 60

-- The example's folder, found from this file, so the game runs from anywhere.
local ROOT = (debug.getinfo(1, 'S').source:gsub('^@', ''):match('^(.*)src/[^/]*$') or './')

function game.step(dt)
  local width = cc.Director:getInstance():getWinSize().width
  for _, box in ipairs(game.boxes) do
    local x = box:getPositionX() + box.speed * dt
    if x - BOX / 2 < 0 or x + BOX / 2 > width then
      box.speed = -box.speed
      x = math.max(BOX / 2, math.min(x, width - BOX / 2))
    end
    box:setPositionX(x)
  end
  game.frames = game.frames + 1
end

-- Turns around the box under the point; true when one was hit.
function game.touched(point)
  for _, box in ipairs(game.boxes) do
    local r = box:getBoundingBox()
    if point.x >= r.x and point.x <= r.x + r.width and point.y >= r.y and point.y <= r.y + r.height then
      box.speed = -box.speed
      release_print(string.format('hello: box %d turned around', box:getTag()))
      return true
    end
  end
  return false
end

-- Grows and shrinks the title, then counts the pulse: one sequence built from a list.
function game.pulse()
  game.title:runAction(cc.Sequence:create({
    cc.ScaleTo:create(0.2, 1.5),
    cc.ScaleTo:create(0.2, 1),
    cc.CallFunc:create(function()
      game.pulses = game.pulses + 1
      release_print('hello: the title pulsed')
    end),
  }))
end

function game.start()
  local director = cc.Director:getInstance()
  local scene = cc.Scene:create()
  local background = cc.LayerColor:create({ r = 30, g = 30, b = 60, a = 255 })
  scene:addChild(background)

  game.boxes, game.frames = {}, 0
  for i = 1, 3 do
    local box = cc.Sprite:create()
    box:setTextureRect({ x = 0, y = 0, width = BOX, height = BOX })
    box:setColor({ r = 220, g = 60 * i, b = 80 })
    box:setPosition(150 * i + BOX / 2, 120 * i + BOX / 2)
    box:setTag(i)
    box.speed = 100 + 40 * i -- a field kept on the box itself
    scene:addChild(box)
    game.boxes[i] = box
  end

  local size = director:getWinSize()
  local title = cc.Label:createWithSystemFont('hello', 'Arial', 48)
  title:setPosition(size.width / 2, size.height - 60)
  scene:addChild(title)
  game.title = title
  game.pulses = 0
  local pulse = cc.MenuItemFont:create('pulse')
  pulse:setPosition(size.width - 80, size.height - 60)
  pulse:registerScriptTapHandler(function() game.pulse() end)
  local menu = cc.Menu:create(pulse)
  menu:setPosition(0, 0)
  scene:addChild(menu)
  game.menu, game.pulseItem = menu, pulse
  -- A snake skeleton that crawls in place and counts its turns.
  game.snake = sp.SkeletonAnimation:create(ROOT .. 'res/snake.json', ROOT .. 'res/snake.atlas')
  game.snake:setPosition(40, 40)
  game.turns = 0
  game.snake:registerSkeletonEventHandler(function(event)
    if event.eventData and event.eventData.name == 'turn' then game.turns = game.turns + 1 end
  end, 3)
  game.snake:setAnimation(0, 'crawl', true)
  scene:addChild(game.snake)

  game.entry = director:getScheduler():scheduleScriptFunc(game.step, 0, false)

  local EVENT_TOUCH_BEGAN = 40
  local listener = cc.EventListenerTouchOneByOne:create()
  listener:registerScriptHandler(function(touch) return game.touched(touch:getLocation()) end, EVENT_TOUCH_BEGAN)
  director:getEventDispatcher():addEventListenerWithSceneGraphPriority(listener, background)

  local EVENT_KEYBOARD_PRESSED, KEY_ESCAPE = 38, 6
  local keys = cc.EventListenerKeyboard:create()
  keys:registerScriptHandler(function(code)
    if code == KEY_ESCAPE then
      release_print('hello: goodbye')
      director:endToLua()
    end
  end, EVENT_KEYBOARD_PRESSED)
  director:getEventDispatcher():addEventListenerWithSceneGraphPriority(keys, background)

  director:runWithScene(scene)
  release_print('hello: three boxes on their way')
  return game
end

return game
