// The HTTP client against the loopback server (started and stopped here):
// delivery in the next frame on the main thread, codes and completion flags,
// bodies, headers, methods, refusals, the body cap, transfers side by side
// (in real time), cancelling, the bounded wait of a fixed-step frame, and the
// fetches of engine code with their policies, files, progress and stop.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "director/Director.h"
#include "network/HttpClient.h"

#include "support/silent_server.h"
#include "support/test_python.h"

using namespace cc::network;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = cc::Director::getInstance();
        director->setFixedDeltaTime(1.f / 60.f);
        server = popen(("exec " + testPython() + " " GAME_HOST_HTTP_SERVER).c_str(), "r");
        ASSERT_NE(server, nullptr);
        ASSERT_EQ(std::fscanf(server, "%d %d", &port, &pid), 2);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        if (pid > 0) kill(pid, SIGTERM);
        if (server) pclose(server);
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    struct Result {
        int calls = 0;
        bool succeed = false;
        long code = -1;
        std::string body, header, error;
        std::thread::id thread;
        unsigned frame = 0;
    };
    // Sends one request and records what its callback sees.
    HttpRequest* request(const std::string& u, Result& r, HttpRequest::Type type = HttpRequest::Type::GET) {
        auto* req = new HttpRequest();
        req->setUrl(u);
        req->setRequestType(type);
        req->setResponseCallback([&r, this](HttpClient*, HttpResponse* response) {
            ++r.calls;
            r.succeed = response->isSucceed();
            r.code = response->getResponseCode();
            r.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            r.header.assign(response->getResponseHeader()->begin(), response->getResponseHeader()->end());
            r.error = response->getErrorBuffer();
            r.thread = std::this_thread::get_id();
            r.frame = director->getTotalFrames();
        });
        return req;
    }
    void send(HttpRequest* req) {
        HttpClient::getInstance()->sendImmediate(req);
        req->release();
    }

    // Runs frames in real time until done() holds or the seconds pass; the seconds it took.
    template <typename Done>
    double runUntil(Done done, double seconds) {
        auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        while (!done() && elapsed() < seconds) {
            director->mainLoop();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return elapsed();
    }

    static double secondsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    cc::Director* director = nullptr;
    FILE* server = nullptr;
    int port = 0, pid = 0;
};

TEST_F(HttpClientTest, DeliversOnTheMainThreadInTheNextFrame) {
    Result r;
    director->mainLoop();
    unsigned sentIn = director->getTotalFrames();
    send(request(url("/doc.json"), r));
    EXPECT_EQ(r.calls, 0);  // never inside send
    director->mainLoop();
    ASSERT_EQ(r.calls, 1);
    EXPECT_EQ(r.frame, sentIn + 1);
    EXPECT_EQ(r.thread, std::this_thread::get_id());
    EXPECT_TRUE(r.succeed);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(r.body, "{\"name\": \"doc\", \"items\": [1, 2, 3]}");
    EXPECT_EQ(r.header.rfind("HTTP/1.", 0), 0u);
    EXPECT_NE(r.header.find("Content-Type: application/json\r\n"), std::string::npos);
    director->mainLoop();
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, CompletedTransfersKeepTheirHttpCode) {
    Result missing, bytes;
    send(request(url("/nothing"), missing));
    send(request(url("/bytes"), bytes));
    director->mainLoop();
    EXPECT_TRUE(missing.succeed);
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(missing.body, "no such page");
    EXPECT_EQ(bytes.body, std::string("\0\xff"
                                      "A",
                                      3));
}

