-- Handlers that fire while a coroutine runs, callbacks made inside one, and
-- the references that call-func actions hold.
local th = require 'testhost'

local director = cc.Director:getInstance()

local function running_scene()
  local scene = cc.Scene:create()
  if director:getRunningScene() then director:replaceScene(scene) else director:runWithScene(scene) end
  th.step(2, 1 / 60)
  return scene
end

describe('coroutines', function()
  after_each(function() th.drain() end)

  it('survive handlers that fire inside them, and a collection there', function()
    local scene = running_scene()
    local heard = {}
    local node = cc.Node:create()
    node:registerScriptHandler(function(ev)
      heard[#heard + 1] = ev
      collectgarbage('collect')
      collectgarbage('collect')
    end)
    local listener = cc.EventListenerCustom:create('inside', function() heard[#heard + 1] = 'custom'; collectgarbage('collect') end)
    director:getEventDispatcher():addEventListenerWithFixedPriority(listener, 1)
    -- The coroutine is held only by the frame of coroutine.resume.
    local ok, a, b = coroutine.resume(coroutine.create(function(x)
      scene:addChild(node)
      director:getEventDispatcher():dispatchEvent(cc.EventCustom:new('inside'))
      local y = coroutine.yield(x + 1)
      return y
    end), 41)
    assert.is_true(ok, tostring(a))
    assert.are.equal(42, a)
    assert.is_nil(b)
    assert.are.same({ 'enter', 'enterTransitionFinish', 'custom' }, heard)
    director:getEventDispatcher():removeEventListener(listener)
    -- A resume whose frame keeps values below the call.
    local co = coroutine.wrap(function(...)
      scene:removeChild(node)
      return select('#', ...), ...
    end)
    local n, p, q = co('p', 'q')
    assert.are.same({ 2, 'p', 'q' }, { n, p, q })
    assert.are.same({ 'enter', 'enterTransitionFinish', 'custom', 'exitTransitionStart', 'exit', 'cleanup' }, heard)
  end)

  it('run call-func actions made inside them on the main state', function()
    local scene = running_scene()
    local node = cc.Node:create()
    scene:addChild(node)
    local got = {}
    local co = coroutine.create(function()
      local action = cc.CallFunc:create(function(target, extra)
        got[#got + 1] = { target, extra and extra.k }
      end, { k = 'extra' })
      node:runAction(action)
      coroutine.yield()
    end)
    assert.is_true(coroutine.resume(co))
    th.step(2, 1 / 60)
    assert.are.equal(1, #got)
    assert.are.equal(node, got[1][1])
    assert.are.equal('extra', got[1][2])
    coroutine.resume(co)
  end)

  it('keep the outer coroutine when handlers are copied inside a nested one', function()
    local KEY_PRESSED, MOUSE_DOWN = 38, 48 -- the handler kinds of cc.Handler
    -- Each case copies a script handler from inside the inner coroutine.
    local cases = {
      { 'call-func clone', function() cc.CallFunc:create(function() end):clone() end },
      { 'sequence clone', function()
        cc.Sequence:create(cc.CallFunc:create(function() end), cc.DelayTime:create(0.1)):clone() end },
      { 'spawn clone', function()
        cc.Spawn:create(cc.CallFunc:create(function() end), cc.DelayTime:create(0.1)):clone() end },
      { 'repeat clone', function() cc.Repeat:create(cc.CallFunc:create(function() end), 2):clone() end },
      { 'reverse', function()
        cc.Sequence:create(cc.DelayTime:create(0.1), cc.CallFunc:create(function() end)):reverse() end },
      { 'keyboard listener clone', function()
        local l = cc.EventListenerKeyboard:create()
        l:registerScriptHandler(function() end, KEY_PRESSED)
        l:clone() end },
      { 'mouse listener clone', function()
        local l = cc.EventListenerMouse:create()
        l:registerScriptHandler(function() end, MOUSE_DOWN)
        l:clone() end },
      { 'focus listener clone', function()
        local l = cc.EventListenerFocus:create()
        l:registerScriptHandler(function() end)
        l:clone() end },
    }
    for _, case in ipairs(cases) do
      -- The outer coroutine is held only by the frame of coroutine.resume; a
      -- weak table tells whether a collection took it.
      local weak, alive = setmetatable({}, { __mode = 'k' }), nil
      local ok, a, b = coroutine.resume(coroutine.create(function(x)
        weak[coroutine.running()] = true
        local inner = coroutine.create(function()
          case[2]()
          case[2]()
          collectgarbage('collect')
          collectgarbage('collect')
          alive = next(weak) ~= nil
          coroutine.yield()
        end)
        assert(coroutine.resume(inner))
        local y = coroutine.yield(x + 1)
        return y
      end), 41)
      assert.is_true(alive, case[1] .. ': the outer coroutine was collected')
      assert.is_true(ok, case[1] .. ': ' .. tostring(a))
      assert.are.equal(42, a, case[1])
      assert.is_nil(b, case[1])
    end
    th.drain()
  end)

  it('free the extra values of call-func actions that never run', function()
    local extras = setmetatable({}, { __mode = 'k' })
    for i = 1, 200 do
      local extra = { i }
      extras[extra] = true
      cc.CallFunc:create(function() end, extra)
    end
    th.drain()
    collectgarbage('collect')
    collectgarbage('collect')
    assert.is_nil(next(extras), 'an extra value outlived its action')
  end)
end)

describe('cc.Node:enumerateChildren', function()
  it('hands the first child of the name to the function, once', function()
    local parent = cc.Node:create()
    local a, b, c = cc.Node:create(), cc.Node:create(), cc.Node:create()
    a:setName('x'); b:setName('y'); c:setName('x')
    parent:addChild(a); parent:addChild(b); parent:addChild(c)
    -- result of the function, children it receives
    local cases = { { true, { a } }, { false, { a } }, { nil, { a } } }
    for i, case in ipairs(cases) do
      local got = {}
      parent:enumerateChildren('x', function(child) got[#got + 1] = child return case[1] end)
      assert.are.same(case[2], got, i)
    end
    local none = {}
    parent:enumerateChildren('nothing', function(child) none[#none + 1] = child end)
    assert.are.equal(0, #none)
    local ok, err = pcall(parent.enumerateChildren, parent, 'x')
    assert.is_false(ok)
    assert.are.equal('enumerateChildren has wrong number of arguments: 1, was expecting 2 \n', tostring(err):sub(-#'enumerateChildren has wrong number of arguments: 1, was expecting 2 \n'))
  end)

  it('searches paths, patterns and subtrees, and cc.utils:findChildren finds every match', function()
    -- root: a (target, b (target1)), target2
    local root, a, b = cc.Node:create(), cc.Node:create(), cc.Node:create()
    local deep, deeper, top = cc.Node:create(), cc.Node:create(), cc.Node:create()
    a:setName('a'); b:setName('b'); deep:setName('target'); deeper:setName('target1'); top:setName('target2')
    root:addChild(a); a:addChild(deep); a:addChild(b); b:addChild(deeper); root:addChild(top)
    local cases = {
      { '//target', { deep } },
      { 'a/target', { deep } },
      { 'target[0-9]', { top } },
      { '//target[0-9]', { top, deeper } },
      { 'a/b/..', { a } },
      { 'a/(', {} },
    }
    for _, c in ipairs(cases) do
      assert.are.same(c[2], cc.utils:findChildren(root, c[1]), c[1])
      local got = {}
      root:enumerateChildren(c[1], function(child) got[#got + 1] = child return false end)
      assert.are.same({ c[2][1] }, got, c[1] .. ': only the first match reaches the function')
    end
  end)
end)
