// A loopback TCP server for tests of HTTP transfers that never answers: it
// listens on 127.0.0.1 (a free port) with a long queue, so the kernel
// completes every connection, and nothing ever reads a request or replies.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

class SilentServer {
public:
    SilentServer() {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (_fd < 0 || bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(_fd, 1024) != 0 ||
            getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
            if (_fd >= 0) close(_fd);
            _fd = -1;
            return;
        }
        _port = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (_fd >= 0) close(_fd);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool listening() const { return _fd >= 0; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    int _fd = -1;
    int _port = 0;
};
