-- Widgets made by "new" have only their constructor's state (no init): every
-- method of their ccui class and its ccui bases, called with each kind of
-- value, returns or raises a Lua error, and the widget then lives through
-- frames in the running scene, a touch, a clone and its removal. The test
-- host runs under the sanitizers, so a null renderer met anywhere fails here.
local spec = require 'spec_support'
local th = require 'testhost'

local registry = debug.getregistry()

local CLASSES = {
  'ccui.Widget', 'ccui.Button', 'ccui.CheckBox', 'ccui.ImageView', 'ccui.LoadingBar', 'ccui.Slider',
  'ccui.Text', 'ccui.TextAtlas', 'ccui.TextBMFont', 'ccui.TextField', 'ccui.EditBox', 'ccui.RichText',
  'ccui.Scale9Sprite', 'ccui.Layout', 'ccui.HBox', 'ccui.VBox', 'ccui.RelativeBox', 'ccui.ScrollView',
  'ccui.ListView', 'ccui.PageView',
}

-- Calls that would end the test rather than test the widget.
local SKIPPED = { release = true, retain = true, autorelease = true, new = true }

-- The class tables of module ccui.
local ccui_tables = {}
for key, value in pairs(registry) do
  if type(key) == 'string' and key:find('^ccui%.') and type(value) == 'table' then ccui_tables[value] = key end
end

-- The functions of the class and of each ccui base above it, by name.
local function methods_of(class)
  local out, seen = {}, {}
  local mt = registry[class]
  while mt and ccui_tables[mt] do
    for key, value in pairs(mt) do
      if type(key) == 'string' and type(value) == 'function' and not key:find('^__') and not seen[key]
          and not SKIPPED[key] then
        seen[key] = true
        out[#out + 1] = key
      end
    end
    mt = getmetatable(mt)
  end
  table.sort(out)
  return out
end

local function values()
  return { nil, '1', 2, true, { x = 1, y = 1, width = 4, height = 4, r = 1, g = 2, b = 3, a = 4 },
           ccui.Widget:create(), function() end }
end

describe('ccui widgets made by new', function()
  setup(spec.running_scene)

  it('start with their constructor state: init has not run', function()
    local button = ccui.Button:new()
    assert.are.equal('ccui.Button', bridge.type(button))
    assert.is_false(button:isTouchEnabled())              -- init enables touches
    assert.is_true(ccui.Button:create():isTouchEnabled())
    assert.are.same({ x = 0, y = 0 }, ccui.Widget:new():getAnchorPoint()) -- init centres the anchor
    assert.are.same({ x = 0.5, y = 0.5 }, ccui.Widget:create():getAnchorPoint())
  end)

  it('take every method of their ccui classes with any kind of value', function()
    local calls = 0
    for _, class in ipairs(CLASSES) do
      local names = methods_of(class)
      assert.is_true(#names > 0, class)
      for _, name in ipairs(names) do
        local widget = registry[class].new(registry[class])
        assert.are.equal(class, bridge.type(widget), class)
        local f = widget[name]
        for n = 0, 3 do
          for _, v in ipairs({ 1, 2, 3, 4, 5, 6, 7 }) do
            local args = {}
            local vs = values()
            for k = 1, n do args[k] = vs[v] end
            pcall(f, widget, unpack(args, 1, n))
            calls = calls + 1
          end
        end
      end
      th.step(1)
    end
    assert.is_true(calls > 10000)
  end)

  it('draw, take touches, clone and leave the scene', function()
    local scene = cc.Director:getInstance():getRunningScene()
    local made = {}
    for i, class in ipairs(CLASSES) do
      local widget = registry[class].new(registry[class])
      widget:setPosition(10 * i, 10 * i)
      widget:setContentSize({ width = 40, height = 40 })
      if widget.setTouchEnabled then widget:setTouchEnabled(true) end
      scene:addChild(widget)
      made[#made + 1] = widget
      local copy = widget.clone and widget:clone()
      if copy then scene:addChild(copy) made[#made + 1] = copy end
    end
    th.step(2)
    for i = 1, #CLASSES do spec.tap(10 * i, 10 * i) end
    th.step(1)
    for _, widget in ipairs(made) do
      assert.are.equal(scene, widget:getParent())
      widget:removeFromParent()
    end
    th.step(1)
  end)
end)
