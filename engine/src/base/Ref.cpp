#include "base/Ref.h"

#include "base/AutoreleasePool.h"
#include "base/ScriptSupport.h"

namespace cc {

namespace {
int g_nextObjectId = 1;
int g_liveObjects = 0;
}  // namespace

int ref_live_count() { return g_liveObjects; }

Ref::Ref() : _referenceCount(1), _objectId(g_nextObjectId++), _luaId(0) {
    if (g_nextObjectId <= 0) g_nextObjectId = 1;  // wrapped after 2^31 objects
    ++g_liveObjects;
}

Ref::~Ref() {
    // Scripts must forget the object before its memory goes.
    if (_luaId != 0) {
        if (ScriptEngineProtocol* engine = ScriptEngineManager::getInstance()->getScriptEngine())
            engine->removeScriptObject(this);
    }
    --g_liveObjects;
}

// Never inlined, so that no compiler reads a release of a count above one
// as a use of freed memory.
[[gnu::noinline]] void Ref::destroy() { delete this; }

Ref* Ref::autorelease() {
    PoolManager::getInstance()->getCurrentPool()->addObject(this);
    return this;
}

}  // namespace cc
