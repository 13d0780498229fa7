-- Helpers shared by the Lua specs (plain Lua: busted's assert belongs to the
-- spec files): the text of an error, endings of messages
-- and the count messages of the bindings.
local M = {}

-- Calls f with the given arguments and returns the text of the error it must raise.
function M.error_of(f, ...)
  local ok, err = pcall(f, ...)
  if ok then error('expected an error', 2) end
  return tostring(err)
end

function M.ends_with(s, tail)
  return s:sub(-#tail) == tail
end

-- The count message of a member binding ("cc.Node:setPosition").
function M.member_count(method, argc, expected)
  return string.format('%s has wrong number of arguments: %d, was expecting %d \n', method, argc, expected)
end

-- The count message of a static creator.
function M.static_count(method, argc, expected)
  return string.format('%s has wrong number of arguments: %d, was expecting %d\n ', method, argc, expected)
end

-- The count message of the hand-written bindings.
function M.manual_count(method, argc, expected)
  return string.format('%s has wrong number of arguments: %d, was expecting %d\n', method, argc, expected)
end

return M
