-- A seeded, stateful fuzz of every registered class and method: a pool of live
-- objects of many classes, and for each step a random method of an object's
-- class (or a static creator of a class) called with random arguments (pool
-- objects of right and wrong classes, freed objects, 0, -1, huge numbers, NaN,
-- inf, strings, record-shaped and malformed tables, handlers that call, remove
-- and collect, nil), interleaved with tree changes, retain and release,
-- garbage collection, coroutines, autorelease drains and frames; and steps
-- aimed at what random calls seldom line up: the protected children of
-- widgets, billboards and cameras of every flag drawn together, bodies in
-- contact whose nodes contact handlers free or give new bodies, with the
-- solve records kept; scenes with cameras of their own drawn inside scenes;
-- the program cache destroyed while nodes draw; numbers out of the int range
-- and undeclared enumeration values for objects that turn numbers into
-- integers; text stroked far wider than its glyphs; nil and freed actions in
-- every call that runs, holds or stops one; and contact handlers that add and
-- take away shapes, make and remove joints and change bodies while the world
-- steps. Four more reaches a run may leave out (M.REACH): exit and cleanup
-- handlers that move nodes between parents while removeAllChildren runs;
-- separate handlers that remove the node whose body another node takes; the
-- int maximum for any number parameter; label effects at large fonts.
--
-- The run is a function of the seed and the reach alone: the random numbers
-- come from the fuzz's own generator (the C library's rand is seeded with it
-- too), and no choice depends on an address or on the order of a table keyed
-- by objects.
-- The oracle is the process: a crash, a sanitizer report, a hang or a call
-- that ends the run fails the seed. Errors that bindings raise are expected.
-- The contact handlers check two things a script must never see: a node
-- being destroyed, and a solve record kept past its call alive again. After
-- each step no camera may be visiting, a wide stroke or a large label effect
-- may not cost far more than a thin one, a nil or freed action may not be
-- run or held without an error, and stopping one may not raise.
-- Scenes whose exit and cleanup handlers change the scenes while the director
-- pops to a level, replaces and pops them; and setParent with nil and other
-- nodes, after which no node may be listed under two parents.
local th = require 'testhost'

local M = {}

-- Park-Miller generator: exact in doubles, the same on every machine.
local state = 1
local function reseed(seed) state = seed % 2147483646 + 1 end
local function rnd()
  state = state * 16807 % 2147483647
  return state
