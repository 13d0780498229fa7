// The remote debug console. This build opens its listening socket for real, on
// the loopback interface only. Each frame the director polls it: it accepts
// connections, reads what arrived and runs the command that each complete line
// names ("name arguments"). Log lines go to the engine log and are kept for
// tests.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cc {

class Console : public Ref {
public:
    struct Command {
        std::string name;
        std::string help;
        // Called with the connection's descriptor and the text after the name.
        std::function<void(int fd, const std::string& args)> callback;
    };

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

    // Adds the command, replacing one of the same name; an empty name is refused.
    void addCommand(const Command& command);
    const std::map<std::string, Command>& getCommands() const { return _commands; }
    // Accepts pending connections and runs the commands of the complete lines
    // that arrived; never blocks.
    void poll();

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
    std::map<std::string, Command> _commands;
    struct Connection {
        int fd;
        bool owned;  // accepted here, closed here
        std::string pending;
    };
    std::vector<Connection> _connections;
    static constexpr size_t kMaxLine = 64 * 1024;
};

}  // namespace cc