TEST_F(HttpClientTest, MethodsBodiesAndHeaders) {
    struct Case {
        HttpRequest::Type type;
        std::string body, method;
    } cases[] = {
        {HttpRequest::Type::POST, std::string("a\0b=c", 5), "POST"},
        {HttpRequest::Type::PUT, "put body", "PUT"},
        {HttpRequest::Type::DELETE, "deleted", "DELETE"},
    };
    for (const Case& c : cases) {
        Result r;
        HttpRequest* req = request(url("/echo"), r, c.type);
        req->setRequestData(c.body.data(), c.body.size());
        send(req);
        director->mainLoop();
        EXPECT_EQ(r.code, 200);
        EXPECT_EQ(r.body, c.body);
        EXPECT_NE(r.header.find("X-Method: " + c.method + "\r\n"), std::string::npos) << c.method;
    }
    Result h;
    HttpRequest* req = request(url("/headers"), h);
    req->setHeaders({"X-One: 1", "X-Two: 2\r\nX-Injected: yes", "Accept: a,b"});
    send(req);
    director->mainLoop();
    EXPECT_NE(h.body.find("X-One: 1\n"), std::string::npos);
    EXPECT_NE(h.body.find("Accept: a,b\n"), std::string::npos);
    EXPECT_EQ(h.body.find("X-Injected"), std::string::npos);
    EXPECT_EQ(h.body.find("X-Two"), std::string::npos);
}

TEST_F(HttpClientTest, FailuresReportNoCompletionAndCodeZero) {
    // Port 1 on the loopback refuses connections.
    Result refused, scheme, unknown, empty;
    send(request("http://127.0.0.1:1/", refused));
    send(request("file:///etc/passwd", scheme));
    send(request(url("/doc.json"), unknown, HttpRequest::Type::UNKNOWN));
    send(request("", empty));
    director->mainLoop();
    for (Result* r : {&refused, &scheme, &unknown, &empty}) {
        EXPECT_EQ(r->calls, 1);
        EXPECT_FALSE(r->succeed);
        EXPECT_EQ(r->code, 0);
        EXPECT_TRUE(r->body.empty());
        EXPECT_FALSE(r->error.empty());
    }
    EXPECT_NE(scheme.error.find("http"), std::string::npos);
}

TEST_F(HttpClientTest, BodiesBeyondTheCapFail) {
    Result small, big;
    send(request(url("/big?n=1000"), small));
    send(request(url("/big?n=" + std::to_string(HttpClient::kMaxResponseBytes + 1)), big));
    director->mainLoop();
    EXPECT_TRUE(small.succeed);
    EXPECT_EQ(small.body.size(), 1000u);
    EXPECT_FALSE(big.succeed);
    EXPECT_TRUE(big.body.empty());
    EXPECT_NE(big.error.find("larger"), std::string::npos);
}

TEST_F(HttpClientTest, ACutTransferFailsWithItsCodeAndNoBody) {
    Result r;
    send(request(url("/cut"), r));
    director->mainLoop();
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.succeed);
    EXPECT_EQ(r.code, 200);
    EXPECT_TRUE(r.body.empty());
    EXPECT_FALSE(r.error.empty());
}

