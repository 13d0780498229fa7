// Runs the game executable in a temporary folder, as a player would.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game_folder.h"

namespace {

// What one run of the game executable left: its exit status when it exited normally, else -1, and
// everything it wrote to standard output and standard error.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Adds to the game-folder fixture a way to start the game executable in that folder with chosen
// settings and collect what it printed.
struct GameHostTest : GameFolderTest {
    // The env text follows the `env` command word, so it can hold settings, `-u NAME` to unset
    // one, and a command that the game is then run under, such as `timeout 1` or `xvfb-run ...`;
    // the default runs 3 frames of 0.016 s.
    Outcome run(const std::string& env = "GAME_HOST_FRAMES=3 GAME_HOST_DT=0.016") {
        // The captured output goes to a folder of its own rather than into dir, because dir is
        // sometimes the shipped example folder, which must be left as it was.
        char tmpl[] = "/tmp/game_host_out_XXXXXX";
        std::string out = mkdtemp(tmpl) ? tmpl : "/tmp";
        // The game runs with the game folder as its working folder, where the tests put
        // mainEntry.lua and the files it names; GAME_HOST_BIN is a string literal pasted between
        // the two quotes.
        std::string cmd = "cd '" + dir + "' && env " + env + " '" GAME_HOST_BIN "' > '" + out + "/out.txt' 2> '" + out +
                          "/err.txt'";
        int status = system(cmd.c_str());
        Outcome r;
        // A game ended by a signal, as under `timeout`, has no exit code of its own and reads as
        // -1.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(out + "/out.txt");
        r.err = slurp(out + "/err.txt");
        (void)system(("rm -rf '" + out + "'").c_str());
        return r;
    }
};

TEST_F(GameHostTest, RunsAPlainEntryScript) {
    write("mainEntry.lua", "release_print('hello', 1 + 1)");
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // release_print joins its arguments with a tab after a "[LUA-print] " prefix, so 1 + 1 shows
    // as "hello\t2".
    EXPECT_NE(r.out.find("[LUA-print] hello\t2\n"), std::string::npos) << r.out;
}

// The tool turns plain.lua into mainEntry.luac with the game's key; with both entry files present
// only the encrypted one may run.
TEST_F(GameHostTest, PrefersTheEncryptedEntryOverADecoy) {
    write("plain.lua", "release_print('from the encrypted entry')");
    write("mainEntry.lua", "release_print('decoy')");
    std::string cmd = "'" ENCRYPT_BIN "' '" + dir + "/plain.lua' '" + dir + "/mainEntry.luac'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[LUA-print] from the encrypted entry"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("decoy"), std::string::npos) << r.out;
}

// The same tool with another key writes a file the game cannot decrypt: one error from the module
// loader, then the host's own summary, and exit code 4.
TEST_F(GameHostTest, AnEntryEncryptedWithAnotherKeyEndsAScriptedRunWithCode4) {
    write("plain.lua", "release_print('must not run')");
    std::string cmd = "'" ENCRYPT_BIN "' --key otherkey123 '" + dir + "/plain.lua' '" + dir + "/mainEntry.luac'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out.find("must not run"), std::string::npos);
    EXPECT_NE(r.err.find("[LUA ERROR] error loading module 'mainEntry.luac' from file 'mainEntry.luac':\n\t"
                         "the file could not be decrypted (wrong key or damaged file)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the entry script mainEntry.luac could not be decrypted (wrong key or damaged file); "
                         "ending with exit code 4"),
              std::string::npos)
        << r.err;
}

