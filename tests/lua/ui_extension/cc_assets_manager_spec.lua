-- cc.AssetsManager with its Lua delegate, and cc.AssetsManagerEx with its
-- listener: updates from file:// URLs and from
-- a loopback server (started and stopped here), packages that try to leave
-- the storage path, broken packages and interrupted downloads.
local th = require 'testhost'
local spec = require 'spec_support'

local SCRIPT = '../engine/extension/assets_server.py'
local PROGRESS, SUCCESS, ERROR = 0, 1, 2
local NETWORK, NO_NEW_VERSION, UNCOMPRESS = 1, 2, 3

local root = os.tmpname()
os.remove(root)
assert(os.execute('mkdir -p ' .. root .. '/srv'))
assert(os.execute(spec.python .. ' ' .. SCRIPT .. ' make ' .. root .. '/srv'))
th.set_writable_path(root .. '/')

local function read(path)
  local f = io.open(path, 'rb')
  if not f then return nil end
  local s = f:read('*a')
  f:close()
  return s
end

local function write(path, text)
  local f = assert(io.open(path, 'wb'))
  f:write(text)
  f:close()
end

local function exists(path) return read(path) ~= nil end

-- A manager whose delegate records "progress n", "success" and "error n".
local function manager(package, version, storage)
  local am = cc.AssetsManager:new(package, version, storage)
  am:retain()
  local seen = {}
  am:setDelegate(function(p) seen[#seen + 1] = 'progress ' .. p end, PROGRESS)
  am:setDelegate(function(...) seen[#seen + 1] = 'success' .. select('#', ...) end, SUCCESS)
  am:setDelegate(function(code) seen[#seen + 1] = 'error ' .. code end, ERROR)
  return am, seen
end

local function last(seen) return seen[#seen] end

-- Transfers run on a worker thread: steps frames, a little apart as a game's
-- frames are, until done() holds (at most 30 seconds). Gives the frames run
-- and the longest time one of them took.
local function frames_until(done)
  local socket = require 'socket'
  local deadline = socket.gettime() + 30
  local frames, longest = 0, 0
  while not done() do
    assert(socket.gettime() < deadline, 'the update did not end in time')
    local start = socket.gettime()
    th.step(1)
    longest = math.max(longest, socket.gettime() - start)
    frames = frames + 1
    socket.sleep(0.002)
  end
  return frames, longest
end

-- The delegate's last report, one of those after the first from, ended the update.
local function ended(seen, from)
  return function()
    local l = last(seen)
    return #seen > (from or 0) and (l == 'success0' or l:match('^error') ~= nil)
  end
end

describe('cc.AssetsManager', function()
  local server, port

  setup(function()
    server = assert(io.popen('exec ' .. spec.python .. ' ' .. SCRIPT .. ' serve ' .. root .. '/srv'))
    port = server:read('*n', '*n')
    assert.is_number(port)
  end)

  teardown(function()
    pcall(function() require('socket.http').request('http://127.0.0.1:' .. port .. '/quit') end)
    if server then server:close() end
    os.execute('rm -rf ' .. root)
  end)

  local function url(path) return 'http://127.0.0.1:' .. port .. '/' .. path end

  it('constructs with zero to three strings and counts its arguments', function()
    for _, args in ipairs({ {}, { 'a' }, { 'a', 'b' }, { 'a', 'b', nil } }) do
      assert.is_not_nil(cc.AssetsManager:new(unpack(args, 1, table.maxn(args))))
    end
    local err = spec.error_of(function() cc.AssetsManager:new('a', 'b', 'c', 'd') end)
    local want = spec.member_count('cc.AssetsManager:AssetsManager', 4, 0)
    assert.are.equal(want, err:sub(-#want))
    err = spec.error_of(function() cc.AssetsManager:create('a', 'b', 'c', print, print) end)
    want = spec.static_count('cc.AssetsManager:create', 5, 6)
    assert.are.equal(want, err:sub(-#want))
    local called = false
    local made = cc.AssetsManager:create('', '', '', function() called = true end, print, print)
    made:checkUpdate()
    assert.is_false(called, 'the functions in places 4 to 6 are never called')
  end)

  it('lands the files of a file:// package and saves the version', function()
    write(root .. '/srv/v2.txt', '2.0\n')
    local store = root .. '/file-store/'
    local am, seen = manager('file://' .. root .. '/srv/good.zip', 'file://' .. root .. '/srv/v2.txt', store)
    assert.are.equal('', am:getVersion())
    am:update()
    assert.are.same({}, seen, 'the download reports in later frames')
    frames_until(ended(seen))
    assert.are.equal('success0', last(seen))
    assert.are.equal('progress 100', seen[#seen - 1])
    assert.are.equal('alpha', read(store .. 'a.txt'))
    assert.are.equal('beta', read(store .. 'sub/b.txt'))
    assert.is_false(exists(store .. 'package.zip'))
    assert.are.equal('2.0', am:getVersion())
    assert.is_false(am:checkUpdate())
    assert.are.equal('error ' .. NO_NEW_VERSION, last(seen))
    am:release()
  end)

  it('reads packages in the forms common tools write, and fails on an entry it does not read', function()
    assert(os.execute(spec.python .. ' ../support/zips/make_zips.py ' .. root .. '/zips'))
    write(root .. '/srv/v4.txt', '4')
    local store = root .. '/forms-store/'
    -- bzip2 (Debian's zip -Z bzip2) and Zip64 sizes (zip -fz) land unpacked
    for _, package in ipairs({ 'zip-bzip2.zip', 'zip-fz.zip' }) do
      local am, seen = manager('file://' .. root .. '/zips/' .. package, 'file://' .. root .. '/srv/v4.txt', store)
      am:update()
      frames_until(ended(seen))
      assert.are.equal('success0', last(seen), package)
      assert.are.equal('4', am:getVersion(), package)
      am:release()
    end
    assert.are.equal("return '" .. string.rep('bzip2 ', 30) .. "'\n", read(store .. 'bzip2.lua'))
    assert.are.equal("return 'zip -fz'\n", read(store .. 'zip-fz.lua'))
    -- an LZMA entry: no file, no version, and the line names the entry and the method
    local am, seen = manager('file://' .. root .. '/zips/py-lzma.zip', 'file://' .. root .. '/srv/v4.txt',
      root .. '/lzma-store/')
    am:update()
    frames_until(ended(seen))
    assert.are.equal('error ' .. UNCOMPRESS, last(seen))
    assert.are.equal('', am:getVersion())
    assert.is_false(exists(root .. '/lzma-store/ok.lua'))
    assert.are.equal(1, spec.log_count('AssetsManager: refused entry: lzma.lua is compressed with LZMA, which is not read'))
    am:release()
  end)

  it('lands nothing outside the storage path and keeps the old version', function()
    write(root .. '/srv/v1.txt', '1')
    write(root .. '/srv/v9.txt', '9')
    local store = root .. '/evil-store/'
    local good, seen0 = manager('file://' .. root .. '/srv/good.zip', 'file://' .. root .. '/srv/v1.txt', store)
    good:update()
    frames_until(ended(seen0))
    assert.are.equal('success0', last(seen0))
    for _, package in ipairs({ 'evil.zip', 'link.zip', 'broken.zip' }) do
      local am, seen = manager('file://' .. root .. '/srv/' .. package, 'file://' .. root .. '/srv/v9.txt', store)
      am:update()
      frames_until(ended(seen))
      assert.are.equal('error ' .. UNCOMPRESS, last(seen), package)
      assert.are.equal('progress 100', seen[#seen - 1], package .. ': the whole package arrived before it failed')
      assert.are.equal('', am:getVersion(), package)
      am:release()
    end
    assert.is_false(exists(root .. '/evil.txt'))
    assert.is_false(exists(root .. '/evil-store/../evil.txt'))
    assert.is_false(exists('/tmp/srv-abs.txt'))
    assert.is_false(exists(store .. 'ok.txt'), 'a refused package lands none of its entries')
    assert.is_false(exists(store .. 'link'))
    assert.are.equal('alpha', read(store .. 'a.txt'), 'the previous files stay')
    assert.are.equal('1', good:getVersion())
    good:release()
  end)

  it('updates over HTTP and keeps the old version when a download is cut', function()
    local http = require 'socket.http'
    write(root .. '/srv/version.txt', '1')
    local store = root .. '/http-store/'
    local am, seen = manager(url('good.zip'), url('version.txt'), store)
    am:update()
    frames_until(ended(seen))
    assert.are.equal('success0', last(seen))
    assert.are.equal('1', am:getVersion())
    assert.are.equal('alpha', read(store .. 'a.txt'))

    write(root .. '/srv/version.txt', '2')
    assert.is_true(am:checkUpdate())
    assert(http.request(url('cut_on')))
    local before = #seen
    am:update()
    frames_until(ended(seen, before))
    assert(http.request(url('cut_off')))
    assert.are.equal('error ' .. NETWORK, last(seen))
    assert.are.equal('1', am:getVersion())
    assert.are.equal('alpha', read(store .. 'a.txt'))
    assert.is_false(exists(store .. 'package.zip.part'))

    -- A refused port is a network error too.
    local refused, seen2 = manager('http://127.0.0.1:1/p.zip', 'http://127.0.0.1:1/v.txt', store)
    assert.is_false(refused:checkUpdate())
    assert.are.same({ 'error ' .. NETWORK }, seen2)
    refused:release()
    am:release()
  end)

  -- The server sends half the package and holds the rest until the test asks
  -- for it, after the frames that ran meanwhile: a frame that waited for the
  -- transfer would wait for the server's own bound of 60 seconds.
  it('downloads on a worker: the frames go on and progress comes frame by frame', function()
    write(root .. '/srv/slow-version.txt', '7')
    local store = root .. '/slow-store/'
    local am, seen = manager(url('held/good.zip'), url('slow-version.txt'), store)
    local frame, at = 0, {}
    am:setDelegate(function(p)
      seen[#seen + 1] = 'progress ' .. p
      at[#seen] = frame
    end, PROGRESS)
    am:setDelegate(function(...)
      seen[#seen + 1] = 'success' .. select('#', ...)
      at[#seen] = frame
    end, SUCCESS)
    local function partial()
      for _, event in ipairs(seen) do
        local p = tonumber(event:match('^progress (%d+)$'))
        if p and p < 100 then return true end
      end
      return false
    end
    am:update()
    local held, released = 0, false
    local _, longest = frames_until(function()
      frame = frame + 1
      if not released then
        held = frame
        -- A bound of its own, should no part of the progress come.
        if (frame > 20 and partial()) or frame > 2000 then
          assert(require('socket.http').request(url('release')))
          released = true
        end
      end
      return ended(seen)()
    end)
    assert.are.equal('success0', last(seen))
    assert.is_true(held > 20, 'frames ran while the server held back half the package: ' .. held)
    assert.is_true(longest < 10, 'no frame waited for the transfer: ' .. longest)
    local early
    for i, event in ipairs(seen) do
      local p = tonumber(event:match('^progress (%d+)$'))
      if p and p < 100 and at[i] < at[#seen] then early = p end
    end
    assert.is_not_nil(early, 'a part of the progress came in an earlier frame than the result')
    assert.are.equal('alpha', read(store .. 'a.txt'))
    assert.are.equal('7', am:getVersion())
    am:release()
  end)

  it('keeps one Lua delegate per manager and never calls handlers of the manager itself', function()
    write(root .. '/srv/v5.txt', '5')
    local store = root .. '/one-store/'
    local am = cc.AssetsManager:new('file://' .. root .. '/srv/good.zip', 'file://' .. root .. '/srv/v5.txt', store)
    am:retain()
    local f, g, own = {}, {}, 0
    am:setDelegate(function(...) f[#f + 1] = select('#', ...) end, SUCCESS)
    am:setDelegate(function(code) g[#g + 1] = code end, ERROR)
    ScriptHandlerMgr:getInstance():registerScriptHandler(am, function() own = own + 1 end, 32)
    am:update()
    frames_until(function() return #f + #g > 0 end)
    assert.are.same({ 0 }, f, 'the success handler of the first call survives the second')
    assert.is_false(am:checkUpdate())
    assert.are.same({ NO_NEW_VERSION }, g)
    assert.are.equal(0, own)
    am:release()
  end)

  it('takes the int maximum as a delegate kind that no report reaches', function()
    write(root .. '/srv/v6.txt', '6')
    local store = root .. '/far-store/'
    local am = cc.AssetsManager:new('file://' .. root .. '/srv/good.zip', 'file://' .. root .. '/srv/v6.txt', store)
    am:retain()
    local far, done = 0, {}
    am:setDelegate(function() far = far + 1 end, 2 ^ 31 - 1)
    am:setDelegate(function(...) done[#done + 1] = select('#', ...) end, SUCCESS)
    am:update()
    frames_until(function() return #done > 0 end)
    assert.are.same({ 0 }, done)
    assert.are.equal(0, far)
    am:release()
  end)

  it('follows a manifest with AssetsManagerEx and reports through its listener', function()
    local srv = root .. '/srv/'
    write(srv .. 'plain.txt', 'plain')
    write(srv .. 'remote.manifest', string.format(
      '{"packageUrl": "file://%s", "version": "2", "assets": {"plain.txt": {}, "good.zip": {"compressed": true}}}',
      srv))
    write(root .. '/local.manifest', string.format('{"remoteManifestUrl": "file://%sremote.manifest", "version": "1"}',
      srv))
    local store = root .. '/ex-store/'
    local am = cc.AssetsManagerEx:create(root .. '/local.manifest', store, '')
    am:retain()
    local codes = {}
    local listener = cc.EventListenerAssetsManagerEx:create(am, function(e)
      codes[#codes + 1] = e:getEventCode()
      assert.are.equal(am, e:getAssetsManagerEx())
    end)
    local dispatcher = cc.Director:getInstance():getEventDispatcher()
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    am:checkUpdate()
    local NEW_VERSION_FOUND, UPDATE_PROGRESSION, ASSET_UPDATED, UPDATE_FINISHED = 3, 5, 6, 8
    assert.are.same({}, codes, 'the manifest is fetched on the worker')
    frames_until(function() return #codes > 0 end)
    assert.are.same({ NEW_VERSION_FOUND }, codes)
    am:update()
    frames_until(function() return codes[#codes] == UPDATE_FINISHED or codes[#codes] == 9 end)
    assert.are.same({ NEW_VERSION_FOUND, ASSET_UPDATED, UPDATE_PROGRESSION, ASSET_UPDATED, UPDATE_PROGRESSION,
      UPDATE_FINISHED }, codes)
    assert.are.equal('plain', read(store .. 'plain.txt'))
    assert.are.equal('alpha', read(store .. 'a.txt'), 'a compressed asset is unpacked')
    assert.is_false(exists(store .. 'good.zip'))
    assert.are.equal('2', am:getLocalManifest():getVersion())
    assert.is_true(exists(store .. 'project.manifest'))
    local err = spec.error_of(function() cc.EventListenerAssetsManagerEx:create(am) end)
    local want = 'create has wrong number of arguments: 1, was expecting 2 \n'
    assert.are.equal(want, err:sub(-#want))
    dispatcher:removeEventListener(listener)
    am:release()
  end)

  it('retries exactly the failed assets and finishes only once all of them arrived', function()
    local srv = root .. '/srv/retry/'
    assert(os.execute('mkdir -p ' .. srv))
    write(srv .. 'one.txt', 'one')
    os.remove(srv .. 'two.txt')
    write(srv .. 'remote.manifest', string.format(
      '{"packageUrl": "file://%s", "version": "2", "assets": {"one.txt": {}, "two.txt": {}}}', srv))
    write(srv .. 'local.manifest', string.format('{"remoteManifestUrl": "file://%sremote.manifest", "version": "1"}', srv))
    local store = root .. '/retry-store/'
    local am = cc.AssetsManagerEx:create(srv .. 'local.manifest', store, '')
    am:retain()
    local seen = {}
    local listener = cc.EventListenerAssetsManagerEx:create(am, function(e)
      local code, id = e:getEventCode(), e:getAssetId()
      seen[#seen + 1] = id ~= '' and code .. ' ' .. id or tostring(code)
    end)
    local dispatcher = cc.Director:getInstance():getEventDispatcher()
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    local PROGRESSION, UPDATED, ERROR_UPDATING, FINISHED, FAILED = 5, 6, 7, 8, 9
    local function run(start)
      seen = {}
      start()
      frames_until(function()
        local l = tonumber(last(seen) or '')
        return l == FINISHED or l == FAILED
      end)
      return seen
    end
    local function only(events, code)
      local got = {}
      for _, e in ipairs(events) do
        if e:match('^' .. code .. ' ') then got[#got + 1] = e:sub(#tostring(code) + 2) end
      end
      table.sort(got)
      return got
    end
    local events = run(function() am:update() end)
    assert.are.equal(tostring(FAILED), last(events))
    assert.are.same({ 'one.txt' }, only(events, UPDATED))
    assert.are.same({ 'two.txt' }, only(events, ERROR_UPDATING))
    assert.is_false(exists(store .. 'one.txt'), 'an asset that arrived waits for the whole update')
    assert.is_false(exists(store .. 'project.manifest'))
    assert.are.equal('1', am:getLocalManifest():getVersion())
    -- Still missing: only two.txt is fetched, and the update fails again.
    events = run(function() am:downloadFailedAssets() end)
    assert.are.same({ tostring(ERROR_UPDATING) .. ' two.txt', PROGRESSION .. ' two.txt', tostring(FAILED) }, events)
    assert.is_false(exists(store .. 'project.manifest'))
    assert.are.equal('1', am:getLocalManifest():getVersion())
    -- Once it is there, the retry lands the whole update and the new manifest becomes the local one.
    write(srv .. 'two.txt', 'two')
    write(srv .. 'one.txt', 'one, changed on the server')
    events = run(function() am:downloadFailedAssets() end)
    assert.are.same({ UPDATED .. ' two.txt', PROGRESSION .. ' two.txt', tostring(FINISHED) }, events)
    assert.are.equal('two', read(store .. 'two.txt'))
    assert.are.equal('one', read(store .. 'one.txt'), 'the asset that arrived before is not fetched again')
    assert.are.equal('2', am:getLocalManifest():getVersion())
    assert.is_true(exists(store .. 'project.manifest'))
    -- Nothing failed now: a retry does nothing.
    seen = {}
    am:downloadFailedAssets()
    th.step(3)
    assert.are.same({}, seen)
    dispatcher:removeEventListener(listener)
    am:release()
  end)

  it('lands an update whole: after a failure the game runs on its old files, after the retry on the new', function()
    local srv = root .. '/srv/whole/'
    local game = root .. '/whole-game/'
    assert(os.execute('mkdir -p ' .. srv .. 'src ' .. srv .. 'res ' .. game .. 'src ' .. game .. 'res'))
    write(game .. 'src/tuning.lua', 'return 1')
    write(game .. 'res/level.txt', 'level 1')
    write(srv .. 'src/tuning.lua', 'return 2')
    write(srv .. 'res/level.txt', 'level 2')
    os.remove(srv .. 'res/music2.txt')
    write(srv .. 'remote.manifest', string.format('{"packageUrl": "file://%s", "version": "2", "assets": ' ..
      '{"src/tuning.lua": {}, "res/level.txt": {}, "res/music2.txt": {}}}', srv))
    write(game .. 'project.manifest', string.format('{"remoteManifestUrl": "file://%sremote.manifest", ' ..
      '"version": "1"}', srv))
    local store = root .. '/whole-store/'
    local am = cc.AssetsManagerEx:create(game .. 'project.manifest', store, '')
    am:retain()
    -- As a game runs updates: the storage before the game's own files.
    local files = cc.FileUtils:getInstance()
    local paths, lua_path = files:getSearchPaths(), package.path
    files:setSearchPaths({ store, game })
    package.path = store .. 'src/?.lua;' .. game .. 'src/?.lua;' .. lua_path
    local function tuning()
      package.loaded.tuning = nil
      return require('tuning')
    end
    local codes = {}
    local listener = cc.EventListenerAssetsManagerEx:create(am, function(e) codes[#codes + 1] = e:getEventCode() end)
    local dispatcher = cc.Director:getInstance():getEventDispatcher()
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    local FINISHED, FAILED = 8, 9
    local function run(start)
      codes = {}
      start()
      frames_until(function() return codes[#codes] == FINISHED or codes[#codes] == FAILED end)
      return codes[#codes]
    end
    assert.are.equal(1, tuning())
    assert.are.equal(FAILED, run(function() am:update() end), 'res/music2.txt is not on the server')
    assert.are.equal('1', am:getLocalManifest():getVersion())
    assert.are.equal(1, tuning())
    assert.are.equal('level 1', files:getStringFromFile('res/level.txt'))
    assert.is_false(exists(store .. 'src/tuning.lua'))
    assert.is_false(exists(store .. 'res/level.txt'))
    assert.is_false(exists(store .. 'project.manifest'))
    -- The asset appears; the retry fetches it alone and lands the update.
    write(srv .. 'res/music2.txt', 'music 2')
    assert.are.equal(FINISHED, run(function() am:downloadFailedAssets() end))
    assert.are.equal('2', am:getLocalManifest():getVersion())
    assert.are.equal(2, tuning())
    -- Paths found before the update still name the game's own files until the cache goes.
    files:purgeCachedEntries()
    assert.are.equal('level 2', files:getStringFromFile('res/level.txt'))
    assert.are.equal('music 2', read(store .. 'res/music2.txt'))
    assert.is_true(exists(store .. 'project.manifest'))
    assert.is_false(exists(store .. '.updates'))
    files:setSearchPaths(paths)
    package.path = lua_path
    package.loaded.tuning = nil
    dispatcher:removeEventListener(listener)
    am:release()
  end)
end)
