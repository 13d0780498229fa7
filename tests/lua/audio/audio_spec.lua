-- Both audio engines through the loopback device under stepped frames: a
-- 0.25 s WAV made here plays for 0.25 s, finish callbacks, pause and resume,
-- volumes, profiles, refused files, and the binding messages.
local testhost = require 'testhost'
local spec = require 'spec_support'

local AE = ccexp.AudioEngine
local RATE = 8000

local function le(n, bytes)
  local out = {}
  for i = 1, bytes do
    out[i] = string.char(n % 256)
    n = math.floor(n / 256)
  end
  return table.concat(out)
end

-- A mono 16-bit WAV of a square wave, seconds long.
local function write_wav(path, seconds)
  local frames = math.floor(seconds * RATE + 0.5)
  local samples = {}
  for i = 0, frames - 1 do
    samples[#samples + 1] = le((math.floor(i / 20) % 2 == 0) and 12000 or 65536 - 12000, 2)
  end
  local data = table.concat(samples)
  local f = assert(io.open(path, 'wb'))
  f:write('RIFF', le(36 + #data, 4), 'WAVE', 'fmt ', le(16, 4), le(1, 2), le(1, 2), le(RATE, 4), le(RATE * 2, 4),
          le(2, 2), le(16, 2), 'data', le(#data, 4), data)
  f:close()
end

local base = os.tmpname()
local WAV = base .. '.wav'
local LONG = base .. '-long.wav'
local BAD = base .. '-bad.wav'


describe('ccexp.AudioEngine', function()
  setup(function()
    write_wav(WAV, 0.25)
    write_wav(LONG, 2)
    local f = assert(io.open(BAD, 'wb'))
    f:write('RIFF\0\0\0\0WAVEnot really a sound file')
    f:close()
  end)

  teardown(function()
    AE:stopAll()
    os.remove(WAV)
    os.remove(LONG)
    os.remove(BAD)
    os.remove(base)
  end)

  after_each(function() AE:stopAll() end)

  it('plays a quarter second for a quarter second of frames and calls back once', function()
    assert.is_true(AE:lazyInit())
    testhost.audio_mix(true)
    local id = AE:play2d(WAV)
    assert.is_true(id > 0)
    assert.are.equal(1, AE:getState(id))
    assert.is_true(math.abs(AE:getDuration(id) - 0.25) < 1e-3)
    local calls = {}
    AE:setFinishCallback(id, function(...) calls[#calls + 1] = { n = select('#', ...), ... } end)
    testhost.step(14)
    assert.are.equal(0, #calls)
    assert.are.equal(1, AE:getState(id))
    testhost.step(2)
    assert.are.same({ { n = 2, id, WAV } }, calls)
    testhost.step(20)
    assert.are.equal(1, #calls)
    assert.are.equal(-1, AE:getState(id))
    local mix = testhost.audio_mix()
    assert.is_true(mix.loopback)
    assert.are.equal(36 * 735, mix.frames)  -- 36 frames of 1/60 s at 44100 Hz
    assert.is_true(math.abs(mix.audible - 0.25 * 44100) < 64, tostring(mix.audible))
    assert.is_true(mix.peak > 0.2)
  end)

  it('mixes at most one second of sound a frame, whatever the time scale', function()
    local scheduler = cc.Director:getInstance():getScheduler()
    local id = AE:play2d(LONG, true)
    assert.is_true(id > 0)
    testhost.audio_mix(true)
    local started = os.clock()
    for _, scale in ipairs({ 600, 1e9 }) do
      scheduler:setTimeScale(scale)
      testhost.step(5)
      scheduler:setTimeScale(1)
      local mix = testhost.audio_mix(true)
      assert.are.equal(5 * 44100, mix.frames, 'time scale ' .. scale)
    end
    AE:stop(id)
    assert.is_true(os.clock() - started < 20, 'the frames ended')
  end)

  it('lets a finish callback stop, uncache and replay its own sound', function()
    local replays = 0
    local function again(id, path)
      AE:stop(id)
      AE:uncache(path)
      replays = replays + 1
      if replays < 3 then AE:setFinishCallback(AE:play2d(path), again) end
    end
    AE:setFinishCallback(AE:play2d(WAV), again)
    testhost.step(70)
    assert.are.equal(3, replays)
  end)

  it('calls no one for stopped or looping sounds, for bad ids or for non-functions', function()
    local calls = 0
    local count = function() calls = calls + 1 end
    local stopped = AE:play2d(WAV)
    AE:setFinishCallback(stopped, count)
    AE:stop(stopped)
    local looped = AE:play2d(WAV, true)
    AE:setFinishCallback(looped, count)
    AE:setFinishCallback('not an id', count)  -- reads as -1, no sound
    AE:setFinishCallback(nil, count)
    local plain = AE:play2d(WAV)
    AE:setFinishCallback(plain, 'not a function')
    testhost.step(40)
    assert.are.equal(0, calls)
    assert.are.equal(1, AE:getState(looped))
    assert.are.equal(-1, AE:getState(plain))
    assert.are.equal(spec.static_count('ccexp.AudioEngine:setFinishCallback', 1, 2),
                     spec.error_of(AE.setFinishCallback, AE, 1))
  end)

  it('survives a finish callback that raises or ends the engine', function()
    local ended = AE:play2d(WAV)
    AE:setFinishCallback(ended, function() error('from the callback') end)
    local other = AE:play2d(WAV)
    AE:setFinishCallback(other, function() AE['end'](AE) end)
    testhost.step(20)
    assert.are.equal(-1, AE:getState(ended))
    assert.are.equal(-1, AE:getState(other))
    local again = AE:play2d(WAV)
    assert.is_true(again > 0)
    assert.are.equal(1, AE:getState(again))
  end)

  it('holds the current time while paused and seeks within the sound', function()
    local id = AE:play2d(LONG, true, 0.5)
    assert.is_true(AE:isLoop(id))
    assert.are.equal(0.5, AE:getVolume(id))
    testhost.step(6)
    local t = AE:getCurrentTime(id)
    assert.is_true(math.abs(t - 0.1) < 0.005, tostring(t))
    AE:pause(id)
    assert.are.equal(2, AE:getState(id))
    testhost.step(30)
    assert.are.equal(t, AE:getCurrentTime(id))
    AE:resume(id)
    assert.are.equal(1, AE:getState(id))
    testhost.step(3)
    assert.is_true(math.abs(AE:getCurrentTime(id) - 0.15) < 0.005)
    assert.is_true(AE:setCurrentTime(id, 1.5))
    assert.is_false(AE:setCurrentTime(id, 2.5))
    assert.is_false(AE:setCurrentTime(-1, 0))
    testhost.step(6)
    assert.is_true(math.abs(AE:getCurrentTime(id) - 1.6) < 0.005)
    AE:setLoop(id, false)
    assert.is_false(AE:isLoop(id))
    AE:pauseAll()
    assert.are.equal(2, AE:getState(id))
    AE:resumeAll()
    assert.are.equal(1, AE:getState(id))
  end)

  it('clamps volumes and mixes silence at volume 0', function()
    local id = AE:play2d(LONG, false, 3)
    assert.are.equal(1, AE:getVolume(id))
    AE:setVolume(id, -2)
    assert.are.equal(0, AE:getVolume(id))
    testhost.audio_mix(true)
    testhost.step(10)
    assert.are.equal(0, testhost.audio_mix().audible)
    AE:setVolume(id, 0.25)
    testhost.step(10)
    local mix = testhost.audio_mix()
    assert.is_true(mix.audible > 0)
    assert.is_true(mix.peak < 0.2, tostring(mix.peak))
  end)

  it('keeps profile fields and limits instances and the delay between plays', function()
    local profile = ccexp.AudioProfile:new()
    assert.are.equal('ccexp.AudioProfile', bridge.type(profile))
    assert.are.same({ '', 0, 0 }, { profile.name, profile.maxInstances, profile.minDelay })
    profile.maxInstances = 2.9
    assert.are.equal(2, profile.maxInstances)
    profile.maxInstances = -1
    assert.are.equal(4294967295, profile.maxInstances)
    profile.name = 12
    assert.are.equal('12', profile.name)
    profile.name = {}
    assert.are.equal('12', profile.name)
    profile.name = 'steps'
    profile.maxInstances = 2
    assert.is_true(AE:play2d(WAV, false, 1, profile) > 0)
    assert.is_true(AE:play2d(WAV, false, 1, profile) > 0)
    testhost.clear_log()
    assert.are.equal(-1, AE:play2d(WAV, false, 1, profile))
    assert.are.equal(1, spec.log_count("profile 'steps'"))
    local kept = AE:getProfile('steps')
    assert.are.equal(2, kept.maxInstances)
    assert.are.equal('steps', kept.name)
    assert.is_nil(AE:getProfile('none'))
    assert.is_nil(AE:getProfile(nil))
    AE:stopAll()

    local spaced = ccexp.AudioProfile:new()
    spaced.name = 7
    spaced.minDelay = 0.1
    assert.are.equal(0.1, spaced.minDelay)
    assert.is_true(AE:play2d(WAV, false, 1, spaced) > 0)
    assert.are.equal(-1, AE:play2d(WAV, false, 1, spaced))
    testhost.step(7)
    assert.is_true(AE:play2d(WAV, false, 1, spaced) > 0)
    assert.are.equal(0.1, AE:getProfile(7).minDelay)  -- a number names the profile by its text

    -- Profiles the engine keeps stay readable after the engine ends.
    AE['end'](AE)
    assert.are.equal(2, kept.maxInstances)
    assert.are.equal(0, AE:getDefaultProfile().maxInstances)
  end)

  it('refuses missing, corrupt and empty files with -1 and one log line each', function()
    for _, path in ipairs({ base .. '-missing.wav', BAD, '' }) do
      testhost.clear_log()
      assert.are.equal(-1, AE:play2d(path), path)
      assert.are.equal(1, spec.log_count('AudioEngine'), path)
    end
    assert.are.equal(-1, AE:getState(-1))
    assert.are.equal(-1, AE:getDuration(12345))
  end)

  it('bounds the number of sounds that play', function()
    assert.are.equal(32, AE:getMaxAudioInstance())
    assert.is_false(AE:setMaxAudioInstance(0))
    assert.is_false(AE:setMaxAudioInstance(257))
    assert.is_true(AE:setMaxAudioInstance(2))
    assert.are.equal(2, AE:getMaxAudioInstance())
    assert.is_true(AE:play2d(WAV) > 0)
    assert.is_true(AE:play2d(WAV) > 0)
    assert.are.equal(-1, AE:play2d(WAV))
    assert.is_true(AE:setMaxAudioInstance(32))
  end)

  it('raises the count and conversion messages of its statics', function()
    local cases = {
      { function() AE:play2d() end, spec.static_count('ccexp.AudioEngine:play2d', 0, 1) },
      { function() AE:play2d(WAV, false, 1, nil, 5) end, spec.static_count('ccexp.AudioEngine:play2d', 5, 1) },
      { function() AE:stop() end, spec.static_count('ccexp.AudioEngine:stop', 0, 1) },
      { function() AE:getProfile() end, 'ccexp.AudioEngine:getProfile has wrong number of arguments: 0, was expecting 1' },
      { function() AE:getProfile({}) end, 'ccexp.AudioEngine:getProfile has wrong number of arguments: 1, was expecting 1' },
      { function() ccexp.AudioProfile:new(1) end, spec.member_count('ccexp.AudioProfile:AudioProfile', 1, 0) },
    }
    for i, case in ipairs(cases) do
      assert.is_true(spec.ends_with(spec.error_of(case[1]), case[2]), i)
    end
    for _, case in ipairs({ { 'getState', { {} } }, { 'play2d', { WAV, 'loud' } }, { 'setVolume', { 1, {} } } }) do
      local err = spec.error_of(AE[case[1]], AE, unpack(case[2]))
      assert.is_truthy(err:find("invalid arguments in function 'lua_cc_audioengine_AudioEngine_" .. case[1] .. "'", 1,
                                true), err)
    end
  end)
end)

describe('cc.SimpleAudioEngine', function()
  setup(function() write_wav(LONG, 2) end)
  teardown(function()
    cc.SimpleAudioEngine:getInstance():stopMusic()
    cc.SimpleAudioEngine:getInstance():stopAllEffects()
    os.remove(LONG)
  end)

  it('plays, pauses, resumes and stops the music', function()
    local audio = cc.SimpleAudioEngine:getInstance()
    assert.are.equal(audio, cc.SimpleAudioEngine:getInstance())
    assert.is_false(audio:willPlayMusic())
    audio:preloadMusic(LONG)
    audio:playMusic(LONG)
    assert.is_true(audio:isMusicPlaying())
    assert.is_true(audio:willPlayMusic())
    audio:pauseMusic()
    assert.is_false(audio:isMusicPlaying())
    audio:resumeMusic()
    assert.is_true(audio:isMusicPlaying())
    testhost.step(130)  -- longer than the music: it ends, not looping
    assert.is_false(audio:isMusicPlaying())
    audio:rewindMusic()
    assert.is_true(audio:isMusicPlaying())
    audio:playMusic(LONG, true)
    testhost.step(130)
    assert.is_true(audio:isMusicPlaying())
    audio:stopMusic(true)
    assert.is_false(audio:isMusicPlaying())
    assert.is_false(audio:willPlayMusic())
    audio:setMusicVolume(2)
    assert.are.equal(1, audio:getMusicVolume())
    audio:setMusicVolume(0.5)
    assert.are.equal(0.5, audio:getMusicVolume())
  end)

  it('plays effects with their defaults and steers them by id', function()
    local audio = cc.SimpleAudioEngine:getInstance()
    audio:preloadEffect(LONG)
    local id = audio:playEffect(LONG)
    assert.are.equal('number', type(id))
    assert.is_true(id > 0)
    assert.are.equal(1, AE:getVolume(id))  -- gain 1 times the effects volume 1
    assert.is_false(AE:isLoop(id))
    local looped = audio:playEffect(LONG, true, 1.5, -1, 0.5)
    assert.is_true(AE:isLoop(looped))
    assert.are.equal(0.5, AE:getVolume(looped))
    audio:setEffectsVolume(0.5)
    assert.are.equal(0.5, audio:getEffectsVolume())
    assert.are.equal(0.25, AE:getVolume(looped))
    audio:pauseEffect(id)
    assert.are.equal(2, AE:getState(id))
    audio:resumeEffect(id)
    assert.are.equal(1, AE:getState(id))
    audio:pauseAllEffects()
    assert.are.equal(2, AE:getState(looped))
    audio:resumeAllEffects()
    assert.are.equal(1, AE:getState(looped))
    audio:stopEffect(id)
    assert.are.equal(-1, AE:getState(id))
    audio:stopAllEffects()
    assert.are.equal(-1, AE:getState(looped))
    assert.are.equal(0, audio:playEffect(base .. '-missing.wav'))
    audio:unloadEffect(LONG)
    audio:setEffectsVolume(1)
  end)

  it('raises the messages of the engine operations', function()
    local audio = cc.SimpleAudioEngine:getInstance()
    assert.are.equal(spec.member_count('cc.SimpleAudioEngine:playBackgroundMusic', 3, 1),
                     spec.error_of(audio.playMusic, audio, LONG, false, 1))
    assert.are.equal(spec.member_count('cc.SimpleAudioEngine:playEffect', 6, 1),
                     spec.error_of(audio.playEffect, audio, LONG, false, 1, 0, 1, 1))
    assert.are.equal(spec.member_count('cc.SimpleAudioEngine:stopBackgroundMusic', 2, 0),
                     spec.error_of(audio.stopMusic, audio, true, true))
    assert.are.equal("invalid arguments in function 'lua_cc_sound_SimpleAudioEngine_stopBackgroundMusic'",
                     spec.error_of(audio.stopMusic, audio, {}))
    assert.are.equal(spec.static_count('cc.SimpleAudioEngine:end', 1, 0),
                     spec.error_of(cc.SimpleAudioEngine.destroyInstance, cc.SimpleAudioEngine, 1))
    assert.are.equal(spec.static_count('cc.SimpleAudioEngine:getInstance', 1, 0),
                     spec.error_of(cc.SimpleAudioEngine.getInstance, cc.SimpleAudioEngine, 1))
  end)

  it('leaves a destroyed object behind after destroyInstance', function()
    local old = cc.SimpleAudioEngine:getInstance()
    old:playMusic(LONG)
    cc.SimpleAudioEngine:destroyInstance()
    assert.is_truthy(spec.error_of(old.isMusicPlaying, old):find('destroyed', 1, true))
    local fresh = cc.SimpleAudioEngine:getInstance()
    assert.is_false(fresh:isMusicPlaying())
    assert.is_false(fresh:willPlayMusic())
  end)
end)
