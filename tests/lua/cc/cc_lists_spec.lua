-- Creators built from lists: sequences and spawns from tables or separate
-- arguments, menus and their alignment, menu items, toggles, layer
-- multiplexes, and bezier and spline paths from point arrays.
local spec = require 'spec_support'
local error_of, manual_count = spec.error_of, spec.manual_count
local th = require 'testhost'

local DT = 0.125
local director = cc.Director:getInstance()


local function fresh_node()
  local parent = spec.running_scene(DT)
  local node = cc.Node:create()
  parent:addChild(node)
  return node
end

local function near(expected, actual, what)
  assert.is_true(math.abs(expected - actual) < 1e-3,
    string.format('%s: expected %g, got %g', what or 'value', expected, actual))
end

local contains = spec.contains

describe('action lists', function()
  after_each(function()
    spec.clear_scene()
    th.drain()
  end)

  it('take a table or separate arguments, skipping nil, numbers and strings', function()
    local function mb(x) return cc.MoveBy:create(0.25, { x = x, y = 0 }) end
    local cases = {
      { 'table', function() return cc.Sequence:create({ mb(10), mb(20) }) end, 0.5, 30 },
      { 'arguments', function() return cc.Sequence:create(mb(10), mb(20)) end, 0.5, 30 },
      { 'a nil between', function() return cc.Sequence:create(mb(10), nil, mb(20)) end, 0.5, 30 },
      { 'numbers and strings', function() return cc.Sequence:create(mb(10), 5, 'x', mb(20)) end, 0.5, 30 },
      { 'one action', function() return cc.Sequence:create(mb(7)) end, 0.25, 7 },
      { 'a table standing for an action', function() return cc.Sequence:create(mb(10), { ['.c_instance'] = mb(20) }) end,
        0.5, 30 },
      { 'spawn of a table', function() return cc.Spawn:create({ mb(10), cc.MoveBy:create(0.5, { x = 0, y = 4 }) }) end,
        0.5, 10 },
      { 'spawn ignores a number', function() return cc.Spawn:create(mb(3), 5, mb(4)) end, 0.25, 7 },
    }
    for _, c in ipairs(cases) do
      local node = fresh_node()
      local action = c[2]()
      near(c[3], action:getDuration(), c[1] .. ' duration')
      node:runAction(action)
      th.step(math.floor(c[3] / DT + 0.5) + 1, DT)
      near(c[4], node:getPositionX(), c[1] .. ' distance')
    end
  end)

  it('run the steps of a sequence in order and those of a spawn together', function()
    local node = fresh_node()
    local log = {}
    node:runAction(cc.Sequence:create({
      cc.CallFunc:create(function() log[#log + 1] = 'a' end),
      cc.DelayTime:create(0.25),
      cc.CallFunc:create(function() log[#log + 1] = 'b' end),
    }))
    th.step(1, DT)
    assert.are.same({ 'a' }, log)
    th.step(3, DT)
    assert.are.same({ 'a', 'b' }, log)

    local spawned = fresh_node()
    spawned:runAction(cc.Spawn:create(cc.MoveBy:create(0.5, { x = 8, y = 0 }), cc.MoveBy:create(0.5, { x = 0, y = 4 })))
    th.step(3, DT)
    near(4, spawned:getPositionX(), 'halfway x')
    near(2, spawned:getPositionY(), 'halfway y')
  end)

  it('refuse a live object of the wrong class and foreign userdata', function()
    local wrong = {
      { 'a node as an action', function() return cc.Sequence:create(cc.DelayTime:create(1), cc.Node:create()) end },
      { 'a node in the table', function() return cc.Spawn:create({ cc.Node:create() }) end },
      { 'io.stdout', function() return cc.Sequence:create(io.stdout) end },
      { 'an action as a menu item', function() return cc.Menu:create(cc.DelayTime:create(1)) end },
      { 'a sprite as a toggle item', function() return cc.MenuItemToggle:create(cc.Sprite:create()) end },
    }
    for _, c in ipairs(wrong) do
      contains(error_of(c[2]), "error in function 'create'.")
    end
  end)

  it('refuse a destroyed action and a list left with no action', function()
    local freed = cc.DelayTime:create(1)
    th.drain()
    local function delay() return cc.DelayTime:create(0.5) end
    local cases = {
      { function() cc.Sequence:create(delay(), freed) end, "bad argument #2 to 'create' (the action's cc.Action object was destroyed)" },
      { function() cc.Spawn:create(freed) end, "bad argument #1 to 'create' (the action's cc.Action object was destroyed)" },
      { function() cc.Sequence:create({ delay(), delay(), freed }) end,
        "bad argument #1 to 'create' (element 3: the action's cc.Action object was destroyed)" },
      { function() cc.Spawn:create({ freed }) end,
        "bad argument #1 to 'create' (element 1: the action's cc.Action object was destroyed)" },
      { function() cc.Sequence:create(delay(), { ['.c_instance'] = freed }) end,
        "bad argument #2 to 'create' (the action's cc.Action object was destroyed)" },
    }
    local none = "(no action: nil, numbers and strings are skipped, and none is left)"
    for _, f in ipairs({ function() cc.Sequence:create(nil) end, function() cc.Spawn:create({}) end,
      function() cc.Sequence:create(nil, 3, 'x') end, function() cc.Spawn:create({ 5 }) end }) do
      cases[#cases + 1] = { f, "bad argument #1 to 'create' " .. none }
    end
    for i, c in ipairs(cases) do
      assert.is_truthy(error_of(c[1]):find(c[2], 1, true), 'case ' .. i)
    end
  end)

  it('raise the count messages', function()
    local cases = {
      { function() cc.Sequence:create() end, manual_count('cc.Sequence:create', 0, 1) },
      { function() cc.Spawn:create() end, manual_count('cc.Spawn:create', 0, 1) },
      { function() cc.MenuItemImage:create('a.png') end, manual_count('cc.MenuItemImage:create', 1, 0) },
      { function() cc.MenuItemFont:create() end, manual_count('cc.MenuItemFont:create', 0, 1) },
      { function() cc.MenuItemLabel:create() end, manual_count('cc.MenuItemLabel:create', 0, 1) },
      { function() cc.MenuItemSprite:create(cc.Node:create()) end, manual_count('cc.MenuItemSprite:create', 1, 3) },
      { function() cc.MenuItemToggle:create() end, manual_count('cc.MenuItemToggle:create', 0, 1) },
      { function() cc.LayerMultiplex:create() end, manual_count('cc.LayerMultiplex:create', 0, 1) },
      { function() cc.BezierBy:create(1) end, manual_count('cc.BezierBy:create', 1, 2) },
      { function() cc.BezierTo:create(1, {}, 3) end, manual_count('cc.BezierTo:create', 3, 2) },
      { function() cc.CardinalSplineBy:create(1, {}) end, manual_count('cc.CardinalSplineBy:create', 2, 3) },
      { function() cc.CardinalSplineBy:create(1, {}, 0) end, manual_count('cc.CardinalSplineBy:create', 3, 3) },
      { function() cc.CatmullRomTo:create(1, {}) end, manual_count('cc.CatmullRomTo:create', 2, 2) },
      { function() cc.CatmullRomBy:create(1, {}) end, manual_count('cc.CatmullRomBy:create', 2, 2) },
      { function() cc.Menu.create() end, 'create wrong number of arguments: -1, was expecting 0\n' },
      { function() cc.Menu:create():alignItemsInRows() end,
        "'alignItemsInRows' has wrong number of arguments in bridge_cc_Menu_alignItemsInRows: 0, was expecting 1\n" },
      { function() cc.Menu:create():alignItemsInColumns() end,
        "'alignItemsInColumns' has wrong number of arguments in bridge_cc_Menu_alignItemsInColumns: 0, was expecting 1\n" },
      { function() cc.LayerMultiplex:create(cc.Layer:create(), io.stdout) end, 'error in bridge_cc_LayerMultiplex_create \n' },
    }
    for i, c in ipairs(cases) do
      assert.is_true(spec.ends_with(error_of(c[1]), c[2]), 'case ' .. i .. ': ' .. error_of(c[1]))
    end
  end)
end)

describe('paths from point arrays', function()
  after_each(function()
    spec.clear_scene()
    th.drain()
  end)

  it('move nodes along bezier curves and splines', function()
    local pts = { { x = 0, y = 40 }, { x = 40, y = 40 }, { x = 40, y = 0 }, { x = 99, y = 99 } }
    -- Actions are made when they run: Lua holds no reference of its own.
    local cases = {
      { 'BezierBy ends at its third point', function() return cc.BezierBy:create(0.5, pts) end, 40, 0 },
      { 'BezierTo ends at its third point', function() return cc.BezierTo:create(0.5, pts) end, 40, 0 },
      { 'CatmullRomTo ends at its last point', function() return cc.CatmullRomTo:create(0.5, pts) end, 99, 99 },
      { 'CatmullRomBy moves by its last point', function() return cc.CatmullRomBy:create(0.5, pts) end, 99, 99 },
      { 'CardinalSplineBy moves by its last point', function() return cc.CardinalSplineBy:create(0.5, pts, 0.2) end,
        99, 99 },
    }
    for _, c in ipairs(cases) do
      local node = fresh_node()
      node:runAction(c[2]())
      th.step(6, DT)
      near(c[3], node:getPositionX(), c[1] .. ' x')
      near(c[4], node:getPositionY(), c[1] .. ' y')
    end
    -- Halfway along the bezier, the curve bends through its control points.
    local node = fresh_node()
    node:runAction(cc.BezierBy:create(1, { { x = 0, y = 40 }, { x = 40, y = 40 }, { x = 40, y = 0 } }))
    th.step(5, DT)
    near(20, node:getPositionX(), 'bezier halfway x')
    near(30, node:getPositionY(), 'bezier halfway y')
  end)

  it('give nil for fewer than three bezier points or points that do not read', function()
    assert.is_nil(cc.BezierBy:create(1, { { x = 0, y = 0 }, { x = 1, y = 1 } }))
    assert.is_nil(cc.BezierTo:create('slow', { { x = 0, y = 0 }, { x = 1, y = 1 }, { x = 2, y = 2 } }))
    assert.is_nil(cc.CatmullRomBy:create(1, { 5 }))
    assert.is_nil(cc.CardinalSplineBy:create(1, { { x = 1, y = 1 } }, 'tight'))
  end)
end)

describe('menus', function()
  after_each(function()
    spec.clear_scene()
    th.drain()
  end)

  it('hold the items they are given, nil skipped', function()
    assert.are.equal(0, cc.Menu:create():getChildrenCount())
    local a, b = cc.MenuItemFont:create('a'), cc.MenuItemFont:create('b')
    local menu = cc.Menu:create(a, nil, b)
    assert.are.equal(2, menu:getChildrenCount())
    assert.are.equal(menu, a:getParent())
    assert.are.equal(menu, b:getParent())
  end)

  it('align items in columns and rows', function()
    local win = director:getWinSize()
    local items = {}
    local menu = cc.Menu:create()
    for i = 1, 3 do
      local item = cc.MenuItemSprite:create(cc.Node:create(), cc.Node:create())
      item:setContentSize({ width = 20, height = 10 })
      menu:addChild(item)
      items[i] = item
    end
    menu:alignItemsInColumns(2, 1)
    -- Row 1 holds two items, row 2 one; rows are 10 high and 5 apart.
    local w2 = win.width / 3
    near(w2 - win.width / 2, items[1]:getPositionX(), 'item 1 x')
    near(2 * w2 - win.width / 2, items[2]:getPositionX(), 'item 2 x')
    near(0, items[3]:getPositionX(), 'item 3 x')
    near(7.5, items[1]:getPositionY(), 'row 1 y')
    near(-7.5, items[3]:getPositionY(), 'row 2 y')

    menu:alignItemsInRows(1, 2)
    local h1, h2 = win.height / 2, win.height / 3
    near(-12.5, items[1]:getPositionX(), 'column 1 x')
    near(12.5, items[2]:getPositionX(), 'column 2 x')
    near(win.height / 2 - h1, items[1]:getPositionY(), 'column 1 y')
    near(win.height / 2 - h2, items[2]:getPositionY(), 'column 2, first y')
    near(win.height / 2 - 2 * h2, items[3]:getPositionY(), 'column 2, second y')

    -- Counts that do not cover the items change nothing.
    menu:alignItemsInColumns(1)
    near(win.height / 2 - h1, items[1]:getPositionY(), 'refused alignment')

    -- A row or column of the int maximum of places: its places are a
    -- vanishing share of the screen apart, from the left or the top.
    menu:alignItemsInColumns(2 ^ 31 - 1)
    near(-win.width / 2, items[1]:getPositionX(), 'a row of the int maximum')
    near(-win.width / 2, items[3]:getPositionX(), 'a row of the int maximum, third')
    near(0, items[1]:getPositionY(), 'a row of the int maximum, y')
    menu:alignItemsInRows(2 ^ 31 - 1)
    near(0, items[1]:getPositionX(), 'a column of the int maximum, x')
    near(win.height / 2, items[1]:getPositionY(), 'a column of the int maximum')
    near(win.height / 2, items[3]:getPositionY(), 'a column of the int maximum, third')
  end)

  it('make items from images, text, labels and sprites, and toggles that select their first item', function()
    assert.is_not_nil(cc.MenuItemImage:create())
    local image = cc.MenuItemImage:create('no-such-normal.png', 'no-such-selected.png', 'no-such-disabled.png')
    assert.is_not_nil(image)
    assert.is_nil(image:getNormalImage())
    local font = cc.MenuItemFont:create('Play')
    assert.are.equal('Play', font:getLabel():getString())
    local label = cc.Label:createWithSystemFont('x', 'Arial', 12)
    assert.are.equal(label, cc.MenuItemLabel:create(label):getLabel())
    local normal, selected = cc.Sprite:create(), cc.Sprite:create()
    local sprite = cc.MenuItemSprite:create(normal, selected)
    assert.are.equal(normal, sprite:getNormalImage())
    assert.are.equal(selected, sprite:getSelectedImage())
    assert.is_nil(sprite:getDisabledImage())

    local i1, i2 = cc.MenuItemFont:create('on'), cc.MenuItemFont:create('off')
    local toggle = cc.MenuItemToggle:create(i1, 7, i2)
    assert.are.equal(0, toggle:getSelectedIndex())
    assert.are.equal(i1, toggle:getSelectedItem())
    toggle:activate()
    assert.are.equal(i2, toggle:getSelectedItem())
  end)

  it('multiplex layers', function()
    local l1, l2 = cc.Layer:create(), cc.Layer:create()
    local multiplex = cc.LayerMultiplex:create(l1, 'skipped', l2)
    assert.are.equal(1, multiplex:getChildrenCount())
    assert.are.equal(multiplex, l1:getParent())
    multiplex:switchTo(1)
    assert.are.equal(multiplex, l2:getParent())
  end)
end)
