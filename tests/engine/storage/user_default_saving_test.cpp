// What the user defaults' saves keep and what they cost: strings read back
// exactly as they were set, the sets of a frame are written once at its end
// whatever the file holds, and a kill after that frame keeps them (a child,
// this executable run again on its disabled UserDefaultKilledChild case).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Services.h"
#include "director/Director.h"
#include "engine/src/storage/UserDefaultSaving.h"
#include "platform/FileUtils.h"
#include "storage/UserDefault.h"

#include "engine/platform/writable_folder.h"

// The process environment, which the spawned child gets with its own GAME_HOST_TEST_DEFAULTS_
// variables replaced.
extern char** environ;

namespace {

// The child writes one byte on this descriptor once its frame has ended and its extra set is made.
constexpr int kKilledChildReadyFd = 3;

// The reads ("loaded", "read") and writes ("written") the hook counts.
int g_defaultsReads = 0, g_defaultsWrites = 0;
// A save step hook that counts steps; the counters are reset before each measured frame.
void countSaveSteps(const char* step, const std::string&) {
    const std::string s = step;
    if (s == "loaded" || s == "read") ++g_defaultsReads;
    if (s == "written") ++g_defaultsWrites;
}

struct UserDefaultSaving : enginetest::WritableFolderTest {
    // The instance follows this case's writable folder.
    void SetUp() override {
        WritableFolderTest::SetUp();
        cc::UserDefault::destroyInstance();
    }
    void TearDown() override {
        // The hook goes first, so no save made later by another case calls this case's counter.
        cc::userdefault::setSaveStepHook(nullptr);
        cc::UserDefault::destroyInstance();
        WritableFolderTest::TearDown();
    }
    std::string file() const { return dir + "UserDefault.xml"; }
    // Another writer puts this text in place of the file, whole, as a save does.
    void replaceFile(const std::string& text) {
        write("other.xml", text);
        // A rename over the file replaces it in one step, so a reader sees either the old text or
        // the new one.
        ASSERT_EQ(std::rename((dir + "other.xml").c_str(), file().c_str()), 0);
    }
};

// Values with NUL, bytes that are not UTF-8, CR and surrounding blanks must read back unchanged
// from memory, after a save that reads the file again, and after a restart; keys in the earlier
// file form must still read too.
TEST_F(UserDefaultSaving, EveryStringReadsBackAsItWasSetInTheSessionAndAfterARestart) {
    // A file of the earlier form, as the tree before wrote it, still reads.
    write("UserDefault.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n    <name>a &lt;b&gt; &amp; "
          "&quot;c&quot;</name>\n    <lines>one\ntwo</lines>\n    <entry key=\"high score 1\">900</entry>\n    "
          "<none></none>\n    <alsoNone/>\n</userDefaultRoot>\n");
    const struct {
        const char* what;
        std::string key, value;
    } cases[] = {
        {"a CR LF", "crlf", "line1\r\nline2"},
        {"a CR", "cr", "a\rb"},
        {"a CR at the end", "crEnd", "end\r"},
        {"blanks only", "blanks", "   "},
        {"a line end only", "newline", "\n"},
        {"a tab and line ends only", "mixed", " \t\r\n "},
        {"blanks around text", "padded", "  a b  \n"},
        {"markup", "markup", "a <b> & \"c\" 'd' ]]>"},
        {"a character reference as text", "reference", "&#13;&amp;"},
        {"a NUL", "nul", std::string("a\0b", 3)},
        {"bytes that are not UTF-8", "bytes", "\xff\xfe\x01"},
        {"empty", "empty", ""},
        {"a key with a tab, a CR and a line end", "k\t\r\n", "tabbed key"},
        {"a key of blanks", "  ", "blank key"},
        {"a key with markup", "<&\"'>", "marked key"},
        {"the earlier form: markup", "name", "a <b> & \"c\""},
        {"the earlier form: a line end", "lines", "one\ntwo"},
        {"the earlier form: a key that is no XML name", "high score 1", "900"},
        {"the earlier form: no text", "none", ""},
        {"the earlier form: an empty element", "alsoNone", ""},
    };
    cc::UserDefault* ud = cc::UserDefault::getInstance();
    for (const auto& c : cases)
        if (std::string(c.what).find("earlier") == std::string::npos) ud->setStringForKey(c.key.c_str(), c.value);
    // This first save writes every set value.
    cc::Services::runFrameEndWork();
    // Another writer replaces the file with its own text, so the next save
    // reads it again and takes every value it did not set from it.
    replaceFile(fu->getStringFromFile(file()));
    ud->setStringForKey("later", "1");
    cc::Services::runFrameEndWork();
    ud->flush();
    for (const auto& c : cases) EXPECT_EQ(ud->getStringForKey(c.key.c_str(), "missing"), c.value) << c.what;
    // ud stays valid because the instance is reset in place, and the reads below come from the
    // file.
    cc::UserDefault::destroyInstance();
    for (const auto& c : cases)
        EXPECT_EQ(ud->getStringForKey(c.key.c_str(), "missing"), c.value) << c.what << ", after a restart";
}

// For both an empty file and one of 3,000 keys, 300 sets in one frame cost one write and at most
// one read, and every older key survives.
TEST_F(UserDefaultSaving, ThreeHundredSetsInOneFrameReadAndWriteTheFileOnceWhateverItHolds) {
    const struct {
        const char* what;
        int keys;  // the file holds before
    } cases[] = {{"an empty file", 0}, {"a file of 3,000 keys", 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<userDefaultRoot>\n";
        for (int i = 0; i < c.keys; ++i)
            text += "    <saved" + std::to_string(i) + ">" + std::to_string(i) + "</saved" + std::to_string(i) + ">\n";
        replaceFile(text + "</userDefaultRoot>\n");
        // The new instance loads the file just put in place.
        cc::UserDefault::destroyInstance();
        g_defaultsReads = g_defaultsWrites = 0;
        // The hook is set before getInstance, so the load it makes is counted as a read.
        cc::userdefault::setSaveStepHook(countSaveSteps);
        cc::UserDefault* ud = cc::UserDefault::getInstance();
        for (int i = 0; i < 300; ++i) ud->setIntegerForKey(("level" + std::to_string(i)).c_str(), i);
        // One pass of the main loop ends the frame and runs its frame-end work, the save included.
        cc::Director::getInstance()->mainLoop();
        cc::userdefault::setSaveStepHook(nullptr);
        // The load at getInstance and any read at save time together may count no more than one.
        EXPECT_LE(g_defaultsReads, 1);
        EXPECT_EQ(g_defaultsWrites, 1);

        cc::UserDefault::destroyInstance();
        // These reads come from the file and cover the 300 new keys as well as every older one.
        for (int i = 0; i < 300; ++i) ASSERT_EQ(ud->getIntegerForKey(("level" + std::to_string(i)).c_str(), -1), i);
        for (int i = 0; i < c.keys; ++i) ASSERT_EQ(ud->getIntegerForKey(("saved" + std::to_string(i)).c_str(), -1), i);
    }
}

}  // namespace

// Sets 300 keys, ends a frame, sets one more and waits to be killed.
TEST(UserDefaultKilledChild, DISABLED_SetsAFrameAndWaitsForItsKill) {
    const char* dir = std::getenv("GAME_HOST_TEST_DEFAULTS_DIR");
    ASSERT_TRUE(dir);
    cc::FileUtils::getInstance()->setWritablePath(dir);
    cc::UserDefault* ud = cc::UserDefault::getInstance();
    for (int i = 0; i < 300; ++i) ud->setIntegerForKey(("level" + std::to_string(i)).c_str(), i);
    // Ends one frame, which saves the 300 sets.
    cc::Director::getInstance()->mainLoop();
    // Set after the frame, so it is still pending when the kill comes.
    ud->setStringForKey("afterTheFrame", "set");
    // Tells the parent it may kill now.
    if (write(kKilledChildReadyFd, "r", 1) != 1) _exit(1);
    // Waits for the SIGKILL, which cannot be caught, so no save at exit can run.
    for (;;) pause();
}

namespace {

TEST_F(UserDefaultSaving, AKillAfterTheFrameKeepsTheFramesSets) {
    int ready[2];
    // O_CLOEXEC keeps both ends out of the child except for the copy placed on the ready
    // descriptor.
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    std::vector<std::string> env;
    // The child's own variables are dropped from the copy and set afresh below.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("GAME_HOST_TEST_DEFAULTS_", 0) != 0) env.push_back(*e);
    env.push_back("GAME_HOST_TEST_DEFAULTS_DIR=" + dir);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    // The test executable runs again with only the disabled child case selected.
    std::string exe = "/proc/self/exe", filter = "--gtest_filter=UserDefaultKilledChild.*",
                disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {&exe[0], &filter[0], &disabled[0], nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = dir + "child.log";
    // The child's stdout and stderr go to a log in dir, shown if it never signals ready.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions, ready[1], kKilledChildReadyFd);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the write end closed, a child that dies without writing makes the
    // read see end of file, and framed turns false.
    close(ready[1]);
    ASSERT_EQ(spawned, 0);
    pollfd p{ready[0], POLLIN, 0};
    char r = 0;
    // Waits up to two minutes for the ready byte.
    const bool framed = poll(&p, 1, 120000) == 1 && read(ready[0], &r, 1) == 1;
    close(ready[0]);
    // The kill comes whether or not the child signalled, so no child is left running.
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(framed) << fu->getStringFromFile(log);
    // The child has to end by the signal and not exit on its own.
    ASSERT_TRUE(WIFSIGNALED(status));

    // A fresh instance reads only what the child's saves put in the file.
    cc::UserDefault::destroyInstance();
    cc::UserDefault* ud = cc::UserDefault::getInstance();
    for (int i = 0; i < 300; ++i) ASSERT_EQ(ud->getIntegerForKey(("level" + std::to_string(i)).c_str(), -1), i);
    // The set made after the frame was never saved before the kill.
    EXPECT_EQ(ud->getStringForKey("afterTheFrame", "lost"), "lost") << "a set waits for its frame's end";
}

}  // namespace
