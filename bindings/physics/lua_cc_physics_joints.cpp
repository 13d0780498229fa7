// Module "cc", physics: the bindings of joints, contacts, solve records and
// contact listeners.
#include "physics/PhysicsBody.h"
#include "physics/PhysicsContact.h"
#include "physics/PhysicsJoint.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"

#include "bindings/physics/lua_cc_physics_module.h"

using cc::PhysicsBody;
using cc::Vec2;

namespace binding {
// Contact data tables; a contact without such data pushes nil.
template <>
struct Result<const cc::PhysicsContactInfo*> {
    // Used for any bound method that returns const cc::PhysicsContactInfo*. A non-null pointer
    // becomes a table built by luaconv_push_physics_contact_data, and null becomes nil, so a
    // script must test the result before reading its fields.
    static void push(lua_State* L, const cc::PhysicsContactInfo* v) {
        if (v)
            luaconv_push_physics_contact_data(L, v);
        else
            lua_pushnil(L);
    }
};
}  // namespace binding

using J = cc::PhysicsJoint;
// Members shared by every joint class, each bound straight to its member pointer with no wrapper.
// destroy is bound as a static, not as a method.
BIND(PhysicsJoint, getBodyA, Member, F<&J::getBodyA>)
BIND(PhysicsJoint, getBodyB, Member, F<&J::getBodyB>)
BIND(PhysicsJoint, getMaxForce, Member, F<&J::getMaxForce>)
BIND(PhysicsJoint, setMaxForce, Member, F<&J::setMaxForce>)
BIND(PhysicsJoint, isEnabled, Member, F<&J::isEnabled>)
BIND(PhysicsJoint, setEnable, Member, F<&J::setEnable>)
BIND(PhysicsJoint, setCollisionEnable, Member, F<&J::setCollisionEnable>)
BIND(PhysicsJoint, getWorld, Member, F<&J::getWorld>)
BIND(PhysicsJoint, setTag, Member, F<&J::setTag>)
BIND(PhysicsJoint, removeFormWorld, Member, F<&J::removeFormWorld>)
BIND(PhysicsJoint, isCollisionEnabled, Member, F<&J::isCollisionEnabled>)
BIND(PhysicsJoint, getTag, Member, F<&J::getTag>)
BIND(PhysicsJoint, destroy, Static, F<&J::destroy>)

using JL = cc::PhysicsJointLimit;
// Limit-joint accessors, then construct. construct lists a four-argument signature (two bodies,
// two points) and a six-argument one that adds two floats, each named by a sig<> cast.
BIND(PhysicsJointLimit, setAnchr2, Member, F<&JL::setAnchr2>)
BIND(PhysicsJointLimit, setAnchr1, Member, F<&JL::setAnchr1>)
BIND(PhysicsJointLimit, setMax, Member, F<&JL::setMax>)
BIND(PhysicsJointLimit, getAnchr2, Member, F<&JL::getAnchr2>)
BIND(PhysicsJointLimit, getAnchr1, Member, F<&JL::getAnchr1>)
BIND(PhysicsJointLimit, getMin, Member, F<&JL::getMin>)
BIND(PhysicsJointLimit, getMax, Member, F<&JL::getMax>)
BIND(PhysicsJointLimit, setMin, Member, F<&JL::setMin>)
BIND(PhysicsJointLimit, construct, StaticOverloaded,
     F<sig<JL*(PhysicsBody*, PhysicsBody*, const Vec2&, const Vec2&)>(&JL::construct)>,
     F<sig<JL*(PhysicsBody*, PhysicsBody*, const Vec2&, const Vec2&, float, float)>(&JL::construct)>, Expect<4>)
BIND(PhysicsJointFixed, construct, Static, F<&cc::PhysicsJointFixed::construct>)

using L0 = cc::EventListenerPhysicsContact;
// Listener creation only. The contact handlers are attached through registerScriptHandler in
// lua_cc_physics_manual.cpp, and the WithGroup, WithBodies and WithShapes variants add hitTest.
BIND(EventListenerPhysicsContact, create, Static, F<&L0::create>)
BIND(EventListenerPhysicsContactWithGroup, hitTest, Member, F<&cc::EventListenerPhysicsContactWithGroup::hitTest>)
BIND(EventListenerPhysicsContactWithGroup, create, Static, F<&cc::EventListenerPhysicsContactWithGroup::create>)

