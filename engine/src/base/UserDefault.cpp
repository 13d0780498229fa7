/*
 * One shared UserDefault is built on first request; destroyInstance deletes it, so the next
 * request builds a new one.
 */
#include "base/UserDefault.h"

namespace cc {

namespace {
UserDefault* g_userDefault = nullptr;
}

UserDefault* UserDefault::getInstance() {
    if (!g_userDefault) g_userDefault = new UserDefault();
    return g_userDefault;
}

void UserDefault::destroyInstance() {
    delete g_userDefault;
    g_userDefault = nullptr;
}

}  // namespace cc
