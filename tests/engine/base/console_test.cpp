// The console: where it listens, and the lines it keeps.
#include "base/Console.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

TEST(Console, ListensOnLoopbackOnly) {
    cc::Console* console = cc::Console::create();
    console->retain();
    // Ports outside 0..65535, such as -1 and 70000, are refused.
    EXPECT_FALSE(console->listenOnTCP(-1));
    EXPECT_FALSE(console->listenOnTCP(70000));
    // Port 0 lets the system pick a free port, which getListeningPort then reports.
    ASSERT_TRUE(console->listenOnTCP(0));
    int port = console->getListeningPort();
    EXPECT_GT(port, 0);
    EXPECT_FALSE(console->listenOnTCP(0)) << "already listening";

    // Reachable on the loopback interface.
    int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(connect(client, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(client);

    cc::Console* second = cc::Console::create();
    second->retain();
    // A second console cannot bind the port the first console still holds.
    EXPECT_FALSE(second->listenOnTCP(port)) << "the port is in use";
    EXPECT_FALSE(second->listenOnFileDescriptor(-1));
    EXPECT_FALSE(second->listenOnFileDescriptor(987654));
    // An open descriptor is accepted, and stop must leave it open.
    EXPECT_TRUE(second->listenOnFileDescriptor(STDERR_FILENO));
    second->stop();
    EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1) << "a given descriptor stays open";

    console->stop();
    EXPECT_FALSE(console->isListening());
    // After stop the first console's port can be bound again.
    EXPECT_TRUE(second->listenOnTCP(port)) << "free again after stop";

    console->log("hello");
    // A null line is dropped, so only "hello" is kept.
    console->log(nullptr);
    EXPECT_EQ(console->loggedLines(), (std::vector<std::string>{"hello"}));
    second->release();
    console->release();
}