// Real time: a slow transfer holds up nothing sent after it; each response
// comes in the first frame after its transfer ends.
TEST_F(HttpClientTest, ASlowTransferDoesNotHoldUpALaterOne) {
    director->setFixedDeltaTime(0.f);
    Result slow, fast;
    send(request(url("/slow?s=2"), slow));
    send(request(url("/doc.json"), fast));
    double fastTook = runUntil([&] { return fast.calls > 0; }, 5.0);
    EXPECT_EQ(fast.calls, 1);
    EXPECT_LT(fastTook, 1.0);
    EXPECT_EQ(slow.calls, 0);
    runUntil([&] { return slow.calls > 0; }, 5.0);
    EXPECT_EQ(slow.calls, 1);
    EXPECT_EQ(slow.body, "slow");
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

// Beyond kMaxTransfers running transfers a request waits for a free place.
TEST_F(HttpClientTest, AtMostTheCapRunAtOnce) {
    director->setFixedDeltaTime(0.f);
    HttpClient* client = HttpClient::getInstance();
    std::vector<Result> slow(HttpClient::kMaxTransfers);
    for (Result& r : slow) send(request(url("/slow?s=1"), r));
    Result fast;
    send(request(url("/doc.json"), fast));
    size_t most = 0;
    double waited = runUntil(
        [&] {
            most = std::max(most, client->runningCount());
            return fast.calls > 0;
        },
        5.0);
    EXPECT_EQ(most, HttpClient::kMaxTransfers);
    EXPECT_EQ(fast.calls, 1);
    EXPECT_GT(waited, 0.8);  // it started once a slow one had ended
    runUntil([&] { return client->pendingCount() == 0; }, 3.0);
    for (const Result& r : slow) EXPECT_EQ(r.calls, 1);
}

// Fixed step: a cancelled transfer is stopped; the next frame does not wait
// for it and its callback never runs.
TEST_F(HttpClientTest, CancelDropsARequestAndItsTransfer) {
    HttpClient* client = HttpClient::getInstance();
    Result slow, other;
    HttpRequest* req = request(url("/slow?s=2"), slow);
    client->sendImmediate(req);
    send(request(url("/doc.json"), other));
    EXPECT_EQ(req->getReferenceCount(), 2u);
    EXPECT_TRUE(client->cancel(req));
    EXPECT_EQ(req->getReferenceCount(), 1u);  // the client's reference is back
    EXPECT_FALSE(client->cancel(req));
    EXPECT_FALSE(client->cancel(nullptr));
    EXPECT_EQ(client->pendingCount(), 1u);
    auto start = std::chrono::steady_clock::now();
    director->mainLoop();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(slow.calls, 0);
    runUntil([&] { return client->runningCount() == 0; }, 2.0);
    EXPECT_EQ(client->runningCount(), 0u);
    req->release();
}

TEST_F(HttpClientTest, CallbackMaySendAgainAndRequestsLiveUntilDelivered) {
    Result first, second;
    HttpRequest* req = request(url("/doc.json"), first);
    req->setResponseCallback([&](HttpClient* client, HttpResponse* response) {
        ++first.calls;
        EXPECT_EQ(response->getHttpRequest()->getUrl(), url("/doc.json"));
        HttpRequest* next = request(url("/bytes"), second);
        client->sendImmediate(next);
        next->release();
    });
    send(req);  // the client holds the only reference now
    director->mainLoop();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 0);
    director->mainLoop();
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.body.size(), 3u);
}

TEST_F(HttpClientTest, DestroyingTheClientDropsUndeliveredResponses) {
    Result r;
    send(request(url("/doc.json"), r));
    HttpClient::destroyInstance();
    director->mainLoop();
    EXPECT_EQ(r.calls, 0);
    HttpClient::getInstance()->sendImmediate(nullptr);  // refused
}

// Fixed step: the frame after a send waits for every request sent before it,
// yet only about one whole-transfer limit, however many wait behind the
// places: a limit counts from the send. A server that never answers holds
// every transfer to its limit.
TEST_F(HttpClientTest, AFixedStepFrameWaitsAboutOneLimitHoweverManyRequestsQueue) {
    SilentServer silent;
    ASSERT_TRUE(silent.listening());
    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForRead(1);
    for (size_t count : {size_t(1), HttpClient::kMaxTransfers + 1, 2 * HttpClient::kMaxTransfers + 8}) {
        std::vector<Result> results(count);
        director->mainLoop();
        for (Result& r : results) send(request(silent.url("/never"), r));
        auto start = std::chrono::steady_clock::now();
        director->mainLoop();
        double took = secondsSince(start);
        EXPECT_GT(took, 0.8) << count << " requests";
        EXPECT_LT(took, 1.75) << count << " requests";
        for (const Result& r : results) {
            EXPECT_EQ(r.calls, 1);
            EXPECT_FALSE(r.succeed);
            EXPECT_EQ(r.code, 0);
            EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
        }
        EXPECT_EQ(client->pendingCount(), 0u);
    }
}

