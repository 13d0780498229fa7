-- The director, scheduler and timer bindings on the engine's one director.
local testhost = require 'testhost'
local spec = require 'spec_support'
local error_of, ends_with = spec.error_of, spec.ends_with

local POLICY = { EXACT_FIT = 0, NO_BORDER = 1, SHOW_ALL = 2, FIXED_HEIGHT = 3, FIXED_WIDTH = 4 }
local MODELVIEW = 0

local function director() return cc.Director:getInstance() end

describe('cc.Director', function()
  it('is the one director, without a base class in Lua', function()
    assert.are.equal(director(), cc.Director:getInstance())
    assert.is_nil(director()['end'])
    assert.is_nil(director().retain, 'cc.Director has no cc.Ref methods')
    assert.is_function(director().endToLua)
  end)

  it('raises the count and conversion messages', function()
    local d = director()
    local cases = {
      { function() cc.Director:getInstance(1) end,
        'cc.Director:getInstance has wrong number of arguments: 1, was expecting 0\n ' },
      { function() d:convertToGL() end, 'cc.Director:convertToGL has wrong number of arguments: 0, was expecting 1 \n' },
      { function() d:endToLua(1) end, 'cc.Director:end has wrong number of arguments: 1, was expecting 0 \n' },
      { function() d:loadMatrix(MODELVIEW) end, 'cc.Director:loadMatrix has wrong number of arguments: 1, was expecting 2 \n' },
      { function() d:loadMatrix(MODELVIEW, 'x') end, "invalid arguments in function 'lua_cc_Director_loadMatrix'" },
      { function() d:setAnimationInterval({}) end, "invalid arguments in function 'lua_cc_Director_setAnimationInterval'" },
      { function() cc.Scheduler:new(1) end, 'cc.Scheduler:Scheduler has wrong number of arguments: 1, was expecting 0 \n' },
      { function() d:runWithScene(d) end, "invalid arguments in function 'lua_cc_Director_runWithScene'" },
    }
    for _, c in ipairs(cases) do
      local err = error_of(c[1])
      assert.is_true(ends_with(err, c[2]), 'got: ' .. err)
    end
    assert.is_truthy(error_of(cc.Director.pause, nil):find('pause', 1, true), 'a nil self is refused')
    assert.is_false(d:isPaused())
  end)

  it('keeps intervals as doubles and scale factors as floats', function()
    local d = director()
    local saved = d:getAnimationInterval()
    d:setAnimationInterval(1 / 30)
    assert.are.equal(1 / 30, d:getAnimationInterval())
    d:setAnimationInterval(saved)
    d:setContentScaleFactor(0.1)
    local f = d:getContentScaleFactor()
    assert.are_not.equal(0.1, f)
    assert.is_true(math.abs(f - 0.1) < 1e-7)
    d:setContentScaleFactor(1)
    d:setContentScaleFactor('2')
    assert.are.equal(2, d:getContentScaleFactor(), 'numeric strings read as numbers')
    d:setContentScaleFactor(1)
  end)

  it('runs the matrix stacks and hands unknown stack types to the engine', function()
    local d = director()
    local m = {}
    for i = 1, 16 do m[i] = i end
    d:pushMatrix(MODELVIEW)
    d:loadMatrix(MODELVIEW, m)
    assert.are.same(m, d:getMatrix(MODELVIEW))
    d:popMatrix(MODELVIEW)
    assert.are_not.same(m, d:getMatrix(MODELVIEW))
    local identity = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }
    assert.are.same(identity, d:getMatrix(7))
    d:loadMatrix(7, m)
    assert.are.same(identity, d:getMatrix(7))
  end)

  it('refuses missing services and keeps its own', function()
    local d = director()
    local scheduler, dispatcher, view = d:getScheduler(), d:getEventDispatcher(), d:getOpenGLView()
    assert.are.equal('userdata', type(scheduler))
    d:setScheduler(nil)
    d:setEventDispatcher(nil)
    d:setOpenGLView(nil)
    d:setActionManager(nil)
    assert.are.equal(scheduler, d:getScheduler())
    assert.are.equal(dispatcher, d:getEventDispatcher())
    assert.are.equal(view, d:getOpenGLView())
    assert.is_not_nil(d:getActionManager())
    assert.is_not_nil(d:getConsole())
    assert.is_not_nil(d:getTextureCache())
  end)

  it('takes its sizes from the view and its design resolution', function()
    local d = director()
    local view = d:getOpenGLView()
    view:setFrameSize(1200, 600)
    -- design 960 x 640 on a 1200 x 600 frame: scale 1.25 wide, 0.9375 high
    local cases = {
      { POLICY.EXACT_FIT, { width = 960, height = 640 }, { width = 960, height = 640 }, { x = 0, y = 0 } },
      { POLICY.SHOW_ALL, { width = 960, height = 640 }, { width = 960, height = 640 }, { x = 0, y = 0 } },
      { POLICY.NO_BORDER, { width = 960, height = 640 }, { width = 960, height = 480 }, { x = 0, y = 80 } },
      { POLICY.FIXED_HEIGHT, { width = 1280, height = 640 }, { width = 1280, height = 640 }, { x = 0, y = 0 } },
      { POLICY.FIXED_WIDTH, { width = 960, height = 480 }, { width = 960, height = 480 }, { x = 0, y = 0 } },
    }
    for _, c in ipairs(cases) do
      view:setDesignResolutionSize(960, 640, c[1])
      assert.are.same(c[2], d:getWinSize(), 'win size, policy ' .. c[1])
      assert.are.same(c[3], d:getVisibleSize(), 'visible size, policy ' .. c[1])
      assert.are.same(c[4], d:getVisibleOrigin(), 'visible origin, policy ' .. c[1])
      assert.are.equal(c[1], view:getResolutionPolicy())
    end
    view:setDesignResolutionSize(960, 640, POLICY.SHOW_ALL)
    assert.are.same({ x = 10, y = 600 }, d:convertToGL({ x = 10, y = 40 }))
    assert.are.same({ x = 10, y = 40 }, d:convertToUI({ x = 10, y = 600 }))
    view:setDesignResolutionSize(0, 640, POLICY.EXACT_FIT)
    assert.are.same({ width = 960, height = 640 }, d:getWinSize(), 'a zero design size is refused')
    view:setFrameSize(960, 640)
  end)

  it('switches scenes on the next frame', function()
    local d = director()
    -- Frames drain the autorelease pool: scenes waiting for their turn are kept here.
    local a, b, c = cc.Scene:create(), cc.Scene:create(), cc.Scene:create()
    for _, s in ipairs({ a, b, c }) do s:retain() end
    d:runWithScene(nil)
    d:replaceScene(nil)
    d:pushScene(nil)
    testhost.step(1)
    assert.is_nil(d:getRunningScene(), 'null scenes are refused')

    local steps = {
      { function() d:runWithScene(a) end, a },
      { function() d:pushScene(b) end, b },
      { function() d:popScene() end, a },
      { function() d:replaceScene(c) end, c },
      { function() d:pushScene(a) d:pushScene(b) end, b },
      { function() d:popToSceneStackLevel(99) end, b },
      { function() d:popToSceneStackLevel(-1) end, b },
      -- Beyond the int range a level is its nearest end: far above the stack,
      -- or negative; NaN is no level and raises as a non-number does.
      { function() d:popToSceneStackLevel(2 ^ 32) end, b },
      { function() d:popToSceneStackLevel(2 ^ 40 + 1) end, b },
      { function() d:popToSceneStackLevel(math.huge) end, b },
      { function() d:popToSceneStackLevel(-math.huge) end, b },
      { function()
          local refused = "invalid arguments in function 'lua_cc_Director_popToSceneStackLevel'"
          for _, level in ipairs({ 0 / 0, 'x' }) do
            local ok, err = pcall(d.popToSceneStackLevel, d, level)
            assert(not ok and tostring(err):find(refused, 1, true), tostring(level) .. ' gave: ' .. tostring(err))
          end
        end, b },
      { function() d:popToRootScene() end, c },
    }
    for i, s in ipairs(steps) do
      local before = d:getRunningScene()
      s[1]()
      assert.are.equal(before, d:getRunningScene(), 'step ' .. i .. ' waits for the next frame')
      testhost.step(1)
      assert.are.equal(s[2], d:getRunningScene(), 'step ' .. i)
    end
    d:runWithScene(a)
    testhost.step(1)
    assert.are.equal(c, d:getRunningScene(), 'runWithScene is refused while a scene runs')
    for _, s in ipairs({ a, b, c }) do s:release() end
  end)

  it('counts frames and pauses', function()
    local d = director()
    local frames = d:getTotalFrames()
    testhost.step(3, 0.25)
    assert.are.equal(frames + 3, d:getTotalFrames())
    assert.are.equal(0.25, d:getDeltaTime())
    d:pause()
    assert.is_true(d:isPaused())
    testhost.step(1, 0.25)
    assert.are.equal(0, d:getDeltaTime())
    d:resume()
    assert.is_false(d:isPaused())
  end)
