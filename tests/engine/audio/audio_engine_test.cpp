// Playback through the loopback device under a fixed frame step: timing of the
// mixed output, finish callbacks, pause and resume, profiles, both engines,
// refusals of missing and corrupt files, and the sound key frames of builder
// sequences.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/ActionInstant.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "builder/CCBReader.h"
#include "director/Director.h"
#include "platform/FileUtils.h"
#include "studio/Components.h"

using cc::experimental::AudioEngine;
using cc::experimental::AudioProfile;

namespace {

constexpr int kRate = 44100;
// Frame step handed to the director: each mainLoop call advances 1/60 s, so 30 frames are 0.5 s
// and 6 frames are 0.1 s.
constexpr float kStep = 1.f / 60.f;

// Writes a square wave of the given length; false when the format cannot be written.
bool writeTone(const std::string& path, double seconds, int format, int channels = 1) {
    // Zero-initialised so libsndfile sees no stray fields; only rate, channel count and format are
    // set before opening for writing.
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // Fails when libsndfile cannot open the path or write the format; callers wrap the call in
    // ASSERT_TRUE, so a test stops before playing a file that was never written.
    if (!f) return false;
    // Truncated to whole frames: 0.25 s at 44100 Hz gives 11025, 0.5 s gives 22050.
    int frames = int(seconds * kRate);
    std::vector<float> samples(size_t(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) samples[size_t(i) * channels + c] = ((i / 50) % 2) ? 0.5f : -0.5f;
    sf_writef_float(f, samples.data(), frames);
    // Closing finishes the file header before any test opens the file.
    sf_close(f);
    return true;
}

class AudioTest : public ::testing::Test {
protected:
    // The fixed step must be set before the first mainLoop so that every frame of the test
    // advances by exactly kStep.
    void SetUp() override {
        director = cc::Director::getInstance();
        director->setFixedDeltaTime(kStep);
        // The tests need both the engine and its loopback device: their timing checks read the
        // mixed output through getMixStats.
        ASSERT_TRUE(AudioEngine::lazyInit());
        ASSERT_TRUE(AudioEngine::isLoopback());
        wav = dir + "/tone.wav";
        ASSERT_TRUE(writeTone(wav, 0.25, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
        // Spending the zero-time first frame here makes frames(n) in every test advance exactly n
        // * kStep; the reset that follows zeroes whatever that frame mixed.
        director->mainLoop();  // the first frame has no elapsed time
        AudioEngine::resetMixStats();
    }
    // Each test ends the engine it used; SetUp initialises it again lazily for the next one.
    void TearDown() override { AudioEngine::end(); }
    // Each mainLoop is one frame of kStep, so frames(n) advances n / 60 s of stepped time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director->mainLoop();
    }

    cc::Director* director = nullptr;
    // A folder of the test's own (ctest runs the cases of this file in
    // parallel), inside the writable path, where the engine writes.
    std::string dir = ownDir();
    // The process id and the test's name make the folder unique to this run of this test; mkdir's
    // result is not checked, so a folder that already exists is used as it is.
    static std::string ownDir() {
        std::string path = cc::FileUtils::getInstance()->getWritablePath() + "audio_" + std::to_string(getpid()) + "_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(path.c_str(), 0700);
        return path;
    }
    std::string wav;
};

TEST_F(AudioTest, QuarterSecondPlaysForQuarterSecondOfSteppedTime) {
    int id = AudioEngine::play2d(wav);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    // The duration is known before any frame runs: 11025 frames / 44100 = 0.25 s.
    EXPECT_NEAR(AudioEngine::getDuration(id), 0.25f, 1e-4);
    frames(30);  // 0.5 s
    auto stats = AudioEngine::getMixStats();
    // Each frame mixes kRate * kStep = 735 samples, and 30 * 735 = 22050 = kRate / 2.
    EXPECT_EQ(stats.frames, uint64_t(kRate / 2));
    // The audible part is the file's length, give or take a few samples of resampling.
    EXPECT_NEAR(double(stats.audibleFrames), 0.25 * kRate, 64);
    // The tone's samples are ±0.5 at full volume, so a peak above 0.2 shows it was mixed at a real
    // level.
    EXPECT_GT(stats.peak, 0.2f);
    // Once the sound has ended its id answers like an unknown one, with the state ERROR, as the
    // unknown ids do at the end of MissingCorruptAndEmptyFilesAreRefused.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::playingCount(), 0);
}

TEST_F(AudioTest, FinishCallbackRunsOnceWithIdAndPath) {
    int id = AudioEngine::play2d(wav);
    std::vector<std::pair<int, std::string>> calls;
    AudioEngine::setFinishCallback(id, [&](int i, const std::string& p) { calls.emplace_back(i, p); });
    // 14 frames end at 14/60 = 0.233 s, before the 0.25 s tone ends.
    frames(14);  // 0.233 s: still playing
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    // 30 more frames reach 0.733 s; the callback must have run exactly once, not once per frame
    // after the end.
    frames(30);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, id);
    EXPECT_EQ(calls[0].second, wav);
}

TEST_F(AudioTest, StoppedSoundsAndLoopsDoNotFinish) {
    int calls = 0;
    int stopped = AudioEngine::play2d(wav);
    AudioEngine::setFinishCallback(stopped, [&](int, const std::string&) { ++calls; });
    // Stopped before any frame ran; a stop is not a finish, so this sound's callback must never
    // run.
    AudioEngine::stop(stopped);
    int looped = AudioEngine::play2d(wav, true);
    AudioEngine::setFinishCallback(looped, [&](int, const std::string&) { ++calls; });
    EXPECT_TRUE(AudioEngine::isLoop(looped));
    frames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AudioEngine::getState(looped), AudioEngine::AudioState::PLAYING);
    // Only the loop is heard: 60 frames are 1 s, that is 44100 audible frames, with no gap where
    // the tone wraps from its end back to its start.
    EXPECT_EQ(AudioEngine::getMixStats().audibleFrames, uint64_t(kRate));
}

TEST_F(AudioTest, CallbackMayStopOrReplayItsOwnSound) {
    int replays = 0;
    // Held in a std::function so the lambda can pass itself, by reference, as the callback of the
    // next play.
    std::function<void(int, const std::string&)> again = [&](int id, const std::string& path) {
        // Stopping and uncaching inside the callback must not upset the engine that is calling it;
        // the next play loads the file again.
        AudioEngine::stop(id);
        AudioEngine::uncache(path);
        // The 1st and 2nd calls start another play and the 3rd only stops, so three rounds of 0.25
        // s take about 45 frames, well inside the 70 below.
        if (++replays < 3) AudioEngine::setFinishCallback(AudioEngine::play2d(path), again);
    };
    AudioEngine::setFinishCallback(AudioEngine::play2d(wav), again);
    frames(70);
    EXPECT_EQ(replays, 3);
    EXPECT_EQ(AudioEngine::playingCount(), 0);
}

TEST_F(AudioTest, PauseHoldsTheCurrentTimeAndResumeGoesOn) {
    int id = AudioEngine::play2d(wav);
    frames(6);  // 0.1 s
    // 6 frames are 0.1 s; the 0.002 s tolerance is well under one frame of 0.0167 s.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.1f, 0.002f);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    // 30 paused frames must leave the playback time where it was.
    frames(30);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.1f, 0.002f);
    AudioEngine::resume(id);
    // 3 frames after resuming add 0.05 s: 0.1 + 0.05 = 0.15.
    frames(3);
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.15f, 0.002f);
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 0.02f));
    // 0.3 s lies past the 0.25 s end and NaN is no time at all; both are refused and leave the
    // position at 0.02.
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, 0.3f));
    EXPECT_FALSE(AudioEngine::setCurrentTime(id, NAN));
    frames(1);
    // After the seek to 0.02 one frame adds kStep, giving about 0.0367 s.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.02f + kStep, 0.002f);
}