// Fetches under policies of their own (started side by side, each waited
// for): schemes, redirects, the body cap, HTTP errors, stalls and the
// whole-transfer limit, against the policy requests get.
TEST_F(HttpClientTest, FetchesFollowTheirOwnPolicies) {
    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForRead(1);  // requests' limit: no fetch takes it
    char dir[] = "/tmp/http-fetch-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/on-disk.txt";
    std::ofstream(file) << "on disk";
    HttpClient::Policy plain;
    HttpClient::Policy package;
    package.fileUrls = true;
    package.maxRedirects = 5;
    package.maxBytes = 1000;
    package.wholeTimeout = 0;
    package.stallTimeout = 3;
    package.failOnHttpError = true;
    HttpClient::Policy stalling = package;
    stalling.stallTimeout = 1;
    HttpClient::Policy limited = plain;
    limited.wholeTimeout = 1;
    struct Case {
        const char* what;
        std::string url;
        HttpClient::Policy policy;
        bool ok;
        long code;
        std::string body, error;
    } cases[] = {
        // The cases that race a clock go first: fetches take at most 8 places,
        // and a limit counts from the send, so one queued behind slower
        // peers could run out before its headers came.
        {"a stall fails", url("/slow?s=3"), stalling, false, 0, "", "too slow"},
        {"no whole limit", url("/half?n=10&s=1.5"), package, true, 200, "xxxxxxxxxx", ""},
        {"a whole limit", url("/half?n=10&s=1.5"), limited, false, 200, "", "timed out"},
        {"no redirect followed", url("/redirect?n=1"), plain, true, 302, "moved", ""},
        {"five redirects followed", url("/redirect?n=5"), package, true, 200, "landed", ""},
        {"a sixth is not", url("/redirect?n=6"), package, false, 302, "", "redirects"},
        {"a file URL read", "file://" + file, package, true, 0, "on disk", ""},
        {"a file URL refused", "file://" + file, plain, false, 0, "", "only http and https URLs"},
        {"other schemes refused", "ftp://127.0.0.1:1/x", package, false, 0, "", "only http, https and file URLs"},
        {"a body at the cap", url("/big?n=1000"), package, true, 200, std::string(1000, 'x'), ""},
        {"a body beyond the cap", url("/big?n=1001"), package, false, 200, "", "larger than 1000 bytes"},
        {"an HTTP error kept", url("/status?code=404"), plain, true, 404, "status 404", ""},
        {"an HTTP error fails", url("/status?code=404"), package, false, 404, "", "404"},
    };
    std::vector<HttpTransfer> transfers;
    for (const Case& c : cases) transfers.push_back(client->fetch(c.url, c.policy));
    for (size_t i = 0; i < transfers.size(); ++i) {
        const Case& c = cases[i];
        HttpTransfer& t = transfers[i];
        client->wait(t);
        ASSERT_TRUE(t.done()) << c.what;
        EXPECT_EQ(t.ok(), c.ok) << c.what << ": " << t.error();
        EXPECT_EQ(t.code(), c.code) << c.what;
        EXPECT_EQ(std::string(t.body().begin(), t.body().end()), c.body) << c.what;
        if (c.error.empty())
            EXPECT_EQ(t.error(), "") << c.what;
        else
            EXPECT_NE(t.error().find(c.error), std::string::npos) << c.what << ": " << t.error();
    }
    EXPECT_EQ(client->pendingCount(), 0u);  // fetches are no requests
    std::remove(file.c_str());
    rmdir(dir);
}

// How many descriptors of this process have the file or folder open.
int opensOf(const std::string& path) {
    int count = 0;
    for (int fd = 0; fd < 4096; ++fd) {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        ssize_t n = readlink(link, target, sizeof target - 1);
        if (n > 0 && std::string(target, size_t(n)) == path) ++count;
    }
    return count;
}

