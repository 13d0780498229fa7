-- The example game, driven by frames and touches as a player would.
local testhost = require 'testhost'

describe('the example game', function()
  local game

  setup(function()
    package.path = '../../examples/hello/src/?.lua;' .. package.path
    testhost.clear_log()
    game = require('game').start()
    testhost.step(1, 0.1) -- the scene starts running
  end)

  it('moves the boxes every frame from a scheduled script function', function()
    local box = game.boxes[1]
    local x, frames = box:getPositionX(), game.frames
    testhost.step(5, 0.1)
    assert.are.equal(frames + 5, game.frames)
    assert.is_near(x + 5 * 0.1 * box.speed, box:getPositionX(), 1e-3)
  end)

  it('turns a box around when it is touched', function()
    local box = game.boxes[2]
    local speed, other = box.speed, game.boxes[1].speed
    local r = box:getBoundingBox()
    local height = cc.Director:getInstance():getWinSize().height
    -- Touches come in window pixels, with the origin at the top left.
    testhost.touch('began', 1, r.x + r.width / 2, height - (r.y + r.height / 2))
    testhost.touch('ended', 1, r.x + r.width / 2, height - (r.y + r.height / 2))
    assert.are.equal(-speed, box.speed)
    assert.are.equal(other, game.boxes[1].speed)
    local x = box:getPositionX()
    testhost.step(2, 0.1)
    assert.is_near(x - 2 * 0.1 * speed, box:getPositionX(), 1e-3)
    assert.truthy(table.concat(testhost.log(), '\n'):find('hello: box 2 turned around', 1, true))
  end)

  it('ignores touches beside the boxes', function()
    local speeds = { game.boxes[1].speed, game.boxes[2].speed, game.boxes[3].speed }
    testhost.touch('began', 2, 5, 5)
    testhost.touch('ended', 2, 5, 5)
    assert.are.same(speeds, { game.boxes[1].speed, game.boxes[2].speed, game.boxes[3].speed })
  end)

  it('keeps the boxes on the screen', function()
    testhost.step(200, 0.1)
    local width = cc.Director:getInstance():getWinSize().width
    for _, box in ipairs(game.boxes) do
      assert.is_true(box:getPositionX() - 30 >= 0 and box:getPositionX() + 30 <= width)
    end
  end)

  it('shows a crawling snake skeleton that turns once a loop', function()
    assert.is_not_nil(game.snake:getParent())
    local turns = game.turns
    testhost.step(20, 0.1)
    assert.are.equal(turns + 2, game.turns)
    local box = game.snake:getBoundingBox()
    assert.is_true(box.width > 100 and box.height > 0)
  end)

  it('pulses the title when the menu item is tapped', function()
    local item = game.pulseItem
    local height = cc.Director:getInstance():getWinSize().height
    local x, y = item:getPositionX(), height - item:getPositionY()
    testhost.touch('began', 3, x, y)
    testhost.touch('ended', 3, x, y)
    testhost.step(2, 0.1)
    assert.is_true(game.title:getScale() > 1.05, 'growing')
    testhost.step(4, 0.1)
    assert.are.equal(1, game.pulses)
    assert.is_near(1, game.title:getScale(), 1e-3)
    assert.truthy(table.concat(testhost.log(), '\n'):find('hello: the title pulsed', 1, true))
  end)
end)