// A module that does not decrypt stops the script that requires it there, as
// a module that does not compile does; an empty script encrypted by the tool
// is an empty module.
TEST_F(GameHostTest, AModuleThatDoesNotDecryptIsAnErrorWhereItIsRequired) {
    // The empty script is encrypted with the game's key and the other one with a different key, so
    // only lib.luac fails to decrypt.
    write("empty.lua", "");
    write("plain.lua", "return 'not this'");
    for (const std::string& c : {"'" ENCRYPT_BIN "' '" + dir + "/empty.lua' '" + dir + "/empty.luac'",
                                 "'" ENCRYPT_BIN "' --key otherkey123 '" + dir + "/plain.lua' '" + dir + "/lib.luac'"})
        ASSERT_EQ(system(c.c_str()), 0) << c;
    // Requiring an empty chunk gives true, as Lua's require does for a module that returns
    // nothing; the require of lib must stop the script before the last line.
    write("mainEntry.lua",
          "release_print('empty:', tostring(require 'empty'))\n"
          "local lib = require 'lib'\n"
          "release_print('must not run', lib)\n");
    Outcome r = run();
    // The failure surfaces as an error at the entry's top level, not as an entry that could not be
    // decrypted, since mainEntry.lua itself loaded.
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.out.find("[LUA-print] empty:\ttrue"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("must not run"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("error loading module 'lib' from file 'lib.luac':\n\t"
                         "the file could not be decrypted (wrong key or damaged file)"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("empty.luac"), std::string::npos) << "the empty module is no failure: " << r.err;
    EXPECT_NE(r.err.find("the entry script mainEntry.lua raised an error at its top level; ending with exit code 4"),
              std::string::npos)
        << r.err;
}

// A million frames means the exit code can only come from the error, not from reaching the frame
// limit; "after" is never printed because error() ends the chunk.
TEST_F(GameHostTest, AnErrorAtTheEntrysTopLevelEndsAScriptedRunWithCode4) {
    write("mainEntry.lua", "release_print('before'); error('broken'); release_print('after')");
    Outcome r = run("GAME_HOST_FRAMES=1000000 GAME_HOST_DT=0.016");
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_NE(r.err.find("the entry script mainEntry.lua raised an error at its top level; ending with exit code 4"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.out.find("[LUA-print] before"), std::string::npos);
    EXPECT_EQ(r.out.find("after"), std::string::npos);
}

// Each case writes one entry file and runs three frames; exit code 4 is expected only where the
// entry's own chunk fails, while errors in callbacks are reported but let the run go on.
TEST_F(GameHostTest, FailedProtectedCallsWithoutATracebackFunctionAreReportedOnStandardError) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;  // expected in the report; null: no report
        int exitCode;         // 4: the entry itself failed
    };
    // The second case starts with Lua's binary chunk signature but holds no valid chunk; the
    // report need only name mainEntry. The third errs on every tick of a scheduled function. The
    // fourth defines the global __G__TRACKBACK__, so its handler is called with the error and
    // nothing reaches standard error.
    const Case cases[] = {
        {"mainEntry.lua", "local function deep() error('entry broke') end deep()", "entry broke", 4},
        {"mainEntry.luac", "\x1bLua junk that is no chunk", "mainEntry", 4},
        {"mainEntry.lua",
         "cc.Director:getInstance():getScheduler():scheduleScriptFunc(function() error('tick broke') end, 0, false)",
         "tick broke", 0},
        {"mainEntry.lua",
         "function __G__TRACKBACK__(m) release_print('handled: ' .. tostring(m)) end "
         "cc.Director:getInstance():getScheduler():scheduleScriptFunc(function() error('mine') end, 0, false)",
         nullptr, 0},
        // An error the entry catches itself, and one in a handler the entry's
        // own call runs, are not the entry's failure.
        {"mainEntry.lua", "release_print('handled: ', pcall(error, 'caught'))", nullptr, 0},
        {"mainEntry.lua",
         "local d = cc.Director:getInstance():getEventDispatcher() "
         "d:addEventListenerWithFixedPriority(cc.EventListenerCustom:create('x', function() error('handler broke') "
         "end), 1) "
         "d:dispatchEvent(cc.EventCustom:new('x'))",
         "handler broke", 0},
    };
    for (const Case& c : cases) {
        (void)system(("rm -f '" + dir + "'/mainEntry.*").c_str());
        write(c.file, c.text);
        Outcome r = run();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.text << "\n" << r.err;
        if (c.message) {
            // The message and the traceback are searched only from the first "[LUA ERROR] " marker
            // on, so text printed before the report cannot satisfy them.
            size_t at = r.err.find("[LUA ERROR] ");
            ASSERT_NE(at, std::string::npos) << c.text << "\n" << r.err;
            EXPECT_NE(r.err.find(c.message, at), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("stack traceback", at), std::string::npos) << r.err;
            EXPECT_EQ(r.out.find("[LUA ERROR]"), std::string::npos) << "standard output stays as it was";
        } else {
            // Cases without a report must print "handled: " themselves: from __G__TRACKBACK__, or
            // from the entry's pcall, which prints "handled: \tfalse\tcaught".
            EXPECT_EQ(r.err.find("[LUA ERROR]"), std::string::npos) << r.err;
            EXPECT_NE(r.out.find("handled: "), std::string::npos) << r.out;
        }
    }
}

TEST_F(GameHostTest, ACompileErrorInTheEntryScriptIsReportedOnceAsSuch) {
    const struct {
        const char* text;
        const char* message;  // the compiler's, after "<file>:<line>: "
    } cases[] = {
        {"release_print('one')\nlocal x = = 1\n", ":2: unexpected symbol near '='"},
        {"function f(\n", ":2: <name> or '...' expected near '<eof>'"},
        {"x = 'open string\n", ":1: unfinished string near ''open string'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        (void)system(("rm -f '" + dir + "'/mainEntry.*").c_str());
        write("mainEntry.lua", c.text);
        Outcome r = run();
        EXPECT_EQ(r.exitCode, 4) << "a scripted run ends at once";
        EXPECT_EQ(r.out.find("[LUA-print] one"), std::string::npos) << "nothing of the chunk runs";
        // One report: the module was found and did not compile, as Lua's own
        // loaders say it; nothing is said to be missing.
        size_t at = r.err.find("[LUA ERROR] ");
        ASSERT_NE(at, std::string::npos) << r.err;
        // A second marker after the first would mean the failure was reported twice.
        EXPECT_EQ(r.err.find("[LUA ERROR] ", at + 1), std::string::npos) << r.err;
        // The report names the module 'mainEntry.luac' but the file mainEntry.lua, and the parser
        // message follows on the next line after a tab.
        EXPECT_NE(r.err.find("[LUA ERROR] error loading module 'mainEntry.luac' from file 'mainEntry.lua':\n\t"
                             "[string \"mainEntry.lua\"]" +
                                 std::string(c.message) + "\n",
                             at),
                  std::string::npos)
            << r.err;
        // Searching again from just past the first match checks that the parser message appears
        // exactly once in all of standard error.
        EXPECT_EQ(r.err.find(c.message, r.err.find(c.message) + 1), std::string::npos) << "once: " << r.err;
        EXPECT_EQ(r.err.find("not found"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("the entry script mainEntry.lua did not compile; ending with exit code 4"),
                  std::string::npos)
            << r.err;
    }
}

// With neither entry file present, the loader names the module it looked for first and the host's
// summary names both files.
TEST_F(GameHostTest, NoEntryScriptEndsAScriptedRunWithCode4AndLeavesAPlayersRunGoing) {
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 4) << r.err;
    EXPECT_NE(r.err.find("module 'mainEntry.luac' not found"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the entry script (mainEntry.luac or mainEntry.lua) was not found; ending with exit code 4"),
              std::string::npos)
        << r.err;
    // With no frame limit the loop runs on, with no scene, until it is stopped.
    r = run("GAME_HOST_HEADLESS=1 timeout 1");
    EXPECT_EQ(r.exitCode, 124) << r.err;
}

// The writable path is <data home>/<game folder's name>/, where the data home is XDG_DATA_HOME
// when that is absolute, else HOME/.local/share; a trailing slash on HOME gives no doubled slash,
// e.g. "/home2/" gives "/home2/.local/share/".
TEST_F(GameHostTest, TheWritablePathIsTheGamesOwnPrivateFolderInTheUsersData) {
    write("mainEntry.lua", "release_print('writable', cc.FileUtils:getInstance():getWritablePath())");
    const struct {
        std::string env;
        std::string expected;  // below dir
    } cases[] = {
        {"XDG_DATA_HOME='" + dir + "/xdg'", "/xdg/"},
        {"-u XDG_DATA_HOME HOME='" + dir + "/home'", "/home/.local/share/"},
        {"XDG_DATA_HOME=relative/data HOME='" + dir + "/home2/'", "/home2/.local/share/"},  // a relative one is ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        // One frame is enough, since the path is printed by the entry script before any frame.
        Outcome r = run(c.env + " GAME_HOST_FRAMES=1 GAME_HOST_DT=0.016");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string path = dir + c.expected + name() + "/";
        EXPECT_NE(r.out.find("[LUA-print] writable\t" + path + "\n"), std::string::npos) << r.out;
        // Made at once, private to the user, and so are the folders made above it.
        for (const std::string& folder : {path, dir + c.expected}) {
            struct stat st;
            ASSERT_EQ(stat(folder.c_str(), &st), 0) << folder;
            EXPECT_TRUE(S_ISDIR(st.st_mode)) << folder;
            // Only the permission bits are compared: read, write and search for the owner alone.
            EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
        }
    }
}

TEST_F(GameHostTest, BadRunSettingsAreRefused) {
    write("mainEntry.lua", "release_print('ran')");
    // A frame count that is not a number ends the run with code 2, naming the setting.
    Outcome r = run("GAME_HOST_FRAMES=lots");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("GAME_HOST_FRAMES"), std::string::npos);
    // The step is checked as the float the loop uses: one beyond the float
    // range is infinite, one below its smallest is 0.
    for (const char* dt : {"1e39", "1e-50"}) {
        SCOPED_TRACE(dt);
        r = run(std::string("GAME_HOST_FRAMES=1 GAME_HOST_DT=") + dt);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(std::string("GAME_HOST_DT must be a positive number of seconds, got '") + dt + "'"),
                  std::string::npos)
            << r.err;
        // No "ran" shows that bad settings are refused before the entry script runs.
        EXPECT_EQ(r.out.find("ran"), std::string::npos) << r.out;
    }
    // Only 1 asks for headless drawing; any other value is a slip, not a wish.
    for (const char* headless : {"0", "yes", "", "true"}) {
        SCOPED_TRACE(headless);
        // The value is quoted so that the empty case is set but empty, which must be refused just
        // as "0" is, unlike an unset variable.
        r = run(std::string("GAME_HOST_FRAMES=1 GAME_HOST_HEADLESS='") + headless + "'");
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(std::string("GAME_HOST_HEADLESS must be 1 or unset, got '") + headless + "'"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out.find("ran"), std::string::npos) << r.out;
    }
}

TEST_F(GameHostTest, RunsTheExampleGame) {
    // The example runs in its shipped folder, so its entry and files are used as they ship.
    dir = EXAMPLE_DIR;
    Outcome r = run("GAME_HOST_FRAMES=30 GAME_HOST_DT=0.05");
    dir.clear();  // nothing of ours to remove
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // 30 frames of 0.05 s give the example 1.5 s of play; it must print its greeting and end
    // cleanly.
    EXPECT_NE(r.out.find("[LUA-print] hello: three boxes on their way"), std::string::npos) << r.out << r.err;
}

// The example after 3 frames of 0.05 s: the background, box 1 (its centre
// starts at (180, 150) and moves 140 x 0.15 = 21 to the right) and box 3
// (centre (480, 390), moving 220 x 0.15 = 33).
void expectExampleScene(const Shot& shot) {
    // The shot is the example's full 960 x 640 frame; points are in game coordinates, so y grows
    // upward from the bottom row.
    ASSERT_EQ(shot.w, 960);
    ASSERT_EQ(shot.h, 640);
    EXPECT_EQ(shot.rgb(5, 5), (std::vector<int>{30, 30, 60})) << "background";
    EXPECT_EQ(shot.rgb(900, 300), (std::vector<int>{30, 30, 60})) << "background";
    EXPECT_EQ(shot.rgb(201, 150), (std::vector<int>{220, 60, 80})) << "box 1";
    // A point 25 in from box 1's centre on both axes is inside it and one 35 to the left is not,
    // so the box reaches past 25 but not as far as 35 from its centre on that side.
    EXPECT_EQ(shot.rgb(201 - 25, 150 + 25), (std::vector<int>{220, 60, 80})) << "box 1, near its corner";
    EXPECT_EQ(shot.rgb(201 - 35, 150), (std::vector<int>{30, 30, 60})) << "left of box 1";
    EXPECT_EQ(shot.rgb(513, 390), (std::vector<int>{220, 180, 80})) << "box 3";
    // The title: some of its pixels are white, near the top centre.
    int white = 0;
    // The box searched is 160 x 80 pixels, x 400 to 559 and y 540 to 619, around the top centre;
    // more than 50 pure white pixels count as the title.
    for (int y = 540; y < 620; ++y)
        for (int x = 400; x < 560; ++x)
            if (shot.rgb(x, y) == std::vector<int>{255, 255, 255}) ++white;
    EXPECT_GT(white, 50) << "title label";
}

TEST_F(GameHostTest, TheScreenshotOfTheExampleShowsItsScene) {
    // The shot is written into the test's own temporary folder while the game runs in the example
    // folder; dir is set back so the fixture removes the shot with that folder.
    std::string shot = dir + "/shot.png";
    std::string game = dir;
    dir = EXAMPLE_DIR;
    Outcome r = run("GAME_HOST_HEADLESS=1 GAME_HOST_FRAMES=3 GAME_HOST_DT=0.05 GAME_HOST_SCREENSHOT='" + shot + "'");
    dir = game;
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    Shot s;
    ASSERT_TRUE(s.load(shot));
    expectExampleScene(s);
}

TEST_F(GameHostTest, TheExampleDrawsInAWindowUnderAVirtualDisplay) {
    // The test is skipped where xvfb-run is missing, as a window needs a display.
    if (system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string shot = dir + "/window.png";
    std::string game = dir;
    dir = EXAMPLE_DIR;
    // Unsetting GAME_HOST_HEADLESS makes the game open a window; xvfb-run then starts the game on
    // a free virtual display (-a) larger than the 960 x 640 frame.
    Outcome r = run("-u GAME_HOST_HEADLESS GAME_HOST_FRAMES=3 GAME_HOST_DT=0.05 GAME_HOST_SCREENSHOT='" + shot +
                    "' xvfb-run -a -s '-screen 0 1280x800x24'");
    dir = game;
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    // The game's own line saying it drew through a window shows that the shot did not come from
    // headless drawing.
    EXPECT_NE(r.out.find("GLContext: window"), std::string::npos) << r.out;
    Shot s;
    ASSERT_TRUE(s.load(shot));
    expectExampleScene(s);
}

TEST_F(GameHostTest, AScreenshotWithoutAFrameLimitIsRefused) {
    // A screenshot is saved at the frame limit, so asking for one without a limit is a settings
    // error, code 2.
    Outcome r = run("GAME_HOST_SCREENSHOT=x.png");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("GAME_HOST_FRAMES"), std::string::npos);
}

// A game that ends itself before the frame limit still leaves its last frame
// in the screenshot file, in a window as headless; one that ends in its entry
// script drew no frame and says so.
TEST_F(GameHostTest, AGameThatEndsItselfSavesTheLastFrameItDrew) {
    // A full-screen green layer, and a scheduled function that ends the game on its third tick,
    // well before the 1000-frame limit.
    const char* game =
        "local director = cc.Director:getInstance()\n"
        "local scene = cc.Scene:create()\n"
        "scene:addChild(cc.LayerColor:create({ r = 10, g = 200, b = 30, a = 255 }))\n"
        "director:runWithScene(scene)\n"
        "local frames = 0\n"
        "director:getScheduler():scheduleScriptFunc(function()\n"
        "  frames = frames + 1\n"
        "  if frames == 3 then director:endToLua() end\n"
        "end, 0, false)\n";
    const struct {
        const char* what;
        const char* before;  // the settings, then the command the game runs under
        const char* under;
    } runs[] = {
        {"headless", "GAME_HOST_HEADLESS=1", ""},
        {"window", "-u GAME_HOST_HEADLESS", "xvfb-run -a -s '-screen 0 1280x800x24'"},
    };
    const bool xvfb = system("command -v xvfb-run > /dev/null 2>&1") == 0;
    write("mainEntry.lua", game);
    for (const auto& c : runs) {
        SCOPED_TRACE(c.what);
        // The window run is left out where xvfb-run is missing; the headless run still counts.
        if (std::string(c.what) == "window" && !xvfb) continue;
        std::string shot = dir + "/shot.png";
        (void)remove(shot.c_str());
        Outcome r = run(std::string(c.before) + " GAME_HOST_FRAMES=1000 GAME_HOST_DT=0.016 GAME_HOST_SCREENSHOT='" +
                        shot + "' " + c.under);
        EXPECT_EQ(r.exitCode, 0) << r.err << r.out;
        Shot s;
        ASSERT_TRUE(s.load(shot)) << r.err;
        // The corner and the centre both show the layer's colour, so the saved frame is one that
        // drew the scene.
        EXPECT_EQ(s.rgb(10, 10), (std::vector<int>{10, 200, 30}));
        EXPECT_EQ(s.rgb(s.w / 2, s.h / 2), (std::vector<int>{10, 200, 30}));
    }

    // Ending inside the entry script means no frame was drawn: exit code 3, a line saying why, and
    // no file at all.
    write("mainEntry.lua", "cc.Director:getInstance():endToLua()");
    std::string shot = dir + "/none.png";
    Outcome r = run("GAME_HOST_HEADLESS=1 GAME_HOST_FRAMES=1000 GAME_HOST_DT=0.016 GAME_HOST_SCREENSHOT='" + shot +
                    "'");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("the screenshot '" + shot + "' was not written: the game ended before it drew a frame"),
              std::string::npos)
        << r.err;
    struct stat st;
    EXPECT_NE(stat(shot.c_str(), &st), 0) << "no file is left";
}

