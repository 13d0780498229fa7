-- The hand-made additions declared as forms, where the form could hide a
-- fault: which of several counts a call takes and the count it reports, self
-- checked before or after the count, a value that is no function given for
-- the function, and the handler ids a refused or failed call must not take.
local spec = require 'spec_support'

local W = 'wrong number of arguments: %d, was expecting %d'
local KEY_PRESSED = 38  -- the handler kind of a key press

describe('hand-made additions declared as forms', function()
  setup(spec.running_scene)

  it('report the smallest of their counts and call the form of the count given', function()
    local manager = ccs.ArmatureDataManager:getInstance()
    local cases = {
      {function() cc.CallFunc:create() end, string.format('cc.CallFunc:create has ' .. W .. '\n', 0, 1)},
      {function() cc.CallFunc:create(print, 1, 2) end, string.format('cc.CallFunc:create has ' .. W .. '\n', 3, 1)},
      {function() manager:addArmatureFileInfoAsync('a.json', 'b', print) end,
       string.format("'addArmatureFileInfoAsync' function of ArmatureDataManager has " .. W .. '\n', 3, 2)},
      {function() manager:addArmatureFileInfoAsync(print) end,
       string.format("'addArmatureFileInfoAsync' function of ArmatureDataManager has " .. W .. '\n', 1, 2)},
      {function() cc.TableView:create({width = 1, height = 1}, nil, 3) end,
       string.format("'create' function of TableView " .. W .. '\n', 3, 1)},
    }
    for i, case in ipairs(cases) do
      local held = spec.held_functions()
      local err = spec.error_of(case[1])
      assert.is_true(spec.ends_with(err, case[2]), 'case ' .. i .. ': ' .. err)
      assert.are.equal(held, spec.held_functions(), 'case ' .. i .. ' took no handler id')
    end
    -- Both counts of CallFunc:create make an action; the extra value goes to the function.
    local node = cc.Node:create()
    spec.running_scene():addChild(node)
    local seen = {}
    node:runAction(cc.CallFunc:create(function(n, extra) seen[#seen + 1] = extra or 'none' end))
    node:runAction(cc.CallFunc:create(function(n, extra) seen[#seen + 1] = extra.tag end, {tag = 'extra'}))
    require('testhost').step(2)
    table.sort(seen)
    assert.are.same({'extra', 'none'}, seen)
    node:removeFromParent()
  end)

  it('give the settings a layer touch handler leaves out their defaults, whatever its count', function()
    local f = function() end
    local cases = {
      {{f, n = 1}, 1, true},
      {{f, true, n = 2}, 0, true},
      {{f, false, 5, n = 3}, 1, true},
      {{f, false, 0, false, n = 4}, 1, false},
      {{f, nil, nil, nil, n = 4}, 1, false},  -- a nil given is no default
      {{f, 'yes', '3', 0, n = 4}, 0, true},
    }
    for i, case in ipairs(cases) do
      local layer = cc.Layer:create()
      layer:registerScriptTouchHandler(unpack(case[1], 1, case[1].n))
      assert.are.equal(case[2], layer:getTouchMode(), 'case ' .. i)
      assert.are.equal(case[3], layer:isSwallowsTouches(), 'case ' .. i)
      layer:unregisterScriptTouchHandler()
    end
    local err = spec.error_of(function() cc.Layer:create():registerScriptTouchHandler(f, 1, 2, 3, 4) end)
    assert.is_true(spec.ends_with(err, string.format('cc.Layer:registerScriptTouchHandler has ' .. W .. '\n', 5, 1)))
  end)

  it('check self before the count, or after it where the body did so', function()
    local K = cc.EventListenerKeyboard
    local widget = ccui.Widget.addTouchEventListener
    local cases = {
      -- listeners: the count first, then self
      {function() K.registerScriptHandler(nil) end,
       string.format('cc.EventListenerKeyboard:registerScriptHandler has ' .. W .. '\n', 0, 2)},
      {function() K.registerScriptHandler(nil, print, 40) end,
       "invalid self in function 'cc.EventListenerKeyboard:registerScriptHandler'"},
      {function() K.clone(5, 1) end, string.format('cc.EventListenerKeyboard:clone has ' .. W .. '\n', 1, 0)},
      {function() K.clone(5) end, "invalid self in function 'cc.EventListenerKeyboard:clone'"},
      -- widgets: self first
      {function() widget(nil) end, "invalid self in function 'ccui.Widget:addTouchEventListener'"},
      {function() widget(ccui.Widget:create()) end,
       string.format("'addTouchEventListener' function of Widget has " .. W .. '\n', 0, 1)},
    }
    for i, case in ipairs(cases) do
      local err = spec.error_of(case[1])
      assert.is_true(err:find(case[2], 1, true) ~= nil, 'case ' .. i .. ': ' .. err)
    end
  end)

  it('take a value that is no function as none, dropping the function kept before', function()
    local widget = ccui.Button:create()
    local control = cc.Control:create()
    local held = spec.held_functions()
    widget:addClickEventListener(function() end)
    assert.are.equal(held + 1, spec.held_functions())
    widget:addClickEventListener(42)
    assert.are.equal(held, spec.held_functions(), 'the slot gave up its function')
    widget:addClickEventListener(function() end)
    widget:addClickEventListener(function() end)
    assert.are.equal(held + 1, spec.held_functions(), 'a replaced function is released')
    widget:addClickEventListener(nil)
    assert.are.equal(held, spec.held_functions())

    local listener = cc.EventListenerKeyboard:create()
    listener:registerScriptHandler(function() end, KEY_PRESSED)
    assert.are.equal(held + 1, spec.held_functions())
    listener:registerScriptHandler('text', KEY_PRESSED)
    assert.are.equal(held, spec.held_functions())
    control:registerControlEventHandler(function() end, 3)
    assert.are.equal(held + 2, spec.held_functions(), 'one id per control event')
    control:unregisterControlEventHandler(3)
    assert.are.equal(held + 1, spec.held_functions(), 'only the lowest event goes')
    control:unregisterControlEventHandler(2)
    assert.are.equal(held, spec.held_functions())
  end)

  it('take no handler id when the call stops before keeping it', function()
    local console = cc.Director:getInstance():getConsole()
    local cases = {
      {'console command without a table', function() console:addCommand('help', function() end) end},
      {'assets listener without a manager', function()
        assert.is_nil(cc.EventListenerAssetsManagerEx:create(nil, function() end))
      end},
      {'widget listener with a wrong count', function() pcall(ccui.Widget:create().addTouchEventListener) end},
      {'table view handler with a wrong count', function()
        local view = cc.TableView:create({width = 1, height = 1})
        pcall(view.registerScriptHandler, view, function() end)
      end},
    }
    for _, case in ipairs(cases) do
      local held = spec.held_functions()
      case[2]()
      assert.are.equal(held, spec.held_functions(), case[1])
    end
  end)
end)
