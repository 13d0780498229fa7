// Module "cc", 3D: the bindings of 3D sprites, meshes, skeletons, attach
// nodes, billboards and 3D animations, and the hand-written additions to
// cc.Sprite3D. cc.Bone3D is registered without methods so that bone results
// reach scripts as objects.
#include "3d/Animation3D.h"
#include "3d/BillBoard.h"
#include "3d/Mesh.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3D.h"
#include "renderer/Texture2D.h"

#include "script_runtime/TableFields.h"
#include "script_runtime/conversions/Conversions.h"

#include "binding_templates/Manual.h"
#include "binding_templates/Messages.h"

#include "bindings/threed/lua_cc_3d_module.h"

using binding::messages::kManualMemberCount;

namespace binding {
// Lets bindings that return a cc::BlendFunc push it as a Lua value; getBlendFunc on both
// cc.Sprite3D and cc.Mesh relies on it.
template <>
struct ValuePusher<cc::BlendFunc> {
    // Marks that a pusher is defined for this type.
    static constexpr bool exists = true;
    static void push(lua_State* L, const cc::BlendFunc& v) { luaconv_push_blend_func(L, v); }
};
}  // namespace binding

namespace {
using A3 = cc::Animate3D;
// Gives the one-argument form of Animate3D.create a function of its own; the three-argument form
// binds the engine overload that takes two floats.
A3* animate1(cc::Animation3D* a) { return A3::create(a); }
// Fixes the three-argument form of createWithFrames; the other form binds the engine member with
// its full parameter list.
A3* frames3(cc::Animation3D* a, int s, int e) { return A3::createWithFrames(a, s, e); }
// The one-argument form of Animation3D.create; the second form binds the engine function with its
// full parameter list.
cc::Animation3D* animation1(const std::string& f) { return cc::Animation3D::create(f); }
using BB = cc::BillBoard;
BB* bb0() { return BB::create(); }
BB* bbFile(const std::string& f) { return BB::create(f); }
// Lua passes billboard modes as plain integers, and each helper casts them to BB::Mode, so the
// number given is the enumerator's value.
BB* bbMode(int m) { return BB::create(static_cast<BB::Mode>(m)); }
BB* bbFileMode(const std::string& f, int m) { return BB::create(f, static_cast<BB::Mode>(m)); }
BB* bbFileRect(const std::string& f, const cc::Rect& r) { return BB::create(f, r); }
BB* bbFileRectMode(const std::string& f, const cc::Rect& r, int m) {
    return BB::create(f, r, static_cast<BB::Mode>(m));
}
BB* bbTex1(cc::Texture2D* t) { return BB::createWithTexture(t); }
BB* bbTex2(cc::Texture2D* t, int m) { return BB::createWithTexture(t, static_cast<BB::Mode>(m)); }
// The mode reaches Lua as a number for the same reason; the setter below takes the number back.
int bbGetMode(BB* b) { return int(b->getMode()); }
void bbSetMode(BB* b, int m) { b->setMode(static_cast<BB::Mode>(m)); }
// The three count helpers narrow each count to int before it is pushed.
int rootCount(cc::Skeleton3D* s) { return int(s->getRootCount()); }
int boneCount(cc::Skeleton3D* s) { return int(s->getBoneCount()); }
int meshCount(cc::Sprite3D* s) { return int(s->getMeshCount()); }
}  // namespace

BIND(Animate3D, setSpeed, Member, F<&A3::setSpeed>)
BIND(Animate3D, setWeight, Member, F<&A3::setWeight>)
BIND(Animate3D, getSpeed, Member, F<&A3::getSpeed>)
BIND(Animate3D, getWeight, Member, F<&A3::getWeight>)
BIND(Animate3D, create, StaticOverloaded, F<&animate1>, F<sig<A3*(cc::Animation3D*, float, float)>(&A3::create)>,
     Expect<1>)
BIND(Animate3D, getTransitionTime, Static, F<&A3::getTransitionTime>)
BIND(Animate3D, createWithFrames, Static, F<&frames3>, F<&A3::createWithFrames>, Expect<3>)

using S3 = cc::Sprite3D;
BIND(Sprite3D, setCullFaceEnabled, Member, F<&S3::setCullFaceEnabled>)
BIND(Sprite3D, setTexture, MemberOverloaded, F<sig<void(cc::Texture2D*)>(&S3::setTexture)>,
     F<sig<void(const std::string&)>(&S3::setTexture)>, Expect<1>)
BIND(Sprite3D, getLightMask, Member, F<&S3::getLightMask>)
BIND(Sprite3D, removeAllAttachNode, Member, F<&S3::removeAllAttachNode>)
BIND(Sprite3D, getMesh, Member, F<&S3::getMesh>)
BIND(Sprite3D, setCullFace, Member, F<&S3::setCullFace>)
BIND(Sprite3D, setLightMask, Member, F<&S3::setLightMask>)
BIND(Sprite3D, getBlendFunc, Member, F<&S3::getBlendFunc>)
BIND(Sprite3D, getMeshCount, Member, F<&meshCount>)
BIND(Sprite3D, removeAttachNode, Member, F<&S3::removeAttachNode>)
BIND(Sprite3D, getSkeleton, Member, F<&S3::getSkeleton>)
BIND(Sprite3D, getMeshByIndex, Member, F<&S3::getMeshByIndex>)
BIND(Sprite3D, getMeshByName, Member, F<&S3::getMeshByName>)
BIND(Sprite3D, getAttachNode, Member, F<&S3::getAttachNode>)
BIND(Sprite3D, create, StaticOverloaded, F<sig<S3*(const std::string&)>(&S3::create)>,
     F<sig<S3*(const std::string&, const std::string&)>(&S3::create)>, Expect<1>)

