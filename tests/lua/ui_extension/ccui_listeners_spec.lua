-- Module "ccui" listeners through the test host: one handler per listener
-- slot, listeners that change themselves or their widget while they run,
-- listeners registered inside coroutines, the list view's two listeners,
-- scroll and page events, the focus listener of module "cc", and indexes out
-- of range.
local spec = require 'spec_support'
local th = require 'testhost'

local director = cc.Director:getInstance()
local running_scene = spec.running_scene
local touch, tap, size_in_parent, place = spec.touch, spec.tap, spec.size_in_parent, spec.place

-- Whether the function is still referenced from anywhere but this probe.
local function probe(f)
  local weak = setmetatable({f}, {__mode = 'v'})
  return function()
    collectgarbage('collect')
    collectgarbage('collect')
    return weak[1] ~= nil
  end
end

local function count(list, value)
  local n = 0
  for _, v in ipairs(list) do if v == value then n = n + 1 end end
  return n
end

describe('ccui listeners', function()
  setup(running_scene)

  it('release the function a listener slot held when it is replaced, and all of them with the widget', function()
    local w = place(ccui.Button:create(), 120, 40, 100, 100)
    local alive
    do
      local first = function() end
      alive = probe(first)
      w:addTouchEventListener(first)
    end
    assert.is_true(alive())
    local hits = 0
    w:addTouchEventListener(function() hits = hits + 1 end)
    assert.is_false(alive(), 'the replaced function is let go')

    local clickAlive, eventAlive
    do
      local click = function() end
      local ccs = function() end
      clickAlive, eventAlive = probe(click), probe(ccs)
      w:addClickEventListener(click)
      w:addCCSEventListener(ccs)
    end
    tap(100, 100)
    assert.are.equal(2, hits)
    w:removeFromParent()
    w = nil
    th.drain()
    assert.is_false(clickAlive(), 'freed with its widget')
    assert.is_false(eventAlive(), 'freed with its widget')
  end)

  it('type the sender by its most-derived class and call editor-event listeners with the event', function()
    local b = place(ccui.Button:create(), 120, 40, 300, 100)
    local senders, ccs = {}, {}
    b:addTouchEventListener(function(sender, t)
      senders[#senders + 1] = sender.getTitleText ~= nil and sender == b
    end)
    b:addCCSEventListener(function(sender, t) ccs[#ccs + 1] = t end)
    tap(300, 100)
    assert.are.same({true, true}, senders)
    assert.are.same({0, 2}, ccs)
    b:removeFromParent()
  end)

  it('accept a value that is no function and call nothing for it', function()
    local box = place(ccui.CheckBox:create(), 60, 40, 500, 100)
    box:addEventListener(5)
    tap(500, 100)
    assert.is_true(box:isSelected())
    assert.are.equal(
      "'addEventListener' function of CheckBox has wrong number of arguments: 0, was expecting 1\n",
      spec.error_of(function() box:addEventListener() end):match("'addEventListener'.*$"))
    assert.are.equal(
      "'addTouchEventListener' function of Widget has wrong number of arguments: 2, was expecting 1\n",
      spec.error_of(function() box:addTouchEventListener(print, print) end):match("'addTouchEventListener'.*$"))
    assert.is_true(spec.ends_with(spec.error_of(function() box:addClickEventListener() end),
      spec.member_count('ccui.Widget:addClickEventListener', 0, 1)))
    box:removeFromParent()
  end)

  it('let a listener replace itself or remove its widget while it runs', function()
    local w = place(ccui.Button:create(), 120, 40, 700, 100)
    local seen = {}
    w:addTouchEventListener(function(_, t)
      seen[#seen + 1] = 'first' .. t
      w:addTouchEventListener(function(_, t2) seen[#seen + 1] = 'second' .. t2 end)
      collectgarbage('collect')
    end)
    tap(700, 100)
    assert.are.same({'first0', 'second2'}, seen)

    local clicks = 0
    w:addClickEventListener(function(sender)
      clicks = clicks + 1
      sender:removeFromParent()
      th.drain()
    end)
    tap(700, 100)
    assert.are.equal(1, clicks)
    tap(700, 100)
    assert.are.equal(1, clicks, 'the removed widget takes no touch')
  end)

  it('call a listener registered inside a coroutine on the main state', function()
    local w = place(ccui.Button:create(), 120, 40, 100, 300)
    local where = {}
    local co = coroutine.create(function()
      w:addTouchEventListener(function() where[#where + 1] = coroutine.running() == nil end)
      coroutine.yield()
    end)
    assert.is_true(coroutine.resume(co))
    tap(100, 300)
    assert.are.same({true, true}, where)
    w:removeFromParent()
  end)

  it('report list view events and scroll events to their own listeners', function()
    local list = ccui.ListView:create()
    running_scene():addChild(list)
    size_in_parent(list, 120, 80)
    list:setPosition(400, 200)
    for i = 1, 6 do
      local item = ccui.Widget:create()
      item:setTouchEnabled(true)
      list:pushBackCustomItem(item)
      size_in_parent(item, 120, 40)
    end
    list:refreshView()
    local listEvents, scrollEvents = {}, {}
    list:addEventListener(function(_, t) listEvents[#listEvents + 1] = t end)
    list:addScrollViewEventListener(function(_, t) scrollEvents[#scrollEvents + 1] = t end)
    tap(450, 260)
    assert.are.same({0, 1}, listEvents)
    assert.are.equal(0, list:getCurSelectedIndex())
    assert.are.same({}, scrollEvents)
    touch('began', 450, 230)
    touch('moved', 450, 250)
    touch('moved', 450, 270)
    touch('ended', 450, 270)
    th.step(5)
    assert.is_true(count(scrollEvents, 4) >= 2, 'SCROLLING while dragged')
    assert.are.equal(0, count(listEvents, 2))
    list:removeFromParent()
  end)

  it('report scrolling and reaching the edge of a scroll view', function()
    local view = ccui.ScrollView:create()
    running_scene():addChild(view)
    size_in_parent(view, 240, 160)
    view:setPosition(600, 300)
    view:setInnerContainerSize({width = 240, height = 480})
    view:setInertiaScrollEnabled(false)
    local events = {}
    view:addEventListener(function(sender, t)
      assert.are.equal(view, sender)
      events[#events + 1] = t
    end)
    view:jumpToTop()
    view:scrollToBottom(0.5, false)
    th.step(40)
    assert.is_true(count(events, 4) > 0)
    assert.are.equal(1, count(events, 1), 'SCROLL_TO_BOTTOM once')
    local y = view:getInnerContainer():getPositionY()
    assert.are.equal(0, y)
    view:removeFromParent()
  end)

  it('turn a page on a long drag and report it', function()
    local pages = ccui.PageView:create()
    running_scene():addChild(pages)
    size_in_parent(pages, 240, 160)
    pages:setPosition(100, 400)
    for i = 1, 3 do pages:addPage(ccui.Layout:create()) end
    local turns = {}
    pages:addEventListener(function(sender, t) turns[#turns + 1] = t end)
    assert.are.equal(0, pages:getCurPageIndex())
    touch('began', 320, 480)
    touch('moved', 250, 480)
    touch('moved', 150, 480)
    touch('ended', 150, 480)
    th.step(30)
    assert.are.equal(1, pages:getCurPageIndex())
    assert.are.same({0}, turns)
    assert.are.equal(3, #pages:getPages())
    pages:removeFromParent()
  end)

  it('refuse indexes outside the items, pages and elements', function()
    local list = ccui.ListView:create()
    list:pushBackCustomItem(ccui.Widget:create())
    assert.is_nil(list:getItem(-1))
    assert.is_nil(list:getItem(1))
    list:removeItem(5)
    list:removeItem(-3)
    list:insertDefaultItem(9)
    list:insertCustomItem(ccui.Widget:create(), -1)
    assert.are.equal(1, #list:getItems())
    assert.are.equal(-1, list:getIndex(ccui.Widget:create()))
    assert.are.same({}, ccui.ListView:create():getItems())

    local pages = ccui.PageView:create()
    pages:addPage(ccui.Layout:create())
    assert.is_nil(pages:getPage(4))
    assert.is_nil(pages:getPage(-1))
    pages:removePageAtIndex(7)
    pages:scrollToPage(7)
    pages:insertPage(ccui.Layout:create(), -2)
    assert.are.equal(1, #pages:getPages())

    local rich = ccui.RichText:create()
    local e = ccui.RichElementText:create(1, {r = 0, g = 0, b = 0}, 255, 'x', 'Arial', 10)
    rich:insertElement(e, 5)
    rich:removeElement(3)
    rich:removeElement(nil)
    rich:pushBackElement(e)
    rich:removeElement(-1)
    rich:formatText()
  end)

  it('refuse a view or rich text holding itself', function()
    local list = ccui.ListView:create()
    list:pushBackCustomItem(list)
    list:insertCustomItem(list, 0)
    assert.are.same({}, list:getItems())
    assert.is_nil(list:getParent())
    local rich = ccui.RichText:create()
    rich:pushBackElement(ccui.RichElementCustomNode:create(1, {r = 0, g = 0, b = 0}, 255, rich))
    rich:formatText()
    assert.is_nil(rich:getParent())
  end)

  it('call a focus listener with the widgets losing and gaining focus, and keep a clone working', function()
    local listener = cc.EventListenerFocus:create()
    local seen = {}
    listener:registerScriptHandler(function(lost, gained) seen[#seen + 1] = {lost, gained} end)
    local dispatcher = director:getEventDispatcher()
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    local a = place(ccui.Widget:create(), 40, 40, 100, 550)
    local b = place(ccui.Widget:create(), 40, 40, 200, 550)
    a:requestFocus()
    assert.are.equal(1, #seen)
    assert.is_nil(seen[1][1])
    assert.are.equal(a, seen[1][2])

    -- The clone is given to the dispatcher (which keeps it) before the pool
    -- drains; the source is released.
    local copy = listener:clone()
    dispatcher:addEventListenerWithFixedPriority(copy, 1)
    assert.is_not_nil(cc.EventListenerFocus:create():clone())
    dispatcher:removeEventListener(listener)
    listener = nil
    th.drain()
    b:requestFocus()
    assert.are.equal(2, #seen)
    assert.are.equal(a, seen[2][1])
    assert.are.equal(b, seen[2][2])
    dispatcher:removeEventListener(copy)

    assert.is_true(spec.ends_with(spec.error_of(function() cc.EventListenerFocus:create(1) end),
      spec.manual_count('cc.EventListenerFocus:create', 1, 0)))
    a:removeFromParent()
    b:removeFromParent()
  end)

  it('take typed text in characters, never cutting one and refusing invalid UTF-8', function()
    local field = place(ccui.TextField:create('name', 'Arial', 20), 240, 40, 480, 420)
    local events = {}
    field:addEventListener(function(_, t) events[#events + 1] = t end)
    field:setMaxLengthEnabled(true)
    field:setMaxLength(4)
    tap(480, 420)
    assert.is_true(th.text('h\195\169'))
    assert.is_true(th.text('\255\254'))
    assert.is_true(th.text('ll\195\182!'))
    assert.are.equal('h\195\169ll', field:getString())
    assert.are.equal(4, field:getStringLength())
    th.text('\b')
    assert.are.equal('h\195\169l', field:getString())
    th.step(1)
    assert.are.equal(0, events[1], 'ATTACH_WITH_IME first')
    assert.is_true(count(events, 2) >= 1)
    assert.is_true(count(events, 3) >= 1)
    field:removeFromParent()
  end)
end)
