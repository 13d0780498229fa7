-- The application, device, file utility, console and key-value store bindings
-- (the user defaults are reached through a hand-written entry; their bindings
-- are tested in tests/bindings/cc).
local spec = require 'spec_support'
local error_of, ends_with = spec.error_of, spec.ends_with
require 'testhost'

local fu = cc.FileUtils:getInstance()
-- A name of the test's own, inside the writable path (the engine writes nowhere else).
local function own_path(suffix)
  local name = os.tmpname()
  os.remove(name)
  return fu:getWritablePath() .. name:match('[^/]*$') .. suffix
end
local dir = own_path('-platform/')

describe('cc.Application and cc.Device', function()
  it('push the one application object under cc.Application', function()
    local app = cc.Application:getInstance()
    assert.are.equal(app, cc.Application:getInstance())
    assert.are.equal(debug.getregistry()['cc.Application'], getmetatable(app), 'typed cc.Application')
    assert.is_number(app:getTargetPlatform())
    assert.is_number(app:getCurrentLanguage())
    assert.is_string(app:getCurrentLanguageCode())
    assert.is_false(app:openURL('http://localhost/'))
    app:setAnimationInterval(1 / 30)
    assert.is_nil(app.retain, 'no cc.Ref base')
  end)

  it('raise the count and conversion messages', function()
    local app = cc.Application:getInstance()
    local cases = {
      { function() app:openURL() end, 'cc.Application:openURL has wrong number of arguments: 0, was expecting 1 \n' },
      { function() app:setAnimationInterval({}) end, "invalid arguments in function 'lua_cc_Application_setAnimationInterval'" },
      { function() cc.Application:getInstance(1) end,
        'cc.Application:getInstance has wrong number of arguments: 1, was expecting 0\n ' },
      { function() cc.Device:setKeepScreenOn() end, 'cc.Device:setKeepScreenOn has wrong number of arguments: 0, was expecting 1\n ' },
      { function() cc.Device:setKeepScreenOn({}) end, "invalid arguments in function 'lua_cc_Device_setKeepScreenOn'" },
      { function() cc.Device:setAccelerometerInterval('x') end,
        "invalid arguments in function 'lua_cc_Device_setAccelerometerInterval'" },
      { function() cc.Application.getCurrentLanguage(fu) end, 'cc.Application' },
    }
    for _, c in ipairs(cases) do
      local err = error_of(c[1])
      assert.is_true(ends_with(err, c[2]) or err:find(c[2], 1, true) ~= nil, 'got: ' .. err)
    end
    assert.are.equal(96, cc.Device:getDPI())
    cc.Device:setKeepScreenOn(true)
    cc.Device:setAccelerometerEnabled(false)
    cc.Device:setAccelerometerInterval(0.1)
  end)
end)