// A fetch into a new file of a folder the caller opened (and may close at
// once): the body lands there; a transfer that ended holds no descriptor of
// the file, nor of the folder once its other holders let it go. A body
// that cannot be written (past the file-size limit, as on a full disk) or
// a file that cannot be made (a name taken) fails the transfer, which says
// so; a transfer that fails otherwise does not, and its file stays.
TEST_F(HttpClientTest, AFetchIntoAFolderMakesItsFileAndSaysWhenItCannotWrite) {
    HttpClient* client = HttpClient::getInstance();
    char dir[] = "/tmp/http-into-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string folderPath = dir, path = folderPath + "/whole";
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto folder = std::make_shared<const FetchFolder>(fd);
    close(fd);
    HttpClient::Policy policy;
    HttpTransfer whole = client->fetchInto(url("/big?n=1000"), policy, folder, "whole");
    client->wait(whole);
    EXPECT_TRUE(whole.ok()) << whole.error();
    EXPECT_FALSE(whole.unwritten());
    EXPECT_TRUE(whole.body().empty());
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1000);
    EXPECT_EQ(opensOf(path), 0);

    HttpTransfer taken = client->fetchInto(url("/big?n=1000"), policy, folder, "whole");
    client->wait(taken);
    EXPECT_FALSE(taken.ok());
    EXPECT_TRUE(taken.unwritten());
    EXPECT_EQ(taken.error(), "cannot write the body: cannot create whole: File exists");

    rlimit kept;
    getrlimit(RLIMIT_FSIZE, &kept);
    sighandler_t signalKept = signal(SIGXFSZ, SIG_IGN);
    rlimit small = kept;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    HttpTransfer full = client->fetchInto(url("/big?n=1000"), policy, folder, "full");
    client->wait(full);
    setrlimit(RLIMIT_FSIZE, &kept);
    signal(SIGXFSZ, signalKept);
    EXPECT_FALSE(full.ok());
    EXPECT_TRUE(full.unwritten());
    EXPECT_EQ(full.error().rfind("cannot write the body: ", 0), 0u) << full.error();

    policy.maxBytes = 10;
    HttpTransfer big = client->fetchInto(url("/big?n=1000"), policy, folder, "big");
    client->wait(big);
    EXPECT_FALSE(big.ok());
    EXPECT_FALSE(big.unwritten()) << big.error();
    EXPECT_EQ(stat((folderPath + "/big").c_str(), &st), 0);
    folder.reset();
    EXPECT_EQ(opensOf(folderPath), 0);
    for (const char* name : {"whole", "full", "big"}) std::remove((folderPath + "/" + name).c_str());
    rmdir(dir);
}

// A fetch into a file: the body lands there and not in memory; one that
// fails or is stopped leaves no file. Progress comes as the bytes do.
TEST_F(HttpClientTest, AFetchIntoAFileLeavesNoneWhenItFailsOrStops) {
    HttpClient* client = HttpClient::getInstance();
    char dir[] = "/tmp/http-fetch-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string base = std::string(dir) + "/";
    HttpClient::Policy policy;
    policy.maxBytes = 1000;
    HttpTransfer whole = client->fetch(url("/big?n=1000"), policy, base + "whole");
    HttpTransfer big = client->fetch(url("/big?n=1001"), policy, base + "big");
    HttpTransfer nowhere = client->fetch(url("/big?n=10"), policy, base + "missing/x");
    HttpTransfer stopped = client->fetch(url("/half?n=100&s=5"), policy, base + "stopped");
    for (HttpTransfer* t : {&whole, &big, &nowhere}) client->wait(*t);
    EXPECT_TRUE(whole.ok()) << whole.error();
    EXPECT_TRUE(whole.body().empty());
    struct stat st;
    ASSERT_EQ(stat((base + "whole").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1000);
    EXPECT_FALSE(big.ok());
    EXPECT_NE(stat((base + "big").c_str(), &st), 0);
    EXPECT_FALSE(nowhere.ok());
    EXPECT_EQ(nowhere.error(), "cannot write " + base + "missing/x");

    double now = 0, total = 0;
    auto start = std::chrono::steady_clock::now();
    while (!(stopped.takeProgress(now, total) && now == 50) && secondsSince(start) < 3)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(now, 50);
    EXPECT_EQ(total, 100);
    EXPECT_FALSE(stopped.done());
    // The worker lets go of the three ended transfers just after their ends.
    runUntil([&] { return client->runningCount() == 1; }, 2.0);
    EXPECT_EQ(client->runningCount(), 1u);
    stopped.stop();
    EXPECT_TRUE(stopped.done());
    EXPECT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error(), "stopped");
    runUntil([&] { return client->runningCount() == 0; }, 2.0);
    EXPECT_EQ(client->runningCount(), 0u);
    EXPECT_NE(stat((base + "stopped").c_str(), &st), 0);
    std::remove((base + "whole").c_str());
    rmdir(dir);
}

