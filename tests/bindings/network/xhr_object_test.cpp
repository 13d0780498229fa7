// The request object behind XMLHttpRequest against the loopback server
// (started and stopped here): state after 200, 201, 404, 500, failures, cut
// transfers and abort (which stops the transfer), the handler call on the main
// Lua state, header parsing and request headers.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "base/ScriptSupport.h"
#include "director/Director.h"
#include "network/HttpClient.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaRef.h"
#include "script_runtime/ScriptHandlerMgr.h"

#include "bindings/network/LuaMinXmlHttpRequest.h"

#include "support/test_python.h"
#include "tests/support/launched.h"

namespace {

class XhrTest : public test_support::Launched {
protected:
    void SetUp() override {
        Launched::SetUp();
        director = cc::Director::getInstance();
        // Tests that poll in real time set this to zero and put 1/60 back before their fixed-step
        // part.
        director->setFixedDeltaTime(1.f / 60.f);
        // With exec the shell replaces itself with the server, so pclose waits for the same
        // process the server's printed pid names. The server's first output is its port and pid as
        // two integers, and the test stops unless fscanf reads both.
        server = popen(("exec " + testPython() + " " GAME_HOST_HTTP_SERVER).c_str(), "r");
        ASSERT_NE(server, nullptr);
        ASSERT_EQ(std::fscanf(server, "%d %d", &port, &pid), 2);
        // onReady stores n = select('#', ...) beside the arguments because # on the record would
        // not count trailing nils. run returns an empty string when the chunk ran without error.
        ASSERT_EQ(run("calls = {}; function onReady(...) calls[#calls + 1] = {n = select('#', ...), ...} end"), "");
    }
    void TearDown() override {
        cc::network::HttpClient::destroyInstance();
        // pid stays 0 if SetUp stopped before fscanf filled it, and kill with pid 0 would signal
        // the whole process group, so only a positive pid is signalled.
        if (pid > 0) kill(pid, SIGTERM);
        if (server) pclose(server);
        Launched::TearDown();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // A new object with the Lua handler onReady under kind 30.
    LuaMinXmlHttpRequest* make() {
        // The tests expect a reference count of 1 once nothing is in flight; finish gives that
        // reference back.
        auto* xhr = new LuaMinXmlHttpRequest();
        lua_getglobal(L, "onReady");
        // The function is referenced from the top of the stack. Once its id is registered, the
        // stack copy is popped, so make leaves the stack as it found it.
        int id = luaref_ref_function(L, lua_gettop(L), 0);
        lua_pop(L, 1);
        cc::ScriptHandlerMgr::getInstance()->addObjectHandler(xhr, id,
                                                              cc::ScriptHandlerKind::XMLHTTPREQUEST_READY_STATE);
        return xhr;
    }
    int calls() { return std::atoi(eval("#calls").c_str()); }
    // Formats the first call as argument count, colon, first argument: "1:" means exactly one
    // argument, which prints as empty.
    std::string firstCall() { return eval("calls[1].n .. ':' .. tostring(calls[1][1])"); }
    // The handler is removed before the last reference is released, the reverse of make.
    void finish(LuaMinXmlHttpRequest* xhr) {
        cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(xhr,
                                                                 cc::ScriptHandlerKind::XMLHTTPREQUEST_READY_STATE);
        xhr->release();
    }

    cc::Director* director = nullptr;
    FILE* server = nullptr;
    // Both come from the server's first output line; port feeds url and pid feeds TearDown.
    int port = 0, pid = 0;
};

TEST_F(XhrTest, JsonDocumentGivesDoneWithStatusTextAndTheCarriageReturn) {
    LuaMinXmlHttpRequest* xhr = make();
    xhr->open("GET", url("/doc.json"));
    EXPECT_EQ(xhr->getResponseType(), LuaMinXmlHttpRequest::RESPONSE_JSON);
    xhr->send(nullptr, 0);
    EXPECT_EQ(xhr->getReferenceCount(), 2u);  // held while in flight
    EXPECT_EQ(calls(), 0);
    // Against the loopback server, one frame is enough for the request to finish and the handler
    // to run once.
    director->mainLoop();
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(firstCall(), "1:");
    EXPECT_EQ(xhr->getReferenceCount(), 1u);
    EXPECT_EQ(xhr->getStatus(), 200);
    EXPECT_EQ(xhr->getReadyState(), 4);
    // The status text is the status line after the version, with its trailing carriage return
    // kept.
    EXPECT_EQ(xhr->getStatusText(), "200 OK\r");
    EXPECT_EQ(xhr->getResponseBody(), "{\"name\": \"doc\", \"items\": [1, 2, 3]}");
    EXPECT_EQ(xhr->getResponseHeaders().at("Content-Type"), " application/json\r");
    // The joined form is name, colon, raw value and newline: "Content-Type" + ":" + "
    // application/json\r" + "\n", hence two blanks and "\r\n".
    EXPECT_NE(xhr->getAllResponseHeaders().find("Content-Type:  application/json\r\n"), std::string::npos);
    // A second send does nothing.
    xhr->send(nullptr, 0);
    director->mainLoop();
    EXPECT_EQ(calls(), 1);
    finish(xhr);
}

TEST_F(XhrTest, EveryResponseEndsDoneWithItsStatusHeadersAndBody) {
    struct Case {
        const char* path;
        int status;
        const char* statusText;
        const char* body;
    } cases[] = {
        {"/status?code=201", 201, "201 Created\r", "status 201"},
        {"/missing", 404, "404 Not Found\r", "no such page"},
        {"/status?code=500", 500, "500 Internal Server Error\r", "status 500"},
    };
    for (const Case& c : cases) {
        LuaMinXmlHttpRequest* xhr = make();
        xhr->open("GET", url(c.path));
        xhr->send(nullptr, 0);
        // Two frames per case; every case must reach state 4 with no error flag, whatever the
        // status code.
        director->mainLoop();
        director->mainLoop();
        EXPECT_EQ(xhr->getStatus(), c.status) << c.path;
        EXPECT_EQ(xhr->getReadyState(), 4) << c.path;
        EXPECT_EQ(xhr->getStatusText(), c.statusText) << c.path;
        EXPECT_EQ(xhr->getResponseBody(), c.body) << c.path;
        EXPECT_FALSE(xhr->getErrorFlag()) << c.path;
        EXPECT_EQ(xhr->getResponseHeaders().count("Content-Length"), 1u) << c.path;
        finish(xhr);
    }
    EXPECT_EQ(calls(), 3);
}

// Cut off mid-body, or over the client's cap: as if no reply had come.
TEST_F(XhrTest, ABrokenTransferEndsAsOneThatGotNoReply) {
    // The second path asks for one byte more than kMaxResponseBytes, just over the client's cap.
    for (const std::string& path :
         {std::string("/cut"), "/big?n=" + std::to_string(cc::network::HttpClient::kMaxResponseBytes + 1)}) {
        LuaMinXmlHttpRequest* xhr = make();
        xhr->open("GET", url(path));
        xhr->send(nullptr, 0);
        director->mainLoop();
        EXPECT_EQ(xhr->getStatus(), 0) << path;
        EXPECT_EQ(xhr->getStatusText(), "") << path;
        // The object stays open (1), with status, text, body and headers empty and the error flag
        // set; the handler still ran, as calls() == 2 below shows.
        EXPECT_EQ(xhr->getReadyState(), 1) << path;
        EXPECT_TRUE(xhr->getErrorFlag()) << path;
        EXPECT_TRUE(xhr->getResponseBody().empty()) << path;
        EXPECT_TRUE(xhr->getResponseHeaders().empty()) << path;
        EXPECT_EQ(xhr->getReferenceCount(), 1u) << path;
        finish(xhr);
    }
    EXPECT_EQ(calls(), 2);
}

TEST_F(XhrTest, PostEchoesItsBodyAndOtherMethodsSendNone) {
    struct Case {
        const char* method;
        std::string expected;
    } cases[] = {{"POST", std::string("a\0b", 3)}, {"put", std::string("a\0b", 3)}, {"Post", ""}};
    for (const Case& c : cases) {
        LuaMinXmlHttpRequest* xhr = make();
        xhr->open(c.method, url("/echo"));
        xhr->send("a\0b", 3);
        director->mainLoop();
        EXPECT_EQ(xhr->getResponseBody(), c.expected) << c.method;
        finish(xhr);
    }
    EXPECT_EQ(calls(), 3);
}

TEST_F(XhrTest, AbortedOrDestroyedRequestsNeverCallBack) {
    LuaMinXmlHttpRequest* aborted = make();
    aborted->open("GET", url("/doc.json"));
    aborted->send(nullptr, 0);
    // abort runs right after send, before any frame has processed the transfer.
    aborted->abort();
    LuaMinXmlHttpRequest* destroyed = make();
    destroyed->open("GET", url("/doc.json"));
    destroyed->send(nullptr, 0);
    cc::ScriptHandlerMgr::getInstance()->removeObjectHandler(destroyed,
                                                             cc::ScriptHandlerKind::XMLHTTPREQUEST_READY_STATE);
    delete destroyed;  // as the collector does, whatever the count
    director->mainLoop();
    EXPECT_EQ(calls(), 0);
    // abort puts the state back to 0, leaves the body empty and gives the in-flight reference
    // back.
    EXPECT_EQ(aborted->getReadyState(), 0);
    EXPECT_TRUE(aborted->getResponseBody().empty());
    EXPECT_EQ(aborted->getReferenceCount(), 1u);
    finish(aborted);
}

// abort stops the transfer: a later request is not held up (real time), a
// fixed-step frame does not wait for it, and the object's reference comes back.
TEST_F(XhrTest, AbortStopsTheTransferAndFreesItsPlace) {
    // Real-time part: frames are polled with 5 ms sleeps until the fast request is done or five
    // seconds pass.
    director->setFixedDeltaTime(0.f);
    LuaMinXmlHttpRequest* slow = make();
    slow->open("GET", url("/slow?s=2"));
    slow->send(nullptr, 0);
    slow->abort();
    EXPECT_EQ(slow->getReadyState(), 0);
    LuaMinXmlHttpRequest* fast = make();
    fast->open("GET", url("/doc.json"));
    fast->send(nullptr, 0);
    auto start = std::chrono::steady_clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (fast->getReadyState() != 4 && seconds() < 5.0) {
        director->mainLoop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Finishing in under a second shows the aborted slow request did not hold the fast one up.
    EXPECT_LT(seconds(), 1.0);
    EXPECT_EQ(fast->getStatus(), 200);
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(slow->getReferenceCount(), 1u);
    // Nothing is left queued in the client, the aborted transfer included.
    EXPECT_EQ(cc::network::HttpClient::getInstance()->pendingCount(), 0u);

    // Fixed-step part: a single frame after abort must also return within a second.
    director->setFixedDeltaTime(1.f / 60.f);
    slow->open("GET", url("/slow?s=2"));
    slow->send(nullptr, 0);
    slow->abort();
    start = std::chrono::steady_clock::now();
    director->mainLoop();
    EXPECT_LT(seconds(), 1.0);
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(slow->getReferenceCount(), 1u);
    slow->abort();  // nothing in flight: nothing more given back
    director->mainLoop();
    EXPECT_EQ(slow->getReferenceCount(), 1u);
    finish(slow);
    finish(fast);
}

TEST_F(XhrTest, FailedTransfersSetTheErrorFlag) {
    // Both targets are expected to end without a reply. Each leaves the object open with the error
    // flag set and calls the handler once, so calls() ends at 2.
    for (const std::string& target : {std::string("http://127.0.0.1:1/"), std::string("ftp://127.0.0.1/x")}) {
        LuaMinXmlHttpRequest* xhr = make();
        xhr->open("GET", target);
        xhr->send(nullptr, 0);
        director->mainLoop();
        EXPECT_TRUE(xhr->getErrorFlag()) << target;
        EXPECT_EQ(xhr->getStatus(), 0);
        EXPECT_EQ(xhr->getStatusText(), "");
        EXPECT_EQ(xhr->getReadyState(), 1);
        finish(xhr);
    }
    EXPECT_EQ(calls(), 2);
}

TEST_F(XhrTest, RequestHeadersJoinAndRefuseLineBreaks) {
    LuaMinXmlHttpRequest* xhr = make();
    EXPECT_TRUE(xhr->addRequestHeader("Accept", "a"));
    EXPECT_TRUE(xhr->addRequestHeader("Accept", "b"));
    // A CR or LF in the value or in the name is refused and nothing is stored; the echoed headers
    // below show no Injected line.
    EXPECT_FALSE(xhr->addRequestHeader("X-Bad", "v\r\nX-Injected: 1"));
    EXPECT_FALSE(xhr->addRequestHeader("X\nBad", "v"));
    // The two Accept values form one entry, joined with a comma when sent, as the echoed "Accept:
    // a,b" line shows.
    EXPECT_EQ(xhr->getRequestHeaders().size(), 1u);
    xhr->open("GET", url("/headers"));
    xhr->send(nullptr, 0);
    director->mainLoop();
    EXPECT_NE(xhr->getResponseBody().find("Accept: a,b\n"), std::string::npos);
    EXPECT_EQ(xhr->getResponseBody().find("Injected"), std::string::npos);
    finish(xhr);
}

// Tests parseResponseHeaderLine with no transfer. A line whose first word is an HTTP version sets
// the status text. Otherwise the part before the first colon is the name, and the rest, leading
// blank and trailing \r included, is the value.
TEST(XhrParse, HeaderLinesAndStatusLines) {
    struct Case {
        const char* line;
        const char* statusText;
        const char* name;
        const char* value;
    } cases[] = {
        {"HTTP/1.1 404 Not Found", "404 Not Found", nullptr, nullptr},
        {"HTTP/1.1 200 OK\r", "200 OK\r", nullptr, nullptr},
        {"HTTP/1.1 500 Internal Server Error\r", "500 Internal Server Error\r", nullptr, nullptr},
        {"   HTTP/1.0    500   Server  Error", "500 Server  Error", nullptr, nullptr},
        {"HTTP/1.1 204", "204 ", nullptr, nullptr},
        {"no status here", "", nullptr, nullptr},
        {"Content-Type: text/html", "", "Content-Type", " text/html"},
        {"X-Time: 12:30:00\r", "", "X-Time", " 12:30:00\r"},
    };
    // Blanks around the version and code collapse, but blanks inside the reason stay ("500
    // Server  Error" gives "500 Server  Error"). A bare code gives "204 " with a trailing blank.
    // Only the first colon splits, so "X-Time: 12:30:00\r" keeps " 12:30:00\r" whole.
    for (const Case& c : cases) {
        // A fresh object per row, so no status text carries over.
        LuaMinXmlHttpRequest xhr;
        xhr.parseResponseHeaderLine(c.line);
        EXPECT_EQ(xhr.getStatusText(), c.statusText) << c.line;
        if (c.name) {
            EXPECT_EQ(xhr.getResponseHeaders().at(c.name), c.value) << c.line;
        }
    }
    LuaMinXmlHttpRequest xhr;
    xhr.parseResponseHeaderLine("Content-Type: text/html");
    EXPECT_EQ(xhr.getAllResponseHeaders(), "Content-Type:  text/html\n");
    // Header names are stored as sent; a lookup in another case finds nothing.
    EXPECT_EQ(xhr.getResponseHeaders().count("content-type"), 0u);
}

TEST(XhrOpen, JsonSwitchAndRequestTypes) {
    struct Case {
        const char* method;
        const char* url;
        int type;
        int responseType;
    } cases[] = {
        {"POST", ".json", 1, 0}, {"get", "a.json", 0, 4}, {"PUT", "http://x/y.json", 2, 4},
        {"delete", "x", 3, 0},   {"Post", "x", 4, 0},     {"GET ", "x", 4, 0},
    };
    for (const Case& c : cases) {
        LuaMinXmlHttpRequest xhr;
        xhr.open(c.method, c.url);
        EXPECT_EQ(int(xhr.getHttpRequest()->getRequestType()), c.type) << c.method;
        EXPECT_EQ(xhr.getResponseType(), c.responseType) << c.url;
        EXPECT_EQ(xhr.getReadyState(), 1);
        // The URL is kept as given, and open alone moves the state to 1.
        EXPECT_EQ(xhr.getHttpRequest()->getUrl(), c.url);
    }
}

}  // namespace