TEST_F(AudioTest, ProfileLimitsInstancesAndDelay) {
    AudioProfile profile;
    profile.name = "steps";
    profile.maxInstances = 2;
    // The first two plays fit under maxInstances 2; an accepted play returns a positive id.
    EXPECT_GT(AudioEngine::play2d(wav, false, 1.f, &profile), 0);
    EXPECT_GT(AudioEngine::play2d(wav, false, 1.f, &profile), 0);
    // A third play under the same profile while two are still running is refused.
    EXPECT_EQ(AudioEngine::play2d(wav, false, 1.f, &profile), AudioEngine::INVALID_AUDIO_ID);
    // Once plays have used the profile it is known by its name; a name never played gives null.
    ASSERT_NE(AudioEngine::getProfile("steps"), nullptr);
    EXPECT_EQ(AudioEngine::getProfile("steps")->maxInstances, 2u);
    EXPECT_EQ(AudioEngine::getProfile("none"), nullptr);
    // 20 frames are 0.333 s, past the end of both 0.25 s plays, which frees their two places.
    frames(20);  // both ended
    EXPECT_GT(AudioEngine::play2d(wav, false, 1.f, &profile), 0);

    AudioProfile spaced;
    spaced.name = "spaced";
    // minDelay is in seconds: a play sooner than 0.1 s after the last accepted one is refused.
    spaced.minDelay = 0.1;
    EXPECT_GT(AudioEngine::play2d(wav, false, 1.f, &spaced), 0);
    // 3 frames are only 0.05 s, under the 0.1 s minimum.
    frames(3);
    EXPECT_EQ(AudioEngine::play2d(wav, false, 1.f, &spaced), AudioEngine::INVALID_AUDIO_ID);
    // 4 more frames make 7/60 = 0.117 s, past the minimum, so the next play is accepted.
    frames(4);
    EXPECT_GT(AudioEngine::play2d(wav, false, 1.f, &spaced), 0);
}

