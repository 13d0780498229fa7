-- Module "ccui" widgets drawn in the headless context: an image view shows
-- its texture where it stands, a disabled button shows its texture tinted,
-- a nine-slice sprite fills its preferred size, and widgets given a trimmed
-- sprite frame take the frame's original size with the trimmed part in its
-- place. The image is made by the test: a render texture cleared to a colour
-- and saved under the writable path.
require 'testhost'

local writable = cc.FileUtils:getInstance():getWritablePath()

local function png(name, w, h, r, g, b, a)
  local rt = cc.RenderTexture:create(w, h)
  rt:beginWithClear(r, g, b, a)
  rt:endToLua()
  assert.is_true(rt:saveToFile(name, 1, true))
  return writable .. name
end

-- Draws the nodes alone into a new w x h render texture cleared to nothing
-- and returns a reader of its pixels: rgba(x, y) with y counted from the top.
local function draw(w, h, nodes)
  local rt = cc.RenderTexture:create(w, h)
  rt:beginWithClear(0, 0, 0, 0)
  for _, n in ipairs(nodes) do n:visit() end
  rt:endToLua()
  local image = rt:newImage()
  return function(x, y)
    return {image:getRGB(x, y, 0), image:getRGB(x, y, 1), image:getRGB(x, y, 2), image:getRGB(x, y, 3)}
  end
end

local function near(want, got)
  for i = 1, 4 do
    assert.is_true(math.abs(want[i] - got[i]) <= 2,
      string.format('want {%d, %d, %d, %d}, got {%d, %d, %d, %d}', want[1], want[2], want[3], want[4],
        got[1], got[2], got[3], got[4]))
  end
end

describe('ccui drawing', function()
  local green
  setup(function() green = png('ccui_green.png', 8, 8, 0, 1, 0, 1) end)

  it('shows an image view where it stands and a disabled button tinted grey', function()
    local image = ccui.ImageView:create(green)
    assert.are.same({width = 8, height = 8}, image:getContentSize())
    image:setPosition(8, 8)
    local button = ccui.Button:create(green)
    button:setPosition(24, 8)
    button:setEnabled(false)
    local at = draw(32, 16, {image, button})
    near({0, 255, 0, 255}, at(8, 8))
    near({0, 255, 0, 255}, at(5, 5))
    near({0, 0, 0, 0}, at(1, 8))
    near({0, 0, 0, 0}, at(14, 8))
    near({0, 128, 0, 255}, at(24, 8))
    near({0, 0, 0, 0}, at(24, 1))
  end)

  it('fills the preferred size of a nine-slice sprite', function()
    local nine = ccui.Scale9Sprite:create(green)
    assert.are.same({width = 8, height = 8}, nine:getOriginalSize())
    nine:setPreferredSize({width = 24, height = 8})
    nine:setPosition(16, 8)  -- anchored at its centre: 4 .. 28 across
    local at = draw(32, 16, {nine})
    near({0, 255, 0, 255}, at(5, 8))
    near({0, 255, 0, 255}, at(26, 8))
    near({0, 0, 0, 0}, at(30, 8))
    near({0, 0, 0, 0}, at(2, 8))
  end)

  it('lays a trimmed sprite frame out in its original size, as a sprite does', function()
    -- An 8 x 8 image trimmed to its 4 x 4 top right quarter (the sheet's green texels).
    local frame = cc.SpriteFrame:create(green, {x = 0, y = 0, width = 4, height = 4}, false, {x = 2, y = 2},
      {width = 8, height = 8})
    cc.SpriteFrameCache:getInstance():addSpriteFrame(frame, 'ccui_trimmed')
    local plist = 1  -- ccui.TextureResType.plistType
    local widgets = {
      ccui.ImageView:create('ccui_trimmed', plist),
      ccui.Button:create('ccui_trimmed', '', '', plist),
      ccui.CheckBox:create('ccui_trimmed', '', '', '', '', plist),
      ccui.LoadingBar:create(),
      cc.Sprite:createWithSpriteFrameName('ccui_trimmed'),
    }
    widgets[4]:loadTexture('ccui_trimmed', plist)
    for i, widget in ipairs(widgets) do
      assert.are.same({width = 8, height = 8}, widget:getContentSize())
      widget:setPosition(8 + 16 * (i - 1), 8)  -- the original image: 4 .. 12 across, 4 .. 12 down
      local at = draw(80, 16, {widget})
      near({0, 255, 0, 255}, at(16 * (i - 1) + 10, 6))
      near({0, 0, 0, 0}, at(16 * (i - 1) + 6, 6))
      near({0, 0, 0, 0}, at(16 * (i - 1) + 10, 10))
    end
    cc.SpriteFrameCache:getInstance():removeSpriteFrameByName('ccui_trimmed')
  end)
end)
