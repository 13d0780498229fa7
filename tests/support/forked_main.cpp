// The main of a test executable whose cases each need a fresh process: one
// process starts (loading, relocation and sanitizer set-up happen once) and
// runs every case in a child forked from it before any case ran, so each
// case finds the engine as a new process does. Children report through
// gtest as usual; the parent lists the failed cases at the end.
// With a filter (--gtest_filter or GTEST_FILTER) or GAME_HOST_TEST_FORK=0
// the cases run in this process, as with gtest's own main.
// GTEST_TOTAL_SHARDS / GTEST_SHARD_INDEX split the cases between processes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool hasFilter(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--gtest_filter", 14) == 0 || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return true;
    const char* env = std::getenv("GTEST_FILTER");
    return env && *env;
}

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* fork = std::getenv("GAME_HOST_TEST_FORK");
    if (hasFilter(argc, argv) || (fork && std::strcmp(fork, "0") == 0)) return RUN_ALL_TESTS();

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

    std::vector<std::string> failed;
    int run = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (long(i % size_t(shards)) != shard) continue;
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
    return failed.empty() ? 0 : 1;
}
