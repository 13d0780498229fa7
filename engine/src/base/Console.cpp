#include "base/Console.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "base/Log.h"

namespace cc {

Console::~Console() { stop(); }

bool Console::listenOnTCP(int port) {
    if (isListening() || port < 0 || port > 65535) return false;
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr;
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // never reachable from other machines
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return false;
    }
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    _listenFd = fd;
    _ownsFd = true;
    _port = ntohs(addr.sin_port);
    return true;
}

bool Console::listenOnFileDescriptor(int fd) {
    if (isListening() || fd < 0 || fcntl(fd, F_GETFD) == -1) return false;
    _listenFd = fd;
    _ownsFd = false;
    _port = 0;
    return true;
}

void Console::stop() {
    if (_listenFd >= 0 && _ownsFd) close(_listenFd);
    _listenFd = -1;
    _ownsFd = false;
    _port = 0;
}

void Console::log(const char* buf) {
    if (!buf) return;
    _logged.emplace_back(buf);
    if (_logged.size() > 1000) _logged.erase(_logged.begin());
    cc::log("Console: %s", buf);
}

}  // namespace cc