// A live update through cc.AssetsManagerEx that the player quits from its
// first ASSET_UPDATED handler lands nothing: the next start, with the server
// gone, runs the shipped module on the shipped manifest and data; the one
// after, with the server back, lands the whole update.
TEST_F(GameHostTest, AManifestUpdateQuitMidwayLandsNothingUntilAnUpdateRunsToItsEnd) {
    // The shipped folder holds version 1.0.0 of the data and a manifest that names only where the
    // remote manifest lives; srv/ plays the server, offering 1.1.0 with the two changed files and
    // a new one.
    std::string srv = dir + "/srv/";
    ASSERT_EQ(system(("mkdir -p '" + dir + "/src' '" + dir + "/res' '" + srv + "src' '" + srv + "res'").c_str()), 0);
    write("project.manifest",
          "{\"remoteManifestUrl\": \"file://" + srv + "project.manifest\", \"version\": \"1.0.0\"}");
    write("src/tuning.lua", "return { speed = 1 }");
    write("res/levels.txt", "levels 1");
    write("srv/project.manifest", "{\"packageUrl\": \"file://" + srv +
                                      "\", \"version\": \"1.1.0\", \"assets\": "
                                      "{\"src/tuning.lua\": {}, \"res/levels.txt\": {}, \"res/music2.wav\": {}}}");
    write("srv/src/tuning.lua", "return { speed = 2 }");
    write("srv/res/levels.txt", "levels 2");
    write("srv/res/music2.wav", "music 2");
    // Updated files go first in both the search path and package.path; each report purges the file
    // cache and forgets tuning, so it reads whatever now wins. Event 6 quits when
    // QUIT_AT_FIRST_ASSET is set, and events 8, 9 and 1 report and end the game.
    write("mainEntry.lua", R"lua(
local files = cc.FileUtils:getInstance()
local STORAGE = files:getWritablePath() .. 'update/'
local manager = cc.AssetsManagerEx:create('project.manifest', STORAGE, '')
manager:retain()
files:addSearchPath(STORAGE, true)
package.path = STORAGE .. 'src/?.lua;src/?.lua;' .. package.path
local function report(what)
  files:purgeCachedEntries()
  package.loaded.tuning = nil
  release_print(string.format('%s: manifest %s, speed %d, %s, music %s', what,
    manager:getLocalManifest():getVersion(), require('tuning').speed, files:getStringFromFile('res/levels.txt'),
    tostring(files:isFileExist('res/music2.wav'))))
end
report('start')
local listener = cc.EventListenerAssetsManagerEx:create(manager, function(event)
  local code = event:getEventCode()
  if code == 6 and os.getenv('QUIT_AT_FIRST_ASSET') then
    release_print('quit at ' .. event:getAssetId())
    cc.Director:getInstance():endToLua()
  elseif code == 8 or code == 9 or code == 1 then
    report('end ' .. code)
    cc.Director:getInstance():endToLua()
  end
end)
cc.Director:getInstance():getEventDispatcher():addEventListenerWithFixedPriority(listener, 1)
cc.Director:getInstance():runWithScene(cc.Scene:create())
manager:update()
)lua");
    const std::string settings = "GAME_HOST_HEADLESS=1 GAME_HOST_FRAMES=2000 GAME_HOST_DT=0.016";
    const std::string shipped = "manifest 1.0.0, speed 1, levels 1, music false";
    // The first run quits at the first asset to arrive, src/tuning.lua, after a start on the
    // shipped data.
    Outcome r = run(settings + " QUIT_AT_FIRST_ASSET=1");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[LUA-print] start: " + shipped + "\n[LUA-print] quit at src/tuning.lua\n"), std::string::npos)
        << r.out;

    // With the server moved away the update ends with event 1, and the game still runs on the
    // shipped manifest and data.
    ASSERT_EQ(rename(srv.c_str(), (dir + "/srv-away").c_str()), 0);
    r = run(settings);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[LUA-print] start: " + shipped + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[LUA-print] end 1: " + shipped + "\n"), std::string::npos) << r.out;
    const char* data = getenv("XDG_DATA_HOME");
    ASSERT_NE(data, nullptr);
    // The storage folder is the game's writable folder in the tests' data home, which the fixture
    // removes after the test.
    std::string storage = std::string(data) + "/" + name() + "/update/";
    struct stat st;
    EXPECT_NE(stat((storage + ".updates").c_str(), &st), 0) << "what the quit left staged goes at the next start";
    EXPECT_NE(stat((storage + "src/tuning.lua").c_str(), &st), 0);

    // With the server back the whole update lands, and the stored manifest matches the server's
    // byte for byte.
    ASSERT_EQ(rename((dir + "/srv-away").c_str(), srv.c_str()), 0);
    r = run(settings);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[LUA-print] start: " + shipped + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[LUA-print] end 8: manifest 1.1.0, speed 2, levels 2, music true\n"), std::string::npos)
        << r.out;
    EXPECT_EQ(slurp(storage + "project.manifest"), slurp(srv + "project.manifest"));
}

