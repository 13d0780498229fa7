// Two processes over one writable folder, each setting a key of its own in
// the user defaults, stepped through their saves in turn by this test: both
// keys land whatever the interleaving, a key a third program removed stays
// removed, and no temporary file is left. Each process is this executable
// run again on the disabled UserDefaultChild case, which ends frames until
// its set is saved, and whose save step hook reports each step on a pipe
// and waits for the test's word to go on.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Services.h"
#include "engine/src/storage/UserDefaultSaving.h"
#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

#include "engine/platform/writable_folder.h"

extern char** environ;

namespace {

// The child's descriptors: the test's words come in on one, its steps go out on the other.
constexpr int kGoFd = 3, kStepFd = 4;

bool g_childRenamed = false;

void childStep(const char* step, const std::string& temporary) {
    if (std::string(step) == "renamed") g_childRenamed = true;
    std::string line = std::string(step) + " " + temporary + "\n";
    if (write(kStepFd, line.data(), line.size()) != ssize_t(line.size())) _exit(1);
    char go = 0;
    if (read(kGoFd, &go, 1) != 1) _exit(1);  // the test is gone
}

}  // namespace

TEST(UserDefaultChild, DISABLED_SetsItsKeyStepByStep) {
    const char* dir = std::getenv("GAME_HOST_TEST_DEFAULTS_DIR");
    const char* key = std::getenv("GAME_HOST_TEST_DEFAULTS_KEY");
    const char* value = std::getenv("GAME_HOST_TEST_DEFAULTS_VALUE");
    ASSERT_TRUE(dir && key && value);
    cc::FileUtils::getInstance()->setWritablePath(dir);
    cc::userdefault::setSaveStepHook(childStep);
    cc::UserDefault* defaults = cc::UserDefault::getInstance();
    defaults->setStringForKey(key, value);
    // The frames of a game: a save that waits for the lock goes on at a later one.
    while (!g_childRenamed) {
        cc::Services::runFrameEndWork();
        if (!g_childRenamed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    childStep("end", "");
    cc::userdefault::setSaveStepHook(nullptr);
}

namespace {

struct Child {
    pid_t pid = -1;
    int go = -1, steps = -1;
    bool paused = false;  // at a step, waiting for the word
    std::string pending;  // the step it reported last
    std::string buffered;
};

struct UserDefaultProcesses : enginetest::WritableFolderTest {
    void TearDown() override {
        for (Child& c : children) finish(c);
        cc::UserDefault::destroyInstance();
        WritableFolderTest::TearDown();
    }

    Child start(const std::string& name, const std::string& key, const std::string& value) {
        Child c;
        int go[2], steps[2];
        if (pipe2(go, O_CLOEXEC) != 0 || pipe2(steps, O_CLOEXEC) != 0) return c;
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("GAME_HOST_TEST_DEFAULTS_", 0) != 0) env.push_back(*e);
        env.push_back("GAME_HOST_TEST_DEFAULTS_DIR=" + dir);
        env.push_back("GAME_HOST_TEST_DEFAULTS_KEY=" + key);
        env.push_back("GAME_HOST_TEST_DEFAULTS_VALUE=" + value);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(&e[0]);
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe", filter = "--gtest_filter=UserDefaultChild.DISABLED_SetsItsKeyStepByStep",
                    disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {&exe[0], &filter[0], &disabled[0], nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        std::string log = dir + "child-" + name + ".log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_adddup2(&actions, go[0], kGoFd);
        posix_spawn_file_actions_adddup2(&actions, steps[1], kStepFd);
        if (posix_spawn(&c.pid, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0) c.pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(go[0]);
        close(steps[1]);
        c.go = go[1];
        c.steps = steps[0];
        return c;
    }

    // Waits for the child's next step; "" when it ended or did not report in time.
    std::string nextStep(Child& c) {
        for (;;) {
            size_t end = c.buffered.find('\n');
            if (end != std::string::npos) {
                std::string line = c.buffered.substr(0, end);
                c.buffered.erase(0, end + 1);
                size_t space = line.find(' ');
                std::string temporary = line.substr(space + 1);
                if (!temporary.empty()) temporaries.insert(temporary);
                c.paused = true;
                return c.pending = line.substr(0, space);
            }
            pollfd p{c.steps, POLLIN, 0};
            if (poll(&p, 1, 60000) != 1) return "";
            char bytes[256];
            ssize_t n = ::read(c.steps, bytes, sizeof bytes);
            if (n <= 0) return "";
            c.buffered.append(bytes, size_t(n));
        }
    }

    // Whether the child waits for a lock (the kernel lists it as a waiter in
    // /proc/locks) before it reports another step.
    bool waitsForLock(Child& c) {
        const std::string pid = " " + std::to_string(long(c.pid)) + " ";
        for (int tries = 0; tries < 30000; ++tries) {
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);)
                if (line.find("-> FLOCK") != std::string::npos && line.find(pid) != std::string::npos) return true;
            pollfd p{c.steps, POLLIN, 0};
            if (poll(&p, 1, 1) != 0) return false;  // it went on, or ended
        }
        return false;
    }

    void release(Child& c) {
        c.paused = false;
        ASSERT_EQ(::write(c.go, "g", 1), 1);
    }

    // Lets the child go on until it ends; its exit status.
    int finish(Child& c) {
        if (c.pid < 0) return -1;
        close(c.go);  // a child still at a step ends there
        close(c.steps);
        int status = 0;
        pid_t waited = waitpid(c.pid, &status, 0);
        c.pid = -1;
        return waited < 0 ? -1 : status;
    }

    std::vector<Child> children;
    std::set<std::string> temporaries;
};

// Each row: the steps the two processes take, in the order the test lets
// them. "A:read" lets A go on to its step "read" and waits until it is
// there; "A:read~" lets it go on and waits until it waits for the lock the
// other process holds, and a later "A:read" then waits for that step.
TEST_F(UserDefaultProcesses, TwoProcessesKeepEachOthersKeysInEveryInterleaving) {
    const struct {
        const char* what;
        std::vector<std::string> steps;
    } rows[] = {
        {"one after the other",
         {"A:locking", "A:read", "A:written", "A:renamed", "A:end", "B:locking", "B:read", "B:written", "B:renamed",
          "B:end"}},
        {"the other one first",
         {"B:locking", "B:read", "B:written", "B:renamed", "B:end", "A:locking", "A:read", "A:written", "A:renamed",
          "A:end"}},
        {"A waits for the lock while B reads and writes",
         {"B:locking", "A:locking", "B:read", "A:read~", "B:written", "B:renamed", "B:end", "A:read", "A:written",
          "A:renamed", "A:end"}},
        {"B waits for the lock while A renames",
         {"A:locking", "B:locking", "A:read", "A:written", "B:read~", "A:renamed", "A:end", "B:read", "B:written",
          "B:renamed", "B:end"}},
        {"B waits for the lock while A writes",
         {"A:locking", "A:read", "B:locking", "B:read~", "A:written", "A:renamed", "A:end", "B:read", "B:written",
          "B:renamed", "B:end"}},
    };
    const std::string file = dir + "UserDefault.xml";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        write("UserDefault.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n    <kept>1</kept>\n    "
              "<gone>1</gone>\n</userDefaultRoot>\n");
        temporaries.clear();
        children = {start("A", "a", "from A"), start("B", "b", "from B")};
        ASSERT_GT(children[0].pid, 0);
        ASSERT_GT(children[1].pid, 0);
        for (Child& c : children) ASSERT_EQ(nextStep(c), "loaded");
        // Once both have read the file, another program removes a key (written whole and renamed).
        write(
            "other.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n    <kept>1</kept>\n</userDefaultRoot>\n");
        ASSERT_EQ(std::rename((dir + "other.xml").c_str(), file.c_str()), 0);

        for (const std::string& s : row.steps) {
            SCOPED_TRACE(s);
            Child& c = children[s[0] == 'A' ? 0 : 1];
            const bool blocks = s.back() == '~';
            const std::string step = s.substr(2, s.size() - 2 - (blocks ? 1 : 0));
            if (!c.paused && !blocks) {
                // The step it was let go to while the other held the lock.
                ASSERT_EQ(nextStep(c), step);
                continue;
            }
            ASSERT_TRUE(c.paused);
            release(c);
            if (blocks)
                ASSERT_TRUE(waitsForLock(c)) << "it waits for the lock the other holds";
            else
                ASSERT_EQ(nextStep(c), step);
        }
        for (Child& c : children) {
            release(c);
            int status = finish(c);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << fu->getStringFromFile(dir + "child-A.log") << fu->getStringFromFile(dir + "child-B.log");
        }
        children.clear();

        cc::UserDefault::destroyInstance();
        cc::UserDefault* defaults = cc::UserDefault::getInstance();
        EXPECT_EQ(defaults->getStringForKey("a"), "from A") << fu->getStringFromFile(file);
        EXPECT_EQ(defaults->getStringForKey("b"), "from B") << fu->getStringFromFile(file);
        EXPECT_EQ(defaults->getStringForKey("kept"), "1");
        EXPECT_EQ(defaults->getStringForKey("gone", "removed"), "removed") << "a removed key stays removed";
        // Each save wrote a temporary file of its own, and none is left.
        EXPECT_EQ(temporaries.size(), 2u);
        std::vector<std::string> names;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name).find(".tmp") != std::string::npos) names.push_back(e->d_name);
            closedir(d);
        }
        EXPECT_TRUE(names.empty()) << names.front();
        EXPECT_TRUE(fu->isFileExist(dir + "UserDefault.xml.lock")) << "the lock file stays";
    }
}

}  // namespace
