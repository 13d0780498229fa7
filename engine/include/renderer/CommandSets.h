// The commands a node queues each time it is drawn, kept in sets: a frame may
// draw a node more than once (once for each camera whose flag its mask has),
// and a group command queued twice would run the commands of both drawings
// each time. Each drawing takes a set of its own.
#pragma once
#include <memory>
#include <vector>

namespace cc {

// Set holds commands and says with queued() whether any of them waits in a
// render queue.
template <class Set>
class CommandSets {
public:
    // The first set none of whose commands is queued, made when every set is.
    Set& take() {
        for (auto& set : _sets)
            if (!set->queued()) return *set;
        _sets.emplace_back(new Set());
        return *_sets.back();
    }

private:
    std::vector<std::unique_ptr<Set>> _sets;
};

}  // namespace cc