TEST_F(AudioTest, MaxInstancesBoundsEveryPlay) {
    int old = AudioEngine::getMaxAudioInstance();
    // A limit of 0 and one above kMaxInstancesLimit are both refused, and the old limit stays in
    // place.
    EXPECT_FALSE(AudioEngine::setMaxAudioInstance(0));
    EXPECT_FALSE(AudioEngine::setMaxAudioInstance(AudioEngine::kMaxInstancesLimit + 1));
    EXPECT_TRUE(AudioEngine::setMaxAudioInstance(1));
    EXPECT_GT(AudioEngine::play2d(wav), 0);
    // With one instance allowed, the first play still runs, so the second is refused.
    EXPECT_EQ(AudioEngine::play2d(wav), AudioEngine::INVALID_AUDIO_ID);
    // Restored by hand because the limit belongs to the engine, not to a profile; EXPECT does not
    // return on failure, so this line runs even when a check above failed.
    AudioEngine::setMaxAudioInstance(old);
}

TEST_F(AudioTest, VolumeScalesTheMix) {
    int id = AudioEngine::play2d(wav, false, 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 0.25f);
    frames(5);
    float quiet = AudioEngine::getMixStats().peak;
    // A volume above 1 is clamped to 1, as the next line checks.
    AudioEngine::setVolume(id, 7.f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(id), 1.f);
    frames(5);
    // At 0.25 the tone peaks near 0.5 * 0.25 = 0.125 and at 1 near 0.5, four times as much; asking
    // for three times leaves room for resampling.
    EXPECT_GT(AudioEngine::getMixStats().peak, quiet * 3.f);
}

TEST_F(AudioTest, MissingCorruptAndEmptyFilesAreRefused) {
    std::string corrupt = dir + "/corrupt.wav";
    FILE* f = std::fopen(corrupt.c_str(), "wb");
    // Begins like a WAV header but has no readable format data after it; the engine must refuse it
    // just as it refuses a missing file or an empty path.
    std::fputs("RIFF\x10\0\0\0WAVEjunkjunkjunk", f);
    std::fclose(f);
    // Each bad path must fail both ways in, play2d and preload.
    for (const std::string& path : {dir + "/missing.wav", corrupt, std::string()}) {
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID) << path;
        EXPECT_FALSE(AudioEngine::preload(path)) << path;
    }
    // Unknown ids are refused everywhere.
    for (int id : {-1, 0, 999}) {
        AudioEngine::pause(id);
        AudioEngine::resume(id);
        AudioEngine::stop(id);
        // A null callback on an unknown id must be ignored as well.
        AudioEngine::setFinishCallback(id, nullptr);
        EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);
        EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
        EXPECT_FALSE(AudioEngine::setCurrentTime(id, 0.f));
    }
}

