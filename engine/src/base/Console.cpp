/*
 * A line-based command console that listens either on a loopback TCP port or on a descriptor the
 * caller gives it. Each call to poll accepts pending clients, reads whatever is ready without
 * blocking, splits it into lines and runs the named command for each line. A line's first word
 * picks the command from _commands, and the rest, with leading spaces dropped, becomes its
 * argument string. Only descriptors the console opened itself are closed, whether by stop or on
 * hang-up.
 */
#include "base/Console.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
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
    // With port 0 the system picks a free port, so reading the bound address back gives the port
    // actually in use.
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
    // The given descriptor is read as a connection of its own and is marked not owned, so it is
    // never closed here.
    _connections.push_back(Connection{fd, false, std::string()});
    return true;
}

void Console::stop() {
    for (Connection& c : _connections)
        if (c.owned) close(c.fd);
    _connections.clear();
    if (_listenFd >= 0 && _ownsFd) close(_listenFd);
    _listenFd = -1;
    _ownsFd = false;
    _port = 0;
}

void Console::log(const char* buf) {
    if (!buf) return;
    _logged.emplace_back(buf);
    // Keeps at most the last 1000 lines, dropping the oldest.
    if (_logged.size() > 1000) _logged.erase(_logged.begin());
    cc::log("Console: %s", buf);
}

void Console::addCommand(const Command& command) {
    if (command.name.empty()) {
        log("addCommand refused: a command needs a name");
        return;
    }
    // A second command with the same name replaces the first.
    _commands[command.name] = command;
}

void Console::poll() {
    if (!isListening()) return;
    if (_ownsFd) {
        // A listening socket of listenOnTCP: take every pending connection
        // (asking first: the listening socket itself blocks).
        for (;;) {
            pollfd pending{_listenFd, POLLIN, 0};
            if (::poll(&pending, 1, 0) <= 0 || !(pending.revents & POLLIN)) break;
            // Clients are non-blocking, so a read that poll reported ready cannot stall the loop.
            int client = accept4(_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client < 0) break;
            _connections.push_back(Connection{client, true, std::string()});
        }
    }
    // Read first, run afterwards: a command may stop the console or add commands.
    std::vector<std::pair<int, std::string>> lines;
    for (size_t i = 0; i < _connections.size();) {
        Connection& c = _connections[i];
        bool closed = false;
        for (;;) {
            pollfd p{c.fd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP | POLLERR))) break;
            char buf[4096];
            ssize_t n = read(c.fd, buf, sizeof buf);
            if (n <= 0) {
                closed = true;
                break;
            }
            c.pending.append(buf, size_t(n));
            size_t start = 0, end;
            // Example: pending "a\nbc\r\nd" yields the lines "a" and "bc", and "d" stays pending
            // until its newline arrives.
            while ((end = c.pending.find('\n', start)) != std::string::npos) {
                std::string line = c.pending.substr(start, end - start);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                lines.emplace_back(c.fd, line);
                start = end + 1;
            }
            c.pending.erase(0, start);
            // Only the unterminated tail counts here, so a connection that never sends a newline
            // holds at most about one limit plus one read in its buffer.
            if (c.pending.size() > kMaxLine) {
                log("a line longer than 64 KB was dropped");
                c.pending.clear();
            }
        }
        if (closed) {
            if (c.owned) close(c.fd);
            if (c.fd == _listenFd) _listenFd = -1;  // the given descriptor's peer is gone
            // i is not advanced, so the connection that moves into slot i is read next.
            _connections.erase(_connections.begin() + long(i));
        } else {
            ++i;
        }
    }
    retain();  // a command may drop the last other reference
    for (auto& entry : lines) {
        const std::string& line = entry.second;
        size_t nameEnd = line.find(' ');
        std::string name = line.substr(0, nameEnd);
        std::string args;
        if (nameEnd != std::string::npos) {
            // Example: "say   hi there" gives the name "say" and the args "hi there".
            size_t first = line.find_first_not_of(' ', nameEnd);
            if (first != std::string::npos) args = line.substr(first);
        }
        if (name.empty()) continue;
        auto found = _commands.find(name);
        if (found == _commands.end()) {
            log(("unknown command: " + name).c_str());
            continue;
        }
        Command command = found->second;  // a copy: the callback may replace it
        if (command.callback) command.callback(entry.first, args);
    }
    release();
}

}  // namespace cc