BIND(AttachNode, create, Static, F<&cc::AttachNode::create>)

BIND(BillBoard, getMode, Member, F<&bbGetMode>)
BIND(BillBoard, setMode, Member, F<&bbSetMode>)
BIND(BillBoard, create, StaticOverloaded, F<&bb0>, F<&bbFile>, F<&bbMode>, F<&bbFileMode>, F<&bbFileRect>,
     F<&bbFileRectMode>, Expect<2>)
BIND(BillBoard, createWithTexture, Static, F<&bbTex1>, F<&bbTex2>, Expect<1>)

BIND(Animation3D, getDuration, Member, F<&cc::Animation3D::getDuration>)
BIND(Animation3D, create, Static, F<&animation1>, F<&cc::Animation3D::create>, Expect<1>)

using SK = cc::Skeleton3D;
BIND(Skeleton3D, getBoneByName, Member, F<&SK::getBoneByName>)
BIND(Skeleton3D, getRootBone, Member, F<&SK::getRootBone>)
BIND(Skeleton3D, updateBoneMatrix, Member, F<&SK::updateBoneMatrix>)
BIND(Skeleton3D, getBoneByIndex, Member, F<&SK::getBoneByIndex>)
BIND(Skeleton3D, getRootCount, Member, F<&rootCount>)
BIND(Skeleton3D, getBoneIndex, Member, F<&SK::getBoneIndex>)
BIND(Skeleton3D, getBoneCount, Member, F<&boneCount>)

using M = cc::Mesh;
// Two overloads: one takes a texture object and the other a path string.
BIND(Mesh, setTexture, MemberOverloaded, F<sig<void(cc::Texture2D*)>(&M::setTexture)>,
     F<sig<void(const std::string&)>(&M::setTexture)>, Expect<1>)
BIND(Mesh, getTexture, Member, F<&M::getTexture>)
BIND(Mesh, getName, Member, F<&M::getName>)
BIND_MANUAL(Mesh, setBlendFunc) {
    // No conversion is defined for the argument: one argument is always refused.
    int argc = lua_gettop(L) - 1;
    // A single argument is reported as a failed conversion under this symbol; any other count is
    // reported against the expected 1.
    if (argc == 1) binding::raise_conversion(L, "lua_cc_3d_Mesh_setBlendFunc");
    binding::raise_count(L, {kManualMemberCount, "cc.Mesh:setBlendFunc"}, argc, 1);
}
BIND(Mesh, getBlendFunc, Member, F<&M::getBlendFunc>)
BIND(Mesh, isVisible, Member, F<&M::isVisible>)
BIND(Mesh, setVisible, Member, F<&M::setVisible>)

// --- additions to cc.Sprite3D

namespace {

// Takes two integers as the source and destination factors; sprite:setBlendFunc(2, 3) sets
// BlendFunc{2, 3}.
int sprite_setBlendFunc(lua_State* L) {
    // silent_self gives null for a receiver that is not a live cc.Sprite3D, so such a call returns
    // below with nothing set.
    auto* s = binding::silent_self<cc::Sprite3D>(L, "cc.Sprite3D");
    binding::check_count(L, {kManualMemberCount, "cc.Sprite3D:setBlendFunc"}, 2);
    int src = 0, dst = 0;
    // If either argument is not an int32, the call does nothing and returns no result.
    if (!s || !luaconv_read_int32(L, 2, &src) || !luaconv_read_int32(L, 3, &dst)) return 0;
    s->setBlendFunc(cc::BlendFunc{GLenum(src), GLenum(dst)});
    return 0;
}

// The box pushed here is the sprite's own, so the _min and _max setters on the result write
// straight into the sprite's bounds.
int sprite_getAABB(lua_State* L) {
    auto* s = binding::silent_self<cc::Sprite3D>(L, "cc.Sprite3D");
    binding::check_count(L, {kManualMemberCount, "cc.Sprite3D:getAABB"}, 0);
    // No receiver means no result.
    if (!s) return 0;
    // The sprite's own box: plain userdata, cleared when the sprite goes.
    bridge_pushusertype(L, const_cast<cc::AABB*>(&s->getAABB()), "cc.AABB");
    return 1;
}

}  // namespace

// Adds setBlendFunc and getAABB to the class table stored in the registry under cc.Sprite3D. The
// module entry calls it after the classes are registered. If no table is found, nothing is added.
// The looked-up value is popped in both cases, so the stack is left as it was.
int lua_cc_3d_Sprite3D_extend(lua_State* L) {
    if (!L) return 0;
    // Reads the class table from the registry; the result is left on top of the stack for the
    // checks below.
    luaconv_table::rawField(L, LUA_REGISTRYINDEX, "cc.Sprite3D");
    if (lua_istable(L, -1)) {
        luaconv_table::setFunction(L, "setBlendFunc", sprite_setBlendFunc);
        luaconv_table::setFunction(L, "getAABB", sprite_getAABB);
        // Called only after both functions are set, and only when the class table was found.
        bridge_members_changed(L);
    }
    lua_pop(L, 1);
    return 0;
}
