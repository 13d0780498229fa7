// The carrier of an armature callback's Lua handler: the handler is kept in
// the handler registry under (wrapper, ARMATURE_EVENT), and the script engine
// finds it there when an armature event is delivered. A wrapper is never
// pushed to Lua; it lives as long as the engine callback that holds it.
#pragma once
#include "base/Ref.h"

class LuaArmatureWrapper : public cc::Ref {
public:
    LuaArmatureWrapper() = default;
    // Releases the wrapper's handler with it, so that the Lua function goes
    // when the armature (or loader) that held the wrapper goes.
    ~LuaArmatureWrapper() override;
    // Progress of an asynchronous armature-file load, sent to the handler.
    virtual void addArmatureFileInfoAsyncCallback(float percent);
};
