// The remote debug console. This build opens its listening socket for real, on
// the loopback interface only, and serves no commands over it: log lines go to
// the engine log and are kept for tests.
#pragma once
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cc {

class Console : public Ref {
public:
    static Console* create() {
        auto* object = new Console();
        object->autorelease();
        return object;
    }

    // Listens on 127.0.0.1:port (0 picks a free port). False for a port out of
    // range, a port in use, or when already listening.
    bool listenOnTCP(int port);
    // Takes an open file descriptor as the console's channel; false when it is
    // not open or the console already listens.
    bool listenOnFileDescriptor(int fd);
    // Closes the channel (a descriptor given by the caller stays open).
    void stop();
    // Writes the text to the engine log, "Console: " before it; a null text is ignored.
    void log(const char* buf);

    bool isListening() const { return _listenFd >= 0; }
    // The port actually bound by listenOnTCP, 0 otherwise.
    int getListeningPort() const { return _port; }
    const std::vector<std::string>& loggedLines() const { return _logged; }

protected:
    Console() = default;
    ~Console() override;

private:
    int _listenFd = -1;
    bool _ownsFd = false;
    int _port = 0;
    std::vector<std::string> _logged;
};

}  // namespace cc
