-- The extension classes of module "cc": control events under their bits,
-- slider and switch values from touches, scroll views and CScrollViews with
-- their script handlers, and table views fed by Lua data sources. Touches are
-- given here in GL coordinates and injected in frame pixels.
local spec = require 'spec_support'
local error_of = spec.error_of
local th = require 'testhost'

local director = cc.Director:getInstance()
local win = director:getWinSize()

local running_scene = spec.running_scene

local function add(node)
  running_scene():addChild(node)
  return node
end

local function touch(phase, id, x, y) th.touch(phase, id, x, win.height - y) end

local function tap(x, y)
  touch('began', 1, x, y)
  touch('ended', 1, x, y)
end

-- A sprite of that size without an image.
local function sprite(w, h)
  local s = cc.Sprite:create()
  s:setTextureRect({ x = 0, y = 0, width = w, height = h })
  return s
end

local VALUE_CHANGED = 256

describe('cc.Control events', function()
  setup(running_scene)
  after_each(function()
    spec.clear_scene()
    th.drain()
  end)

  it('calls a function once per matching bit and unregisters the lowest bit only', function()
    local control = add(cc.Control:create())
    local calls = {}
    control:registerControlEventHandler(function(sender, mask)
      calls[#calls + 1] = { sender == control, mask }
    end, 5)
    control:sendActionsForControlEvents(5)
    assert.are.same({ { true, 5 }, { true, 5 } }, calls)

    calls = {}
    control:unregisterControlEventHandler(5)
    control:sendActionsForControlEvents(5)
    assert.are.same({ { true, 5 } }, calls, 'bit 2 keeps its handler')
    calls = {}
    control:sendActionsForControlEvents(1)
    assert.are.same({}, calls, 'bit 0 has none')
    control:unregisterControlEventHandler(4)
    control:sendActionsForControlEvents(4)
    assert.are.same({}, calls)
  end)

  it('takes the bits 0 to 8 of the mask only', function()
    local cases = { { -1, 511, 9 }, { 512, 511, 0 }, { 0, 511, 0 }, { 256 + 1024, 256, 1 } }
    for _, c in ipairs(cases) do
      local control = add(cc.Control:create())
      local n = 0
      control:registerControlEventHandler(function() n = n + 1 end, c[1])
      control:sendActionsForControlEvents(c[2])
      assert.are.equal(c[3], n, 'mask ' .. c[1])
    end
  end)

  it('raises the count messages of the hand-written bindings', function()
    local control = cc.Control:create()
    local cases = {
      { function() control:registerControlEventHandler(print) end,
        'cc.Control:registerControlEventHandler function of Control has wrong number of arguments: 1, was expecting 2\n' },
      { function() control:unregisterControlEventHandler() end,
        'cc.Control:unregisterControlEventHandler function of Control  has wrong number of arguments: 0, was expecting 1\n' },
    }
    for _, c in ipairs(cases) do
      local err = error_of(c[1])
      assert.are.equal(c[2], err:sub(-#c[2]))
    end
  end)

  it('moves a slider with the finger and reports each value', function()
    local slider = add(cc.ControlSlider:create(sprite(100, 20), sprite(100, 20), sprite(20, 20)))
    slider:setPosition(200, 200)
    slider:setMaximumValue(10)
    local values = {}
    slider:registerControlEventHandler(function(s) values[#values + 1] = s:getValue() end, VALUE_CHANGED)
    touch('began', 1, 175, 200)
    touch('moved', 1, 225, 205)
    touch('ended', 1, 300, 205)
    assert.are.same({ 2.5, 7.5, 10 }, values)
    assert.are.equal(10, slider:getValue())
    tap(20, 20)
    assert.are.equal(3, #values, 'a touch beside the slider changes nothing')
  end)

  it('toggles a switch with a tap and sets it by a drag', function()
    local switch = add(cc.ControlSwitch:create(sprite(60, 20), sprite(60, 20), sprite(60, 20), sprite(20, 20)))
    switch:setPosition(100, 300)
    local seen = {}
    switch:registerControlEventHandler(function(s) seen[#seen + 1] = s:isOn() end, VALUE_CHANGED)
    assert.is_true(switch:isOn())
    tap(100, 300)
    assert.is_false(switch:isOn())
    th.step(30)
    -- From off, a drag of the thumb to the right end turns it on.
    touch('began', 1, 80, 300)
    touch('moved', 1, 125, 300)
    assert.is_true(switch:hasMoved())
    touch('ended', 1, 125, 300)
    assert.is_true(switch:isOn())
    -- A short drag to the left from on stays on.
    th.step(30)
    touch('began', 1, 120, 300)
    touch('moved', 1, 110, 300)
    touch('ended', 1, 110, 300)
    assert.is_true(switch:isOn())
    assert.are.same({ false, true, true }, seen)
  end)

  it('steps a stepper from its halves', function()
    local stepper = add(cc.ControlStepper:create(sprite(40, 30), sprite(40, 30)))
    stepper:setPosition(400, 400)
    stepper:setMaximumValue(3)
    -- The minus half lies left of the centre, the plus half right of it.
    tap(420, 400)
    tap(420, 400)
    assert.are.equal(2, stepper:getValue())
    tap(380, 400)
    assert.are.equal(1, stepper:getValue())
    stepper:setWraps(true)
    stepper:setValue(3)
    tap(420, 400)
    assert.are.equal(0, stepper:getValue(), 'wraps past the maximum')
  end)

  it('creates buttons in each form and refuses the others', function()
    local forms = { {}, { 'Go', 'Arial', 20 } }
    if ccui then
      forms[#forms + 1] = { ccui.Scale9Sprite:create() }
      forms[#forms + 1] = { cc.Node:create(), ccui.Scale9Sprite:create() }
    end
    for _, args in ipairs(forms) do
      assert.is_not_nil(cc.ControlButton:create(unpack(args, 1, table.maxn(args))))
    end
    local err = error_of(function() cc.ControlButton:create(5) end)
    local want = 'cc.ControlButton:create has wrong number of arguments: 1, was expecting 3'
    assert.are.equal(want, err:sub(-#want))
    local button = cc.ControlButton:create('Go', 'Arial', 20)
    button:setTitleForState('Stop', 1)
    assert.are.equal('Stop', button:getCurrentTitle())
    assert.is_nil(cc.ControlColourPicker.getColourPicker)
    assert.is_function(cc.ControlColourPicker.getcolourPicker)
  end)
end)

describe('cc.ScrollView and cc.CScrollView', function()
  setup(running_scene)
  after_each(function()
    spec.clear_scene()
    th.drain()
  end)

  it('calls the scroll handler with the empty string alone', function()
    local view = add(cc.ScrollView:create({ width = 100, height = 100 }))
    view:setDelegate()
    local args
    view:registerScriptHandler(function(...) args = { n = select('#', ...), ... } end, 0)
    view:setContentOffset({ x = -5, y = 0 })
    assert.are.same({ n = 1, '' }, args)
    args = nil
    view:unregisterScriptHandler(0)
    view:setContentOffset({ x = -6, y = 0 })
    assert.is_nil(args)
  end)

  it('keeps moving after a drag and comes to rest', function()
    local view = add(cc.ScrollView:create({ width = 100, height = 100 }))
    view:setContainer(sprite(1000, 100))
    view:setDirection(0)
    view:setPosition(500, 100)
    touch('began', 1, 590, 150)
    for x = 580, 520, -10 do touch('moved', 1, x, 150) end
    touch('ended', 1, 520, 150)
    local released = view:getContentOffset().x
    th.step(1)
    local after = view:getContentOffset().x
    assert.is_true(after < released, 'it keeps going the way it was dragged')
    th.step(200)
    local rest = view:getContentOffset().x
    th.step(5)
    assert.are.equal(rest, view:getContentOffset().x)
    assert.is_true(rest <= 0 and rest >= -900)
  end)

  it('tells touches, drags and clicks apart on a CScrollView', function()
    local view = add(cc.CScrollView:create({ width = 100, height = 100 }))
    view:setPosition(600, 300)
    view:setDelegate()
    local seen = {}
    view:registerScriptHandler(function(name) seen[#seen + 1] = 'touch' .. name end, 2)
    view:registerScriptHandler(function(name) seen[#seen + 1] = name end, 3)
    tap(650, 350)
    touch('began', 1, 650, 350)
    touch('moved', 1, 650, 330)
    touch('moved', 1, 650, 310)
    touch('ended', 1, 650, 310)
    assert.are.same({ 'touch', 'click', 'touch', 'drag' }, seen)
    assert.is_function(view.stopScroll)
    assert.is_nil(cc.ScrollView.stopScroll)
    assert.is_nil(cc.TableView.stopScroll)
  end)

  it('takes the int maximum as a handler kind that no event reaches', function()
    local INT_MAX = 2 ^ 31 - 1
    for name, make in pairs({
      ScrollView = function() return cc.ScrollView:create({ width = 100, height = 100 }) end,
      CScrollView = function() return cc.CScrollView:create({ width = 100, height = 100 }) end,
      -- A table view tells of a scroll only when it has cells.
      TableView = function()
        local view = cc.TableView:create({ width = 100, height = 100 })
        view:registerScriptHandler(function() return 3 end, 8)
        view:registerScriptHandler(function() return 40, 100 end, 6)
        view:registerScriptHandler(function(t) return t:dequeueCell() or cc.TableViewCell:new() end, 7)
        view:reloadData()
        return view
      end,
    }) do
      local view = add(make())
      view:setDelegate()
      local scrolled, far = 0, 0
      view:registerScriptHandler(function() scrolled = scrolled + 1 end, 0)
      view:registerScriptHandler(function() far = far + 1 end, INT_MAX)
      view:setContentOffset({ x = -5, y = 0 })
      assert.are.equal(1, scrolled, name)
      view:unregisterScriptHandler(INT_MAX)
      view:setContentOffset({ x = -6, y = 0 })
      assert.are.equal(2, scrolled, name .. ': the scroll handler stays')
      assert.are.equal(0, far, name)
    end
  end)

  it('drops the delegate with the user object a script replaced', function()
    local view = add(cc.ScrollView:create({ width = 100, height = 100 }))
    view:setDelegate()
    local n = 0
    view:registerScriptHandler(function() n = n + 1 end, 0)
    view:setUserObject(cc.Node:create())
    th.drain()
    view:setContentOffset({ x = -3, y = 0 })
    assert.are.equal(0, n)
  end)
end)

describe('cc.TableView', function()
  setup(running_scene)
  after_each(function()
    spec.clear_scene()
    th.drain()
  end)

  -- A table view whose handlers count and hand out cells.
  local function table_view(count, size)
    local stats = { made = 0, reused = 0, recycled = 0 }
    local view = cc.TableView:create(size or { width = 100, height = 80 })
    view:registerScriptHandler(function() return count end, 8)
    view:registerScriptHandler(function() return 40, 100 end, 6)
    view:registerScriptHandler(function(t, idx)
      local cell = t:dequeueCell()
      if cell then stats.reused = stats.reused + 1
      else
        cell = cc.TableViewCell:new()
        stats.made = stats.made + 1
      end
      return cell
    end, 7)
    view:setDelegate()
    view:registerScriptHandler(function() stats.recycled = stats.recycled + 1 end, 5)
    return view, stats
  end

  it('calls no handler while it is created', function()
    local called = false
    local view = cc.TableView:create({ width = 10, height = 10 })
    assert.is_not_nil(view)
    view:registerScriptHandler(function() called = true; return 1 end, 8)
    assert.is_false(called)
    assert.are.same({ width = 0, height = 0 }, cc.TableView:create('size'):getViewSize())
  end)

  it('reads the cell size as (height, width)', function()
    local view = add(table_view(3))
    view:setDirection(0)
    view:reloadData()
    assert.are.same({ width = 300, height = 80 }, view:getContainer():getContentSize())
    assert.are.equal(100, view:cellAtIndex(1):getPositionX())
    view = add(table_view(3))
    view:setDirection(1)
    view:reloadData()
    assert.are.equal(120, view:getContainer():getContentSize().height)
    assert.are.equal(40, view:cellAtIndex(1):getPositionY())
  end)

  it('clamps and truncates the number of cells', function()
    for _, c in ipairs({ { 3.9, 3 }, { -2.5, 0 }, { '7', 7 }, { 'x', 0 } }) do
      local view = add(table_view(c[1], { width = 100, height = 1000 }))
      view:reloadData()
      local n = 0
      for i = 0, 10 do if view:cellAtIndex(i) then n = n + 1 end end
      assert.are.equal(c[2], n, tostring(c[1]))
    end
  end)

  it('asks for no cell of 0 x 0, whatever the count', function()
    local view = add(cc.TableView:create({ width = 100, height = 80 }))
    local asked, sizes = 0, 0
    view:registerScriptHandler(function() return 1e9 end, 8)
    view:registerScriptHandler(function() sizes = sizes + 1; return 0, 0 end, 6)
    view:registerScriptHandler(function() asked = asked + 1; return cc.TableViewCell:new() end, 7)
    view:setVerticalFillOrder(0)
    local started = os.clock()
    view:reloadData()
    local took = os.clock() - started
    assert.are.equal(0, asked)
    assert.are.equal(0, #view:getContainer():getChildren())
    -- One batch of sizes, all 0 x 0: every cell is taken to be that size.
    assert.are.equal(8192, sizes)
    assert.is_true(took < 1, 'reloadData took ' .. took .. ' s')
    assert.are.same({ width = 100, height = 0 }, view:getContainer():getContentSize())
  end)

  it('shows the right cells of a billion equal cells, in the middle and at the end', function()
    local view = add(cc.TableView:create({ width = 100, height = 100 }))
    local sizes, asked = 0, {}
    view:registerScriptHandler(function() return 1e9 end, 8)
    view:registerScriptHandler(function() sizes = sizes + 1; return 40, 100 end, 6)
    view:registerScriptHandler(function(t, idx)
      asked[#asked + 1] = idx
      return t:dequeueCell() or cc.TableViewCell:new()
    end, 7)
    view:setVerticalFillOrder(0)
    local started = os.clock()
    view:reloadData()
    assert.is_true(os.clock() - started < 1)
    assert.are.equal(4e10, view:getContainer():getContentSize().height)
    local function shown()
      local idx = {}
      for _, cell in ipairs(view:getContainer():getChildren()) do idx[#idx + 1] = cell:getIdx() end
      table.sort(idx)
      return idx
    end
    -- Top down, the end of the table is at the container's bottom.
    view:setContentOffset({ x = 0, y = 0 })
    assert.are.same({ 999999997, 999999998, 999999999 }, shown())
    assert.are.equal(0, view:cellAtIndex(999999999):getPositionY())
    assert.are.equal(80, view:cellAtIndex(999999997):getPositionY())
    -- A float offset in the middle (floats step by 2048 there).
    view:setContentOffset({ x = 0, y = -(2e10 + 2048) })
    assert.are.same({ 499999946, 499999947, 499999948 }, shown())
    assert.is_true(sizes < 8200, sizes .. ' sizes asked')
  end)

  it('learns the sizes of a billion varying cells a batch a frame as the view reaches them', function()
    local view = add(cc.TableView:create({ width = 100, height = 100 }))
    local sizes = 0
    view:registerScriptHandler(function() return 1e9 end, 8)
    -- Heights 30 and 50 in turn: cell i starts at floor(i / 2) * 80 + (i % 2) * 30.
    view:registerScriptHandler(function(t, i) sizes = sizes + 1; return (i % 2 == 1) and 50 or 30, 100 end, 6)
    view:registerScriptHandler(function(t) return t:dequeueCell() or cc.TableViewCell:new() end, 7)
    view:setVerticalFillOrder(0)
    view:reloadData()
    assert.are.equal(8192 / 2 * 80, view:getContainer():getContentSize().height)
    assert.is_not_nil(view:cellAtIndex(0))
    -- Top down: the view's top goes 1,000,005 points below cell 0's top,
    -- 5 into cell 25000.
    local h = view:getContainer():getContentSize().height
    view:setContentOffset({ x = 0, y = 1e6 + 5 + 100 - h })
    local frames = 0
    repeat
      sizes = 0
      th.step(1)
      frames = frames + 1
      -- A batch, and one more for each cell placed top down.
      assert.is_true(sizes <= 8192 + 8, sizes .. ' sizes in one frame')
    until sizes == 0 or frames > 20
    assert.is_true(frames > 2, 'the sizes came over several frames')
    h = view:getContainer():getContentSize().height
    assert.is_true(h > 1e6 + 100, 'the content grew to ' .. h)
    for i = 25000, 25002 do
      local cell = view:cellAtIndex(i)
      assert.is_not_nil(cell, 'cell ' .. i)
      local start = math.floor(i / 2) * 80 + (i % 2) * 30
      assert.are.equal(h - start - ((i % 2 == 1) and 50 or 30), cell:getPositionY())
    end
    assert.is_nil(view:cellAtIndex(24999))
    assert.is_nil(view:cellAtIndex(25003))
  end)

  it('makes the visible cells only and reuses the cells that leave', function()
    local view, stats = table_view(10)
    add(view)
    view:setVerticalFillOrder(0)
    view:reloadData()
    assert.are.equal(2, stats.made, 'two 40-point cells fill 80 points')
    assert.is_not_nil(view:cellAtIndex(0))
    assert.is_nil(view:cellAtIndex(2))
    -- Between cell edges three cells show, partly.
    local offset = view:getContentOffset()
    for step = 0, 5 do view:setContentOffset({ x = 0, y = offset.y + 5 + 40 * step }) end
    assert.is_not_nil(view:cellAtIndex(6))
    assert.is_nil(view:cellAtIndex(4))
    assert.are.equal(3, stats.made, 'no new cell while scrolling on')
    assert.are.equal(5, stats.reused)
    assert.are.equal(5, stats.recycled)
  end)

  it('highlights the touched cell and reports the touch', function()
    local view = table_view(3)
    add(view)
    view:setPosition(300, 100)
    view:setVerticalFillOrder(0)
    view:reloadData()
    local seen = {}
    local function record(name)
      return function(t, cell) seen[#seen + 1] = name .. ' ' .. cell:getIdx() end
    end
    view:registerScriptHandler(record('touched'), 2)
    view:registerScriptHandler(record('highlight'), 3)
    view:registerScriptHandler(record('unhighlight'), 4)
    -- The first cell is at the top of the view.
    touch('began', 1, 350, 170)
    assert.are.same({ 'highlight 0' }, seen)
    touch('ended', 1, 350, 170)
    assert.are.same({ 'highlight 0', 'unhighlight 0', 'touched 0' }, seen)
    -- A drag unhighlights and touches nothing.
    seen = {}
    touch('began', 1, 350, 130)
    touch('moved', 1, 350, 150)
    touch('moved', 1, 350, 160)
    touch('ended', 1, 350, 160)
    assert.are.same({ 'highlight 1', 'unhighlight 1' }, seen)
  end)

  it('keeps the second data source and refuses foreign cells', function()
    local view = add(cc.TableView:create({ width = 100, height = 80 }))
    view:setDataSource()
    view:setDataSource()
    view:registerScriptHandler(function() return 2 end, 8)
    view:registerScriptHandler(function() return 40, 100 end, 6)
    view:registerScriptHandler(function() return cc.Node:create() end, 7)
    view:reloadData()
    assert.is_nil(view:cellAtIndex(0), 'a node is no cell')
    view:registerScriptHandler(function() error('no cell today') end, 7)
    view:reloadData()
    assert.is_nil(view:cellAtIndex(0))
    local err = error_of(function() view:unregisterScriptHandler() end)
    local want = spec.manual_count('cc.TableView:unregisterScriptHandler', 0, 1)
    assert.are.equal(want, err:sub(-#want))
  end)
end)

describe('extension objects made with new', function()
  setup(running_scene)
  after_each(function()
    spec.clear_scene()
    th.drain()
  end)

  -- Every method of an object that no init prepared, with each kind of
  -- argument list: it answers or raises a Lua error, and never crashes.
  it('answer or refuse every method without their parts', function()
    local classes = { 'ControlHuePicker', 'ControlStepper', 'ControlColourPicker', 'ControlSlider',
      'ControlSaturationBrightnessPicker', 'ControlPotentiometer', 'ControlSwitch', 'ScrollView', 'CScrollView',
      'TableView', 'TableViewCell', 'AssetsManager' }
    local skip = { new = true, create = true, update = true }
    local t = cc.Touch:new()
    local arglists = { {}, { 1 }, { true, true }, { { x = 1, y = 2 } }, { t, nil }, { 1, 2, 3, 4 },
      { { width = 10, height = 10 } }, { cc.Node:create(), { x = 0, y = 0 } } }
    local calls = 0
    for _, name in ipairs(classes) do
      local class = cc[name]
      local methods = {}
      for k, v in pairs(debug.getregistry()['cc.' .. name]) do
        if type(v) == 'function' and not skip[k] then methods[#methods + 1] = k end
      end
      table.sort(methods)
      for _, method in ipairs(methods) do
        for _, args in ipairs(arglists) do
          local object = class:new()
          add(object)
          pcall(object[method], object, unpack(args, 1, table.maxn(args)))
          calls = calls + 1
          object:removeFromParent()
        end
      end
      th.drain()
    end
    assert.is_true(calls > 1000, calls .. ' calls')
  end)
end)