// Without an audio device the engine is silent, yet a missing file still gets
// its log line. The child opens no device: it does not step frames (no
// loopback) and OpenAL is given no driver it knows.
TEST(AudioWithoutDevice, AMissingFileIsLoggedAlthoughNothingPlays) {
    // Ends the engine in this process so the child, which starts as a copy of this process's
    // memory, does not begin with an engine already initialised.
    AudioEngine::end();
    // Whatever the child changes in its environment, its director and its log stays in the child.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // OpenAL Soft reads this variable when it looks for a device; naming a driver that does
        // not exist leaves it none to open.
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        unsetenv("GAME_HOST_DT");
        // With a step of 0 and GAME_HOST_DT unset the child runs with no fixed frame step, and it
        // never calls mainLoop.
        cc::Director::getInstance()->setFixedDeltaTime(0.f);
        const std::string missing = ::testing::TempDir() + "no-device-missing.ogg";
        cc::LogSink::getInstance()->clear();
        bool silent = !AudioEngine::lazyInit();
        // Cleared again after lazyInit so the lines logged while looking for a device are not
        // counted; only the play's lines remain.
        cc::LogSink::getInstance()->clear();
        int id = AudioEngine::play2d(missing);
        const auto& lines = cc::LogSink::getInstance()->lines();
        // Exactly one line, and it must name the file and say "not found".
        bool logged = lines.size() == 1 && lines[0].find(missing) != std::string::npos &&
                      lines[0].find("not found") != std::string::npos;
        // The first failing check picks the code, 2 before 3 before 4; _exit leaves at once,
        // without running the child's copy of the test runner or its exit handlers.
        _exit(!silent ? 2 : id != AudioEngine::INVALID_AUDIO_ID ? 3 : !logged ? 4 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal fails here, before any exit code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "2: a device opened, 3: a play id, 4: not one line naming the file";
}

TEST_F(AudioTest, DecodesOggAndMp3) {
    std::string ogg = dir + "/tone.ogg", mp3 = dir + "/tone.mp3";
    // The Ogg file is written in stereo and the MP3 in mono, so both channel counts go through a
    // decoder.
    ASSERT_TRUE(writeTone(ogg, 0.5, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2));
    ASSERT_TRUE(writeTone(mp3, 0.5, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
    for (const std::string& path : {ogg, mp3}) {
        int id = AudioEngine::play2d(path);
        ASSERT_GT(id, 0) << path;
        // The margin of 0.06 s is wider than the WAV's, since lossy encoders may pad the stream.
        EXPECT_NEAR(AudioEngine::getDuration(id), 0.5f, 0.06f) << path;
        // Reset for each file so the count below is this file's alone; the previous file was
        // stopped at the end of its round.
        AudioEngine::resetMixStats();
        frames(6);
        EXPECT_GT(AudioEngine::getMixStats().audibleFrames, 0u) << path;
        AudioEngine::stop(id);
    }
}

TEST_F(AudioTest, SimpleEngineMusicAndEffects) {
    auto* simple = sound::SimpleAudioEngine::getInstance();
    simple->playBackgroundMusic(wav.c_str(), true);
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    EXPECT_TRUE(simple->willPlayBackgroundMusic());
    simple->pauseBackgroundMusic();
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());
    simple->resumeBackgroundMusic();
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    // The arguments are the path, no loop, pitch 1.5, pan -1 and gain 0.5; the gain becomes the
    // volume of the id.
    unsigned effect = simple->playEffect(wav.c_str(), false, 1.5f, -1.f, 0.5f);
    EXPECT_NE(effect, 0u);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(int(effect)), 0.5f);
    simple->setEffectsVolume(0.5f);
    // The effects volume multiplies each effect's gain: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(int(effect)), 0.25f);
    // A missing file yields 0, which this engine returns when no effect plays.
    EXPECT_EQ(simple->playEffect((dir + "/missing.wav").c_str()), 0u);
    // At pitch 1.5, 0.25 s of tone plays in 0.25 / 1.5 = 0.167 s, that is 10 frames.
    frames(12);  // 0.2 s: at pitch 1.5 the 0.25 s effect has ended
    EXPECT_EQ(AudioEngine::getState(int(effect)), AudioEngine::AudioState::ERROR);
    EXPECT_TRUE(simple->isBackgroundMusicPlaying());
    // Stopping with true also clears what willPlayBackgroundMusic reports, as the next line
    // checks.
    simple->stopBackgroundMusic(true);
    EXPECT_FALSE(simple->isBackgroundMusicPlaying());
    EXPECT_FALSE(simple->willPlayBackgroundMusic());
    // Ending the sound engine stops its music too, so nothing is left playing.
    sound::SimpleAudioEngine::end();
    EXPECT_EQ(AudioEngine::playingCount(), 0);
}

TEST_F(AudioTest, AudioComponentEffectsPlayThroughTheSoundEngine) {
    auto* audio = studio::ComAudio::create();
    ASSERT_NE(audio, nullptr);
    // Retained here and released near the end of the test, so the component lives through every
    // frame in between.
    audio->retain();
    unsigned int id = audio->playEffect(wav.c_str());
    ASSERT_NE(id, 0u) << "the id comes from the sound engine";
    EXPECT_EQ(AudioEngine::getState(int(id)), AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(audio->getPlayingEffectCount(), 1u);
    frames(6);  // 0.1 s
    audio->pauseEffect(id);
    EXPECT_EQ(AudioEngine::getState(int(id)), AudioEngine::AudioState::PAUSED);
    uint64_t audible = AudioEngine::getMixStats().audibleFrames;
    // 6 frames are 0.1 s, 4410 sample frames, give or take 64 for resampling.
    EXPECT_NEAR(double(audible), 0.1 * kRate, 64) << "the effect is heard while it plays";
    frames(6);
    EXPECT_EQ(AudioEngine::getMixStats().audibleFrames, audible) << "and not while it is paused";
    audio->resumeEffect(id);
    // 18 frames add 0.3 s, more than the 0.15 s the effect had left, so the audible total is the
    // full 0.25 s, 11025 frames.
    frames(18);  // the rest of the 0.25 s and more
    EXPECT_NEAR(double(AudioEngine::getMixStats().audibleFrames), 0.25 * kRate, 64);
    EXPECT_EQ(AudioEngine::getState(int(id)), AudioEngine::AudioState::ERROR) << "ended";
    EXPECT_EQ(audio->getPlayingEffectCount(), 0u);
    // A looping effect of the component's file plays until the component stops it.
    audio->setFile(wav.c_str());
    audio->setLoop(true);
    unsigned int loop = audio->playEffect();
    ASSERT_NE(loop, 0u);
    frames(30);
    EXPECT_EQ(AudioEngine::getState(int(loop)), AudioEngine::AudioState::PLAYING);
    // stopAllEffects ends the loop at once, without a frame passing, and its id then reads as
    // unknown.
    audio->stopAllEffects();
    EXPECT_EQ(AudioEngine::getState(int(loop)), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(audio->playEffect((dir + "/missing.wav").c_str()), 0u);
    audio->release();
    sound::SimpleAudioEngine::end();
}

// A builder file whose sequence "enter" (1 s, played by the script) has the
// given sound key frames and callback key frames.
std::string builderWithSounds(const std::string& sounds, const std::string& callbacks = "") {
    // The two arguments are pasted in as JSON list items, so builderWithSounds("") gives a
    // sequence with empty sound and callback lists.
    return R"({"kind": "builder", "sequences": [{"name": "enter", "id": 0, "duration": 1, "sounds": [)" + sounds +
           R"(], "callbacks": [)" + callbacks + R"(]}], "root": {"class": "Node"}})";
}

// The sound channel plays each key frame's effect at its time, with its file,
// pitch, pan and gain, through the sound engine.
TEST_F(AudioTest, BuilderSoundKeyFramesPlayTheirEffectsAtTheirTimes) {
    // Both tones last 0.5 s, so the first is still playing when the second starts at 0.3 s.
    std::string low = dir + "/low.wav", high = dir + "/high.wav";
    ASSERT_TRUE(writeTone(low, 0.5, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    ASSERT_TRUE(writeTone(high, 0.5, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    std::string file = dir + "/sounds.json";
    // Sound key frames at 0.1 s and 0.3 s with a callback key frame between them at 0.2 s; each
    // sound carries its own pitch, pan and gain, which are checked below.
    cc::FileUtils::getInstance()->writeStringToFile(
        builderWithSounds(R"({"time": 0.1, "file": ")" + low + R"(", "pitch": 1.5, "pan": -0.5, "gain": 0.25},
                             {"time": 0.3, "file": ")" +
                              high + R"(", "pitch": 0.75, "pan": 1, "gain": 0.5})",
                          R"({"time": 0.2, "target": "root", "name": "between"})"),
        file);
    // Released at the end of the test, after the root.
    auto* reader = new builder::CCBReader();
    cc::Node* root = reader->readNodeGraphFromFile(file.c_str());
    ASSERT_NE(root, nullptr);
    root->retain();
    root->onEnter();  // as in a running scene: its actions step
    builder::CCBAnimationManager* manager = reader->getAnimationManager();
    // Loads the sound channel of sequence 0, "enter"; every check below depends on it.
    ASSERT_TRUE(reader->readSoundKeyframesForSeq(manager->getSequences().at(0)));
    // Audio ids count up: the key frames' effects take the next two.
    int before = AudioEngine::play2d(wav);
    ASSERT_NE(before, AudioEngine::INVALID_AUDIO_ID);
    AudioEngine::stop(before);
    const int first = before + 1, second = before + 2;

    // The callback channel keeps its times beside the sounds.
    int between = 0;
    // Set before the sequence runs, so the key frame at 0.2 s finds it.
    manager->setCallFunc(cc::CallFunc::create([&between] { ++between; }), "1:between");
    manager->runAnimationsForSequenceNamed("enter");
    // After n frames the sequence has run (n - 1) steps of 1/60 s.
    frames(6);  // 0.083 s
    EXPECT_EQ(AudioEngine::playingCount(), 0) << "nothing before the first key frame";
    // 8 frames are 7 steps, 0.117 s, past the first key frame.
    frames(2);  // 0.117 s
    ASSERT_EQ(AudioEngine::playingCount(), 1);
    EXPECT_EQ(AudioEngine::getFilePath(first), low);
    EXPECT_FLOAT_EQ(AudioEngine::getPitch(first), 1.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getPan(first), -0.5f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(first), 0.25f);
    EXPECT_GT(AudioEngine::getMixStats().audibleFrames, 0u) << "it is heard";
    EXPECT_EQ(between, 0);
    // 18 frames are 17 steps, 0.283 s: the 0.2 s callback has run, the 0.3 s sound has not.
    frames(10);  // 0.283 s
    EXPECT_EQ(between, 1);
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::AudioState::ERROR) << "not yet";
    // 20 frames are 19 steps, 0.317 s, past the second key frame.
    frames(2);  // 0.317 s
    EXPECT_EQ(AudioEngine::getState(second), AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getFilePath(second), high);
    EXPECT_FLOAT_EQ(AudioEngine::getPitch(second), 0.75f);
    EXPECT_FLOAT_EQ(AudioEngine::getPan(second), 1.f);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(second), 0.5f);
    // 70 frames in all, far past the end of the 1 s sequence.
    frames(50);
    EXPECT_EQ(manager->getLastCompletedSequenceName(), "enter");
    // No third id was given out, so each key frame played once in this run.
    EXPECT_EQ(AudioEngine::getState(second + 1), AudioEngine::AudioState::ERROR) << "each plays once";

    // Played again, the sequence plays its sounds again; a key frame built in
    // code with another value plays nothing and the others still play.
    auto* odd = new builder::CCBKeyframe();
    // Time 0 puts this key frame ahead of both valid ones.
    odd->setTime(0.f);
    odd->setValue(cc::Value("not a sound"));
    // Inserting at index 0 keeps the key frames in time order, since this one's time is 0.
    manager->getSequences().at(0)->getSoundChannel()->getKeyframes().insert(0, odd);
    odd->release();
    // Cleared so the log check below sees only this run's lines.
    cc::LogSink::getInstance()->clear();
    manager->runAnimationsForSequenceNamed("enter");
    // 20 frames again reach 0.317 s, past both valid key frames; the odd key frame took no id, so
    // the valid ones got the next two.
    frames(20);
    EXPECT_EQ(AudioEngine::getFilePath(second + 1), low);
    EXPECT_EQ(AudioEngine::getFilePath(second + 2), high);
    bool logged = false;
    // Any line that mentions a sound key frame counts: the odd key frame must be logged, not
    // passed over silently.
    for (const std::string& line : cc::LogSink::getInstance()->lines())
        logged = logged || line.find("sound key frame") != std::string::npos;
    EXPECT_TRUE(logged);
    // onExit balances the onEnter above before the root is released.
    root->onExit();
    root->release();
    reader->release();
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
    sound::SimpleAudioEngine::end();
}

// A malformed sound key frame refuses the file with one line naming the field.
TEST_F(AudioTest, MalformedBuilderSoundKeyFramesAreRefused) {
    // Each case breaks one thing: a bare string for a key frame; a missing, non-string or empty
    // file; a pitch of 0 or of text; a pan of 1.5, past the 1 accepted in the test above; a gain
    // below 0; a time of 2 past the 1 s sequence; a time earlier than the key frame before it; a
    // negative time. The field is the quoted path that the log line must contain.
    const struct {
        const char* sounds;
        const char* field;
    } cases[] = {
        {R"("boom.wav")", "'sequences[0].sounds[0]'"},
        {R"({"time": 0.5})", "'sequences[0].sounds[0].file'"},
        {R"({"time": 0.5, "file": 7})", "'sequences[0].sounds[0].file'"},
        {R"({"time": 0.5, "file": ""})", "'sequences[0].sounds[0].file'"},
        {R"({"time": 0.5, "file": "a.wav", "pitch": 0})", "'sequences[0].sounds[0].pitch'"},
        {R"({"time": 0.5, "file": "a.wav", "pitch": "high"})", "'sequences[0].sounds[0].pitch'"},
        {R"({"time": 0.5, "file": "a.wav", "pan": 1.5})", "'sequences[0].sounds[0].pan'"},
        {R"({"time": 0.5, "file": "a.wav", "gain": -1})", "'sequences[0].sounds[0].gain'"},
        {R"({"time": 2, "file": "a.wav"})", "'sequences[0].sounds[0].time'"},
        {R"({"time": 0.5, "file": "a.wav"}, {"time": 0.25, "file": "a.wav"})", "'sequences[0].sounds[1].time'"},
        {R"({"time": -1, "file": "a.wav"})", "'sequences[0].sounds[0].time'"},
    };
    std::string file = dir + "/bad_sounds.json";
    auto* reader = new builder::CCBReader();
    // The same reader reads every case, so each case also checks that a refused read does not
    // spoil the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sounds);
        cc::FileUtils::getInstance()->writeStringToFile(builderWithSounds(c.sounds), file);
        cc::LogSink::getInstance()->clear();
        EXPECT_EQ(reader->readNodeGraphFromFile(file.c_str()), nullptr);
        std::vector<std::string> lines = cc::LogSink::getInstance()->lines();
        // Exactly one log line per refused file, naming the field.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.field), std::string::npos) << lines[0];
    }
    // A sounds list that is not a list is refused too; an empty one is fine.
    cc::FileUtils::getInstance()->writeStringToFile(
        R"({"kind": "builder", "sequences": [{"name": "s", "duration": 1, "sounds": {}}], "root": {"class": "Node"}})",
        file);
    // A sounds value that is an object rather than a list is refused, even though it holds no bad
    // item.
    EXPECT_EQ(reader->readNodeGraphFromFile(file.c_str()), nullptr);
    cc::FileUtils::getInstance()->writeStringToFile(builderWithSounds(""), file);
    EXPECT_NE(reader->readNodeGraphFromFile(file.c_str()), nullptr);
    reader->release();
    cc::PoolManager::getInstance()->getCurrentPool()->clear();
}

}  // namespace