// A game whose update fails on two of its assets retries it from its
// UPDATE_FAILED handler after the server changed (a shell command the test
// gives). Each start begins at the shipped version 1, and lands one version
// whole or none: the server moved to version 3 (the staged update of
// version 2 goes, with one line, and version 3 lands), the server's
// manifest gone (ERROR_DOWNLOAD_MANIFEST, version 1 stays, though the
// assets that failed are there now), the server unchanged but for the two
// assets (only they are fetched, and version 2 lands).
TEST_F(GameHostTest, ARetryAfterTheServerMovedOnLandsOneVersion) {
    // The data files of each version; those under p/ are the two the first server leaves out.
    const std::vector<std::string> data = {"res/a.txt", "res/b.txt", "p/3a.txt", "p/3b.txt"};
    std::string srv = dir + "/srv/";
    // Writes version v into folder: tuning.lua holds v, each data file holds its short name and v
    // (p/3a.txt gives "3a 2" for version 2, the text between the slash and the dot), files under
    // p/ only when all is set, and for v above 1 a manifest of all five assets served from srv.
    auto version = [&](const std::string& folder, int v, bool all) {
        ASSERT_EQ(system(("mkdir -p '" + dir + "/" + folder + "src' '" + dir + "/" + folder + "res' '" + dir + "/" +
                          folder + "p'")
                             .c_str()),
                  0);
        write(folder + "src/tuning.lua", "return { version = " + std::to_string(v) + " }");
        for (const std::string& f : data)
            if (all || f.rfind("p/", 0) != 0)
                write(folder + f, f.substr(f.find('/') + 1, f.find('.') - f.find('/') - 1) + " " + std::to_string(v));
        std::string assets = "\"src/tuning.lua\": {}";
        for (const std::string& f : data) assets += ", \"" + f + "\": {}";
        if (v > 1)
            write(folder + "project.manifest", "{\"packageUrl\": \"file://" + srv + "\", \"version\": \"" +
                                                   std::to_string(v) + "\", \"assets\": {" + assets + "}}");
    };
    // Version 1 is the shipped game; its manifest names only the remote manifest and version 1.
    version("", 1, true);
    write("project.manifest", "{\"remoteManifestUrl\": \"file://" + srv + "project.manifest\", \"version\": \"1\"}");
    // Event 6 counts arrivals; the first event 9 reports, runs the AT_FAILURE shell command, and
    // retries only the failed assets; any later end event reports with the count since the retry
    // and ends the game.
    write("mainEntry.lua", R"lua(
local files = cc.FileUtils:getInstance()
local STORAGE = files:getWritablePath() .. 'update/'
local manager = cc.AssetsManagerEx:create('project.manifest', STORAGE, '')
manager:retain()
files:addSearchPath(STORAGE, true)
package.path = STORAGE .. 'src/?.lua;src/?.lua;' .. package.path
local function report(what)
  files:purgeCachedEntries()
  package.loaded.tuning = nil
  local line = string.format('%s: manifest %s, tuning %d', what, manager:getLocalManifest():getVersion(),
    require('tuning').version)
  for _, f in ipairs({ 'res/a.txt', 'res/b.txt', 'p/3a.txt', 'p/3b.txt' }) do
    line = line .. ', ' .. files:getStringFromFile(f)
  end
  release_print(line)
end
local retried, arrived = false, 0
local listener = cc.EventListenerAssetsManagerEx:create(manager, function(event)
  local code = event:getEventCode()
  if code == 6 then
    arrived = arrived + 1
  elseif code == 9 and not retried then
    retried = true
    report('failed after ' .. arrived)
    arrived = 0
    if os.execute(os.getenv('AT_FAILURE')) ~= 0 then release_print('the server did not change') end
    manager:downloadFailedAssets()
  elseif code == 8 or code == 9 or code == 1 or code == 2 or code == 4 then
    report('end ' .. code .. ' after ' .. arrived)
    cc.Director:getInstance():endToLua()
  end
end)
cc.Director:getInstance():getEventDispatcher():addEventListenerWithFixedPriority(listener, 1)
cc.Director:getInstance():runWithScene(cc.Scene:create())
manager:update()
)lua");
    // Full trees of versions 2 and 3, kept in the game folder for the AT_FAILURE commands to copy
    // onto the server.
    version("v2/", 2, true);
    version("v3/", 3, true);
    const char* data_home = getenv("XDG_DATA_HOME");
    ASSERT_NE(data_home, nullptr);
    const std::string storage = std::string(data_home) + "/" + name() + "/update/";
    const std::string moved =
        "the server's manifest names version 3 now, not 2: the update of version 2 that failed "
        "is dropped, and the update starts over from version 3";
    const struct {
        const char* what;
        std::string atFailure;
        std::string end;  // the last report
        bool line;        // the line on the version that moved
    } starts[] = {
        {"the server moved to version 3", "cp -r '" + dir + "/v3/.' '" + srv + "'",
         "end 8 after 5: manifest 3, tuning 3, a 3, b 3, 3a 3, 3b 3", true},
        {"the server's manifest gone", "cp '" + dir + "/v2/p/'* '" + srv + "p/' && rm '" + srv + "project.manifest'",
         "end 1 after 0: manifest 1, tuning 1, a 1, b 1, 3a 1, 3b 1", false},
        {"the server unchanged but for the failed assets", "cp '" + dir + "/v2/p/'* '" + srv + "p/'",
         "end 8 after 2: manifest 2, tuning 2, a 2, b 2, 3a 2, 3b 2", false},
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.what);
        // Clearing the server and the game's storage makes each start begin at the shipped version
        // 1.
        ASSERT_EQ(system(("rm -rf '" + srv + "' '" + storage + "'").c_str()), 0);
        // Without the p/ files the first pass fetches three assets, tuning.lua, a.txt and b.txt,
        // and fails on the other two.
        version("srv/", 2, false);  // p/3a.txt and p/3b.txt are not served
        // AT_FAILURE is wrapped in double quotes because the commands themselves contain single
        // quotes.
        Outcome r = run("GAME_HOST_HEADLESS=1 GAME_HOST_FRAMES=3000 GAME_HOST_DT=0.016 AT_FAILURE=\"" +
                        start.atFailure + "\"");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The failure report still shows version 1 throughout: nothing of version 2 is visible
        // before it lands whole.
        EXPECT_NE(r.out.find("[LUA-print] failed after 3: manifest 1, tuning 1, a 1, b 1, 3a 1, 3b 1\n"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("[LUA-print] " + start.end + "\n"), std::string::npos) << r.out;
        // Only the start whose server moved to version 3 may print the line on the dropped update.
        EXPECT_EQ(r.out.find(moved) != std::string::npos, start.line) << r.out;
    }
}

}  // namespace