using JM = cc::PhysicsJointMotor;
// Motor joint: a rate accessor pair plus construct.
BIND(PhysicsJointMotor, setRate, Member, F<&JM::setRate>)
BIND(PhysicsJointMotor, getRate, Member, F<&JM::getRate>)
BIND(PhysicsJointMotor, construct, Static, F<&JM::construct>)

using JR = cc::PhysicsJointRatchet;
// Ratchet joint: angle, phase and ratchet accessor pairs plus construct.
BIND(PhysicsJointRatchet, getAngle, Member, F<&JR::getAngle>)
BIND(PhysicsJointRatchet, setAngle, Member, F<&JR::setAngle>)
BIND(PhysicsJointRatchet, setPhase, Member, F<&JR::setPhase>)
BIND(PhysicsJointRatchet, getPhase, Member, F<&JR::getPhase>)
BIND(PhysicsJointRatchet, setRatchet, Member, F<&JR::setRatchet>)
BIND(PhysicsJointRatchet, getRatchet, Member, F<&JR::getRatchet>)
BIND(PhysicsJointRatchet, construct, Static, F<&JR::construct>)

using JD = cc::PhysicsJointDistance;
// Distance joint accessors and construct, followed by the pin joint, which exposes only construct.
BIND(PhysicsJointDistance, setDistance, Member, F<&JD::setDistance>)
BIND(PhysicsJointDistance, getDistance, Member, F<&JD::getDistance>)
BIND(PhysicsJointDistance, construct, Static, F<&JD::construct>)
BIND(PhysicsJointPin, construct, Static, F<&cc::PhysicsJointPin::construct>)

using PS = cc::PhysicsContactPreSolve;
// Methods of the record that a pre-solve handler receives. That record is handed over as a
// LuaRecord for the duration of the callback, so these calls belong inside the handler. Unlike the
// post-solve record, it has setters and ignore.
BIND(PhysicsContactPreSolve, getFriction, Member, F<&PS::getFriction>)
BIND(PhysicsContactPreSolve, getRestitution, Member, F<&PS::getRestitution>)
BIND(PhysicsContactPreSolve, setFriction, Member, F<&PS::setFriction>)
BIND(PhysicsContactPreSolve, ignore, Member, F<&PS::ignore>)
BIND(PhysicsContactPreSolve, getSurfaceVelocity, Member, F<&PS::getSurfaceVelocity>)
BIND(PhysicsContactPreSolve, setSurfaceVelocity, Member, F<&PS::setSurfaceVelocity>)
BIND(PhysicsContactPreSolve, setRestitution, Member, F<&PS::setRestitution>)

using JG = cc::PhysicsJointGear;
// Gear joint: ratio and phase accessor pairs plus construct.
BIND(PhysicsJointGear, setRatio, Member, F<&JG::setRatio>)
BIND(PhysicsJointGear, getPhase, Member, F<&JG::getPhase>)
BIND(PhysicsJointGear, setPhase, Member, F<&JG::setPhase>)
BIND(PhysicsJointGear, getRatio, Member, F<&JG::getRatio>)
BIND(PhysicsJointGear, construct, Static, F<&JG::construct>)

using C = cc::PhysicsContact;
// Contact accessors. Any const cc::PhysicsContactInfo* they return is pushed by the Result
// specialization above, as a table or as nil.
BIND(PhysicsContact, getContactData, Member, F<&C::getContactData>)
BIND(PhysicsContact, getEventCode, Member, F<&C::getEventCode>)
BIND(PhysicsContact, getPreContactData, Member, F<&C::getPreContactData>)
BIND(PhysicsContact, getShapeA, Member, F<&C::getShapeA>)
BIND(PhysicsContact, getShapeB, Member, F<&C::getShapeB>)

BIND(EventListenerPhysicsContactWithBodies, hitTest, Member, F<&cc::EventListenerPhysicsContactWithBodies::hitTest>)
BIND(EventListenerPhysicsContactWithBodies, create, Static, F<&cc::EventListenerPhysicsContactWithBodies::create>)

