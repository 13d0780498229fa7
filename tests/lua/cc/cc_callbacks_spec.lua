-- Lua functions handed to the engine: node events, per-frame updates,
-- scheduler entries and call-func actions, driven by frames of a fixed step.
local spec = require 'spec_support'
local error_of = spec.error_of
local th = require 'testhost'

local DT = 0.125
local director = cc.Director:getInstance()

local scene
local function running_scene()
  if not scene then
    scene = cc.Scene:create()
    director:runWithScene(scene)
    th.step(1, DT)
  end
  return scene
end

-- A node in the running scene.
local function fresh_node()
  local parent = running_scene()
  local node = cc.Node:create()
  parent:addChild(node)
  return node
end

-- A function that records its arguments, each call as a table with n.
local function recorder()
  local calls = {}
  return calls, function(...) calls[#calls + 1] = { n = select('#', ...), ... } end
end

describe('callbacks', function()
  after_each(function()
    if scene then scene:removeAllChildren() end
    th.drain()
  end)

  it('raise the count messages', function()
    local node = fresh_node()
    local scheduler = director:getScheduler()
    local f = function() end
    local cases = {
      { function() node:registerScriptHandler() end, 'cc.Node:registerScriptHandler', 0, 1 },
      { function() node:registerScriptHandler(f, f) end, 'cc.Node:registerScriptHandler', 2, 1 },
      { function() node:unregisterScriptHandler(f) end, 'cc.Node:unregisterScriptHandler', 1, 0 },
      { function() node:scheduleUpdateWithPriorityLua(f) end, 'cc.Node:scheduleUpdateWithPriorityLua', 1, 2 },
      { function() node:unscheduleUpdate(1) end, 'cc.Node:unscheduleUpdate', 1, 0 },
      { function() scheduler:scheduleScriptFunc(f, 1) end, 'cc.Scheduler:scheduleScriptFunc', 2, 3 },
      { function() scheduler:unscheduleScriptEntry() end, 'cc.Scheduler:unscheduleScriptEntry', 0, 1 },
      { function() cc.CallFunc:create() end, 'cc.CallFunc:create', 0, 1 },
      { function() cc.CallFunc:create(f, {}, 1) end, 'cc.CallFunc:create', 3, 1 },
    }
    for _, c in ipairs(cases) do
      local want = spec.manual_count(c[2], c[3], c[4])
      local err = error_of(c[1])
      assert.are.equal(want, err:sub(-#want), c[2])
    end
    assert.is_function(cc.MenuItem.registerScriptTapHandler)
    assert.is_function(cc.MenuItemFont.unregisterScriptTapHandler, 'menu item classes inherit the tap methods')
  end)

  it('refuse a nil, dead or foreign self', function()
    local dead = cc.Node:create()
    th.drain()
    local cases = {
      { function() cc.Node.registerScriptHandler(nil, print) end, "'cc.Node' expected" },
      { function() dead:registerScriptHandler(print) end, 'was destroyed' },
      { function() dead:scheduleUpdateWithPriorityLua(print, 0) end, 'was destroyed' },
      { function() cc.Scheduler.scheduleScriptFunc(cc.Node:create(), print, 1, false) end, "'cc.Scheduler' expected" },
      { function() cc.MenuItem.registerScriptTapHandler(cc.Node:create(), print) end, "'cc.MenuItem' expected" },
    }
    for i, c in ipairs(cases) do
      local err = error_of(c[1])
      assert.is_truthy(err:find(c[2], 1, true), i .. ': ' .. err)
    end
  end)

  describe('node events', function()
    it('report entering and leaving the running scene', function()
      local parent = running_scene()
      local node = cc.Node:create()
      local events = {}
      node:registerScriptHandler(function(e) events[#events + 1] = e end)
      parent:addChild(node)
      assert.are.same({ 'enter', 'enterTransitionFinish' }, events)
      node:removeFromParent()
      assert.are.same({ 'enter', 'enterTransitionFinish', 'exitTransitionStart', 'exit', 'cleanup' }, events)
    end)

    it('report to the last registered function only, until unregistered', function()
      local parent = running_scene()
      local node = cc.Node:create()
      node:retain()
      local first, second = {}, {}
      node:registerScriptHandler(function(e) first[#first + 1] = e end)
      node:registerScriptHandler(function(e) second[#second + 1] = e end)
      parent:addChild(node)
      node:removeFromParent()
      assert.are.same({}, first)
      assert.are.equal(5, #second)
      node:unregisterScriptHandler()
      node:unregisterScriptHandler()
      parent:addChild(node)
      node:removeFromParent()
      assert.are.equal(5, #second)
      node:registerScriptHandler('not a function')
      parent:addChild(node)
      node:removeFromParent()
      node:release()
    end)

    it('report a scene switch to the scenes themselves', function()
      local events = {}
      local incoming = cc.Scene:create()
      incoming:registerScriptHandler(function(e) events[#events + 1] = 'in:' .. e end)
      running_scene():registerScriptHandler(function(e) events[#events + 1] = 'out:' .. e end)
      director:replaceScene(incoming)
      th.step(2, DT)
      local outgoing = scene
      scene = incoming
      assert.is_truthy(#events >= 3, table.concat(events, ','))
      local saw = {}
      for _, e in ipairs(events) do saw[e] = true end
      assert.is_true(saw['out:exit'] and saw['in:enter'] and saw['in:enterTransitionFinish'], table.concat(events, ','))
      assert.has_error(function() outgoing:unregisterScriptHandler() end, nil, 'the old scene is gone')
      incoming:unregisterScriptHandler()
    end)
  end)

  describe('scheduler entries', function()
    it('tick with the elapsed time until unscheduled', function()
      local scheduler = director:getScheduler()
      local calls, f = recorder()
      local id = scheduler:scheduleScriptFunc(f, 0, false)
      local other = scheduler:scheduleScriptFunc(function() end, 0, false)
      assert.is_number(id)
      assert.are_not.equal(id, other, 'each call makes a new entry')
      th.step(3, DT)
      assert.are.equal(3, #calls)
      assert.are.same({ n = 1, DT }, calls[1])
      scheduler:unscheduleScriptEntry(id)
      scheduler:unscheduleScriptEntry(other)
      th.step(2, DT)
      assert.are.equal(3, #calls)
    end)

    it('keep their interval and start paused when asked', function()
      local scheduler = director:getScheduler()
      local cases = {
        { interval = 2 * DT, paused = false, frames = 6, want = 3 },
        { interval = 0, paused = true, frames = 3, want = 0 },
      }
      for i, c in ipairs(cases) do
        local calls, f = recorder()
        local id = scheduler:scheduleScriptFunc(f, c.interval, c.paused)
        th.step(c.frames, DT)
        assert.are.equal(c.want, #calls, 'case ' .. i)
        scheduler:unscheduleScriptEntry(id)
      end
    end)

    it('ignore ids that name no entry', function()
      local scheduler = director:getScheduler()
      local calls, f = recorder()
      local id = scheduler:scheduleScriptFunc(f, 0, false)
      for _, bad in ipairs({ -1, 0, 1e20, 'x', id + 1000 }) do scheduler:unscheduleScriptEntry(bad) end
      th.step(1, DT)
      assert.are.equal(1, #calls)
      scheduler:unscheduleScriptEntry(id)
    end)
  end)

  describe('per-frame updates', function()
    it('call the function every frame until unscheduled', function()
      local node = fresh_node()
      local calls, f = recorder()
      node:scheduleUpdateWithPriorityLua(f, 0)
      th.step(3, DT)
      assert.are.equal(3, #calls)
      assert.are.same({ n = 1, DT }, calls[3])
      node:unscheduleUpdate()
      th.step(2, DT)
      assert.are.equal(3, #calls)
    end)

    it('replace the earlier update and schedule nothing for a priority that is no number', function()
      local node = fresh_node()
      local first, f = recorder()
      local second, g = recorder()
      node:scheduleUpdateWithPriorityLua(f, 1)
      node:scheduleUpdateWithPriorityLua(g, -1)
      th.step(2, DT)
      assert.are.same({ 0, 2 }, { #first, #second })
      node:unscheduleUpdate()
      node:scheduleUpdateWithPriorityLua(f, 'high')
      th.step(2, DT)
      assert.are.same({ 0, 2 }, { #first, #second })
    end)
  end)

  it('release the functions of unscheduled entries and updates', function()
    local held = spec.held_functions
    local before = held()
    local scheduler = director:getScheduler()
    local entry = scheduler:scheduleScriptFunc(function() end, 0, false)
    local node = fresh_node()
    node:scheduleUpdateWithPriorityLua(function() end, 0)
    node:scheduleUpdateWithPriorityLua(function() end, 1) -- replaces the first
    assert.are.equal(before + 2, held())
    scheduler:unscheduleScriptEntry(entry)
    node:unscheduleUpdate()
    th.step(1, DT) -- unscheduled entries go at the next frame
    assert.are.equal(before, held())

    local doomed = fresh_node()
    doomed:scheduleUpdateWithPriorityLua(function() end, 0)
    doomed:removeFromParent()
    doomed = nil
    th.drain()
    th.step(1, DT)
    assert.are.equal(before, held(), 'a freed node takes its update with it')
  end)

  describe('cc.CallFunc', function()
    it('calls its function with the target and a table extra only', function()
      local cases = {
        { extra = { a = 1 }, n = 2 },
        { extra = 5, n = 1 },
        { extra = 'text', n = 1 },
        { extra = print, n = 1 },
        { none = true, n = 1 },
      }
      for i, c in ipairs(cases) do
        local node = fresh_node()
        local calls, f = recorder()
        local action
        if c.none then action = cc.CallFunc:create(f) else action = cc.CallFunc:create(f, c.extra) end
        assert.are.equal(debug.getregistry()['cc.CallFunc'], getmetatable(action), 'case ' .. i)
        node:runAction(action)
        th.step(3, DT)
        assert.are.equal(1, #calls, 'case ' .. i)
        assert.are.equal(c.n, calls[1].n, 'case ' .. i)
        assert.are.equal(node, calls[1][1], 'case ' .. i)
        if c.n == 2 then assert.are.same({ a = 1 }, calls[1][2]) end
      end
    end)

    it('passes nil without a target', function()
      local calls, f = recorder()
      cc.CallFunc:create(f, { 1 }):execute()
      assert.are.same({ { n = 2, nil, { 1 } } }, calls)
    end)

    it('passes its extra on the first run only, copies included', function()
      local node = fresh_node()
      local calls, f = recorder()
      local action = cc.CallFunc:create(f, { tag = 'x' })
      local copy = action:clone()
      assert.is_not_nil(copy)
      copy:retain()
      node:runAction(cc.Repeat:create(action, 3))
      th.step(3, DT)
      node:runAction(copy)
      copy:release()
      th.step(2, DT)
      local counts = {}
      for i, call in ipairs(calls) do counts[i] = call.n end
      assert.are.same({ 2, 1, 1, 1 }, counts)
      assert.are.same({ tag = 'x' }, calls[1][2])
      for _, call in ipairs(calls) do assert.are.equal(node, call[1]) end
    end)

    it('calls nothing for a function that is no function', function()
      local node = fresh_node()
      node:runAction(cc.CallFunc:create(42, { 1 }))
      th.step(2, DT)
      local calls, f = recorder()
      node:runAction(cc.CallFunc:create(function(...) f(...) error('boom') end))
      th.step(2, DT)
      assert.are.equal(1, #calls, 'an error in the function is reported, not raised')
    end)
  end)
end)
