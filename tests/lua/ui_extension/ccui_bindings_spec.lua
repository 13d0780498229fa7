-- Module "ccui" bindings as scripts see them: their messages, the forms their
-- argument counts choose, the values they read and push, layouts placed and
-- read back, focus moving by direction, and rich text breaking at its width.
local spec = require 'spec_support'
local th = require 'testhost'

local writable = cc.FileUtils:getInstance():getWritablePath()
local director = cc.Director:getInstance()

local function png(name, w, h)
  local rt = cc.RenderTexture:create(w, h)
  rt:beginWithClear(1, 1, 1, 1)
  rt:endToLua()
  assert.is_true(rt:saveToFile(name, 1, true))
  return writable .. name
end

local function ends_with(f, tail)
  local err = spec.error_of(f)
  assert.is_true(spec.ends_with(err, tail), string.format('%q does not end with %q', err, tail))
end

local running_scene = spec.running_scene

local size_in_parent = spec.size_in_parent

describe('ccui bindings', function()
  setup(running_scene)

  it('raise the count and conversion messages of their kinds', function()
    local w = ccui.Widget:create()
    local b = ccui.Button:create()
    local layout = ccui.Layout:create()
    local cases = {
      {function() ccui.Widget:create(1) end, spec.static_count('ccui.Widget:create', 1, 0)},
      {function() ccui.Widget:new(1) end, spec.member_count('ccui.Widget:Widget', 1, 0)},
      {function() w:hitTest(5) end, "invalid arguments in function 'lua_cc_ui_Widget_hitTest'"},
      {function() w:updateSizeAndPosition(1, 2) end, spec.member_count('ccui.Widget:updateSizeAndPosition', 2, 0)},
      {function() ccui.Button:create({}) end,
       'ccui.Button:create has wrong number of arguments: 1, was expecting 0'},
      {function() b:loadTextureNormal({}) end, "invalid arguments in function 'lua_cc_ui_Button_loadTextureNormal'"},
      {function() b:loadTextures('a') end, spec.member_count('ccui.Button:loadTextures', 1, 2)},
      {function() ccui.CheckBox:create('a', 'b', 'c', 'd') end,
       'ccui.CheckBox:create has wrong number of arguments: 4, was expecting 0'},
      {function() ccui.Text:create('a') end, 'ccui.Text:create has wrong number of arguments: 1, was expecting 0'},
      {function() layout:setBackGroundColor(5) end, spec.member_count('ccui.Layout:setBackGroundColor', 1, 1)},
      {function() ccui.HBox:create(1) end, 'ccui.HBox:create has wrong number of arguments: 1, was expecting 0'},
      {function() ccui.Scale9Sprite:create('a.png', 'b.png') end,
       'ccui.Scale9Sprite:create has wrong number of arguments: 2, was expecting 1'},
      {function() ccui.Scale9Sprite:create():initWithFile() end,
       spec.member_count('ccui.Scale9Sprite:initWithFile', 0, 1)},
      {function() ccui.Scale9Sprite:create():setSpriteFrame(5) end,
       "invalid arguments in function 'lua_cc_ui_Scale9Sprite_setSpriteFrame'"},
      {function() ccui.EditBox:create({width = 10, height = 10}) end,
       'ccui.EditBox:create has wrong number of arguments: 1, was expecting 2'},
      {function() ccui.EditBox:create({width = 10, height = 10}, ''):keyboardDidShow({}) end,
       "invalid arguments in function 'lua_cc_ui_EditBox_keyboardDidShow'"},
      {function() ccui.TextField:create():setPlaceHolderColor(5) end,
       spec.member_count('ccui.TextField:setPlaceHolderColor', 1, 1)},
      {function() ccui.RichText:create():removeElement('x', 1) end,
       spec.member_count('ccui.RichText:removeElement', 2, 1)},
      {function() ccui.Helper:getSubStringOfUTF8String('abc', 1) end,
       spec.static_count('ccui.Helper:getSubStringOfUTF8String', 2, 3)},
      {function() ccui.LayoutParameter:create():setMargin() end,
       "'setMargin' function of LayoutParameter has wrong number of arguments: 0, was expecting 1\n"},
      {function() ccui.EditBox:create({width = 10, height = 10}, ''):registerScriptEditBoxHandler() end,
       'ccui.EditBox:registerScriptEditBoxHandler function of EditBox  has wrong number of arguments: 0, was expecting 1\n'},
    }
    for i, case in ipairs(cases) do ends_with(case[1], case[2]) end
  end)

  it('choose forms by their arguments and read and push their values', function()
    local file = png('ccui_white.png', 4, 2)
    local b = ccui.Button:create(file)
    assert.are.same({width = 4, height = 2}, b:getVirtualRendererSize())
    b:setTitleColor({r = 1, g = 2, b = 3})
    assert.are.same({r = 1, g = 2, b = 3}, b:getTitleColor())
    b:setCapInsetsNormalRenderer({x = 1, y = 0, width = 2, height = 1})
    assert.are.same({x = 1, y = 0, width = 2, height = 1}, b:getCapInsetsNormalRenderer())
    assert.are.equal(0, ccui.LoadingBar:create(file):getPercent())
    assert.are.equal(30.5, ccui.LoadingBar:create(file, 30.5):getPercent())
    local slider = ccui.Slider:create()
    slider:setPercent(42.9)
    assert.are.equal(42, slider:getPercent())

    local layout = ccui.Layout:create()
    layout:setBackGroundColorOpacity(300)
    assert.are.equal(44, layout:getBackGroundColorOpacity())
    layout:setBackGroundColor({r = 9, g = 8, b = 7}, {r = 1, g = 2, b = 3})
    assert.are.same({r = 9, g = 8, b = 7}, layout:getBackGroundStartColor())
    assert.are.same({r = 1, g = 2, b = 3}, layout:getBackGroundEndColor())
    layout:setBackGroundColor({r = 4, g = 5, b = 6})
    assert.are.same({r = 4, g = 5, b = 6}, layout:getBackGroundColor())
    assert.are.same({width = 100, height = 50}, ccui.HBox:create({width = 100, height = 50}):getContentSize())
    assert.are.equal(2, ccui.HBox:create():getLayoutType())

    local field = ccui.TextField:create()
    field:setPlaceHolderColor({r = 255, g = 0, b = 0})
    assert.are.same({r = 255, g = 0, b = 0, a = 0}, field:getPlaceHolderColor())
    field:setPasswordStyleText('#')
    assert.are.equal('#', field:getPasswordStyleText())

    local nine = ccui.Scale9Sprite:create({x = 1, y = 1, width = 2, height = 0}, file)
    assert.are.same({x = 1, y = 1, width = 2, height = 0}, nine:getCapInsets())
    local part = ccui.Scale9Sprite:create(file, {x = 0, y = 0, width = 2, height = 2})
    assert.are.same({width = 2, height = 2}, part:getOriginalSize())
    assert.is_true(part:initWithFile(file, {x = 0, y = 0, width = 1, height = 1}))
    assert.are.same({width = 1, height = 1}, part:getOriginalSize())
    assert.is_true(part:initWithFile({x = 0, y = 0, width = 1, height = 1}, file))
    assert.are.same({width = 4, height = 2}, part:getOriginalSize())
    assert.is_true(ccui.Scale9Sprite:new():init())
    local wider = part:resizableSpriteWithCapInsets({x = 1, y = 0, width = 1, height = 1})
    assert.are.same({x = 1, y = 0, width = 1, height = 1}, wider:getCapInsets())

    local box = ccui.EditBox:create({width = 10, height = 10}, nil)
    assert.is_not_nil(box)
    assert.is_true(box:initWithSizeAndBackgroundSprite({width = 20, height = 20}, nil))
    box:setText('abc')
    assert.are.equal('abc', box:getText())
    assert.are.equal(0, box:getScriptEditBoxHandler())
    box:registerScriptEditBoxHandler(function() end)
    assert.is_true(box:getScriptEditBoxHandler() > 0)
    box:unregisterScriptEditBoxHandler()
    assert.are.equal(0, box:getScriptEditBoxHandler())

    assert.are.equal('\195\169t\195\169', ccui.Helper:getSubStringOfUTF8String('\195\169t\195\169s', 0, 3))
  end)

  it('push objects typed by their most-derived class', function()
    local root = ccui.Layout:create()
    local b = ccui.Button:create()
    b:setName('ok')
    b:setTag(7)
    b:setTitleText('press')
    root:addChild(b)
    local found = ccui.Helper:seekWidgetByName(root, 'ok')
    assert.are.equal(b, found)
    assert.are.equal('press', ccui.Helper:seekWidgetByTag(root, 7):getTitleText())
    assert.is_nil(ccui.Helper:seekWidgetByTag(nil, 7))
    assert.are.equal('press', b:clone():getTitleText())
    local p = ccui.LinearLayoutParameter:create()
    b:setLayoutParameter(p)
    assert.are.equal(p, b:getLayoutParameter())
    assert.is_not_nil(b:getLayoutParameter().setGravity)
    b:setLayoutParameter(nil)
    local list = ccui.ListView:create()
    list:pushBackCustomItem(ccui.Text:create())
    list:pushBackCustomItem(ccui.CheckBox:create())
    local items = list:getItems()
    assert.are.equal(2, #items)
    assert.is_not_nil(items[1].getFontSize)
    assert.is_not_nil(items[2].isSelected)
    assert.is_not_nil(ccui.ScrollView:create():getInnerContainer().setLayoutType)
  end)

  it('place children of linear and relative layouts and keep their margins', function()
    local column = ccui.VBox:create({width = 200, height = 300})
    running_scene():addChild(column)
    local kids = {}
    for i = 1, 2 do
      local w = ccui.Widget:create()
      column:addChild(w)
      size_in_parent(w, 100, 50)
      local p = ccui.LinearLayoutParameter:create()
      p:setGravity(3)  -- RIGHT
      p:setMargin({top = 10, right = 5})
      w:setLayoutParameter(p)
      kids[i] = w
    end
    column:forceDoLayout()
    -- Anchored at their centres: x = 200 - 5 - 50, first y = 300 - 10 - 25, next 50 + 10 lower.
    assert.are.same({145, 265}, {kids[1]:getPositionX(), kids[1]:getPositionY()})
    assert.are.same({145, 205}, {kids[2]:getPositionX(), kids[2]:getPositionY()})
    assert.are.same({left = 0, top = 10, right = 5, bottom = 0}, kids[1]:getLayoutParameter():getMargin())

    local box = ccui.RelativeBox:create({width = 200, height = 100})
    column:addChild(box)
    local anchor = ccui.Widget:create()
    box:addChild(anchor)
    size_in_parent(anchor, 40, 20)
    local rp = ccui.RelativeLayoutParameter:create()
    rp:setAlign(9)  -- PARENT_RIGHT_BOTTOM
    rp:setRelativeName('anchor')
    rp:setMargin({right = 10, bottom = 4})
    anchor:setLayoutParameter(rp)
    local next = ccui.Widget:create()
    box:addChild(next)
    size_in_parent(next, 20, 20)
    local np = ccui.RelativeLayoutParameter:create()
    np:setAlign(14)  -- LOCATION_LEFT_OF_CENTER
    np:setRelativeToWidgetName('anchor')
    next:setLayoutParameter(np)
    box:forceDoLayout()
    assert.are.same({170, 14}, {anchor:getPositionX(), anchor:getPositionY()})
    assert.are.same({140, 14}, {next:getPositionX(), next:getPositionY()})
    assert.are.equal('anchor', np:getRelativeToWidgetName())
    column:removeFromParent()
  end)

  it('move the focus to the neighbour in a direction', function()
    local row = ccui.HBox:create({width = 300, height = 100})
    running_scene():addChild(row)
    local cells = {}
    for i = 1, 3 do
      local w = ccui.Widget:create()
      row:addChild(w)
      size_in_parent(w, 50, 50)
      cells[i] = w
    end
    row:forceDoLayout()
    cells[1]:requestFocus()
    assert.are.equal(cells[1], cells[1]:getCurrentFocusedWidget())
    local moved = row:findNextFocusedWidget(1, cells[1])  -- RIGHT
    assert.are.equal(cells[2], moved)
    assert.is_true(cells[2]:isFocused())
    assert.is_false(cells[1]:isFocused())
    assert.are.equal(cells[1], row:findNextFocusedWidget(0, cells[2]))  -- LEFT
    row:removeFromParent()
  end)

  it('break rich text into lines at its width', function()
    local function height(width)
      local rich = ccui.RichText:create()
      if width then
        rich:ignoreContentAdaptWithSize(false)
        running_scene():addChild(rich)
        size_in_parent(rich, width, 64)
      end
      local white = {r = 255, g = 255, b = 255}
      rich:pushBackElement(ccui.RichElementText:create(1, white, 255, 'one two three four', 'Arial', 16))
      rich:formatText()
      local h = rich:getVirtualRendererSize().height
      rich:removeFromParent()
      return h
    end
    local one = height(nil)
    assert.is_true(one > 0)
    assert.are.equal(one, height(960))
    local narrow = height(80)
    assert.is_true(narrow >= 2 * one, string.format('%g lines of %g', narrow, one))
  end)
end)
