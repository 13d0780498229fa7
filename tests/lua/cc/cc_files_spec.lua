-- Writes, renames and removals stay inside the writable path; the key-value
-- stores keep every byte and never leave half a file.
local th = require 'testhost'

local fu = cc.FileUtils:getInstance()
local base = os.tmpname()
os.remove(base)
local root = base .. '-files/'
local inside = root .. 'inside/'
local outside = root .. 'outside/'

local function exists(path)
  local f = io.open(path, 'rb')
  if f then f:close() end
  return f ~= nil
end

local function write(path, text)
  local f = assert(io.open(path, 'wb'))
  f:write(text)
  f:close()
end

local spec = require 'spec_support'

setup(function()
  assert.is_true(os.execute("mkdir -p '" .. inside .. "sub' '" .. outside .. "'") == 0)
  th.set_writable_path(inside)
end)

teardown(function()
  th.set_writable_path('')
  os.execute("rm -rf '" .. root .. "'")
end)

describe('file operations', function()
  it('refuse paths outside the writable path with false and one log line', function()
    write(outside .. 'keep.txt', 'keep')
    os.execute("mkdir -p '" .. outside .. "dir'")
    os.execute("ln -s '" .. outside .. "' '" .. inside .. "link'")
    -- Each case: the call, a file it must not make, and the call and path its log line names.
    local cases = {
      { function() return fu:writeToFile({ a = 1 }, inside .. '../outside/new.plist') end, outside .. 'new.plist',
        'FileUtils::writeToFile', inside .. '../outside/new.plist' },
      { function() return fu:writeToFile({ a = 1 }, outside .. 'abs.plist') end, outside .. 'abs.plist',
        'FileUtils::writeToFile', outside .. 'abs.plist' },
      { function() return fu:writeToFile({ a = 1 }, inside .. 'link/via-link.plist') end, outside .. 'via-link.plist',
        'FileUtils::writeToFile', inside .. 'link/via-link.plist' },
      { function() return fu:removeFile(inside .. '../outside/keep.txt') end, nil,
        'FileUtils::removeFile', inside .. '../outside/keep.txt' },
      { function() return fu:removeFile(inside .. 'link/keep.txt') end, nil,
        'FileUtils::removeFile', inside .. 'link/keep.txt' },
      { function() return fu:renameFile(inside .. '../outside/', 'keep.txt', 'moved.txt') end, outside .. 'moved.txt',
        'FileUtils::renameFile', inside .. '../outside/' },
      { function() return fu:createDirectory(outside .. 'made') end, outside .. 'made/',
        'FileUtils::createDirectory', outside .. 'made' },
      { function() return fu:createDirectory(inside .. 'sub/../../outside/made2') end, outside .. 'made2/',
        'FileUtils::createDirectory', inside .. 'sub/../../outside/made2' },
      { function() return fu:removeDirectory(outside .. 'dir') end, nil, 'FileUtils::removeDirectory', outside .. 'dir' },
      { function() return fu:removeDirectory(inside .. 'link/dir') end, nil,
        'FileUtils::removeDirectory', inside .. 'link/dir' },
      { function() return fu:removeDirectory('/.') end, nil, 'FileUtils::removeDirectory', '/.' },
      { function() return fu:removeDirectory(inside) end, nil, 'FileUtils::removeDirectory', inside },
    }
    for i, c in ipairs(cases) do
      th.clear_log()
      assert.is_false(c[1](), i)
      assert.are.equal(1, spec.log_count('outside the writable path'), i)
      assert.are.equal(1, spec.log_count(c[3] .. ": refused '" .. c[4] .. "', outside the writable path"), i)
      if c[2] then assert.is_false(exists(c[2]), i) end
    end
    -- A file in the current folder is named as given, not by its folder.
    local cwd = io.popen('pwd'):read('*l')
    th.set_writable_path(inside)
    write(cwd .. '/kept-by-removal.txt', 'kept')
    th.clear_log()
    assert.is_false(fu:removeFile('kept-by-removal.txt'))
    assert.are.equal(1, spec.log_count("FileUtils::removeFile: refused 'kept-by-removal.txt', outside the writable path"))
    assert.is_true(exists(cwd .. '/kept-by-removal.txt'))
    os.remove(cwd .. '/kept-by-removal.txt')
    assert.is_true(exists(outside .. 'keep.txt'))
    assert.is_true(exists(outside .. 'dir/.') or os.execute("test -d '" .. outside .. "dir'") == 0)
    -- The same calls inside it work.
    assert.is_true(fu:writeToFile({ a = 1 }, inside .. 'sub/../ok.plist'))
    assert.is_true(fu:renameFile(inside, 'ok.plist', 'moved.plist'))
    assert.is_true(fu:createDirectory(inside .. 'made/deeper'))
    assert.is_true(fu:removeDirectory(inside .. 'made'))
    assert.is_true(fu:removeFile(inside .. 'moved.plist'))
    assert.is_true(fu:removeFile(inside .. 'link'), 'a link inside is removed itself')
    assert.is_true(exists(outside .. 'keep.txt'))
    -- Reading stays as it was.
    assert.are.equal('keep', fu:getStringFromFile(outside .. 'keep.txt'))
  end)
end)

describe('cc.LocalStorage', function()
  after_each(function() cc.LocalStorage:localStorageFree() end)

  it('gives back every string byte for byte, across a reopen', function()
    local path = inside .. 'store.db'
    local values = { '', ' ', '  \t ', '\r\n', 'a\0b', '\0', 'caf\195\169', string.rep('x', 100000) }
    cc.LocalStorage:localStorageInit(path)
    for i, v in ipairs(values) do cc.LocalStorage:localStorageSetItem('k' .. i, v) end
    cc.LocalStorage:localStorageSetItem('key\0with nul', 'nul key')
    cc.LocalStorage:localStorageFree()
    cc.LocalStorage:localStorageInit(path)
    for i, v in ipairs(values) do assert.are.equal(v, cc.LocalStorage:localStorageGetItem('k' .. i), i) end
    assert.are.equal('nul key', cc.LocalStorage:localStorageGetItem('key\0with nul'))
    assert.are.equal('', cc.LocalStorage:localStorageGetItem('key'))
  end)

  it('refuses a damaged store and leaves it as it was, and stores outside the writable path', function()
    local path = inside .. 'damaged.db'
    local junk = 'this is not a store\n' .. string.rep('\255', 600)
    write(path, junk)
    for _, p in ipairs({ path, outside .. 'elsewhere.db' }) do
      th.clear_log()
      cc.LocalStorage:localStorageInit(p)
      assert.are.equal(1, spec.log_count('LocalStorage: refused'), p)
      cc.LocalStorage:localStorageSetItem('k', 'v')
      assert.are.equal('', cc.LocalStorage:localStorageGetItem('k'), 'not open')
      cc.LocalStorage:localStorageFree()
    end
    local f = assert(io.open(path, 'rb'))
    assert.are.equal(junk, f:read('*a'))
    f:close()
    assert.is_false(exists(outside .. 'elsewhere.db'))
  end)
end)

describe('singletons that are not reference counted', function()
  it('start afresh after destroyInstance, at the address scripts hold', function()
    local fu_before = cc.FileUtils:getInstance()
    fu_before:addSearchPath(inside .. 'sub')
    cc.FileUtils:destroyInstance()
    assert.is_false(fu_before:isFileExist('no-such-file'))
    assert.are.same({ '' }, fu_before:getSearchPaths(), 'fresh search paths')
    assert.are.equal(fu_before, cc.FileUtils:getInstance())
    th.set_writable_path(inside)
  end)
end)
