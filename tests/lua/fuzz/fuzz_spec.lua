-- Runs the binding fuzz for the seeds in FUZZ_SEEDS ("7" or "1-4"), each of
-- FUZZ_CALLS calls (default 2000), writing in FUZZ_SCRATCH (default: a new
-- folder below the temporary folder). FUZZ_REACH names the reach the fuzz may
-- leave out that a run takes ("tree,take", "all", "none"; unset: the
-- fuzz's default). With FUZZ_TRACE set to a file name
-- ("-": the standard error, between the sanitizers' reports), every call is
-- written there before it is made, after "fuzz| ".
package.path = (debug.getinfo(1, 'S').source:match('^@(.*/)') or './') .. '?.lua;' .. package.path
local fuzz = require 'binding_fuzz'

local first, last = (os.getenv('FUZZ_SEEDS') or '1'):match('^(%d+)%-?(%d*)$')
assert(first, 'FUZZ_SEEDS: a seed or a range "first-last"')
first = tonumber(first)
last = tonumber(last) or first
local count = tonumber(os.getenv('FUZZ_CALLS') or '2000')

local scratch = os.getenv('FUZZ_SCRATCH')
if not scratch or scratch == '' then
  scratch = os.tmpname()
  os.remove(scratch)
  assert(os.execute("mkdir -p '" .. scratch .. "'") == 0, 'a scratch folder')
end
local reach = os.getenv('FUZZ_REACH')
if reach == 'all' then
  reach = fuzz.REACH
elseif reach == 'none' then
  reach = {}
elseif reach and reach ~= '' then
  local names, known = {}, {}
  for _, name in ipairs(fuzz.REACH) do known[name] = true end
  for name in reach:gmatch('[^,%s]+') do
    assert(known[name], 'FUZZ_REACH: no reach "' .. name .. '" (' .. table.concat(fuzz.REACH, ', ') .. ')')
    names[#names + 1] = name
  end
  reach = names
else
  reach = nil
end
local trace = os.getenv('FUZZ_TRACE')
if trace == '-' then
  trace = io.stderr
else
  trace = trace and trace ~= '' and assert(io.open(trace, 'w')) or nil
end

-- The frames are drawn at half the design size's pixels in each direction
-- (a content scale factor of 0.5, which each seed leaves as it found it):
-- the fuzz checks what the calls do to the engine and its state, not the
-- frames' pixels, and clearing and filling a 960 x 640 frame was a third of
-- its CPU time. The design size and every call stay as they were.
cc.Director:getInstance():setContentScaleFactor(0.5)

describe('the binding fuzz', function()
  for seed = first, last do
    it('seed ' .. seed, function()
      local made = fuzz.run(seed, count, { scratch = scratch, trace = trace, reach = reach })
      assert.is_true(made >= count, 'the fuzz made its calls')
    end)
  end
end)
