// The console over a socketpair: commands that arrive on the connection run
// their Lua functions at the start of a frame, console:send writes raw bytes,
// and a peer that has gone never kills the process with SIGPIPE.
#include "base/Console.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "director/Director.h"

#include "support/launched.h"

namespace {

// Each test gets a Lua state from Launched. The fixture opens a Unix socketpair, gives end [0] to
// the director's console, and exposes the console and that descriptor to Lua as the globals
// console and fd. Tests act as the peer through fds[1]: they write command lines to it and read
// the console's replies back from it. A command only runs once Director::mainLoop has been called.
// TearDown stops the console before closing both ends, and it skips any end that a test has
// already closed and set to -1.
struct ConsoleOverSocketpair : test_support::Launched {
    int fds[2] = {-1, -1};  // [0] the console's end, [1] the peer's
    cc::Console* console = nullptr;

    void SetUp() override {
        Launched::SetUp();
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        console = cc::Director::getInstance()->getConsole();
        // The console only sees fds[0], so whatever it writes there arrives at fds[1], where
        // peerReads finds it.
        ASSERT_TRUE(console->listenOnFileDescriptor(fds[0]));
        give("console", console, "cc.Console");
        lua_pushinteger(L, fds[0]);
        lua_setglobal(L, "fd");
    }
    void TearDown() override {
        // The console is stopped while fds[0] is still the descriptor it was given; only after
        // that are the ends closed.
        console->stop();
        for (int fd : fds)
            if (fd >= 0) close(fd);
        Launched::TearDown();
    }
    void peerWrites(const std::string& text) {
        ASSERT_EQ(write(fds[1], text.data(), text.size()), ssize_t(text.size()));
    }
    std::string peerReads() {
        char buf[256];
        // This is a single read of at most 256 bytes, and it blocks because the socket is left
        // blocking, so call it only once a reply is due. A failed or zero-length read gives an
        // empty string.
        ssize_t n = read(fds[1], buf, sizeof buf);
        return n > 0 ? std::string(buf, size_t(n)) : std::string();
    }
};

TEST_F(ConsoleOverSocketpair, CommandsRunTheirLuaFunctionsInTheNextFrame) {
    ASSERT_EQ("", run("seen = {} console:addCommand({name = 'echo', help = 'repeats'}, function(d, args) "
                      "seen[#seen + 1] = args; console:send(d, '> ' .. args .. '\\n') end)"));
    // Two commands go out in one write. The second line ends in CRLF, and seen[2] == '' shows that
    // the bare command gets an empty argument string with the carriage return gone.
    peerWrites("echo one two\necho\r\n");
    EXPECT_EQ("", run("assert(#seen == 0, 'nothing runs before the frame')"));
    // One frame runs both queued commands, in the order they arrived.
    cc::Director::getInstance()->mainLoop();
    EXPECT_EQ("", run("assert(#seen == 2 and seen[1] == 'one two' and seen[2] == '', #seen)"));
    // Both replies are already in the socket buffer, so one read returns them together.
    EXPECT_EQ("> one two\n> \n", peerReads());
    ASSERT_TRUE(console->getCommands().count("echo"));
    EXPECT_EQ("repeats", console->getCommands().at("echo").help);
}

TEST_F(ConsoleOverSocketpair, SendWritesRawBytesAndSurvivesAClosedPeer) {
    // The Lua string holds a zero byte, and all three bytes arrive, so the send uses the string's
    // length rather than stopping at the zero.
    EXPECT_EQ("", run("console:send(fd, 'a\\0b')"));
    EXPECT_EQ(std::string("a\0b", 3), peerReads());
    close(fds[1]);
    // Marked -1 so that TearDown does not close it a second time.
    fds[1] = -1;
    // Without MSG_NOSIGNAL the first of these would end the process.
    EXPECT_EQ("", run("for i = 1, 3 do console:send(fd, string.rep('x', 4096)) end"));
    // The console notices the closed peer and stops reading it.
    cc::Director::getInstance()->mainLoop();
    EXPECT_FALSE(console->isListening());
}

struct ConsoleOverTCP : test_support::Launched {};

TEST_F(ConsoleOverTCP, FramesNeverWaitForAConnectionAndServeTheOnesThatCome) {
    cc::Console* console = cc::Director::getInstance()->getConsole();
    console->stop();
    // Port 0 lets the system pick a free port, which getListeningPort reports for the client
    // below.
    ASSERT_TRUE(console->listenOnTCP(0));
    bool ran = false;
    console->addCommand({"ping", "", [&ran](int fd, const std::string&) {
                             ran = true;
                             // MSG_NOSIGNAL keeps a client that has already gone from raising
                             // SIGPIPE here.
                             send(fd, "pong\n", 5, MSG_NOSIGNAL);
                         }});
    cc::Director::getInstance()->mainLoop();  // no connection yet: returns at once
    int client = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(console->getListeningPort()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(write(client, "ping\n", 5), 5);
    // Accepting the connection and reading the line may take several frames. The loop stops as
    // soon as the command has run, and it gives up after 1000 frames, so a console that never
    // serves it fails the test instead of hanging it.
    for (int i = 0; i < 1000 && !ran; ++i) cc::Director::getInstance()->mainLoop();
    EXPECT_TRUE(ran);
    char buf[8] = {};
    EXPECT_EQ(read(client, buf, 5), 5);
    EXPECT_EQ(std::string("pong\n"), std::string(buf, 5));
    close(client);
    console->stop();
}

}  // namespace
