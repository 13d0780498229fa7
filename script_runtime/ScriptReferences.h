// The references that scripts own on engine objects: those they took with
// retain, and the creation reference of an object that a binding handed to a
// script without autoreleasing it (cc.RenderTexture:newImage). A script's
// release gives back one of these and never one of the engine's own.
#pragma once

namespace cc {
class Ref;
}

// One more reference owned by scripts (the caller has taken it).
void luaref_script_retained(cc::Ref* object);
// Takes back one script-owned reference: false, changing nothing, when the
// scripts own none on this object (the caller then must not release).
bool luaref_script_take_release(cc::Ref* object);
// The number of references scripts own on the object.
unsigned int luaref_script_references(const cc::Ref* object);
// Forgets the object (it is being freed).
void luaref_script_forget(const cc::Ref* object);