describe('cc.FileUtils', function()
  setup(function() assert.is_true(fu:createDirectory(dir .. 'res/hd')) end)
  teardown(function() fu:removeDirectory(dir) end)

  it('keeps search paths and resolution orders in the order given', function()
    local saved = fu:getSearchPaths()
    fu:setSearchPaths({ dir .. 'a' })
    fu:addSearchPath(dir .. 'b')
    fu:addSearchPath(dir .. 'res', true)
    assert.are.same({ dir .. 'res/', dir .. 'a/', dir .. 'b/' }, fu:getSearchPaths())
    fu:setSearchResolutionsOrder({ 'hd' })
    fu:addSearchResolutionsOrder('sd')
    assert.are.same({ 'hd/', '', 'sd/' }, fu:getSearchResolutionsOrder())

    local f = assert(io.open(dir .. 'res/hd/pic.txt', 'w')); f:write('hd!'); f:close()
    assert.are.equal(dir .. 'res/hd/pic.txt', fu:fullPathForFilename('pic.txt'))
    assert.is_true(fu:isFileExist('pic.txt'))
    assert.are.equal(3, fu:getFileSize('pic.txt'))
    fu:setFilenameLookupDictionary({ ['alias.txt'] = 'pic.txt' })
    assert.are.equal(dir .. 'res/hd/pic.txt', fu:fullPathForFilename('alias.txt'))
    fu:setFilenameLookupDictionary({})
    fu:purgeCachedEntries()
    fu:setSearchResolutionsOrder({})
    fu:setSearchPaths(saved)
  end)

  it('writes, reads, renames and removes files', function()
    assert.is_true(fu:writeToFile({ name = 'hero', hp = 3, list = { 1, 'two' } }, dir .. 'm.plist'))
    local m = fu:getValueMapFromFile(dir .. 'm.plist')
    assert.are.equal('hero', m.name)
    assert.are.equal(3, m.hp)
    assert.are.same({ 1, 'two' }, m.list)
    assert.is_true(fu:renameFile(dir, 'm.plist', 'n.plist'))
    assert.is_false(fu:renameFile(dir, 'n.plist', '../escape.plist'))
    assert.is_true(fu:isFileExist(dir .. 'n.plist'))
    assert.is_true(fu:removeFile(dir .. 'n.plist'))
    assert.is_false(fu:isFileExist(dir .. 'n.plist'))
    assert.is_true(fu:isAbsolutePath(dir))
    assert.are.equal('/x/y.png', fu:fullPathFromRelativeFile('y.png', '/x/z.plist'))
    local f = assert(io.open(dir .. 'v.plist', 'w'))
    f:write('<plist><array><integer>5</integer><true/></array></plist>'); f:close()
    assert.are.same({ 5, true }, fu:getValueVectorFromFile(dir .. 'v.plist'))
  end)

  it('never reads past the data string of getValueMapFromData', function()
    local data = '<plist><dict><key>k</key><string>v</string></dict></plist>'
    assert.are.same({ k = 'v' }, fu:getValueMapFromData(data, #data))
    assert.are.same({ k = 'v' }, fu:getValueMapFromData(data, #data + 1000), 'a larger count is cut')
    assert.are.same({}, fu:getValueMapFromData(data, -1))
    assert.are.same({}, fu:getValueMapFromData(data, 12))
  end)

  it('raises the count and conversion messages', function()
    local cases = {
      { function() fu:addSearchPath() end, 'cc.FileUtils:addSearchPath has wrong number of arguments: 0, was expecting 1 \n' },
      { function() fu:loadFilenameLookup() end,
        'cc.FileUtils:loadFilenameLookupDictionaryFromFile has wrong number of arguments: 0, was expecting 1 \n' },
      { function() fu:loadFilenameLookup({}) end,
        "invalid arguments in function 'lua_cc_FileUtils_loadFilenameLookupDictionaryFromFile'" },
      { function() fu:renameFile('a', 'b', {}) end, "invalid arguments in function 'lua_cc_FileUtils_renameFile'" },
      { function() fu:getValueMapFromData('x') end,
        'cc.FileUtils:getValueMapFromData has wrong number of arguments: 1, was expecting 2 \n' },
      { function() fu:setSearchPaths('x') end, "invalid arguments in function 'lua_cc_FileUtils_setSearchPaths'" },
      { function() cc.FileUtils:getInstance(1) end,
        'cc.FileUtils:getInstance has wrong number of arguments: 1, was expecting 0\n ' },
    }
    for _, c in ipairs(cases) do
      local err = error_of(c[1])
      assert.is_true(ends_with(err, c[2]), 'got: ' .. err)
    end
  end)

  it('keeps popup notification as set', function()
    fu:setPopupNotify(false)
    assert.is_false(fu:isPopupNotify())
    fu:setPopupNotify(true)
    assert.is_true(fu:isPopupNotify())
  end)
end)

describe('cc.LocalStorage', function()
  after_each(function() cc.LocalStorage:localStorageFree() end)

  it('stores text by key and does nothing for calls it does not take', function()
    cc.LocalStorage:localStorageInit()
    cc.LocalStorage:localStorageSetItem('k', 'v')
    cc.LocalStorage:localStorageSetItem(12, 34)
    assert.are.equal('v', cc.LocalStorage:localStorageGetItem('k'))
    assert.are.equal('34', cc.LocalStorage:localStorageGetItem('12'))

    local function count(...) return select('#', ...) end
    assert.are.equal(0, count(cc.LocalStorage:localStorageGetItem()))
    assert.are.equal(0, count(cc.LocalStorage:localStorageGetItem('k', 'extra')))
    assert.are.equal(0, count(cc.LocalStorage:localStorageRemoveItem({})))
    assert.are.equal(0, count(cc.LocalStorage:localStorageSetItem('k')))
    cc.LocalStorage:localStorageSetItem('k', {})
    cc.LocalStorage:localStorageSetItem({}, 'w')
    assert.are.equal('v', cc.LocalStorage:localStorageGetItem('k'), 'left untouched')
    cc.LocalStorage:localStorageRemoveItem('k')
    assert.are.equal('', cc.LocalStorage:localStorageGetItem('k'))
  end)

  it('opens the path given with a colon; a dot call passes the empty path', function()
    local path = own_path('-storage')
    cc.LocalStorage:localStorageInit(path)
    cc.LocalStorage:localStorageSetItem('saved', 'yes')
    cc.LocalStorage:localStorageFree()
    assert.are.equal('', cc.LocalStorage:localStorageGetItem('saved'), 'closed')

    cc.LocalStorage.localStorageInit(path)  -- count 0: the empty path, memory only
    assert.are.equal('', cc.LocalStorage:localStorageGetItem('saved'))
    cc.LocalStorage:localStorageFree()

    cc.LocalStorage:localStorageInit(path)
    assert.are.equal('yes', cc.LocalStorage:localStorageGetItem('saved'))
    cc.LocalStorage:localStorageFree()
    os.remove(path)
  end)
end)

describe('cc.Console', function()
  it('listens on a loopback port and logs', function()
    local console = cc.Director:getInstance():getConsole()
    assert.is_false(console:listenOnTCP(-1))
    assert.is_true(console:listenOnTCP(0))
    assert.is_false(console:listenOnFileDescriptor(2), 'already listening')
    console:stop()
    console:log('from a script')
    assert.is_true(ends_with(error_of(function() console:listenOnTCP('x') end),
      "invalid arguments in function 'lua_cc_Console_listenOnTCP'"))
    assert.is_true(ends_with(error_of(function() console:log() end),
      'cc.Console:log has wrong number of arguments: 0, was expecting 1 \n'))
  end)
end)
