// The main of a test executable whose cases each need a fresh process: one
// process starts (loading, relocation and sanitizer set-up happen once) and
// runs every case in a child forked from it before any case ran, so each
// case finds the engine as a new process does. Children report through
// gtest as usual; the parent lists the failed cases at the end.
// With GAME_HOST_TEST_OWN_PROCESS (patterns with * and ?, separated by ':')
// only the cases it names are forked, each first and alone; the others then
// run one after the other in this process, which spares them a process start
// each (for a drawing case, a GL context) when they leave nothing behind.
// With a filter (--gtest_filter or GTEST_FILTER) or GAME_HOST_TEST_FORK=0
// the cases run in this process, as with gtest's own main.
// GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX split the cases between processes.
#include <gtest/gtest.h>

#include <fnmatch.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Read after InitGoogleTest, which takes the gtest flags out of argv: the
// filter holds --gtest_filter or GTEST_FILTER, "*" when neither is given.
bool hasFilter() { return testing::GTEST_FLAG(filter) != "*" || testing::GTEST_FLAG(list_tests); }

// Whether the case name matches one of the ':'-separated patterns.
bool matchesAny(const std::string& name, const char* patterns) {
    std::string list = patterns ? patterns : "";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        std::string pattern = list.substr(start, end - start);
        if (!pattern.empty() && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
        start = end + 1;
    }
    return false;
}

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* fork = std::getenv("GAME_HOST_TEST_FORK");
    if (hasFilter() || (fork && std::strcmp(fork, "0") == 0)) return RUN_ALL_TESTS();

    long shards = envNumber("GTEST_TOTAL_SHARDS", 1);
    long shard = envNumber("GTEST_SHARD_INDEX", 0);
    if (shards < 1) shards = 1;
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");

    std::vector<std::string> names;
    const testing::UnitTest* unit = testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const testing::TestSuite* suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const testing::TestInfo* info = suite->GetTestInfo(t);
            std::string name = std::string(info->test_suite_name()) + "." + info->name();
            if (name.find("DISABLED_") != std::string::npos) continue;
            names.push_back(name);
        }
    }

    const char* ownProcess = std::getenv("GAME_HOST_TEST_OWN_PROCESS");
    const bool forkAll = !ownProcess || !*ownProcess;
    std::string shared;
    int sharedCount = 0;
    std::vector<std::string> failed;
    int run = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (long(i % size_t(shards)) != shard) continue;
        if (!forkAll && !matchesAny(names[i], ownProcess)) {
            shared += (shared.empty() ? "" : ":") + names[i];
            ++sharedCount;
            continue;
        }
        ++run;
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            testing::GTEST_FLAG(filter) = names[i];
            int result = RUN_ALL_TESTS();
            std::fflush(stdout);
            std::exit(result);
        }
        int status = 0;
        while (waitpid(child, &status, 0) < 0) {
        }
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!ok) {
            if (WIFSIGNALED(status))
                std::printf("[  FAILED  ] %s (killed by signal %d)\n", names[i].c_str(), WTERMSIG(status));
            else if (WIFEXITED(status))
                std::printf("[  FAILED  ] %s (exit code %d)\n", names[i].c_str(), WEXITSTATUS(status));
            failed.push_back(names[i]);
        }
    }
    std::printf("[==========] %d tests, each in a process of its own: %d passed, %zu failed\n", run,
                run - int(failed.size()), failed.size());
    for (const std::string& f : failed) std::printf("[  FAILED  ] %s\n", f.c_str());
    std::fflush(stdout);
    int sharedResult = 0;
    if (sharedCount > 0) {
        std::printf("[==========] %d tests in this process\n", sharedCount);
        std::fflush(stdout);
        testing::GTEST_FLAG(filter) = shared;
        sharedResult = RUN_ALL_TESTS();
    }
    return failed.empty() && sharedResult == 0 ? 0 : 1;
}
