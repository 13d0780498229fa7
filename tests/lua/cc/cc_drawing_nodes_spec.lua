-- Nodes that show part of a texture or a trail, drawn through the bindings
-- into a render texture whose pixels are read back.
require 'testhost'

-- Draws the node alone into a w x h render texture cleared to transparent.
local function shot(node, w, h)
  local rt = cc.RenderTexture:create(w, h)
  rt:beginWithClear(0, 0, 0, 0)
  node:visit()
  rt:endToLua()
  local image = rt:newImage(true)
  local function alpha(x, y) return image:getRGB(x, h - 1 - y, 3) end
  return alpha, image
end

-- A white w x h sprite, from a PNG written by a render texture.
local function white_sprite(w, h)
  local rt = cc.RenderTexture:create(w, h)
  rt:beginWithClear(1, 1, 1, 1)
  rt:endToLua()
  assert.is_true(rt:saveToFile('pdrawing_white.png', 1, true))
  return cc.Sprite:create(cc.FileUtils:getInstance():getWritablePath() .. 'pdrawing_white.png')
end

describe('progress timers', function()
  it('show a bar of their percentage and a radial sweep', function()
    local timer = cc.ProgressTimer:create(white_sprite(16, 16))
    timer:ignoreAnchorPointForPosition(true)
    timer:setType(1)
    timer:setMidpoint({x = 0, y = 0})
    timer:setBarChangeRate({x = 1, y = 0})
    timer:setPercentage(25)
    local alpha, image = shot(timer, 16, 16)
    assert.are.same({255, 0}, {alpha(1, 8), alpha(8, 8)})
    image:release()
    timer:setType(0)
    timer:setMidpoint({x = 0.5, y = 0.5})
    timer:setPercentage(50)
    alpha, image = shot(timer, 16, 16)
    assert.are.same({255, 255, 0, 0}, {alpha(12, 12), alpha(12, 4), alpha(4, 4), alpha(4, 12)})
    image:release()
  end)
end)

describe('motion streaks', function()
  it('draw a strip through the places they moved to', function()
    local parent = cc.Node:create()
    local streak = cc.MotionStreak:create(1, 0, 4, {r = 255, g = 255, b = 255}, '')
    parent:addChild(streak)
    for x = 2, 30, 4 do
      streak:setPosition(x, 8)
      streak:update(0.05)
    end
    local alpha, image = shot(parent, 32, 16)
    assert.is_true(alpha(16, 8) > 0, 'on the strip')
    assert.are.equal(0, alpha(16, 14), 'off the strip')
    image:release()
  end)
end)