// Fetches share the client's places but hold kMaxFetchTransfers of them at
// most: requests still run beside fetches that never end, a fixed-step frame
// waits for the requests only, a stopped fetch hands its place to the next,
// and a handle outlives the client, failed.
TEST_F(HttpClientTest, FetchesNeverHoldUpRequestsNorAFrame) {
    SilentServer silent;
    ASSERT_TRUE(silent.listening());
    HttpClient* client = HttpClient::getInstance();
    HttpClient::Policy endless;
    endless.wholeTimeout = 0;
    std::vector<HttpTransfer> fetches;
    for (size_t i = 0; i < HttpClient::kMaxFetchTransfers + 2; ++i)
        fetches.push_back(client->fetch(silent.url("/package.zip"), endless));
    runUntil([&] { return client->runningCount() == HttpClient::kMaxFetchTransfers; }, 2.0);
    EXPECT_EQ(client->runningCount(), HttpClient::kMaxFetchTransfers);

    std::vector<Result> results(HttpClient::kMaxTransfers);
    director->mainLoop();
    for (Result& r : results) send(request(url("/doc.json"), r));
    auto start = std::chrono::steady_clock::now();
    director->mainLoop();
    EXPECT_LT(secondsSince(start), 5.0);  // the fetches never end
    for (const Result& r : results) {
        EXPECT_EQ(r.calls, 1);
        EXPECT_TRUE(r.succeed) << r.error;
    }
    for (const HttpTransfer& t : fetches) EXPECT_FALSE(t.done());

    // Three stopped: the two that waited start, one place stays free.
    for (size_t i = 0; i < 3; ++i) fetches[i].stop();
    runUntil([&] { return client->runningCount() == HttpClient::kMaxFetchTransfers - 1; }, 2.0);
    EXPECT_EQ(client->runningCount(), HttpClient::kMaxFetchTransfers - 1);

    HttpClient::destroyInstance();
    for (size_t i = 3; i < fetches.size(); ++i) {
        EXPECT_TRUE(fetches[i].done());
        EXPECT_FALSE(fetches[i].ok());
        EXPECT_EQ(fetches[i].error(), "the HTTP client stopped");
        fetches[i].stop();  // nothing left to stop
    }
}

// A fetch the main thread waits for is not held to the fetches' share: it
// runs at once beside kMaxFetchTransfers fetches that keep their places.
TEST_F(HttpClientTest, AFetchWaitedForTakesAnyPlace) {
    SilentServer silent;
    ASSERT_TRUE(silent.listening());
    HttpClient* client = HttpClient::getInstance();
    HttpClient::Policy held;
    held.wholeTimeout = 3;
    std::vector<HttpTransfer> fetches;
    for (size_t i = 0; i < HttpClient::kMaxFetchTransfers; ++i)
        fetches.push_back(client->fetch(silent.url("/package.zip"), held));
    runUntil([&] { return client->runningCount() == HttpClient::kMaxFetchTransfers; }, 2.0);
    auto start = std::chrono::steady_clock::now();
    HttpTransfer waited = client->fetch(url("/doc.json"), HttpClient::Policy());
    client->wait(waited);
    EXPECT_LT(secondsSince(start), 2.0);
    EXPECT_TRUE(waited.ok()) << waited.error();
    for (const HttpTransfer& t : fetches) EXPECT_FALSE(t.done());
}

}  // namespace