using JRS = cc::PhysicsJointRotarySpring;
// Rotary-spring joint: damping, stiffness and rest-angle accessor pairs plus construct.
BIND(PhysicsJointRotarySpring, getDamping, Member, F<&JRS::getDamping>)
BIND(PhysicsJointRotarySpring, setRestAngle, Member, F<&JRS::setRestAngle>)
BIND(PhysicsJointRotarySpring, getStiffness, Member, F<&JRS::getStiffness>)
BIND(PhysicsJointRotarySpring, setStiffness, Member, F<&JRS::setStiffness>)
BIND(PhysicsJointRotarySpring, setDamping, Member, F<&JRS::setDamping>)
BIND(PhysicsJointRotarySpring, getRestAngle, Member, F<&JRS::getRestAngle>)
BIND(PhysicsJointRotarySpring, construct, Static, F<&JRS::construct>)

using PO = cc::PhysicsContactPostSolve;
// The post-solve record gives only getters. The manual handler passes it through a const_cast, but
// nothing here writes to it.
BIND(PhysicsContactPostSolve, getFriction, Member, F<&PO::getFriction>)
BIND(PhysicsContactPostSolve, getSurfaceVelocity, Member, F<&PO::getSurfaceVelocity>)
BIND(PhysicsContactPostSolve, getRestitution, Member, F<&PO::getRestitution>)

using JGr = cc::PhysicsJointGroove;
// Groove joint: both groove ends and the second anchor, plus construct.
BIND(PhysicsJointGroove, setAnchr2, Member, F<&JGr::setAnchr2>)
BIND(PhysicsJointGroove, setGrooveA, Member, F<&JGr::setGrooveA>)
BIND(PhysicsJointGroove, setGrooveB, Member, F<&JGr::setGrooveB>)
BIND(PhysicsJointGroove, getGrooveA, Member, F<&JGr::getGrooveA>)
BIND(PhysicsJointGroove, getGrooveB, Member, F<&JGr::getGrooveB>)
BIND(PhysicsJointGroove, getAnchr2, Member, F<&JGr::getAnchr2>)
BIND(PhysicsJointGroove, construct, Static, F<&JGr::construct>)

using JRL = cc::PhysicsJointRotaryLimit;
// Rotary-limit joint. construct lists a two-body signature and a four-argument one that adds two
// floats.
BIND(PhysicsJointRotaryLimit, getMax, Member, F<&JRL::getMax>)
BIND(PhysicsJointRotaryLimit, setMin, Member, F<&JRL::setMin>)
BIND(PhysicsJointRotaryLimit, setMax, Member, F<&JRL::setMax>)
BIND(PhysicsJointRotaryLimit, getMin, Member, F<&JRL::getMin>)
BIND(PhysicsJointRotaryLimit, construct, StaticOverloaded, F<sig<JRL*(PhysicsBody*, PhysicsBody*)>(&JRL::construct)>,
     F<sig<JRL*(PhysicsBody*, PhysicsBody*, float, float)>(&JRL::construct)>, Expect<4>)

using JS = cc::PhysicsJointSpring;
// Spring joint accessors and construct; the last entries bind the shape-filtered contact listener.
BIND(PhysicsJointSpring, setAnchr2, Member, F<&JS::setAnchr2>)
BIND(PhysicsJointSpring, setAnchr1, Member, F<&JS::setAnchr1>)
BIND(PhysicsJointSpring, getDamping, Member, F<&JS::getDamping>)
BIND(PhysicsJointSpring, setStiffness, Member, F<&JS::setStiffness>)
BIND(PhysicsJointSpring, getRestLength, Member, F<&JS::getRestLength>)
BIND(PhysicsJointSpring, getAnchr2, Member, F<&JS::getAnchr2>)
BIND(PhysicsJointSpring, getAnchr1, Member, F<&JS::getAnchr1>)
BIND(PhysicsJointSpring, getStiffness, Member, F<&JS::getStiffness>)
BIND(PhysicsJointSpring, setRestLength, Member, F<&JS::setRestLength>)
BIND(PhysicsJointSpring, setDamping, Member, F<&JS::setDamping>)
BIND(PhysicsJointSpring, construct, Static, F<&JS::construct>)

BIND(EventListenerPhysicsContactWithShapes, hitTest, Member, F<&cc::EventListenerPhysicsContactWithShapes::hitTest>)
BIND(EventListenerPhysicsContactWithShapes, create, Static, F<&cc::EventListenerPhysicsContactWithShapes::create>)
