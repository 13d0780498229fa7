// The user defaults of a game run as a player runs it, against what another
// process does to their lock: a lock held by another process keeps neither
// the frames nor the values, and a lock path that is not a regular file
// keeps no value from being saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game_folder.h"

extern char** environ;

namespace {

// The game reports each frame and what it read at its start; it sets
// "first" in its first frame, "second" at the frame that finds the file
// "set-second", "atExit" just before an os.exit at the frame that finds
// "exit", and ends at the frame that finds "stop".
const char* const kDefaultsGame = R"lua(
local defaults = cc.UserDefault:getInstance()
local director = cc.Director:getInstance()
local function present(name)
  local f = io.open(name)
  if f then f:close() end
  return f ~= nil
end
release_print('read ' .. defaults:getStringForKey('first', 'none') .. ' ' .. defaults:getStringForKey('second', 'none')
  .. ' ' .. defaults:getStringForKey('atExit', 'none'))
local frame, second = 0, false
director:getScheduler():scheduleScriptFunc(function()
  frame = frame + 1
  if frame == 1 then defaults:setStringForKey('first', 'landed') end
  if not second and present('set-second') then
    second = true
    defaults:setStringForKey('second', 'set')
    release_print('second set')
  end
  if present('exit') then
    defaults:setStringForKey('atExit', 'saved')
    os.exit(0)
  end
  if present('stop') then director:endToLua() end
  release_print('frame ' .. frame)
end, 0, false)
director:runWithScene(cc.Scene:create())
)lua";

struct UserDefaultsGameTest : GameFolderTest {
    void SetUp() override {
        GameFolderTest::SetUp();
        write("mainEntry.lua", kDefaultsGame);
        writable = dir + "/data/" + name() + "/";
        ASSERT_EQ(system(("mkdir -p '" + writable + "'").c_str()), 0);
    }
    void TearDown() override {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
        GameFolderTest::TearDown();
    }

    // Starts the game, headless, its frames unpaced, its output on a pipe.
    void start() {
        int pipeFds[2];
        ASSERT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
        const std::string script = "cd '" + dir + "' && exec env XDG_DATA_HOME='" + dir +
                                   "/data' GAME_HOST_HEADLESS=1 GAME_HOST_DT=0.016 '" GAME_HOST_BIN "' 2>>'" + dir +
                                   "/err.txt'";
        std::string sh = "/bin/sh", dashC = "-c", command = script;
        char* argv[] = {&sh[0], &dashC[0], &command[0], nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        ASSERT_EQ(posix_spawn(&pid, sh.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        out = pipeFds[0];
        seen.clear();
    }
    // Reads the game's output until it holds `text` after `from`; false when
    // the game ended (or said nothing for two minutes) first.
    bool waitFor(const std::string& text, size_t from = 0) {
        while (seen.find(text, from) == std::string::npos) {
            pollfd p{out, POLLIN, 0};
            char bytes[4096];
            if (poll(&p, 1, 120000) != 1) return false;
            ssize_t n = read(out, bytes, sizeof bytes);
            if (n <= 0) return false;
            seen.append(bytes, size_t(n));
        }
        return true;
    }
    // Reads the rest of the output and the game's exit code.
    int finish() {
        waitFor("\n<never printed>");
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) status = -1;
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The number of the last frame the game reported.
    long lastFrame() const {
        size_t at = seen.rfind("[LUA-print] frame ");
        return at == std::string::npos ? 0 : strtol(seen.c_str() + at + 18, nullptr, 10);
    }
    std::string saved() const { return slurp(writable + "UserDefault.xml"); }
    // Waits until the saved file holds `text`, frame after frame of the game,
    // for two minutes at most.
    bool waitForSaved(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (saved().find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!waitFor("[LUA-print] frame " + std::to_string(lastFrame() + 1) + "\n")) return false;
        }
        return true;
    }
    size_t linesWith(const std::string& text) const {
        size_t n = 0;
        for (size_t at = seen.find(text); at != std::string::npos; at = seen.find(text, at + 1)) ++n;
        return n;
    }

    std::string writable;
    pid_t pid = -1;
    int out = -1;
    std::string seen;
};

TEST_F(UserDefaultsGameTest, ALockHeldByAnotherProcessHoldsNeitherTheFramesNorTheValues) {
    const std::string lockPath = writable + "UserDefault.xml.lock";
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    start();
    ASSERT_TRUE(waitFor("[LUA-print] frame 1\n")) << seen;
    ASSERT_TRUE(waitFor("[LUA-print] frame 200\n")) << seen;
    EXPECT_EQ(saved().find("landed"), std::string::npos) << "nothing is written while the lock is held";
    EXPECT_EQ(linesWith("is held by another process"), 1u) << seen;

    ASSERT_EQ(flock(lock, LOCK_UN), 0);
    EXPECT_TRUE(waitForSaved("<first>landed</first>")) << seen;

    // Held again: the end waits a bounded time and says what it could not save.
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    write("set-second", "");
    ASSERT_TRUE(waitFor("[LUA-print] second set\n")) << seen;
    ASSERT_TRUE(waitFor("[LUA-print] frame ", seen.find("second set"))) << seen;
    write("stop", "");
    EXPECT_EQ(finish(), 0) << seen;
    EXPECT_EQ(linesWith("could not be saved"), 1u) << seen;
    EXPECT_NE(seen.find("UserDefault: the value of 'second' could not be saved: '" + lockPath +
                        "' is held by another process\n"),
              std::string::npos)
        << seen;
    close(lock);
    EXPECT_EQ(saved().find("second"), std::string::npos);
}

TEST_F(UserDefaultsGameTest, ALockPathThatIsNotARegularFileIsLeftAsItIsAndTheValuesAreSaved) {
    const std::string lockPath = writable + "UserDefault.xml.lock";
    const struct {
        const char* what;
        std::string make;
    } cases[] = {
        {"a folder", "mkdir '" + lockPath + "'"},
        {"a dangling link", "ln -s '" + writable + "nowhere' '" + lockPath + "'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system(("rm -rf '" + writable + "' && mkdir -p '" + writable + "' && " + c.make).c_str()), 0);
        // The first frame's set at the end of a later frame, the last one's at os.exit.
        start();
        ASSERT_TRUE(waitFor("[LUA-print] read none none none\n")) << seen;
        ASSERT_TRUE(waitForSaved("<first>landed</first>")) << seen;
        write("exit", "");
        EXPECT_EQ(finish(), 0) << seen;
        EXPECT_EQ(linesWith(lockPath), 1u) << seen;
        EXPECT_NE(seen.find("'" + lockPath + "' is not a regular file"), std::string::npos) << seen;
        ASSERT_EQ(remove((dir + "/exit").c_str()), 0);

        // The next start reads both back, and the lock path is as it was.
        start();
        EXPECT_TRUE(waitFor("[LUA-print] read landed none saved\n")) << seen;
        write("stop", "");
        EXPECT_EQ(finish(), 0) << seen;
        ASSERT_EQ(remove((dir + "/stop").c_str()), 0);
        struct stat st;
        ASSERT_EQ(lstat(lockPath.c_str(), &st), 0);
        EXPECT_EQ(S_ISDIR(st.st_mode), std::string(c.what) == "a folder");
        EXPECT_EQ(S_ISLNK(st.st_mode), std::string(c.what) == "a dangling link");
        EXPECT_NE(access((writable + "nowhere").c_str(), F_OK), 0) << "the link is not followed";
    }
}

}  // namespace
