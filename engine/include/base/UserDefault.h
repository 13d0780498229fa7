// User defaults: the persistent key-value settings of the game (declared here;
// storage comes with the platform services).
#pragma once

namespace cc {

class UserDefault {
public:
    static UserDefault* getInstance();
    static void destroyInstance();
    virtual ~UserDefault() = default;

protected:
    UserDefault() = default;
};

}  // namespace cc