end)

describe('cc.Scheduler', function()
  it('keeps its time scale', function()
    local s = director():getScheduler()
    assert.are.equal(1, s:getTimeScale())
    s:setTimeScale(0.5)
    assert.are.equal(0.5, s:getTimeScale())
    s:setTimeScale(1)
  end)

  it('makes autoreleased schedulers', function()
    testhost.drain()
    local before = testhost.live_objects()
    local s = cc.Scheduler:new()
    assert.are.equal(1, s:getTimeScale())
    assert.are.equal(before + 1, testhost.live_objects())
    testhost.drain()
    assert.are.equal(before, testhost.live_objects(), 'no reference of its own')
  end)

  it('has no timer constructor', function()
    assert.is_nil(cc.Timer.new)
    assert.is_function(cc.Timer.setupTimerWithInterval)
  end)
end)

describe('cc.GLView', function()
  it('makes views and reports their messages', function()
    local view = cc.GLViewImpl:createWithRect('side', { x = 0, y = 0, width = 300, height = 200 })
    assert.are.equal(debug.getregistry()['cc.GLViewImpl'], getmetatable(view))
    assert.are.equal(1, view:getFrameZoomFactor())
    assert.are.same({ width = 300, height = 200 }, view:getFrameSize())
    assert.are.equal(2, cc.GLViewImpl:createWithRect('z', { x = 0, y = 0, width = 30, height = 20 }, 2):getFrameZoomFactor())
    assert.are.equal('side', view:getViewName())
    assert.is_true(view:setContentScaleFactor(2))
    assert.is_false(view:setContentScaleFactor(0))
    assert.are.equal(2, view:getContentScaleFactor())
    view['end'](view)
    assert.are.same({ redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8 },
                    cc.GLView:getGLContextAttrs())

    local cases = {
      { function() cc.GLViewImpl:createWithRect('side') end,
        'cc.GLViewImpl:createWithRect has wrong number of arguments: 1, was expecting 2\n ' },
      { function() cc.GLViewImpl:createWithRect('side', 5) end, "invalid arguments in function 'lua_cc_GLViewImpl_createWithRect'" },
      { function() cc.GLView:setGLContextAttrs({}) end, "invalid arguments in function 'lua_cc_GLView_setGLContextAttrs'" },
      { function() cc.GLView:setGLContextAttrs() end, 'cc.GLView:setGLContextAttrs has wrong number of arguments: 0, was expecting 1\n ' },
      { function() view:setDesignResolutionSize(960, 640) end,
        'cc.GLView:setDesignResolutionSize has wrong number of arguments: 2, was expecting 3 \n' },
    }
    for _, c in ipairs(cases) do
      local err = error_of(c[1])
      assert.are.equal(c[2], err:sub(-#c[2]))
    end
  end)
end)