end
local function int(a, b) return a + rnd() % (b - a + 1) end
local function chance(p) return rnd() < p * 2147483647 end
local function pick(list) return list[int(1, #list)] end

local registry = debug.getregistry()
local director = cc.Director:getInstance()

-- Reach that a run may leave out, one switch each (options.reach of M.run,
-- FUZZ_REACH of the spec): handlers that move nodes between parents while
-- removeAllChildren runs ('tree'); separate handlers that remove the node
-- whose body another node takes ('take'); the int maximum for any number
-- parameter ('intmax'); label effects of every kind at large fonts and
-- amounts ('effects'). M.DEFAULT_REACH is what a run has when it names
-- none: all of it.
M.REACH = { 'tree', 'take', 'intmax', 'effects' }
M.DEFAULT_REACH = M.REACH
local reach = {}

---------------------------------------------------------------------------
-- Classes and methods, as binding-dump lists them.

local classes, byLua, classOfMeta, classOfTable = {}, {}, {}, {}
local staticMethods = {} -- {cls =, m =}: creators and static functions of every class

local function class_table(luaName)
  local t = _G
  for part in luaName:gmatch('[^%.]+') do
    if type(t) ~= 'table' then return nil end
    t = rawget(t, part)
  end
  return type(t) == 'table' and t or nil
end

local function load_classes()
  for _, c in ipairs(th.classes()) do
    local mt = registry[c.lua]
    if type(mt) == 'table' and not byLua[c.lua] then
      local cls = { lua = c.lua, base = c.base, mt = mt, methods = {}, tbl = class_table(c.lua) or mt }
      local declared = {}
      for _, m in ipairs(c.methods) do
        declared[m.name] = true
        local f = rawget(mt, m.name)
        if type(f) == 'function' then
          cls.methods[#cls.methods + 1] = { name = m.name, kind = m.kind, counts = m.counts, f = f }
        end
      end
      -- The functions of the metatable that no declaration names: hand-written
      -- additions and the metamethods, in name order.
      local extra = {}
      for k, f in pairs(mt) do
        if type(k) == 'string' and type(f) == 'function' and not declared[k] then extra[#extra + 1] = k end
      end
      table.sort(extra)
      for _, k in ipairs(extra) do
        local kind = k:sub(1, 2) == '__' and 'meta' or 'lua'
        cls.methods[#cls.methods + 1] = { name = k, kind = kind, counts = {}, f = rawget(mt, k) }
      end
      for _, m in ipairs(cls.methods) do
        if m.kind == 'static' or m.kind == 'static-overloaded' or m.kind == 'constructor'
            or (m.kind == 'lua' and (m.name:find('^create') or m.name == 'new' or m.name:find('^get.*Instance$'))) then
          staticMethods[#staticMethods + 1] = { cls = cls, m = m }
        end
      end
      classes[#classes + 1] = cls
      byLua[c.lua] = cls
      classOfMeta[mt] = cls
      classOfTable[cls.tbl] = cls
    end
  end
end

local function is_a(cls, luaName)
  local seen = 0
  while cls and seen < 32 do
    if cls.lua == luaName then return true end
    cls = byLua[cls.base]
    seen = seen + 1
  end
  return false
end

---------------------------------------------------------------------------
-- Steering: calls that end or pause the run by design, or that reach outside
-- the test (network, URLs, files outside the scratch folder).

local scratch
local SKIP = {
  ['cc.Director'] = { endToLua = true, pause = true, stopAnimation = true },
  ['cc.GLView'] = { ['end'] = true },
  ['cc.Application'] = { openURL = true },
  ['cc.Console'] = { listenOnTCP = true, listenOnFileDescriptor = true, send = true, wait = true },
  ['cc.XMLHttpRequest'] = { send = true },
  ['cc.AssetsManager'] = { update = true, checkUpdate = true },
  ['cc.AssetsManagerEx'] = { update = true, checkUpdate = true, downloadFailedAssets = true },
}
-- Methods whose string arguments name files they write: each string becomes
-- a file name inside the scratch folder (a bare name for the render texture,
-- which writes below the writable path).
local WRITES = {
  ['cc.Image'] = { saveToFile = true },
  ['cc.RenderTexture'] = { saveToFile = true, saveToFileAsNonPMA = true, newImage = true },
  ['cc.FileUtils'] = { writeToFile = true, removeFile = true, removeDirectory = true, renameFile = true,
    createDirectory = true, writeStringToFile = true, writeDataToFile = true, writeValueMapToFile = true,
    writeValueVectorToFile = true, setWritablePath = true },
  ['cc.LocalStorage'] = 'all',
  ['cc.AssetsManager'] = 'all', ['cc.AssetsManagerEx'] = 'all',
}
local function listed(list, cls, name)
  local c = cls
  local seen = 0
  while c and seen < 32 do
    local e = list[c.lua]
    if e == 'all' or (type(e) == 'table' and e[name]) then return true end
    c = byLua[c.base]
    seen = seen + 1
  end
  return false
end

-- Returns false to skip the call; may rewrite args in place.
local function steer(cls, name, args, n)
  if listed(SKIP, cls, name) then return false end
  if listed(WRITES, cls, name) then
    for i = 1, n do
      if type(args[i]) == 'string' then
        local base = args[i]:gsub('[^%w_]', '')
        local file = 'w' .. base:sub(1, 12) .. (name:find('save') and '.png' or '')
        args[i] = is_a(cls, 'cc.RenderTexture') and file or scratch .. '/' .. file
      end
    end
  end
  -- A pop that would empty the scene stack ends the director.
  if is_a(cls, 'cc.Director') then
    if name == 'popScene' and select(3, th.director_state()) <= 1 then return false end
    -- A level beyond the int range converts to one that ends the director.
    if name == 'popToSceneStackLevel' and not (type(args[1]) == 'number' and args[1] >= 1 and args[1] < 2 ^ 31) then
      return false
    end
  end
  return true
end

---------------------------------------------------------------------------
-- The pool.

local POOL_MAX = 400
local pool = {}   -- {obj =, cls =, id =}
local nextId = 0
local known = setmetatable({}, { __mode = 'k' }) -- object -> its pool entry

local function pool_add(obj)
  if type(obj) ~= 'userdata' or known[obj] then return end
  local cls = classOfMeta[getmetatable(obj)]
  if not cls then return end
  nextId = nextId + 1
  local entry = { obj = obj, cls = cls, id = nextId }
  known[obj] = entry
  if #pool < POOL_MAX then
    pool[#pool + 1] = entry
  else
    local i = int(1, POOL_MAX)
    known[pool[i].obj] = nil
    pool[i] = entry
  end
end

local function harvest(...)
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    if type(v) == 'userdata' then
      pool_add(v)
    elseif type(v) == 'table' then
      for k = 1, 16 do
        local e = rawget(v, k)
        if e == nil then break end
        if type(e) == 'userdata' then pool_add(e) end
      end
    end
  end
end

local function pool_pick(luaName)
  if #pool == 0 then return nil end
  if luaName then
    -- A few tries for an object of the class (or one derived from it).
    for _ = 1, 12 do
      local e = pool[int(1, #pool)]
      if is_a(e.cls, luaName) then return e end
    end
  end
  return pool[int(1, #pool)]
end

-- The class a parameter probably wants, from words of the method's name.
local HINTS = {
  { 'Child', 'cc.Node' }, { 'Parent', 'cc.Node' }, { 'Node', 'cc.Node' }, { 'Target', 'cc.Node' },
  { 'Scene', 'cc.Scene' }, { 'Action', 'cc.Action' }, { 'Body', 'cc.PhysicsBody' },
  { 'Shape', 'cc.PhysicsShape' }, { 'Joint', 'cc.PhysicsJoint' }, { 'Listener', 'cc.EventListener' },
  { 'Event', 'cc.Event' }, { 'Texture', 'cc.Texture2D' }, { 'SpriteFrame', 'cc.SpriteFrame' },
  { 'Sprite', 'cc.Sprite' }, { 'Label', 'cc.Label' }, { 'Item', 'ccui.Widget' }, { 'Page', 'ccui.Widget' },
  { 'Widget', 'ccui.Widget' }, { 'Element', 'ccui.RichElement' }, { 'Cell', 'cc.TableViewCell' },
  { 'Bone', 'ccs.Bone' }, { 'Armature', 'ccs.Armature' }, { 'Component', 'cc.Component' },
  { 'Grid', 'cc.GridBase' }, { 'Program', 'cc.GLProgram' }, { 'Camera', 'cc.Camera' }, { 'Image', 'cc.Image' },
  { 'Animation', 'cc.Animation' }, { 'Layout', 'ccui.LayoutParameter' }, { 'Stencil', 'cc.Node' },
  { 'World', 'cc.PhysicsWorld' }, { 'Frame', 'ccs.Frame' }, { 'Timeline', 'ccs.Timeline' },
}
local function hint_of(name)
  for _, h in ipairs(HINTS) do
    if name:find(h[1], 1, true) then return h[2] end
  end
  return 'cc.Node'
end

---------------------------------------------------------------------------
-- Values.

local nan, inf = 0 / 0, math.huge
local NUMBERS = { 0, -1, 1, 2, 3, 0.5, -0.5, 10, 100, 255, 1e9, -1e9, 2 ^ 31, -2 ^ 31 - 1, 2 ^ 32, 2 ^ 53,
  1e300, -1e300, nan, inf, -inf }
local STRINGS = { '', 'x', 'fuzz', 'Arial', 'none.png', 'editor/panel.json', 'editor/knight.json',
  'editor/malformed.json', 'editor/menu.json', 'fixtures/ccexp_map.tmx', '../../examples/hello/res/snake.png',
  '../../examples/hello/res/snake.atlas', '../../examples/hello/res/snake.json', '%s%s%n', 'a\0b', '1.2.3.4',
  '3000000.0.0.0', '../../x', '/', 'http://127.0.0.1:1/x', 'enter', 'exit', 'cleanup', 'walk', 'fuzz.png' }
local long = string.rep('abc', 400)
STRINGS[#STRINGS + 1] = long

local value -- forward
local handler_depth = 0
local make_handler

local INT_EDGES = { 2 ^ 31 - 1, -2 ^ 31, 2 ^ 31 - 2, 2 ^ 32 - 1 }

local function number()
  if reach.intmax and chance(0.1) then return pick(INT_EDGES) end
  if chance(0.5) then return pick(NUMBERS) end
  if chance(0.5) then return int(0, 10) end
  return (int(0, 2000) - 1000) / 7
end

local function record()
  local k = int(1, 16)
  if k == 1 then return { x = number(), y = number() } end
  if k == 2 then return { width = number(), height = number() } end
  if k == 3 then return { x = number(), y = number(), width = number(), height = number() } end
  if k == 4 then return { r = int(0, 255), g = int(0, 255), b = int(0, 255), a = int(0, 255) } end
  if k == 5 then return { src = pick({ 0, 1, 770, 771, -1 }), dst = pick({ 0, 1, 771, 2 ^ 40 }) } end
  if k == 6 then return { x = number(), y = number(), z = number() } end
  if k == 7 then
    local t = {}
    for i = 1, int(0, 8) do t[i] = { x = number(), y = number() } end
    return t
  end
  if k == 8 then
    local t = {}
    for i = 1, 16 do t[i] = number() end
    return t
  end
  if k == 9 then return { fontFilePath = pick(STRINGS), fontSize = number(), outlineSize = number() } end
  if k == 10 then return { fontName = pick(STRINGS), fontSize = number(), dimensions = { width = 1, height = 1 } } end
  if k == 11 then
    local t = {}
    for i = 1, int(0, 5) do
      local e = pool_pick()
      t[i] = e and e.obj or i
    end
    return t
  end
  if k == 12 then return { a = number(), b = number(), c = number(), d = number(), tx = number(), ty = number() } end
  -- Malformed.
  if k == 13 then return { x = 'a', y = {}, width = false, [1] = 'q' } end
  if k == 14 then
    local t = {}
    t[1] = t
    t.x = t
    return t
  end
  if k == 15 then
    return setmetatable({}, { __index = function() error('fuzz: a record that raises on read') end })
  end
  return { { {} }, 'y', { x = 'a' }, n = -1 }
end

local function object_value(name)
  local e = pool_pick(chance(0.6) and hint_of(name) or nil)
  return e and e.obj or nil
end

-- A random argument for a parameter of the method name.
value = function(name)
  local k = int(1, 20)
  if k <= 6 then return object_value(name) end
  if k <= 9 then return number() end
  if k <= 11 then return pick(STRINGS) end
  if k <= 14 then return record() end
  if k <= 16 then return make_handler() end
  if k == 17 then return nil end
  if k == 18 then return chance(0.5) end
  if k == 19 then
    local c = pick(classes)
    return c.tbl
  end
  return pick({ io.stdout, coroutine.create(function() end), {}, -0.0 })
end

---------------------------------------------------------------------------
-- Calls.

local trace -- file of the call lines, when tracing
local recent, recentN = {}, 0
local calls = 0
local call_method -- forward

local function describe_value(v)
  local t = type(v)
  if t == 'userdata' then
    local e = known[v]
    if e then return '<' .. e.cls.lua .. '#' .. e.id .. '>' end
    local cls = classOfMeta[getmetatable(v)]
    return '<' .. (cls and cls.lua or 'userdata') .. '>'
  elseif t == 'string' then
    return string.format('%q', #v > 40 and v:sub(1, 40) .. '...' or v)
  elseif t == 'number' then
    if v ~= v then return 'nan' end
    return tostring(v)
  elseif t == 'table' then
    local c = classOfMeta[v] or classOfTable[v]
    if c then return c.lua end
    return '{table}'
  end
  return tostring(t == 'function' and 'function' or t == 'thread' and 'thread' or v)
end

local function note(text)
  recentN = recentN + 1
  recent[(recentN - 1) % 40 + 1] = text
  if trace then
    trace:write('fuzz| ', text, '\n')
    trace:flush()
  end
end

local function fail(message)
  local lines = {}
  for i = math.max(1, recentN - 39), recentN do lines[#lines + 1] = recent[(i - 1) % 40 + 1] end
  error(message .. '\nthe last calls:\n' .. table.concat(lines, '\n'), 0)
end

-- What a handler found wrong (an error there would go to the engine's report).
local violation

local function check_run()
  if violation then
    local v = violation
    violation = nil
    fail(v)
  end
  local ended, paused = th.director_state()
  if ended then fail('the director ended') end
  if paused then fail('the director is paused') end
  -- Outside a draw pass no camera is visiting.
  local ok, camera = pcall(cc.Camera.getVisitingCamera, cc.Camera)
  if ok and camera ~= nil then fail('a camera is visiting outside a draw pass') end
end

local function arg_count(m)
  if #m.counts > 0 and chance(0.75) then return m.counts[int(1, #m.counts)] end
  return int(0, 5)
end

-- Calls method m of class cls with self and n random arguments.
local function invoke(cls, m, self, label)
  local n = arg_count(m)
  local args = {}
  for i = 1, n do args[i] = value(m.name) end
  if not steer(cls, m.name, args, n) then return end
  calls = calls + 1
  local parts = {}
  for i = 1, n do parts[i] = describe_value(args[i]) end
  note(string.format('%d %s:%s(%s%s%s)', calls, label, m.name, describe_value(self), n > 0 and '; ' or '',
    table.concat(parts, ', ')))
  local results = { pcall(m.f, self, unpack(args, 1, n)) }
  if results[1] then
    harvest(unpack(results, 2, table.maxn(results)))
  end
end

local function method_of(cls)
  -- The class itself, or one of its bases.
  local c = cls
  while chance(0.3) and byLua[c.base] do c = byLua[c.base] end
  if #c.methods == 0 then return nil end
  local m = pick(c.methods)
  if m.kind == 'meta' and not chance(0.1) then m = pick(c.methods) end
  return c, m
end

call_method = function()
  local e = pool_pick()
  if not e then return end
  local c, m = method_of(e.cls)
  if not m then return end
  local self = e.obj
  if m.kind == 'static' or m.kind == 'static-overloaded' or m.kind == 'constructor' then
    if chance(0.7) then self = c.tbl end
  end
  invoke(c, m, self, c.lua)
end

local function call_static()
  local s = pick(staticMethods)
  local self = s.cls.tbl
  if chance(0.05) then self = nil end
  invoke(s.cls, s.m, self, s.cls.lua)
end

-- A method of one class called with a self of another (or none).
local function call_wrong_self()
  local c = pick(classes)
  if #c.methods == 0 then return end
  local m = pick(c.methods)
  local self
  local k = int(1, 4)
  if k == 1 then self = nil elseif k == 2 then self = c.tbl elseif k == 3 then self = number() else
    local e = pool_pick()
    self = e and e.obj
  end
  invoke(c, m, self, c.lua)
end

---------------------------------------------------------------------------
-- Handlers: what the engine calls back may call, remove and collect.

local function running()
  return director:getRunningScene()
end

local function some_node()
  local e = pool_pick('cc.Node')
  if e and is_a(e.cls, 'cc.Node') then return e.obj end
  return nil
end

make_handler = function()
  local k = int(1, 11)
  return function(...)
    if handler_depth >= 2 then return end
    handler_depth = handler_depth + 1
    local ok, err = pcall(function(...)
      harvest(...)
      if k == 1 then return end
      if k == 2 then error('fuzz: a handler that raises') end
      if k == 3 then call_method() end
      if k == 4 then
        local node = some_node()
        if node then node:removeFromParent() end
      end
      if k == 5 then
        local scene = running()
        if scene then scene:removeAllChildren() end
      end
      if k == 6 then collectgarbage('collect') end
      if k == 7 then
        local node = some_node()
        if node then node:stopAllActions() end
      end
      if k == 8 then
        local node = some_node()
        if node then node:cleanup() end
      end
      if k == 9 then coroutine.yield(1) end
      if k == 11 then
        local camera = cc.Camera:getVisitingCamera()
        if camera then
          harvest(camera)
          camera:getCameraFlag()
        end
      end
    end, ...)
    handler_depth = handler_depth - 1
    if not ok and k == 2 then error(err, 0) end
    if k == 10 then return value('handler') end
    return chance(0.5)
  end
end

---------------------------------------------------------------------------
-- The other steps.

local function tree_change()
  local k = int(1, 8)
  local node = some_node()
  local ok = true
  if k == 1 and node then
    note('tree: add to the running scene <' .. (known[node] and known[node].id or '?') .. '>')
    pcall(function() running():addChild(node, int(-2, 2)) end)
  elseif k == 2 and node then
    local parent = some_node()
    note('tree: add under another node')
    if parent then pcall(function() parent:addChild(node) end) end
  elseif k == 3 and node then
    note('tree: remove from parent')
    pcall(function() node:removeFromParent() end)
  elseif k == 4 then
    note('tree: replace the running scene')
    local scene = chance(0.5) and pool_pick('cc.Scene')
    scene = scene and is_a(scene.cls, 'cc.Scene') and scene.obj or cc.Scene:create()
    pcall(director.replaceScene, director, scene)
  elseif k == 5 then
    note('tree: a transition to a new scene')
    pcall(function()
      local scene = cc.Scene:create()
      harvest(scene)
      local t = pick({ cc.TransitionFade, cc.TransitionCrossFade, cc.TransitionSlideInL, cc.TransitionMoveInB,
        cc.TransitionRotoZoom, cc.TransitionPageTurn })
      local tr = t == cc.TransitionPageTurn and t:create(0.1, scene, false) or t:create(pick({ 0, 0.05, 0.5 }), scene)
      harvest(tr)
      director:replaceScene(tr)
    end)
  elseif k == 6 and node then
    note('tree: run an action')
    pcall(function()
      local a = pool_pick('cc.Action')
      if a and is_a(a.cls, 'cc.Action') then node:runAction(a.obj) end
    end)
  elseif k == 7 then
    note('tree: remove the running scene\'s children')
    pcall(function() running():removeAllChildren() end)
  else
    ok = false
  end
  return ok
end

local retained = {}
local function retain_release()
  if #retained > 0 and chance(0.5) then
    local i = int(1, #retained)
    local obj = retained[i]
    table.remove(retained, i)
    note('release')
    pcall(function() obj:release() end)
  else
    local e = pool_pick()
    if e then
      note('retain <' .. e.id .. '>')
      local obj = e.obj
      if pcall(function() obj:retain() end) then retained[#retained + 1] = obj end
    end
  end
end

local coroutines = {}
local function coroutine_step()
  if #coroutines > 0 and chance(0.6) then
    local i = int(1, #coroutines)
    local co = coroutines[i]
    note('coroutine: resume')
    local ok = coroutine.resume(co)
    if not ok or coroutine.status(co) == 'dead' then table.remove(coroutines, i) end
  else
    local steps = int(1, 4)
    local co = coroutine.create(function()
      for _ = 1, steps do
        call_method()
        coroutine.yield()
      end
    end)
    note('coroutine: start')
    local ok = coroutine.resume(co)
    if ok and coroutine.status(co) ~= 'dead' and #coroutines < 16 then coroutines[#coroutines + 1] = co end
  end
end

local function frame()
  local n, dt = chance(0.2) and 2 or 1, pick({ 1 / 60, 1 / 60, 0.001, 0.25, 2 })
  note(string.format('frames: %d of %g s', n, dt))
  th.step(n, dt)
end

---------------------------------------------------------------------------
-- Targeted steps.

local function of_class(luaName)
  local e = pool_pick(luaName)
  if e and is_a(e.cls, luaName) then return e end
  return nil
end

-- A few calls of methods of the object's class with arguments of the kinds
-- setters take, a new size among them (a widget lays its renderers out again).
local PLAIN = { 0, 1, 2, 0.5, 40, 'fuzz', 'Arial', true, false, { x = 1, y = 2 }, { width = 30, height = 20 },
  { r = 10, g = 20, b = 30, a = 255 } }
local function use_object(e)
  local obj = e.obj
  if chance(0.5) then
    note('use: a new size')
    pcall(function() obj:setContentSize({ width = int(1, 120), height = int(1, 80) }) end)
  end
  for _ = 1, int(1, 4) do
    local c, m = method_of(e.cls)
    if m and m.kind ~= 'meta' then
      local n = #m.counts > 0 and m.counts[int(1, #m.counts)] or int(0, 2)
      local args = {}
      for i = 1, n do args[i] = pick(PLAIN) end
      if steer(c, m.name, args, n) then
        calls = calls + 1
        note(string.format('%d use: %s:%s(%d plain arguments)', calls, c.lua, m.name, n))
        local results = { pcall(m.f, obj, unpack(args, 1, n)) }
        if results[1] then harvest(unpack(results, 2, table.maxn(results))) end
      end
    end
  end
end

-- The protected children of a widget (or any protected node) taken away as a
-- script can: all of them, one renderer, one by tag; then the node is used.
local WIDGETS = {
  function() return ccui.Button:create() end, function() return ccui.CheckBox:create() end,
  function() return ccui.ImageView:create() end, function() return ccui.LoadingBar:create() end,
  function() return ccui.Slider:create() end, function() return ccui.Text:create('t', 'Arial', 12) end,
  function() return ccui.TextField:create() end, function() return ccui.Layout:create() end,
  function() return ccui.ScrollView:create() end, function() return ccui.ListView:create() end,
  function() return ccui.PageView:create() end, function() return ccui.RichText:create() end,
  function() return ccui.Scale9Sprite:create() end, function() return ccui.TextBMFont:create() end,
  function() return ccui.TextAtlas:create() end,
  function() return ccui.EditBox:create({ width = 80, height = 20 }, ccui.Scale9Sprite:create()) end,
}

local function protected_step()
  local e = chance(0.5) and of_class('cc.ProtectedNode')
  if not e then
    -- A new widget in the running scene: the pool's may have gone.
    local ok, w = pcall(pick(WIDGETS))
    if not ok or not w then return end
    harvest(w)
    e = known[w]
    if not e then return end
    note(string.format('protected: a new <%s#%d> in the running scene', e.cls.lua, e.id))
    if chance(0.3) then pcall(function() w:setBackGroundColorType(int(0, 2)) end) end
    pcall(function() running():addChild(w) end)
  end
  local w = e.obj
  local k = int(1, 6)
  note(string.format('protected: removal %d on <%s#%d>', k, e.cls.lua, e.id))
  pcall(function()
    if k == 1 then
      w:removeAllProtectedChildren()
    elseif k == 2 then
      w:removeAllProtectedChildrenWithCleanup(chance(0.5))
    elseif k <= 4 then
      local child = chance(0.5) and w.getVirtualRenderer and w:getVirtualRenderer()
        or w:getProtectedChildByTag(int(-1, 2)) or some_node()
      harvest(child)
      if k == 3 then
        w:removeProtectedChild(child, chance(0.5))
      else
        local tag = int(1, 4)
        child:setTag(tag)
        w:removeProtectedChildByTag(tag)
      end
    elseif k == 5 then
      local child = some_node()
      if child then w:addProtectedChild(child, int(-2, 2), int(-1, 4)) end
    else
      running():addChild(w)
    end
  end)
  if chance(0.5) then
    note('drain')
    th.drain()
  end
  use_object(e)
end

local FLAGS = { 1, 2, 4, 8, 16, 32, 64, 128, 256 }

-- Billboards of both modes and cameras of every flag, set in the running
-- scene, inside billboards or other nodes; masks given; then drawn.
local function camera_step()
  local k = int(1, 5)
  note('camera: step ' .. k)
  pcall(function()
    if k == 1 then
      local b = cc.BillBoard:create(pick({ '../../examples/hello/res/snake.png', 'none.png' }), int(0, 1))
        or cc.BillBoard:create(int(0, 1))
      harvest(b)
      b:setPosition3D({ x = int(0, 400), y = int(0, 300), z = int(-100, 100) })
      local parent = chance(0.6) and running() or some_node()
      if parent then parent:addChild(b) end
    elseif k == 2 then
      local camera = chance(0.7) and cc.Camera:createPerspective(60, 1.5, 1, 1000)
        or cc.Camera:createOrthographic(480, 320, -1024, 1024)
      harvest(camera)
      camera:setCameraFlag(pick(FLAGS))
      camera:setPosition3D({ x = int(-200, 600), y = int(-200, 500), z = int(-300, 600) })
      if chance(0.7) then pcall(camera.lookAt, camera, { x = int(0, 400), y = int(0, 300), z = 0 }) end
      local host = of_class('cc.BillBoard')
      local parent = (host and chance(0.5) and host.obj) or (chance(0.5) and running()) or some_node()
      if parent then parent:addChild(camera) end
    elseif k == 3 then
      local node = some_node()
      local mask = 0
      for _ = 1, int(1, 3) do mask = mask + pick(FLAGS) end
      if node then node:setCameraMask(math.min(mask, 511), chance(0.7)) end
    elseif k == 4 then
      local c = of_class('cc.Camera')
      if c then c.obj:setCameraFlag(pick(FLAGS)) end
    else
      local b = of_class('cc.BillBoard')
      if b then b.obj:setMode(int(0, 1)) end
    end
  end)
  if chance(0.3) then
    note('frames: 1')
    th.step(1)
  end
end

-- Contact handlers that free the nodes of the bodies in contact, take bodies
-- out of the world, move them, and keep what they are handed.
local BEGIN, SEPARATE = 53, 56
local PRESOLVE = 54
local returned = {} -- solve records whose calls have returned
local touching = {} -- nodes given bodies in contact
local listeners = {} -- the contact listeners added

local function check_nodes(contact)
  for _, get in ipairs({ 'getShapeA', 'getShapeB' }) do
    local ok, shape = pcall(contact[get], contact)
    local body = ok and shape and shape:getBody()
    local node = body and body:getNode()
    if node then
      local live, count = pcall(node.getReferenceCount, node)
      if live and count == 0 then violation = 'a contact handler was handed a node being destroyed' end
      harvest(shape, body, node)
    end
  end
end

local function check_record(record)
  for _, r in ipairs(returned) do
    if rawequal(r, record) then violation = 'a solve record kept past its call is handed out again' end
    if pcall(r.getFriction, r) then violation = 'a solve record kept past its call is live again' end
  end
end

-- A body that takes part in contacts, for a node that gets a new one.
local function contact_body()
  local body = chance(0.7) and cc.PhysicsBody:createCircle(12) or cc.PhysicsBody:createBox({ width = 20, height = 20 })
  body:setContactTestBitmask(-1)
  if chance(0.5) then body:setGravityEnable(false) end
  harvest(body)
  return body
end

local replacing -- the node whose body the script replaces or takes away now
local taking -- set while a node takes the body of a node in contact

local function world_of_running()
  local scene = running()
  return scene and scene:getPhysicsWorld()
end

-- A joint between two bodies, of a random kind.
local function joint_between(a, b)
  local p, q = { x = int(-10, 10), y = int(-10, 10) }, { x = int(-10, 10), y = int(-10, 10) }
  local k = int(1, 8)
  if k == 1 then return cc.PhysicsJointPin:construct(a, b, p) end
  if k == 2 then return cc.PhysicsJointFixed:construct(a, b, p) end
  if k == 3 then return cc.PhysicsJointDistance:construct(a, b, p, q) end
  if k == 4 then return cc.PhysicsJointSpring:construct(a, b, p, q, 10, 0.5) end
  if k == 5 then return cc.PhysicsJointLimit:construct(a, b, p, q) end
  if k == 6 then return cc.PhysicsJointRotarySpring:construct(a, b, 10, 0.5) end
  if k == 7 then return cc.PhysicsJointGear:construct(a, b, 0, 2) end
  return cc.PhysicsJointMotor:construct(a, b, 1)
end

-- Changes a contact handler makes to the world while it steps: shapes added
-- and taken away, joints made and removed, bodies changed, and a cleanup
-- handler that gives a node a body while the step runs.
local function step_change(contact, body, node, shape)
  local k = int(1, 6)
  note('contact: a change during the step, ' .. k)
  if k == 1 and body then
    body:addShape(chance(0.5) and cc.PhysicsShapeCircle:create(int(2, 10))
      or cc.PhysicsShapeBox:create({ width = int(2, 20), height = int(2, 20) }))
  elseif k == 2 and body then
    if chance(0.5) and shape then body:removeShape(shape) else body:removeAllShapes() end
  elseif k == 3 then
    local a, b = contact:getShapeA(), contact:getShapeB()
    a, b = a and a:getBody(), b and b:getBody()
    local world = world_of_running()
    if a and b and world then
      local joint = joint_between(a, b)
      if joint then world:addJoint(joint) end
    end
  elseif k == 4 then
    local world = world_of_running()
    if world then world:removeAllJoints() end
  elseif k == 5 and body then
    local c = int(1, 6)
    if c == 1 then body:setDynamic(chance(0.5))
    elseif c == 2 then body:setEnable(chance(0.3))
    elseif c == 3 then body:setMass(pick({ 0, 1, 100, inf }))
    elseif c == 4 then body:setCategoryBitmask(pick({ 0, 1, -1 }))
    elseif c == 5 then body:setVelocity({ x = int(-500, 500), y = int(-500, 500) })
    else body:setRotationEnable(chance(0.5)) end
  elseif node then
    node:registerScriptHandler(function(event)
      if event ~= 'cleanup' then return end
      pcall(function()
        local other = chance(0.5) and node or some_node()
        if other then other:setPhysicsBody(contact_body()) end
      end)
    end)
    node:removeFromParent()
  end
end

local function chaos(contact)
  local k = int(1, 12)
  pcall(function()
    if replacing and chance(0.8) then
      -- The node whose old body is leaving the world gets another one.
      local n = replacing
      replacing = nil
      n:setPhysicsBody(contact_body())
      return
    end
    local shape = chance(0.5) and contact:getShapeA() or contact:getShapeB()
    local body = shape and shape:getBody()
    local node = body and body:getNode()
    if taking and node and chance(0.7) then
      -- The body leaves the world while another node takes it: its node
      -- goes, and nothing else holds it.
      node:removeFromParent()
      collectgarbage('step')
      return
    end
    if k >= 11 then return step_change(contact, body, node, shape) end
    if k == 1 and node then
      node:removeFromParent()
    elseif k == 2 and node and node:getParent() then
      node:getParent():removeAllChildren()
    elseif k == 3 and body then
      body:removeFromWorld()
    elseif k == 4 and node then
      node:setPhysicsBody(nil)
    elseif k == 5 and body then
      local other = some_node()
      if other then other:setPhysicsBody(body) end
    elseif k == 6 then
      collectgarbage('step')
    elseif k == 7 then
      call_method()
    elseif k >= 8 and node then
      -- A new body for the node whose body may be the one being replaced or
      -- taken away right now, and then perhaps the node let go.
      node:setPhysicsBody(contact_body())
      if k == 9 then node:removeFromParent() end
    end
  end)
end

local function contact_handler(kind)
  return function(contact, record)
    if handler_depth >= 2 then return true end
    handler_depth = handler_depth + 1
    pcall(check_nodes, contact)
    if record then check_record(record) end
    harvest(contact, record)
    chaos(contact)
    if record then
      returned[#returned + 1] = record
      if #returned > 8 then table.remove(returned, 1) end
    end
    handler_depth = handler_depth - 1
    if kind == BEGIN or kind == PRESOLVE then return chance(0.9) end
  end
end

-- The running scene, made one with a physics world if it has none, with the
-- contact listeners in place.
local function physics_scene()
  local scene = running()
  if not scene or not scene:getPhysicsWorld() then
    scene = cc.Scene:createWithPhysics()
    harvest(scene)
    director:replaceScene(scene)
    th.step(1)
    scene = running()
  end
  if #listeners < 2 then
    local l = cc.EventListenerPhysicsContact:create()
    for kind = BEGIN, SEPARATE do l:registerScriptHandler(contact_handler(kind), kind) end
    director:getEventDispatcher():addEventListenerWithFixedPriority(l, int(1, 3))
    l:retain()
    listeners[#listeners + 1] = l
    harvest(l)
  end
  return scene
end

local function contact_step()
  note('contact: bodies in contact')
  pcall(function()
    local scene = physics_scene()
    -- Overlapping bodies under one parent, some nested in each other.
    local parent = cc.Node:create()
    scene:addChild(parent)
    local last = parent
    for i = 1, int(2, 3) do
      local n = chance(0.5) and cc.Sprite:create() or cc.Node:create()
      n:setPosition(200 + i * 4, 160 + i * 3)
      n:setPhysicsBody(contact_body())
      local under = chance(0.7) and parent or last
      under:addChild(n)
      last = n
      harvest(n)
      touching[#touching + 1] = n
      if #touching > 8 then table.remove(touching, 1) end
    end
    harvest(parent)
  end)
  note('frames: 1')
  th.step(1)
  if chance(0.7) and #touching > 0 then
    -- The body of a node in contact replaced or taken away: the separate
    -- handlers run while the old body leaves the world, and may give the
    -- node yet another body; then the node goes and the world steps.
    local n = touching[int(1, #touching)]
    local k = int(1, 3)
    note('contact: the body of a node in contact ' .. (k == 1 and 'taken away' or 'replaced'))
    pcall(function()
      replacing = n
      if k == 1 then
        n:setPhysicsBody(nil)
      else
        n:setPhysicsBody(contact_body())
      end
      replacing = nil
      if chance(0.6) then n:removeFromParent() end
    end)
    replacing = nil
    if chance(0.5) then
      note('collect')
      collectgarbage('collect')
    end
    note('frames: 2')
    th.step(2)
  end
  if chance(0.4) then
    note('contact: a node lets its children go')
    local e = of_class('cc.Node')
    if e then pcall(function() e.obj:removeAllChildren() end) end
  end
end

-- Scenes drawn inside scenes, each with a camera of its own, and draw
-- handlers there that read the visiting camera and may take the middle scene
-- away while the frame's commands run.
local function visiting_camera_use()
  local camera = cc.Camera:getVisitingCamera()
  if camera then
    harvest(camera)
    camera:getCameraFlag()
    camera:getViewProjectionMatrix()
  end
end

local function scene_camera_step()
  note('cameras: scenes inside scenes')
  local middle
  pcall(function()
    local outer = chance(0.8) and running() or some_node()
    if not outer then return end
    local inner
    for depth = 1, int(2, 3) do
      local scene = cc.Scene:create()
      harvest(scene)
      if chance(0.8) then
        local camera = chance(0.5) and cc.Camera:createPerspective(60, 1.5, 1, 1000)
          or cc.Camera:createOrthographic(480, 320, -1024, 1024)
        camera:setCameraFlag(pick({ 1, 2, 4 }))
        camera:setPosition3D({ x = 240, y = 160, z = int(100, 600) })
        scene:addChild(camera)
        harvest(camera)
      end
      scene:setCameraMask(pick({ 1, 3, 7 }), true)
      outer:addChild(scene)
      if depth == 1 then middle = scene end
      outer, inner = scene, scene
    end
    local sprite = cc.Sprite:create('../../examples/hello/res/snake.png')
    if sprite then
      sprite:setPosition(int(0, 480), int(0, 320))
      inner:addChild(sprite)
      harvest(sprite)
    end
    for _ = 1, int(1, 2) do
      local g = cc.GLNode:create()
      harvest(g)
      local k = int(1, 4)
      g:registerScriptDrawHandler(function()
        if handler_depth >= 2 then return end
        handler_depth = handler_depth + 1
        pcall(function()
          visiting_camera_use()
          if k == 1 and middle then
            middle:removeFromParent()
            collectgarbage('collect')
          elseif k == 2 then
            local c = of_class('cc.Camera')
            if c then c.obj:removeFromParent() end
          elseif k == 3 then
            call_method()
          end
        end)
        handler_depth = handler_depth - 1
      end)
      ;(chance(0.6) and inner or middle):addChild(g)
    end
    if chance(0.5) then
      inner:scheduleUpdateWithPriorityLua(function()
        pcall(visiting_camera_use)
      end, 0)
    end
  end)
  middle = chance(0.5) and middle or nil
  note('frames: 1')
  th.step(1)
end

-- The program cache destroyed while nodes draw: between a render texture's
-- begin and end, from a draw handler or a callback of the frame, and before
-- a tile map under a turned, scaled node is drawn into a render texture.
local function tile_map_xml()
  local orientation = pick({ 'orthogonal', 'isometric', 'hexagonal', 'staggered' })
  local tiles = {}
  for i = 1, 9 do tiles[i] = tostring(pick({ 0, 1, 2, 2147483649, 3221225474 })) end
  return string.format('<map orientation="%s" width="3" height="3" tilewidth="16" tileheight="16" '
    .. 'hexsidelength="%d" staggeraxis="%s" staggerindex="%s">'
    .. '<tileset firstgid="1" name="t" tilewidth="16" tileheight="16">'
    .. '<image source="../../examples/hello/res/snake.png" width="32" height="16"/></tileset>'
    .. '<layer name="g" width="3" height="3"><data encoding="csv">%s</data></layer></map>',
    orientation, pick({ 0, 6, 8 }), pick({ 'x', 'y' }), pick({ 'odd', 'even' }), table.concat(tiles, ','))
end

local function tile_map()
  local maker = chance(0.5) and cc.TMXTiledMap or ccexp.TMXTiledMap
  local map = maker:createWithXML(tile_map_xml(), '')
  harvest(map)
  return map
end

local function drawable()
  local k = int(1, 6)
  local node
  if k == 1 then
    node = cc.Sprite:create('../../examples/hello/res/snake.png')
  elseif k == 2 then
    node = cc.Label:createWithSystemFont('fuzz', 'Arial', 14)
  elseif k == 3 then
    node = tile_map()
  elseif k == 4 then
    node = cc.ParticleSystemQuad:createWithTotalParticles(8)
  elseif k == 5 then
    node = cc.DrawNode:create()
    node:drawDot({ x = 4, y = 4 }, 3, { r = 1, g = 0, b = 0, a = 1 })
  else
    node = some_node()
  end
  harvest(node)
  return node
end

local function destroy_programs()
  note('program: the cache destroyed')
  cc.GLProgramCache:destroyInstance()
end

local function program_step()
  local k = int(1, 5)
  note('program: step ' .. k)
  pcall(function()
    if k == 1 then
      local rt = cc.RenderTexture:create(int(8, 64), int(8, 64))
      harvest(rt)
      local node = drawable()
      rt:begin()
      pcall(function() node:visit() end)
      destroy_programs()
      rt:endToLua()
    elseif k == 2 then
      local g = cc.GLNode:create()
      harvest(g)
      g:registerScriptDrawHandler(function() pcall(destroy_programs) end)
      local scene = running()
      scene:addChild(drawable() or cc.Node:create())
      scene:addChild(g, int(-1, 1))
      scene:addChild(drawable() or cc.Node:create())
    elseif k == 3 then
      local node = drawable()
      running():addChild(node)
      node:runAction(cc.CallFunc:create(function() pcall(destroy_programs) end))
    elseif k == 4 then
      destroy_programs()
      local holder = cc.Node:create()
      harvest(holder)
      holder:setRotation(int(1, 359))
      holder:setScale(pick({ 0.5, 2, -1, 3.5 }))
      holder:addChild(tile_map())
      for _ = 1, int(0, 4) do call_method() end
      local rt = cc.RenderTexture:create(64, 64)
      harvest(rt)
      rt:begin()
      holder:visit()
      rt:endToLua()
    else
      running():addChild(drawable() or cc.Node:create())
      destroy_programs()
    end
  end)
  note('frames: 1')
  th.step(1)
end

-- Numbers that do not fit an int (NaN, infinities, huge ones) and values that
-- no enumeration declares, for every number argument of a few calls on
-- objects whose methods turn numbers into integers: tile layers of every
-- orientation, a playing armature and the scheduler, text widgets, timelines
-- and their frames, or any object of the pool. Then a frame runs them.
local EXTREMES = { nan, inf, -inf, 1e30, -1e30, 1e300, 2 ^ 31, 2 ^ 31 - 1, -2 ^ 31, -2 ^ 31 - 1, 2 ^ 32,
  2 ^ 53, 2 ^ 63, -2 ^ 63, -1, 3, 7, 255, 65536 }
local function extreme_value()
  local k = int(1, 8)
  if k <= 5 then return pick(EXTREMES) end
  if k == 6 then return { x = pick(EXTREMES), y = pick(EXTREMES) } end
  if k == 7 then return { width = pick(EXTREMES), height = pick(EXTREMES) } end
  return pick(PLAIN)
end

local NUMBER_TARGETS = {
  function()
    local layer = tile_map():getLayer('g')
    harvest(layer)
    return layer
  end,
  function()
    ccs.ArmatureDataManager:getInstance():addArmatureFileInfo('editor/knight.json')
    local armature = ccs.Armature:create('knight')
    running():addChild(armature)
    armature:getAnimation():play('swing')
    harvest(armature)
    return chance(0.8) and armature:getAnimation() or armature
  end,
  function() return director:getScheduler() end,
  function() return ccui.Text:create('fuzz', 'Arial', 12) end,
  function() return ccui.TextField:create() end,
  function() return ccs.Timeline:create() end,
  function() return ccs.ActionTimeline:create() end,
  function() return cc.CSLoader:createTimeline('editor/panel.json') end,
  function() return ccs.InnerActionFrame:create() end,
  function()
    local e = pool_pick()
    return e and e.obj
  end,
}

local function numbers_step()
  local ok, target = pcall(pick(NUMBER_TARGETS))
  if not ok or type(target) ~= 'userdata' then return end
  harvest(target)
  local e = known[target]
  if not e then return end
  note(string.format('numbers: calls on <%s#%d>', e.cls.lua, e.id))
  for _ = 1, int(1, 4) do
    local c, m = method_of(e.cls)
    if m and m.kind ~= 'meta' then
      local n = #m.counts > 0 and m.counts[int(1, #m.counts)] or int(1, 3)
      local args = {}
      for i = 1, n do args[i] = extreme_value() end
      if steer(c, m.name, args, n) then
        calls = calls + 1
        local parts = {}
        for i = 1, n do parts[i] = describe_value(args[i]) end
        note(string.format('%d numbers: %s:%s(%s)', calls, c.lua, m.name, table.concat(parts, ', ')))
        local results = { pcall(m.f, target, unpack(args, 1, n)) }
        if results[1] then harvest(unpack(results, 2, table.maxn(results))) end
      end
    end
  end
  if chance(0.5) then
    note('frames: 1')
    th.step(1)
  end
end

-- Text textures and labels stroked far wider than their glyphs. A stroke is
-- bounded by what a frame can afford: the first draw of text stroked 1e9 px
-- or more may cost no more than 25 times that of the same text with a thin
-- stroke, or a few seconds, whichever is more.
local FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
local WIDE = { 1e9, 2 ^ 31, 1e30, inf, 300, 128 }
local function stroke_cost(k, text, size, stroke)
  local started = os.clock()
  pcall(function()
    if k == 1 then
      local t = cc.Texture2D:new()
      harvest(t)
      t:initWithString(text, { fontName = pick({ 'Arial', FONT }), fontSize = size, strokeEnabled = true,
        strokeSize = stroke, fontFillColor = { r = 255, g = 255, b = 255 },
        strokeColor = { r = 0, g = 0, b = 0 } })
    else
      local label
      if k == 2 then
        label = cc.Label:create()
        label:setTTFConfig({ fontFilePath = FONT, fontSize = size })
        label:setString(text)
      elseif k == 3 then
        label = cc.Label:createWithSystemFont(text, 'Arial', size)
      else
        label = ccui.Text:create(text, FONT, size)
      end
      harvest(label)
      label:enableOutline({ r = 255, g = 0, b = 0, a = 255 }, stroke)
      running():addChild(label)
      th.step(1)
    end
  end)
  return os.clock() - started
end

local function stroke_step()
  local k = int(1, 4)
  -- Letters of their own for each step, so that each draw is a first draw.
  local text = ''
  for _ = 1, int(2, 4) do text = text .. string.char(int(33, 126)) end
  local size = k == 1 and int(20, 40) or pick({ 40, 120, 300 })
  local wide = pick(WIDE)
  note(string.format('stroke: kind %d, %q at %d, stroke %s', k, text, size, describe_value(wide)))
  local thin = stroke_cost(k, text, size, k == 1 and 2 or 4)
  local cost = stroke_cost(k, text, size, wide)
  -- A huge stroke may cost 25 times a thin one, or 1 s of CPU in Release:
  -- the fuzz runs in the sanitizer build, which strokes some fifteen times
  -- slower, so its second bound is 15 s.
  if wide >= 1e9 and cost > math.max(25 * thin, 15) then
    violation = string.format('a stroke of %s cost %.1f s of CPU, one of %d px %.2f s', describe_value(wide), cost,
      k == 1 and 2 or 4, thin)
  end
end

-- Exit and cleanup handlers that move nodes between parents while
-- removeAllChildren (or a removal from the parent) runs: a child already
-- taken out is still listed until all are, so a later child's handler may
-- add the parent under it or under its children, re-add a child, or move
-- the nodes elsewhere. The handlers never clean up a node themselves (that
-- makes exponential work of the script's own making).
local function tree_handler_step()
  note('tree: handlers move nodes while children are removed')
  pcall(function()
    local top = cc.Node:create()
    running():addChild(top)
    local parent = cc.Node:create()
    top:addChild(parent)
    local nodes = { top, parent }
    for _ = 1, int(2, 4) do
      local child = cc.Node:create()
      parent:addChild(child)
      nodes[#nodes + 1] = child
      for _ = 1, int(0, 2) do
        local g = cc.Node:create()
        child:addChild(g)
        nodes[#nodes + 1] = g
      end
    end
    for _, n in ipairs(nodes) do harvest(n) end
    for i = 3, #nodes do
      if chance(0.7) then
        local k = int(1, 7)
        nodes[i]:registerScriptHandler(function(event)
          if event ~= 'exit' and event ~= 'cleanup' and event ~= 'exitTransitionStart' then return end
          if handler_depth >= 2 then return end
          handler_depth = handler_depth + 1
          pcall(function()
            local a, b = pick(nodes), pick(nodes)
            if k == 1 then
              b:addChild(a)
            elseif k == 2 then
              pick(nodes):addChild(parent)
            elseif k == 3 then
              a:removeFromParent()
            elseif k == 4 then
              parent:addChild(a)
            elseif k == 5 then
              running():addChild(a)
            elseif k == 6 then
              a:removeAllChildren()
            else
              pick(nodes):addChild(top)
            end
          end)
          handler_depth = handler_depth - 1
        end)
      end
    end
    local k = int(1, 4)
    note('tree: emptying, ' .. k)
    if k == 1 then
      parent:removeAllChildren()
    elseif k == 2 then
      parent:removeAllChildren(chance(0.5))
    elseif k == 3 then
      top:removeAllChildren()
    else
      parent:removeFromParent()
    end
  end)
  note('frames: 1')
  th.step(1)
end

-- Scenes whose exit, exitTransitionStart and cleanup handlers change the
-- scenes (push, pop, replace, pop to a level, with and without transitions,
-- the running scene pushed or put in its own place) while the director pops
-- to a level, replaces, pops and pushes them, plainly or inside a frame
-- before its switch, with only the stack holding them. No handler ends the
-- director or empties its stack.
local SCENE_EVENTS = { 'exit', 'exitTransitionStart', 'cleanup', 'enter', 'enterTransitionFinish' }
local scene_with_handler

local function scene_count() return select(3, th.director_state()) end

local function transition_to(scene)
  local t = pick({ cc.TransitionFade, cc.TransitionCrossFade, cc.TransitionSlideInL, cc.TransitionMoveInB })
  local tr = t:create(pick({ 0, 0.05, 0.2 }), scene)
  if tr then harvest(tr) end
  return tr or scene
end

local function scene_change(k)
  local count = scene_count()
  if k == 1 then
    director:pushScene(scene_with_handler())
  elseif k == 2 then
    if count > 1 then director:popScene() end
  elseif k == 3 then
    director:replaceScene(scene_with_handler())
  elseif k == 4 then
    director:popToRootScene()
  elseif k == 5 then
    if count > 1 then director:popToSceneStackLevel(int(1, count)) end
  elseif k == 6 then
    director:replaceScene(transition_to(scene_with_handler()))
  elseif k == 7 then
    director:pushScene(transition_to(scene_with_handler()))
  elseif k == 8 then
    -- Two pops, each only while another scene stays: the first one's scene,
    -- dropped before it came in, runs its cleanup handler at once, which may
    -- pop as well.
    for _ = 1, 2 do
      if scene_count() > 1 then director:popScene() end
    end
  elseif k == 9 then
    local scene = running()
    if scene then
      if chance(0.5) then director:replaceScene(scene) else director:pushScene(scene) end
    end
  else
    collectgarbage('collect')
  end
end

scene_with_handler = function()
  local scene = cc.Scene:create()
  harvest(scene)
  if chance(0.7) then
    local event, k = pick(SCENE_EVENTS), int(1, 10)
    scene:registerScriptHandler(function(ev)
      if ev ~= event or handler_depth >= 2 then return end
      handler_depth = handler_depth + 1
      pcall(scene_change, k)
      handler_depth = handler_depth - 1
    end)
  end
  return scene
end

local SCENE_CALLS = { 'popToRootScene', 'popToSceneStackLevel', 'replaceScene', 'popScene', 'pushScene' }

local function scene_handler_step()
  note('scenes: handlers change the scenes while the director changes them')
  pcall(function()
    if scene_count() > 8 then director:popToRootScene() end
    for _ = 1, int(1, 3) do
      local scene = scene_with_handler()
      if chance(0.3) then scene = transition_to(scene) end
      if chance(0.7) then director:pushScene(scene) else director:replaceScene(scene) end
      if chance(0.5) then th.step(1) end
    end
    if chance(0.7) then th.drain() end
    local changes = {}
    for i = 1, int(1, 3) do changes[i] = int(1, #SCENE_CALLS) end
    local function change()
      for _, k in ipairs(changes) do
        note('scenes: ' .. SCENE_CALLS[k])
        pcall(function()
          local count = scene_count()
          if k == 1 then
            director:popToRootScene()
          elseif k == 2 then
            director:popToSceneStackLevel(int(1, math.max(1, count)))
          elseif k == 3 then
            local scene = scene_with_handler()
            director:replaceScene(chance(0.3) and transition_to(scene) or scene)
          elseif k == 4 then
            if count > 1 then director:popScene() end
          else
            director:pushScene(scene_with_handler())
          end
        end)
      end
    end
    if chance(0.5) then
      change()
    else
      -- Inside a frame, before its scene switch.
      local scheduler = director:getScheduler()
      local id
      id = scheduler:scheduleScriptFunc(function()
        scheduler:unscheduleScriptEntry(id)
        change()
      end, 0, false)
    end
  end)
  local n = int(1, 3)
  note('frames: ' .. n)
  th.step(n)
end

-- setParent with nil, the node's own parent, another node or a child, from
-- the script and from exit and cleanup handlers while removals run, beside
-- addChild, removeFromParent and removeAllChildren; a scroll view's inner
-- container is a protected child. After them no node is listed under two
-- parents, nor under one it does not name.
local function listing_violation(nodes)
  for _, n in ipairs(nodes) do
    local ok, err = pcall(function()
      local listedUnder = 0
      for _, q in ipairs(nodes) do
        -- A scroll view's children are its inner container's.
        for _, c in ipairs(q.getInnerContainer and {} or q:getChildren()) do
          if rawequal(c, n) then
            listedUnder = listedUnder + 1
            if not rawequal(n:getParent(), q) then error('a node listed under a parent it does not name', 0) end
          end
        end
      end
      if listedUnder > 1 then error('a node listed twice', 0) end
    end)
    if not ok and type(err) == 'string' and err:find('^a node listed') then return err end
  end
end

local function set_parent_step()
  note('tree: parents set by hand')
  pcall(function()
    local scene = running()
    local top = cc.Node:create()
    scene:addChild(top)
    local nodes = { scene, top }
    for _ = 1, int(2, 5) do
      local n = chance(0.2) and ccui.ScrollView:create() or cc.Node:create()
      pick(nodes):addChild(n)
      nodes[#nodes + 1] = n
      if n.getInnerContainer then nodes[#nodes + 1] = n:getInnerContainer() end
    end
    for _, n in ipairs(nodes) do harvest(n) end
    local function set(a)
      local k = int(1, 4)
      local to = nil
      if k == 2 then
        to = pick(nodes)
      elseif k == 3 then
        to = a:getParent()
      elseif k == 4 then
        to = some_node()
      end
      a:setParent(to)
    end
    for i = 2, #nodes do
      if chance(0.4) then
        local k = int(1, 3)
        nodes[i]:registerScriptHandler(function(event)
          if (event ~= 'exit' and event ~= 'cleanup') or handler_depth >= 2 then return end
          handler_depth = handler_depth + 1
          pcall(function()
            local a = pick(nodes)
            if k == 1 then
              set(a)
            elseif k == 2 then
              set(a)
              pick(nodes):addChild(a)
            else
              pick(nodes):addChild(a)
            end
          end)
          handler_depth = handler_depth - 1
        end)
      end
    end
    for _ = 1, int(2, 6) do
      local a = pick(nodes)
      local k = int(1, 5)
      pcall(function()
        if k <= 2 then
          note('tree: setParent')
          set(a)
        elseif k == 3 then
          note('tree: add under another node')
          pick(nodes):addChild(a)
        elseif k == 4 then
          note('tree: remove from parent')
          a:removeFromParent()
        else
          note('tree: remove all children')
          a:removeAllChildren()
        end
      end)
    end
    violation = violation or listing_violation(nodes)
  end)
  note('frames: 1')
  th.step(1)
end

-- A node takes the body of a node in contact with several others: the body
-- leaves the world, whose separate handlers run at once and remove the node
-- that had it (nothing else holds that node), and the next handlers read the
-- body's node.
local function take_body_step()
  note('contact: a node takes the body of a node in contact')
  pcall(function()
    local scene = physics_scene()
    local holder = cc.Node:create()
    scene:addChild(holder)
    local owner = chance(0.5) and cc.Sprite:create() or cc.Node:create()
    owner:setPosition(240, 160)
    owner:setPhysicsBody(contact_body())
    holder:addChild(owner)
    for i = 1, int(2, 3) do
      local n = cc.Node:create()
      n:setPosition(240 + i * 3, 160 - i * 2)
      n:setPhysicsBody(contact_body())
      holder:addChild(n)
      harvest(n)
    end
    harvest(holder, owner)
    note('frames: 1')
    th.step(1)
    local taker = chance(0.3) and some_node() or cc.Node:create()
    harvest(taker)
    if not taker:getParent() and chance(0.7) then scene:addChild(taker) end
    note('contact: the body taken')
    taking = true
    taker:setPhysicsBody(owner:getPhysicsBody())
  end)
  taking = nil
  note('frames: 1')
  th.step(1)
end

-- The running physics scene's world, stepping as a new one does whatever
-- the calls before set on it.
local function stepping_world()
  local world = physics_scene():getPhysicsWorld()
  world:setAutoStep(true)
  world:setSpeed(1)
  world:setUpdateRate(1)
  world:setSubsteps(1)
  return world
end

-- A level cleared while separate handlers run: overlapping bodies, some with
-- two shapes and joints, on nodes the scene alone holds, and a separate
-- handler that removes other nodes (pick-ups that vanish when touched),
-- clears again, takes shapes or joints away or gives a node a new body while
-- removeAllBodies, removeAllShapes or removeAllJoints walks its list.
local function teardown_step()
  note('physics: a teardown heard by separate handlers')
  local listener
  pcall(function()
    local world = stepping_world()
    local scene = world:getScene()
    -- The contact handlers of the other steps would take the bodies apart
    -- in the first frame: they are off until the teardown, or through it.
    for _, l in ipairs(listeners) do l:setEnabled(false) end
    local nodes = {}
    for i = 1, int(3, 6) do
      local n = cc.Node:create()
      n:setPosition(240 + int(-8, 8), 160 + int(-8, 8))
      local body = contact_body()
      if chance(0.5) then
        body:addShape(cc.PhysicsShapeCircle:create(int(2, 8), { density = 1, restitution = 0.5, friction = 0.5 },
          { x = int(-6, 6), y = int(-6, 6) }))
      end
      n:setPhysicsBody(body)
      scene:addChild(n)
      nodes[i] = n
      if i > 1 and chance(0.4) then
        local joint = joint_between(nodes[i - 1]:getPhysicsBody(), body)
        if joint then world:addJoint(joint) end
      end
    end
    note('frames: 1')
    th.step(1)
    local function some_body()
      local n = nodes[int(1, #nodes)]
      return n:getPhysicsBody()
    end
    local depth = 0
    listener = cc.EventListenerPhysicsContact:create()
    listener:registerScriptHandler(function()
      if depth >= 2 then return end
      depth = depth + 1
      local k = int(1, 8)
      note('physics: the teardown separate handler, ' .. k)
      pcall(function()
        if k <= 3 then
          nodes[int(1, #nodes)]:removeFromParent()
          if chance(0.3) then collectgarbage('step') end
        elseif k == 4 then
          world:removeAllBodies()
        elseif k == 5 then
          some_body():removeAllShapes()
        elseif k == 6 then
          world:removeAllJoints()
        elseif k == 7 then
          nodes[int(1, #nodes)]:setPhysicsBody(contact_body())
        else
          some_body():removeFromWorld()
        end
      end)
      depth = depth - 1
    end, SEPARATE)
    director:getEventDispatcher():addEventListenerWithFixedPriority(listener, int(1, 3))
    if chance(0.5) then
      for _, l in ipairs(listeners) do l:setEnabled(true) end
    end
    local k = int(1, 4)
    note('physics: the teardown, ' .. k)
    if k <= 2 then
      world:removeAllBodies()
    elseif k == 3 then
      some_body():removeAllShapes()
    else
      world:removeAllJoints()
      world:removeAllBodies()
    end
  end)
  if listener then pcall(function() director:getEventDispatcher():removeEventListener(listener) end) end
  for _, l in ipairs(listeners) do pcall(function() l:setEnabled(true) end) end
  note('frames: 2')
  th.step(2)
end

-- Springs, joints, masses, moments, forces and velocities at extreme values
-- over many steps, while changes between the steps (and a timer's) turn bodies
-- static and dynamic, turn their rotation off and on, set their mass or
-- moment, take them out of the world and move them between nodes. Whatever the values, every body the world
-- still has is finite after the steps.
local SPRING_VALUES = { 1e5, 1e6, 1e9, 1e20, 3.4e38, 10, 0, -1, nan, inf }
local MASS_VALUES = { 1e-45, 1e-30, 1e-3, 1, 1e30, 3.4e38, inf, 0, -1, nan }
local PUSH_VALUES = { 0, 100, -1e6, 1e20, 3.4e38, -3.4e38, nan, inf }

local function in_range(v) return v == v and v > -inf and v < inf end

local function extremes_step()
  note('physics: springs and masses at extreme values')
  local timer, world
  pcall(function()
    world = stepping_world()
    local scene = world:getScene()
    local anchor = cc.Node:create()
    anchor:setPosition(240, 300)
    anchor:setPhysicsBody(cc.PhysicsBody:createCircle(8))
    if chance(0.7) then anchor:getPhysicsBody():setDynamic(false) end
    scene:addChild(anchor)
    local nodes, bodies = { anchor }, { anchor:getPhysicsBody() }
    for i = 1, int(1, 3) do
      local n = cc.Node:create()
      n:setPosition(240 + i * int(10, 60), 300 - i * int(0, 30))
      local b = contact_body()
      if chance(0.5) then b:setMass(pick(MASS_VALUES)) end
      if chance(0.4) then b:setMoment(pick(MASS_VALUES)) end
      if chance(0.3) then b:applyForce({ x = pick(PUSH_VALUES), y = pick(PUSH_VALUES) }) end
      if chance(0.3) then b:applyTorque(pick(PUSH_VALUES)) end
      if chance(0.3) then b:setVelocity({ x = pick(PUSH_VALUES), y = pick(PUSH_VALUES) }) end
      if chance(0.2) then b:applyImpulse({ x = pick(PUSH_VALUES), y = pick(PUSH_VALUES) }) end
      if chance(0.2) then b:setRotationEnable(false) end
      n:setPhysicsBody(b)
      scene:addChild(n)
      local a = bodies[int(1, #bodies)]
      nodes[#nodes + 1], bodies[#bodies + 1] = n, b
      local origin = { x = 0, y = 0 }
      local joint
      local kind = int(1, 4)
      note('physics: an extreme joint of kind ' .. kind)
      if kind == 1 then
        joint = cc.PhysicsJointSpring:construct(a, b, origin, { x = int(-10, 10), y = 0 }, pick(SPRING_VALUES),
          pick(SPRING_VALUES))
      elseif kind == 2 then
        joint = cc.PhysicsJointRotarySpring:construct(a, b, pick(SPRING_VALUES), pick(SPRING_VALUES))
      elseif kind == 3 then
        joint = cc.PhysicsJointSpring:construct(a, b, origin, origin, 1e5, 1)
        if joint then
          joint:setStiffness(pick(SPRING_VALUES))
          joint:setDamping(pick(SPRING_VALUES))
          joint:setRestLength(pick(PUSH_VALUES))
        end
      else
        joint = joint_between(a, b)
        if joint and chance(0.5) then joint:setMaxForce(pick(PUSH_VALUES)) end
      end
      if joint then world:addJoint(joint) end
    end
    harvest(unpack(nodes))
    -- Between steps, changes to what the solver reads, as a timer would make
    -- them; the world steps by hand, so that many steps cost no drawing.
    local function toggle()
      local b = bodies[int(1, #bodies)]
      local k = int(1, 8)
      note('physics: a change between steps, ' .. k)
      if k == 1 then
        b:setDynamic(chance(0.5))
      elseif k == 2 then
        b:setRotationEnable(chance(0.5))
      elseif k == 3 then
        b:removeFromWorld()
      elseif k == 4 then
        nodes[int(1, #nodes)]:setPhysicsBody(nodes[int(1, #nodes)]:getPhysicsBody())
      elseif k == 5 then
        b:setMass(pick(MASS_VALUES))
      elseif k == 6 then
        b:setMoment(pick(MASS_VALUES))
      elseif k == 7 then
        nodes[int(1, #nodes)]:setPhysicsBody(nil)
      else
        local n = nodes[int(1, #nodes)]
        if not n:getPhysicsBody() then n:setPhysicsBody(b) end
      end
    end
    local n = int(30, 240)
    note('physics: ' .. n .. ' steps by hand')
    world:setAutoStep(false)
    for _ = 1, n do
      if chance(0.3) then pcall(toggle) end
      world:step(1 / 60)
    end
    world:setAutoStep(true)
    timer = director:getScheduler():scheduleScriptFunc(function() pcall(toggle) end, 0, false)
    note('frames: 3')
    th.step(3)
    for _, b in ipairs(world:getAllBodies()) do
      local p, v = b:getPosition(), b:getVelocity()
      local node = b:getNode()
      if not (in_range(p.x) and in_range(p.y) and in_range(v.x) and in_range(v.y)
          and in_range(b:getAngularVelocity())
          and (not node or in_range(node:getPositionX()) and in_range(node:getPositionY()))) then
        violation = 'a body stepped out of the range of finite numbers'
      end
    end
  end)
  if timer then pcall(function() director:getScheduler():unscheduleScriptEntry(timer) end) end
  if world then pcall(function() world:setAutoStep(true) end) end
end

-- Whether a body is where its node is in the scene (within rounding), for
-- a node whose place there is a number.
local function where_its_node_is(node, body)
  local parent = node:getParent()
  if not parent then return true end
  local w = parent:convertToWorldSpace({ x = node:getPositionX(), y = node:getPositionY() })
  local p = body:getPosition()
  if not (in_range(w.x) and in_range(w.y) and math.abs(w.x) < 1e7 and math.abs(w.y) < 1e7) then return true end
  local off = body:getPositionOffset()
  local dx, dy = p.x - w.x - off.x, p.y - w.y - off.y
  local tolerance = 1e-3 * math.max(1, math.abs(w.x), math.abs(w.y))
  return dx * dx + dy * dy <= tolerance * tolerance
end

local REST_SPEEDS = { 1, 1e6, 1e30, 3.4e38, 0 }
local REST_DELTAS = { 1 / 60, 10, 1e9, 1e30, 3.4e38, 1e-3 }
local LAYER_MOVES = { 0, 50, -120, 1e4, -3e38, nan }
local LAYER_SCALES = { 1, 2, 0.5, -1, 0, 1e20 }

-- A layer or the node in it moved, turned or scaled, some of it to values
-- past any place (0, -1, 1e20, NaN).
local function rest_layer_change(layer, holder)
  local target = chance(0.5) and layer or holder
  local j = int(1, 3)
  local x, y = pick(j == 3 and LAYER_SCALES or LAYER_MOVES), pick(j == 3 and LAYER_SCALES or LAYER_MOVES)
  if j == 2 then x = pick({ 0, 30, 90, -45, 1e30, nan }) end
  note(string.format('physics: the %s %s (%g, %g)', target == layer and 'layer' or 'holder',
    ({ 'moved', 'turned', 'scaled' })[j], x, y))
  if j == 1 then
    target:setPosition(x, y)
  elseif j == 2 then
    target:setRotation(x)
  else
    target:setScale(x, y)
  end
end

-- One manual step of the world at an extreme speed or time.
local function rest_manual_step(world)
  local substeps, speed, delta = pick({ 1, 2, 8 }), pick(REST_SPEEDS), pick(REST_DELTAS)
  note(string.format('physics: %d substeps of %g s at speed %g by hand', substeps, delta, speed))
  world:setAutoStep(false)
  world:setSubsteps(substeps)
  world:setSpeed(speed)
  world:step(delta)
  world:setSpeed(1)
  world:setSubsteps(1)
  world:setAutoStep(true)
end

-- One change among the resting step's bodies (r: its world, layer, holder,
-- nodes and bodies).
local function rest_change(r)
  local k = int(1, 13)
  local i = int(1, #r.nodes)
  local n, b = r.nodes[i], r.bodies[i]
  note('physics: a resting change, ' .. k .. ' on body ' .. i)
  if k <= 3 then
    b:setResting(chance(0.8))
  elseif k == 4 then
    b:setDynamic(chance(0.5))
  elseif k == 5 then
    n:removeFromParent()
  elseif k == 6 then
    b:removeAllShapes(chance(0.5))
  elseif k == 7 then
    b:addShape(cc.PhysicsShapeCircle:create(int(1, 15)))
  elseif k == 8 then
    if chance(0.5) then b:removeFromWorld() else b:setEnable(chance(0.5)) end
  elseif k == 9 then
    rest_layer_change(r.layer, r.holder)
  elseif k == 10 then
    rest_manual_step(r.world)
  elseif k == 11 then
    th.step(1)
  elseif k == 12 then
    if not n:getParent() then r.holder:addChild(n) end
  else
    n:setPhysicsBody(chance(0.5) and b or nil)
  end
end

-- After the changes every body still on its node is where its node is in
-- the scene, its place and speed in the range of numbers.
local function rest_check(nodes, bodies)
  for i, n in ipairs(nodes) do
    local b = n:getPhysicsBody()
    if b and b == bodies[i] then
      local p, v = b:getPosition(), b:getVelocity()
      if not (in_range(p.x) and in_range(p.y) and in_range(v.x) and in_range(v.y)) then
        violation = 'a body stepped out of the range of finite numbers'
      elseif not where_its_node_is(n, b) then
        local w = n:getParent():convertToWorldSpace({ x = n:getPositionX(), y = n:getPositionY() })
        violation = string.format('a body at (%g, %g) is not where its node is in the scene (%g, %g)', p.x, p.y,
          w.x, w.y)
      end
    end
  end
end

-- Bodies put to rest beside a platform (a body made not dynamic), a body
-- they touch, one they are joined to and one alone, under a layer (and a
-- node in it: nested two deep) that moves, turns and scales; then kinds
-- changed, nodes removed, shapes taken and added, bodies disabled or taken
-- out, resting again, and the world stepped by hand with extreme speeds and
-- times (a substep out of range is refused). After it every body is where
-- its node is in the scene and no place or speed is out of range.
local function rest_step()
  note('physics: bodies put to rest under a layer that moves')
  local world
  pcall(function()
    world = stepping_world()
    local layer = cc.Node:create()
    world:getScene():addChild(layer)
    local holder = layer
    if chance(0.6) then
      holder = cc.Node:create()
      holder:setPosition(int(-20, 20), int(-20, 20))
      layer:addChild(holder)
    end
    local r = { world = world, layer = layer, holder = holder, nodes = {}, bodies = {} }
    local function box(x, y, dynamic)
      local n = cc.Node:create()
      n:setPosition(x, y)
      local b = cc.PhysicsBody:createBox({ width = 20, height = 20 })
      if chance(0.5) then b:setContactTestBitmask(-1) end
      if not dynamic then b:setDynamic(false) end
      n:setPhysicsBody(b)
      if chance(0.7) then holder:addChild(n) else layer:addChild(n) end
      r.nodes[#r.nodes + 1], r.bodies[#r.bodies + 1] = n, b
      return b
    end
    box(200, 180, false)
    local crate = box(200, 200, true)
    local other = box(200 + int(0, 1) * 19, 219, chance(0.8))
    box(int(0, 400), int(0, 300), chance(0.5))
    if chance(0.4) then
      local j = cc.PhysicsJointPin:construct(crate, other, { x = 200, y = 210 })
      if j then world:addJoint(j) end
    end
    harvest(layer, holder, unpack(r.nodes))
    th.step(1)
    for _ = 1, int(4, 16) do pcall(rest_change, r) end
    note('frames: 2')
    th.step(2)
    rest_check(r.nodes, r.bodies)
  end)
  if world then
    pcall(function()
      world:setSpeed(1)
      world:setSubsteps(1)
      world:setAutoStep(true)
    end)
  end
end

-- A joint between the ground and the crate whose anchors meet: a groove of
-- no length (refused), a pin, a limit of 0 and a distance.
local function no_length_joint(gb, cb)
  local p = pick({ { x = 0, y = 19 }, { x = 5, y = 5 }, { x = 0, y = 0 } })
  local far = { x = p.x + pick({ 0, 50 }), y = p.y }
  local k = int(1, 4)
  note('physics: a joint of no length, ' .. k)
  local joint
  if k == 1 then
    joint = cc.PhysicsJointGroove:construct(gb, cb, p, far, { x = 0, y = 0 })
    if joint and chance(0.5) then joint:setGrooveB(joint:getGrooveA()) end
    if joint and chance(0.3) then joint:setGrooveA(joint:getGrooveB()) end
  elseif k == 2 then
    joint = cc.PhysicsJointPin:construct(gb, cb, { x = 240, y = 119 })
  elseif k == 3 then
    joint = cc.PhysicsJointLimit:construct(gb, cb, p, p, 0, 0)
  else
    joint = cc.PhysicsJointDistance:construct(gb, cb, { x = 0, y = 19 }, { x = 0, y = 0 })
  end
  return joint
end

-- What a pre- or post-solve handler does to the crate or the ground.
local function solve_handler_change(cb, gb, crate)
  local b = chance(0.7) and cb or gb
  local j = int(1, 6)
  note('physics: a solve handler\'s change ' .. j .. ' on the ' .. (b == cb and 'crate' or 'ground'))
  if j == 1 then
    b:setAngularVelocity(pick(PUSH_VALUES))
  elseif j == 2 then
    b:setVelocity({ x = pick(PUSH_VALUES), y = pick(PUSH_VALUES) })
  elseif j == 3 then
    crate:setPosition(240 + int(-5, 5), 119)
    b:getPosition()
  elseif j == 4 then
    b:applyImpulse({ x = pick(PUSH_VALUES), y = 0 })
  elseif j == 5 then
    b:setResting(true)
  else
    b:setMass(pick(MASS_VALUES))
  end
end

-- Joints of no length between a ground and a crate: a groove whose two ends
-- are one point, given so at construction or by its setters, beside pins,
-- limits and distances whose anchors meet; and pre- and post-solve handlers
-- that call the crate's and the ground's setters and read their places while
-- the world steps. No value a body holds inside a step reaches the solver's
-- own checks.
local function groove_step()
  note('physics: joints of no length, setters from contact handlers')
  local listener
  pcall(function()
    local world = stepping_world()
    local scene = world:getScene()
    local ground, crate = cc.Node:create(), cc.Node:create()
    ground:setPosition(240, 100)
    crate:setPosition(240, 119)
    ground:setPhysicsBody(cc.PhysicsBody:createBox({ width = 20, height = 20 }))
    crate:setPhysicsBody(cc.PhysicsBody:createBox({ width = 20, height = 20 }))
    local gb, cb = ground:getPhysicsBody(), crate:getPhysicsBody()
    if chance(0.7) then gb:setDynamic(false) end
    note('physics: the ground is ' .. (gb:isDynamic() and 'dynamic' or 'not dynamic'))
    gb:setContactTestBitmask(-1)
    cb:setContactTestBitmask(-1)
    scene:addChild(ground)
    scene:addChild(crate)
    harvest(ground, crate)
    local joint = no_length_joint(gb, cb)
    if joint then world:addJoint(joint) end
    listener = cc.EventListenerPhysicsContact:create()
    for kind = PRESOLVE, PRESOLVE + 1 do
      listener:registerScriptHandler(function()
        pcall(solve_handler_change, cb, gb, crate)
        return true
      end, kind)
    end
    director:getEventDispatcher():addEventListenerWithFixedPriority(listener, 1)
    local n = int(2, 6)
    note('frames: ' .. n)
    th.step(n)
    local q, v = cb:getPosition(), cb:getVelocity()
    if not (in_range(q.x) and in_range(q.y) and in_range(v.x) and in_range(v.y)) then
      violation = 'a body stepped out of the range of finite numbers'
    end
  end)
  if listener then pcall(function() director:getEventDispatcher():removeEventListener(listener) end) end
end

-- The int maximum and its neighbours where numbers become int sums: menu
-- alignment counts, the handler kinds of the scroll and table views, the
-- asset manager's delegate kinds; then every number argument of a few calls
-- on a pool object.
local function intmax_step()
  local k = int(1, 5)
  local edge = pick(INT_EDGES)
  note(string.format('intmax: step %d with %s', k, describe_value(edge)))
  pcall(function()
    if k == 1 then
      local items = {}
      for i = 1, int(1, 4) do items[i] = cc.MenuItemFont:create('m' .. i) end
      local menu = cc.Menu:create(unpack(items))
      harvest(menu)
      running():addChild(menu)
      local counts = {}
      for i = 1, int(1, 3) do counts[i] = chance(0.6) and edge or int(1, 2) end
      if chance(0.5) then menu:alignItemsInColumns(unpack(counts)) else menu:alignItemsInRows(unpack(counts)) end
    elseif k == 2 then
      local view = pick({
        function() return cc.ScrollView:create() end,
        function() return cc.TableView:create(nil, { width = 40, height = 40 }) end,
        function() return cc.CScrollView:create({ width = 40, height = 40 }) end,
      })()
      harvest(view)
      running():addChild(view)
      view:registerScriptHandler(make_handler(), edge)
      if chance(0.5) then view:unregisterScriptHandler(edge) end
    elseif k == 3 then
      local manager = cc.AssetsManager:new()
      harvest(manager)
      manager:setDelegate(make_handler(), edge)
    else
      local e = pool_pick()
      if not e then return end
      for _ = 1, int(1, 3) do
        local c, m = method_of(e.cls)
        if m and m.kind ~= 'meta' then
          local n = #m.counts > 0 and m.counts[int(1, #m.counts)] or int(1, 3)
          local args = {}
          for i = 1, n do args[i] = chance(0.7) and pick(INT_EDGES) or pick(PLAIN) end
          if chance(0.3) then args[1] = make_handler() end
          if steer(c, m.name, args, n) then
            calls = calls + 1
            note(string.format('%d intmax: %s:%s(%d arguments)', calls, c.lua, m.name, n))
            local results = { pcall(m.f, e.obj, unpack(args, 1, n)) }
            if results[1] then harvest(unpack(results, 2, table.maxn(results))) end
          end
        end
      end
    end
  end)
  if chance(0.5) then
    note('frames: 1')
    th.step(1)
  end
end

-- Label effects of every kind on every label kind at large fonts and
-- amounts: a shadow blurred 1e9 px, a glow on a 300 px label, an outline on
-- 1000 px glyphs. Each is bounded by the work one draw of the label may
-- spend on its glyphs' effects (a multiple of their pixels): the first draw
-- may cost no more than 25 times that of the same label with a shadow
-- blurred 4 px, or 15 s of the sanitizer build's CPU (1 s in Release).
local EFFECTS = {
  { 'shadow', 1e9, 40, 10 }, { 'shadow', 2 ^ 31 - 1, 40, 10 }, { 'shadow', inf, 40, 10 }, { 'shadow', 256, 120, 4 },
  { 'glow', 0, 300, 4 }, { 'glow', 0, 1000, 2 }, { 'outline', 24, 1000, 2 }, { 'outline', 1e9, 300, 2 },
}
local function label_effect_cost(kind, text, size, effect, amount)
  local started = os.clock()
  pcall(function()
    local label
    if kind == 1 then
      label = cc.Label:create()
      label:setTTFConfig({ fontFilePath = FONT, fontSize = size })
      label:setString(text)
    elseif kind == 2 then
      label = cc.Label:createWithSystemFont(text, 'Arial', size)
    elseif kind == 3 then
      label = cc.LabelTTF:create(text, FONT, size)
    else
      label = ccui.Text:create(text, FONT, size)
    end
    harvest(label)
    local colour = { r = 255, g = 200, b = 0, a = 255 }
    if effect == 'shadow' then
      if kind == 3 then
        label:enableShadow({ width = 2, height = -2 }, 1, amount)
      else
        label:enableShadow(colour, { width = 2, height = -2 }, amount)
      end
    elseif effect == 'glow' then
      label:enableGlow(colour)
    elseif kind == 3 then
      label:enableStroke(colour, amount)
    else
      label:enableOutline(colour, amount)
    end
    running():addChild(label)
    th.step(1)
  end)
  return os.clock() - started
end

local function effect_step()
  local kind = int(1, 4)
  local e = pick(EFFECTS)
  -- Letters of their own for each step, so that each draw is a first draw.
  local text = ''
  for _ = 1, e[4] do text = text .. string.char(int(33, 126)) end
  note(string.format('effect: label kind %d, %s %s at %d, %q', kind, e[1], describe_value(e[2]), e[3], text))
  local thin = label_effect_cost(kind, text, e[3], 'shadow', 4)
  local cost = label_effect_cost(kind, text, e[3], e[1], e[2])
  if cost > math.max(25 * thin, 15) then
    violation = string.format('a %s of %s on a %d px label cost %.1f s of CPU, a shadow of 4 px %.2f s', e[1],
      describe_value(e[2]), e[3], cost, thin)
  end
end

-- Nil and freed actions in every call that runs or holds one (each must
-- raise), and in those that stop or remove one (each must stay silent); a
-- freed action made earlier and run later from a callback. A freed action is
-- one made and never retained, gone at the next drain.
local function interval_action()
  local k = int(1, 4)
  if k == 1 then return cc.MoveBy:create(0.1, { x = 1, y = 0 }) end
  if k == 2 then return cc.RotateBy:create(0.1, 10) end
  if k == 3 then return cc.DelayTime:create(0.05) end
  return cc.Sequence:create(cc.DelayTime:create(0.01), cc.CallFunc:create(make_handler()))
end

-- Eases and whether their creator takes a rate.
local EASES = { { 'EaseIn', true }, { 'EaseOut', true }, { 'EaseInOut', true }, { 'EaseSineIn' },
  { 'EaseBounceOut' }, { 'EaseElasticIn' }, { 'EaseBackOut' }, { 'EaseExponentialInOut' }, { 'EaseBezierAction' },
  { 'EaseCircleActionIn' }, { 'EaseQuarticActionOut' } }

local function dead(obj)
  return obj == nil or not pcall(obj.getTag, obj)
end

local function action_step()
  local freed = interval_action()
  note('drain')
  th.drain()
  local given = chance(0.4) and nil or freed
  local node = cc.Node:create()
  harvest(node)
  pcall(function() running():addChild(node) end)
  if not dead(given) then return end
  local manager = director:getActionManager()
  local k = int(1, 12)
  note(string.format('action: %s in form %d', given == nil and 'nil' or 'a freed action', k))
  local raising = {
    function() node:runAction(given) end,
    function() manager:addAction(given, node, chance(0.5)) end,
    function() cc.Repeat:create(given, int(1, 3)) end,
    function() cc.RepeatForever:create(given) end,
    function() cc.Speed:create(given, 2) end,
    function()
      local ease = pick(EASES)
      if ease[2] then cc[ease[1]]:create(given, 2) else cc[ease[1]]:create(given) end
    end,
    function() cc.TargetedAction:create(node, given) end,
    function() cc.Speed:create(interval_action(), 1):setInnerAction(given) end,
  }
  local ok
  if k <= #raising then
    ok = pcall(raising[k])
    if ok then violation = 'an action call took ' .. (given == nil and 'nil' or 'a freed action') .. ' silently' end
  elseif k == 9 then
    -- A freed action among live ones; nil among them is a skipped step.
    local list = { interval_action(), given, interval_action() }
    local maker = chance(0.5) and cc.Sequence or cc.Spawn
    if chance(0.5) then ok = pcall(maker.create, maker, list) else ok = pcall(maker.create, maker, unpack(list, 1, 3)) end
    if ok ~= (given == nil) then violation = 'a composite action took a freed action, or refused a nil one' end
  elseif k == 10 then
    ok = pcall(function()
      node:stopAction(given)
      manager:removeAction(given)
    end)
    if not ok then violation = 'stopping a nil or freed action raised' end
  else
    -- Run later from a callback, as a click would.
    pcall(function()
      node:runAction(cc.Sequence:create(cc.DelayTime:create(0.01), cc.CallFunc:create(function()
        local live = pcall(node.getTag, node)
        if live and dead(given) and pcall(node.runAction, node, given) then
          violation = 'a callback ran a freed or nil action silently'
        end
      end)))
    end)
    note('frames: 3')
    th.step(3)
  end
end

---------------------------------------------------------------------------
-- Seeding the pool.

local SEEDS = {
  function() return cc.Node:create() end, function() return cc.Scene:create() end,
  function() return cc.Scene:createWithPhysics() end, function() return cc.Layer:create() end,
  function() return cc.LayerColor:create({ r = 1, g = 2, b = 3, a = 255 }) end,
  function() return cc.Sprite:create() end, function() return cc.Label:create() end,
  function() return cc.Label:createWithSystemFont('fuzz', 'Arial', 12) end,
  function() return cc.ParticleSystemQuad:createWithTotalParticles(8) end,
  function() return cc.ParticleFire:create() end, function() return cc.DrawNode:create() end,
  function() return cc.ClippingNode:create() end, function() return cc.NodeGrid:create() end,
  function() return cc.Menu:create() end, function() return cc.MenuItemFont:create('m') end,
  function() return cc.RenderTexture:create(8, 8) end, function() return cc.ParallaxNode:create() end,
  function() return cc.ProgressTimer:create(cc.Sprite:create()) end,
  function() return cc.MotionStreak:create(1, 1, 4, { r = 1, g = 1, b = 1 }, 'none.png') end,
  function() return cc.TMXTiledMap:createWithXML('<map width="1" height="1" tilewidth="1" tileheight="1"/>', '') end,
  function() return cc.MoveBy:create(1, { x = 10, y = 0 }) end, function() return cc.MoveTo:create(0.5, { x = 1, y = 1 }) end,
  function() return cc.RotateBy:create(1, 90) end, function() return cc.ScaleTo:create(1, 2) end,
  function() return cc.FadeIn:create(1) end, function() return cc.DelayTime:create(0.1) end,
  function() return cc.CallFunc:create(make_handler()) end,
  function() return cc.Sequence:create(cc.DelayTime:create(0.05), cc.CallFunc:create(make_handler())) end,
  function() return cc.Spawn:create(cc.MoveBy:create(1, { x = 1, y = 1 }), cc.RotateBy:create(1, 1)) end,
  function() return cc.RepeatForever:create(cc.RotateBy:create(1, 10)) end,
  function() return cc.Repeat:create(cc.MoveBy:create(0.1, { x = 1, y = 0 }), 3) end,
  function() return cc.Speed:create(cc.MoveBy:create(1, { x = 1, y = 0 }), 2) end,
  function() return cc.EaseIn:create(cc.MoveBy:create(1, { x = 1, y = 0 }), 2) end,
  function() return cc.RemoveSelf:create() end, function() return cc.Blink:create(1, 3) end,
  function() return cc.Waves:create(1, { width = 2, height = 2 }, 1, 1, true, true) end,
  function() return cc.BezierBy:create(1, { { x = 0, y = 0 }, { x = 1, y = 1 }, { x = 2, y = 2 } }) end,
  function() return cc.EventListenerTouchOneByOne:create() end,
  function() return cc.EventListenerCustom:create('fuzz', make_handler()) end,
  function() return cc.EventListenerKeyboard:create() end,
  function() return cc.EventListenerPhysicsContact:create() end,
  function() return cc.EventListenerAcceleration:create(make_handler()) end,
  function() return cc.EventCustom:new('fuzz') end,
  function() return cc.PhysicsBody:create() end, function() return cc.PhysicsBody:createCircle(5) end,
  function() return cc.PhysicsBody:createBox({ width = 4, height = 4 }) end,
  function() return cc.PhysicsShapeCircle:create(3) end,
  function() return ccui.Button:create() end, function() return ccui.Widget:create() end,
  function() return ccui.Layout:create() end, function() return ccui.ScrollView:create() end,
  function() return ccui.ListView:create() end, function() return ccui.PageView:create() end,
  function() return ccui.Text:create('t', 'Arial', 12) end, function() return ccui.TextField:create() end,
  function() return ccui.Slider:create() end, function() return ccui.CheckBox:create() end,
  function() return ccui.LoadingBar:create() end, function() return ccui.ImageView:create() end,
  function() return ccui.RichText:create() end, function() return ccui.Scale9Sprite:create() end,
  function() return ccui.RichElementText:create(1, { r = 1, g = 1, b = 1 }, 255, 'x', 'Arial', 12) end,
  function() return cc.TableView:create(nil, { width = 40, height = 40 }) end,
  function() return cc.ScrollView:create() end, function() return cc.ControlButton:create() end,
  function() return cc.TableViewCell:new() end,
  function() return cc.CSLoader:createNode('editor/panel.json') end,
  function() return cc.CSLoader:createNode('editor/menu.json') end,
  function() return ccs.GUIReader:getInstance():widgetFromJsonFile('editor/panel.json') end,
  function() return ccs.Armature:create() end, function() return ccs.ActionTimeline:create() end,
  function() return director end, function() return director:getScheduler() end,
  function() return director:getActionManager() end, function() return director:getEventDispatcher() end,
  function() return director:getTextureCache() end, function() return director:getOpenGLView() end,
  function() return cc.FileUtils:getInstance() end, function() return cc.SpriteFrameCache:getInstance() end,
  function() return cc.UserDefault:getInstance() end, function() return cc.Application:getInstance() end,
  function() return director:getConsole() end, function() return cc.SimpleAudioEngine:getInstance() end,
}

local function seed_pool()
  for _, make in ipairs(SEEDS) do
    local ok, obj = pcall(make)
    if ok then harvest(obj) end
  end
  -- The creators of random classes with plausible arguments.
  for _ = 1, 120 do
    local s = pick(staticMethods)
    local n = #s.m.counts > 0 and s.m.counts[int(1, #s.m.counts)] or int(0, 2)
    local args = {}
    for i = 1, n do
      args[i] = pick({ 1, 2, 0.5, 'fuzz', { x = 1, y = 1 }, { width = 4, height = 4 }, false,
        object_value(s.m.name) or 1 })
    end
    if steer(s.cls, s.m.name, args, n) then
      local results = { pcall(s.m.f, s.cls.tbl, unpack(args, 1, n)) }
      if results[1] then harvest(unpack(results, 2, table.maxn(results))) end
    end
  end
end

---------------------------------------------------------------------------

-- Runs one seed of `count` steps. options.trace: a file to write each call
-- to before it is made; options.scratch: the folder the fuzz may write in.
-- The view as the first seed found it, which every seed leaves it as: a
-- frame size a seed set (up to 16384 a side), or a content scale factor of
-- the director's (8 draws a headless frame of 960 x 640 points at 7680 x
-- 5120 pixels), would make every frame of the seeds after it that much
-- larger to draw.
local view_as_found

local function view_state()
  local view = director:getOpenGLView()
  if not view then return nil end
  local design = view:getDesignResolutionSize()
  return { frame = view:getFrameSize(), design = design, policy = view:getResolutionPolicy(),
           scale = view:getContentScaleFactor(), director_scale = director:getContentScaleFactor() }
end

local function restore_view(v)
  local view = v and director:getOpenGLView()
  if not view then return end
  pcall(function()
    director:setContentScaleFactor(v.director_scale)
    view:setContentScaleFactor(v.scale)
    view:setFrameSize(v.frame.width, v.frame.height)
    view:setDesignResolutionSize(v.design.width, v.design.height, v.policy)
  end)
end

function M.run(seed, count, options)
  options = options or {}
  view_as_found = view_as_found or view_state()
  scratch = assert(options.scratch, 'a scratch folder')
  reach = {}
  for _, name in ipairs(options.reach or M.DEFAULT_REACH) do reach[name] = true end
  trace = options.trace
  if #classes == 0 then load_classes() end
  reseed(seed)
  math.randomseed(seed)
  th.set_writable_path(scratch .. '/')
  if running() then director:replaceScene(cc.Scene:create()) else director:runWithScene(cc.Scene:create()) end
  th.step(1)
  seed_pool()
  check_run()
  local steps = 0
  while calls < count and steps < count * 4 do
    steps = steps + 1
    local k = int(1, 1000)
    -- A step of a reach the run leaves out is a random call instead.
    if (k >= 51 and k <= 54 and not reach.tree) or (k >= 55 and k <= 58 and not reach.take)
        or (k >= 59 and k <= 62 and not reach.intmax) or (k == 63 and not reach.effects) then
      k = 64
    end
    if k <= 38 then
      -- A targeted step counts as a call: a seed's cost stays what it was.
      calls = calls + 1
      if k <= 12 then
        protected_step()
      elseif k <= 18 then
        camera_step()
      elseif k <= 22 then
        contact_step()
      elseif k <= 26 then
        scene_camera_step()
      elseif k <= 29 then
        program_step()
      elseif k <= 37 or not chance(0.25) then
        numbers_step()
      else
        -- A wide stroke costs a second or more of the sanitizer build's CPU
        -- even when bounded: one step in 4000.
        stroke_step()
      end
    elseif k <= 63 then
      calls = calls + 1
      if k <= 46 then
        action_step()
      elseif k <= 48 then
        contact_step()
      elseif k <= 50 then
        if k == 49 then teardown_step() else extremes_step() end
      elseif k <= 54 then
        tree_handler_step()
      elseif k <= 58 then
        take_body_step()
      elseif k <= 62 then
        intmax_step()
      elseif chance(0.25) then
        -- A large effect costs seconds of the sanitizer build's CPU even when
        -- bounded: one step in 4000.
        effect_step()
      end
    elseif k <= 540 then
      call_method()
    elseif k <= 544 then
      -- Resting bodies under moving layers, and joints of no length.
      calls = calls + 1
      if k <= 542 then rest_step() else groove_step() end
    elseif k <= 550 then
      -- Scene changes from scenes' own handlers; parents set by hand.
      calls = calls + 1
      if k <= 547 then
        scene_handler_step()
      else
        set_parent_step()
      end
    elseif k <= 680 then
      call_static()
    elseif k <= 710 then
      call_wrong_self()
    elseif k <= 810 then
      tree_change()
    elseif k <= 830 then
      frame()
    elseif k <= 860 then
      note('collect')
      collectgarbage(chance(0.3) and 'collect' or 'step')
    elseif k <= 890 then
      retain_release()
    elseif k <= 940 then
      coroutine_step()
    elseif k <= 970 then
      note('drain')
      th.drain()
    else
      -- An object dropped from the pool: the collector may take it.
      if #pool > 0 then
        local i = int(1, #pool)
        known[pool[i].obj] = nil
        table.remove(pool, i)
      end
    end
    check_run()
  end
  -- Leave the state as the next seed expects: every reference the fuzz took
  -- given back, the tree emptied, everything freed that can be.
  for _, obj in ipairs(retained) do pcall(function() obj:release() end) end
  for _, l in ipairs(listeners) do
    pcall(function()
      director:getEventDispatcher():removeEventListener(l)
      l:release()
    end)
  end
  retained, coroutines, pool, returned, listeners, touching = {}, {}, {}, {}, {}, {}
  -- A time scale the calls left out of range would run the next seed's
  -- frames with it.
  pcall(function() director:getScheduler():setTimeScale(1) end)
  restore_view(view_as_found)
  known = setmetatable({}, { __mode = 'k' })
  pcall(function() director:replaceScene(cc.Scene:create()) end)
  th.step(2)
  th.drain()
  collectgarbage('collect')
  check_run()
  local made = calls
  calls, recentN = 0, 0
  return made
end

return M
