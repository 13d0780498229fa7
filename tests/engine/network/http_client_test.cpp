// The HTTP client against the loopback server (started and stopped here):
// delivery in the next frame on the main thread, codes and completion flags,
// bodies, headers, methods, refusals, the body cap, transfers side by side
// (in real time) and cancelling.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "director/Director.h"
#include "network/HttpClient.h"

using namespace cc::network;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        director = cc::Director::getInstance();
        director->setFixedDeltaTime(1.f / 60.f);
        server = popen("exec python3 " GAME_HOST_HTTP_SERVER, "r");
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

}  // namespace
