// Key-value storage for scripts (this engine build's own; declared here).
#pragma once

namespace cc {

class LocalStorage {
public:
    virtual ~LocalStorage() = default;

protected:
    LocalStorage() = default;
};

}  // namespace cc
