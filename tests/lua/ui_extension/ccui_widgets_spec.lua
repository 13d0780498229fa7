-- Module "ccui" through the test host: widget touches with their listeners,
-- check boxes, sliders, list views, margins and the edit box's events.
local spec = require 'spec_support'
local th = require 'testhost'

local director = cc.Director:getInstance()
local running_scene = spec.running_scene
local touch, tap, size_in_parent, place = spec.touch, spec.tap, spec.size_in_parent, spec.place

describe('ccui widgets', function()
  -- The scene runs before any widget is made: its first frame drains the pool.
  setup(running_scene)

  it('report a tap as began then ended and click once, with the widget as sender', function()
    local w = place(ccui.Widget:create(), 120, 40, 100, 100)
    w:setTouchEnabled(true)
    local seen = {}
    w:addTouchEventListener(function(sender, t)
      assert.are.equal(w, sender)
      seen[#seen + 1] = t
    end)
    local clicks = 0
    w:addClickEventListener(function(sender) clicks = clicks + 1 end)
    tap(100, 100)
    assert.are.same({0, 2}, seen)
    assert.are.equal(1, clicks)
    tap(300, 300)
    assert.are.equal(1, clicks)
    w:removeFromParent()
  end)

  it('keep the size a plain widget is given; the other kinds follow their renderer', function()
    local cases = {
      { 'Widget', false }, { 'ImageView', true }, { 'Button', true }, { 'Text', true },
      { 'Layout', false }, { 'CheckBox', true },
    }
    for _, c in ipairs(cases) do
      local w = ccui[c[1]]:create()
      assert.are.equal(c[2], w:isIgnoreContentAdaptWithSize(), c[1])
    end
    local w = ccui.Widget:create()
    w:setContentSize({ width = 30, height = 40 })
    assert.are.same({ width = 30, height = 40 }, w:getContentSize())
  end)

  it('call only the last listener added to a check box', function()
    local box = place(ccui.CheckBox:create(), 60, 40, 200, 200)
    local first, second = {}, {}
    box:addEventListener(function(_, t) first[#first + 1] = t end)
    box:addEventListener(function(_, t) second[#second + 1] = t end)
    tap(200, 200)
    tap(200, 200)
    assert.are.same({}, first)
    assert.are.same({0, 1}, second)
    assert.is_false(box:isSelected())
    box:removeFromParent()
  end)

  it('set a slider percent from a drag', function()
    local slider = place(ccui.Slider:create(), 240, 10, 240, 160)  -- x 120 .. 360
    local changes = 0
    slider:addEventListener(function() changes = changes + 1 end)
    touch('began', 180, 160)
    assert.are.equal(25, slider:getPercent())
    touch('moved', 300, 160)
    touch('ended', 300, 160)
    assert.are.equal(75, slider:getPercent())
    assert.are.equal(2, changes)
    slider:removeFromParent()
  end)

  it('give the index of a tapped list item and refuse indexes outside the items', function()
    local list = ccui.ListView:create()
    running_scene():addChild(list)
    size_in_parent(list, 120, 90)
    list:setPosition(0, 0)
    for i = 1, 3 do
      local item = ccui.Widget:create()
      item:setTouchEnabled(true)
      list:pushBackCustomItem(item)
      size_in_parent(item, 120, 30)
    end
    list:refreshView()
    local events = {}
    list:addEventListener(function(_, t) events[#events + 1] = t end)
    tap(50, 40)
    assert.are.equal(1, list:getCurSelectedIndex())
    assert.are.same({0, 1}, events)
    assert.is_nil(list:getItem(3))
    list:removeItem(7)
    assert.is_not_nil(list:getItem(2))
    list:removeFromParent()
  end)

  it('read margins back, with missing sides as 0', function()
    local p = ccui.LinearLayoutParameter:create()
    p:setMargin({left = 1, top = 2})
    assert.are.same({left = 1, top = 2, right = 0, bottom = 0}, p:getMargin())
    assert.are.equal(
      "'getMargin' function of LayoutParameter has wrong number of arguments: 1, was expecting 0\n",
      spec.error_of(function() p:getMargin(1) end):match("'getMargin'.*$"))
  end)

  it('send the edit box began, changed, ended and return events', function()
    local box = ccui.EditBox:create({width = 200, height = 40}, '')
    box:setPosition(240, 100)
    running_scene():addChild(box)
    local events = {}
    box:registerScriptEditBoxHandler(function(name, sender)
      assert.are.equal(box, sender)
      events[#events + 1] = name
    end)
    assert.is_true(box:getScriptEditBoxHandler() > 0)
    tap(240, 100)
    assert.is_true(th.text('hi\n'))
    assert.are.same({'began', 'changed', 'ended', 'return'}, events)
    assert.are.equal('hi', box:getText())
    box:removeFromParent()
  end)
end)
