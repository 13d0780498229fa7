-- Helpers shared by the Lua specs (plain Lua: busted's assert belongs to the
-- spec files, and a helper that checks raises a plain error): the text of an
-- error, endings and parts of messages, the count messages of the bindings,
-- class checks, counts over the test host's log and the function refs, the
-- running scene and widgets placed and touched in it.
-- ctest puts this folder on the specs' module path.
local M = {}

-- The Python 3 interpreter the specs' servers and archive makers run on: the
-- one the build found (ctest sets GAME_HOST_PYTHON), else python3 from the PATH.
M.python = os.getenv('GAME_HOST_PYTHON') or 'python3'

-- Calls f with the given arguments and returns the text of the error it must raise.
function M.error_of(f, ...)
  local ok, err = pcall(f, ...)
  if ok then error('expected an error', 2) end
  return tostring(err)
end

function M.ends_with(s, tail)
  return type(s) == 'string' and s:sub(-#tail) == tail
end

-- Fails unless s holds part as plain text.
function M.contains(s, part)
  if not tostring(s):find(part, 1, true) then
    error(string.format('%q does not contain %q', tostring(s), part), 2)
  end
end

-- The count messages of the binding shapes: one text, each shape with the
-- ending its bindings give it.
local function count_message(ending)
  return function(method, argc, expected)
    return string.format('%s has wrong number of arguments: %d, was expecting %d', method, argc, expected) .. ending
  end
end
M.member_count = count_message(' \n')     -- a member binding ("cc.Node:setPosition")
M.static_count = count_message('\n ')     -- a static creator
M.overloaded_count = count_message('')    -- an overloaded static creator
M.manual_count = count_message('\n')      -- the hand-written bindings

-- Whether object is a userdata of the registered class luaName itself.
function M.is_type(luaName, object)
  return object ~= nil and debug.getregistry()[luaName] == getmetatable(object)
end

-- The number of lines in the test host's log that hold text.
function M.log_count(text)
  local n = 0
  for _, line in ipairs(require('testhost').log()) do
    if line:find(text, 1, true) then n = n + 1 end
  end
  return n
end

-- The number of Lua functions that native code holds handler ids for.
function M.held_functions()
  local n = 0
  for _ in pairs(debug.getregistry().luaref_refid_function_mapping) do n = n + 1 end
  return n
end

-- The scene that the director runs for a spec file: made, run and shown for
-- one frame (of dt, else the test host's step) when first asked for.
local running
function M.running_scene(dt)
  if not running then
    running = cc.Scene:create()
    cc.Director:getInstance():runWithScene(running)
    require('testhost').step(1, dt)
  end
  return running
end

-- Removes every child of that scene, when it has been made.
function M.clear_scene()
  if running then running:removeAllChildren() end
end

-- A touch in GL coordinates (the test host takes frame pixels from the top).
function M.touch(phase, x, y)
  require('testhost').touch(phase, 1, x, cc.Director:getInstance():getWinSize().height - y)
end
function M.tap(x, y)
  M.touch('began', x, y)
  M.touch('ended', x, y)
end

-- Sizes a widget in its parent through its size percent (module cc binds
-- no content-size setter); the sizes used divide the parent's exactly.
function M.size_in_parent(widget, w, h)
  local ps = widget:getParent():getContentSize()
  widget:ignoreContentAdaptWithSize(false)
  widget:setSizePercent({x = w / ps.width, y = h / ps.height})
end

-- A widget of a size at a position, in the running scene.
function M.place(widget, w, h, x, y)
  M.running_scene():addChild(widget)
  M.size_in_parent(widget, w, h)
  widget:setPosition(x, y)
  return widget
end

-- Numbers that no whole number of a parameter stands for: NaN, the
-- infinities, a huge number, 2^31 (which an int parameter reads as the
-- lowest int) and -2^63.
M.wild_numbers = {
  { name = 'NaN', value = 0 / 0 },
  { name = '+inf', value = math.huge },
  { name = '-inf', value = -math.huge },
  { name = '1e30', value = 1e30 },
  { name = '2^31', value = 2 ^ 31 },
  { name = '-2^63', value = -2 ^ 63 },
}

return M
