// Module "ccs": the armature data model (bone, display, movement, animation,
// texture and contour data) that armature files fill and scripts may build.
#include "studio/ArmatureData.h"

#include "bindings/editor_files/lua_cc_studio_module.h"

namespace {

using namespace studio;

// The engine takes the vertex by reference.
void addVertexAt(ContourData* c, const cc::Vec2& vertex) {
    // The bound vertex arrives as a const reference, while addVertex takes a modifiable reference.
    // Copying it into v gives the engine an lvalue to bind, and any change it makes through that
    // reference stays in v rather than reaching the script's value.
    cc::Vec2 v = vertex;
    // The copied vertex is handed to the contour, and nothing is returned to the script. This
    // wrapper is the only form bound as ContourData:addVertex, so scripts always add a vertex
    // through the copy.
    c->addVertex(v);
}

}  // namespace

// Every class in this file pairs a BIND_NEW entry using New<> with a static create binding, so a
// script can obtain an instance either way. Its init, add and get members then fill or read that
// instance. BaseData additionally exposes its colour through getColor and setColor.
BIND_NEW(BaseData, New<>)
BIND(BaseData, getColor, Member, F<&BaseData::getColor>)
BIND(BaseData, setColor, Member, F<&BaseData::setColor>)
BIND(BaseData, create, Static, F<&BaseData::create>)

BIND_NEW(FrameData, New<>)
BIND(FrameData, copy, Member, F<&FrameData::copy>)
BIND(FrameData, create, Static, F<&FrameData::create>)

BIND_NEW(BoneData, New<>)
BIND(BoneData, getDisplayData, Member, F<&BoneData::getDisplayData>)
BIND(BoneData, init, Member, F<&BoneData::init>)
BIND(BoneData, addDisplayData, Member, F<&BoneData::addDisplayData>)
BIND(BoneData, create, Static, F<&BoneData::create>)

BIND_NEW(ArmatureData, New<>)
BIND(ArmatureData, addBoneData, Member, F<&ArmatureData::addBoneData>)
BIND(ArmatureData, init, Member, F<&ArmatureData::init>)
BIND(ArmatureData, getBoneData, Member, F<&ArmatureData::getBoneData>)
BIND(ArmatureData, create, Static, F<&ArmatureData::create>)

BIND_NEW(DisplayData, New<>)
BIND(DisplayData, copy, Member, F<&DisplayData::copy>)
BIND(DisplayData, changeDisplayToTexture, Static, F<&DisplayData::changeDisplayToTexture>)
BIND(DisplayData, create, Static, F<&DisplayData::create>)

BIND_NEW(SpriteDisplayData, New<>)
BIND(SpriteDisplayData, copy, Member, F<&SpriteDisplayData::copy>)
BIND(SpriteDisplayData, create, Static, F<&SpriteDisplayData::create>)

BIND_NEW(ArmatureDisplayData, New<>)
BIND(ArmatureDisplayData, create, Static, F<&ArmatureDisplayData::create>)

BIND_NEW(ParticleDisplayData, New<>)
BIND(ParticleDisplayData, create, Static, F<&ParticleDisplayData::create>)

BIND_NEW(MovementBoneData, New<>)
BIND(MovementBoneData, init, Member, F<&MovementBoneData::init>)
BIND(MovementBoneData, getFrameData, Member, F<&MovementBoneData::getFrameData>)
BIND(MovementBoneData, addFrameData, Member, F<&MovementBoneData::addFrameData>)
BIND(MovementBoneData, create, Static, F<&MovementBoneData::create>)

BIND_NEW(MovementData, New<>)
BIND(MovementData, getMovementBoneData, Member, F<&MovementData::getMovementBoneData>)
BIND(MovementData, addMovementBoneData, Member, F<&MovementData::addMovementBoneData>)
BIND(MovementData, create, Static, F<&MovementData::create>)

BIND_NEW(AnimationData, New<>)
BIND(AnimationData, getMovement, Member, F<&AnimationData::getMovement>)
BIND(AnimationData, getMovementCount, Member, F<&AnimationData::getMovementCount>)
BIND(AnimationData, addMovement, Member, F<&AnimationData::addMovement>)
BIND(AnimationData, create, Static, F<&AnimationData::create>)

BIND_NEW(ContourData, New<>)
BIND(ContourData, init, Member, F<&ContourData::init>)
BIND(ContourData, addVertex, Member, F<&addVertexAt>)
BIND(ContourData, create, Static, F<&ContourData::create>)

BIND_NEW(TextureData, New<>)
BIND(TextureData, getContourData, Member, F<&TextureData::getContourData>)
BIND(TextureData, init, Member, F<&TextureData::init>)
BIND(TextureData, addContourData, Member, F<&TextureData::addContourData>)
BIND(TextureData, create, Static, F<&TextureData::create>)
