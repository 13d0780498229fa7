// Runs the game executable in a temporary folder, as a player would.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Holds what one run of the game executable produced: the exit status, then everything written to
// standard output and to standard error.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Each test gets its own empty folder from SetUp, fills it with scripts through write, starts the
// game there with run, and has the folder deleted again in TearDown.
struct GameHostTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/game_host_test_XXXXXX";
        // mkdtemp replaces the XXXXXX in tmpl in place, so after success tmpl holds the created
        // path; a failed assertion here stops the test before it can write anywhere.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        // An empty dir is skipped, which is how RunsTheExampleGame keeps the shared example folder
        // from being deleted.
        if (!dir.empty()) (void)system(("rm -rf '" + dir + "'").c_str());
    }
    void write(const std::string& name, const std::string& text) {
        FILE* f = fopen((dir + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    // Returns the whole file, or an empty string when it cannot be opened, so a missing capture
    // file reads as no output.
    static std::string slurp(const std::string& path) {
        std::string s;
        if (FILE* f = fopen(path.c_str(), "rb")) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
            fclose(f);
        }
        return s;
    }
    // The env text is pasted into the shell command after env, so several assignments are
    // separated by spaces; the default runs three frames of 0.016 seconds.
    Outcome run(const std::string& env = "GAME_HOST_FRAMES=3 GAME_HOST_DT=0.016") {
        char tmpl[] = "/tmp/game_host_out_XXXXXX";
        // The captured streams go to a second temporary folder so they never show up among the
        // game's own files in dir; if that folder cannot be made, /tmp is used.
        std::string out = mkdtemp(tmpl) ? tmpl : "/tmp";
        // Changing into dir lets the game find its entry script by relative name; GAME_HOST_BIN is
        // a string literal joined to its neighbours at compile time.
        std::string cmd = "cd '" + dir + "' && env " + env + " '" GAME_HOST_BIN "' > '" + out + "/out.txt' 2> '" + out +
                          "/err.txt'";
        int status = system(cmd.c_str());
        Outcome r;
        // A run that did not end through exit, for example one killed by a signal, gets -1 and so
        // never matches an expected code.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = slurp(out + "/out.txt");
        r.err = slurp(out + "/err.txt");
        (void)system(("rm -rf '" + out + "'").c_str());
        return r;
    }
};

}  // namespace

TEST_F(GameHostTest, RunsAPlainEntryScript) {
    write("mainEntry.lua", "release_print('hello', 1 + 1)");
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[LUA-print] hello\t2\n"), std::string::npos) << r.out;
}

TEST_F(GameHostTest, PrefersTheEncryptedEntryOverADecoy) {
    write("plain.lua", "release_print('from the encrypted entry')");
    write("mainEntry.lua", "release_print('decoy')");
    // Encrypts plain.lua into mainEntry.luac with the tool's default key, beside a plain
    // mainEntry.lua that must not run.
    std::string cmd = "'" ENCRYPT_BIN "' '" + dir + "/plain.lua' '" + dir + "/mainEntry.luac'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[LUA-print] from the encrypted entry"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("decoy"), std::string::npos) << r.out;
}

TEST_F(GameHostTest, AnEntryEncryptedWithAnotherKeyRunsEmptyWithADiagnostic) {
    write("plain.lua", "release_print('must not run')");
    // Encrypting with a different key must leave the game running with exit code 0, run none of
    // the script and name the file on standard error.
    std::string cmd = "'" ENCRYPT_BIN "' --key otherkey123 '" + dir + "/plain.lua' '" + dir + "/mainEntry.luac'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.find("must not run"), std::string::npos);
    EXPECT_NE(r.err.find("mainEntry.luac"), std::string::npos) << r.err;
}

TEST_F(GameHostTest, AScriptErrorDoesNotStopTheGame) {
    write("mainEntry.lua", "release_print('before'); error('broken'); release_print('after')");
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("[LUA-print] before"), std::string::npos);
    EXPECT_EQ(r.out.find("after"), std::string::npos);
}

// In each case message is the text the report must contain; a null message marks the case whose
// own __G__TRACKBACK__ handles the error, so nothing may reach standard error.
TEST_F(GameHostTest, FailedProtectedCallsWithoutATracebackFunctionAreReportedOnStandardError) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;  // expected in the report; null: no report
    };
    const Case cases[] = {
        {"mainEntry.lua", "local function deep() error('entry broke') end deep()", "entry broke"},
        {"mainEntry.luac", "\x1bLua junk that is no chunk", "mainEntry"},
        {"mainEntry.lua", "cc.Director:getInstance():getScheduler():scheduleScriptFunc(function() error('tick broke') end, 0, false)",
         "tick broke"},
        {"mainEntry.lua",
         "function __G__TRACKBACK__(m) release_print('handled: ' .. tostring(m)) end "
         "cc.Director:getInstance():getScheduler():scheduleScriptFunc(function() error('mine') end, 0, false)",
         nullptr},
    };
    for (const Case& c : cases) {
        (void)system(("rm -f '" + dir + "'/mainEntry.*").c_str());
        write(c.file, c.text);
        Outcome r = run();
        EXPECT_EQ(r.exitCode, 0) << c.text;
        if (c.message) {
            // The message and the traceback are searched from the marker onward, so text printed
            // before the report cannot satisfy them.
            size_t at = r.err.find("[LUA ERROR] ");
            ASSERT_NE(at, std::string::npos) << c.text << "\n" << r.err;
            EXPECT_NE(r.err.find(c.message, at), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("stack traceback", at), std::string::npos) << r.err;
            EXPECT_EQ(r.out.find("[LUA ERROR]"), std::string::npos) << "standard output stays as it was";
        } else {
            EXPECT_EQ(r.err.find("[LUA ERROR]"), std::string::npos) << r.err;
            EXPECT_NE(r.out.find("handled: "), std::string::npos) << r.out;
        }
    }
}

TEST_F(GameHostTest, NoEntryScriptStillRunsTheLoop) {
    Outcome r = run();
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(GameHostTest, BadRunSettingsAreRefused) {
    // A frame count that is not a number is refused with exit code 2 and a message naming the
    // variable.
    Outcome r = run("GAME_HOST_FRAMES=lots");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("GAME_HOST_FRAMES"), std::string::npos);
}

TEST_F(GameHostTest, RunsTheExampleGame) {
    dir = EXAMPLE_DIR;
    Outcome r = run("GAME_HOST_FRAMES=30 GAME_HOST_DT=0.05");
    // Cleared so TearDown leaves EXAMPLE_DIR in place.
    dir.clear();  // nothing of ours to remove
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("[LUA-print] hello: three boxes on their way"), std::string::npos) << r.out << r.err;
}
