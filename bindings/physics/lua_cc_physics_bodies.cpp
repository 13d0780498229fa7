// Module "cc", physics: the bindings of bodies, shapes and the world.
#include "2d/Node.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsShape.h"
#include "physics/PhysicsWorld.h"

#include "bindings/physics/lua_cc_physics_module.h"

using cc::PhysicsMaterial;
using cc::Size;
using cc::Vec2;

namespace {
// Default material for the body creators below when a call gives none; it matches kShape except
// for its first value, 0.1 here against 0 there.
const PhysicsMaterial kBody(0.1f, 0.5f, 0.5f);
// Default material for the shape creators when a call gives none; the same as kBody except that
// its first value is 0.
const PhysicsMaterial kShape(0.f, 0.5f, 0.5f);

// Calls addShape with the shape alone, so any further parameter takes the member's default. The
// addShape binding lists this one-argument form before the full member pointer.
cc::PhysicsShape* addShape1(cc::PhysicsBody* b, cc::PhysicsShape* s) { return b->addShape(s); }
// Zero-argument entry for removeAllShapes; the call relies entirely on the member's defaults, and
// the binding lists it ahead of the member itself.
void removeAllShapes0(cc::PhysicsBody* b) { b->removeAllShapes(); }
// One-argument removal by tag. The overloaded removeShape binding also lists the (int, bool) and
// (PhysicsShape*, bool) members, so a script can pass the flag or leave it to the member's
// default.
void removeShapeTag1(cc::PhysicsBody* b, int tag) { b->removeShape(tag); }
// The same as removeShapeTag1 but by shape pointer. The two wrappers take the same number of
// arguments and differ only in type, tag against shape object.
void removeShape1(cc::PhysicsBody* b, cc::PhysicsShape* s) { b->removeShape(s); }
// The body creators from here to createEdgeSegment3 each fill in what a shorter call leaves out.
// This one uses kBody and leaves the offset to the member's default; the binding's last form is
// the member itself, which takes the offset.
cc::PhysicsBody* createBox1(const Size& s) { return cc::PhysicsBody::createBox(s, kBody); }
cc::PhysicsBody* createBox2(const Size& s, const PhysicsMaterial& m) { return cc::PhysicsBody::createBox(s, m); }
// A circle of radius r with kBody; the offset is left to the member's default, as in createBox1.
cc::PhysicsBody* createCircle1(float r) { return cc::PhysicsBody::createCircle(r, kBody); }
cc::PhysicsBody* createCircle2(float r, const PhysicsMaterial& m) { return cc::PhysicsBody::createCircle(r, m); }
// An edge box from the size alone: kBody, with the border and the offset left to the member's
// defaults.
cc::PhysicsBody* createEdgeBox1(const Size& s) { return cc::PhysicsBody::createEdgeBox(s, kBody); }
cc::PhysicsBody* createEdgeBox2(const Size& s, const PhysicsMaterial& m) {
    return cc::PhysicsBody::createEdgeBox(s, m);
}
// Passes the border width b through. The offset still takes the member's default; only the
// four-argument member form sets it.
cc::PhysicsBody* createEdgeBox3(const Size& s, const PhysicsMaterial& m, float b) {
    return cc::PhysicsBody::createEdgeBox(s, m, b);
}
// An edge segment from a to b with kBody. createEdgeSegment3 adds a material, and the member form
// adds a float after that.
cc::PhysicsBody* createEdgeSegment2(const Vec2& a, const Vec2& b) {
    return cc::PhysicsBody::createEdgeSegment(a, b, kBody);
}
cc::PhysicsBody* createEdgeSegment3(const Vec2& a, const Vec2& b, const PhysicsMaterial& m) {
    return cc::PhysicsBody::createEdgeSegment(a, b, m);
}
// The shape creators use kShape, not kBody, when no material is given.
cc::PhysicsShapeBox* boxShape1(const Size& s) { return cc::PhysicsShapeBox::create(s, kShape); }
cc::PhysicsShapeBox* boxShape2(const Size& s, const PhysicsMaterial& m) { return cc::PhysicsShapeBox::create(s, m); }
cc::PhysicsShapeCircle* circleShape1(float r) { return cc::PhysicsShapeCircle::create(r, kShape); }
cc::PhysicsShapeCircle* circleShape2(float r, const PhysicsMaterial& m) { return cc::PhysicsShapeCircle::create(r, m); }
// The edge-box shape creators pass border 0 when none is given. The edge-box body creators above
// leave the border to the member's default instead.
cc::PhysicsShapeEdgeBox* edgeBoxShape1(const Size& s) { return cc::PhysicsShapeEdgeBox::create(s, kShape, 0.f); }
cc::PhysicsShapeEdgeBox* edgeBoxShape2(const Size& s, const PhysicsMaterial& m) {
    return cc::PhysicsShapeEdgeBox::create(s, m, 0.f);
}
cc::PhysicsShapeEdgeBox* edgeBoxShape3(const Size& s, const PhysicsMaterial& m, float b) {
    return cc::PhysicsShapeEdgeBox::create(s, m, b);
}
// A segment shape from a to b with kShape; segmentShape3 takes the material from the caller.
cc::PhysicsShapeEdgeSegment* segmentShape2(const Vec2& a, const Vec2& b) {
    return cc::PhysicsShapeEdgeSegment::create(a, b, kShape);
}
cc::PhysicsShapeEdgeSegment* segmentShape3(const Vec2& a, const Vec2& b, const PhysicsMaterial& m) {
    return cc::PhysicsShapeEdgeSegment::create(a, b, m);
}
// Lets calculateMoment be called with mass and radius alone, relying on whatever default the
// member declares beyond them.
float circleMoment2(float m, float r) { return cc::PhysicsShapeCircle::calculateMoment(m, r); }
// removeJoint with the joint alone. The binding also lists the member pointer for calls that pass
// more arguments.
void removeJoint1(cc::PhysicsWorld* w, cc::PhysicsJoint* j) { w->removeJoint(j); }
void removeAllJoints0(cc::PhysicsWorld* w) { w->removeAllJoints(); }
// Removal by tag and removal by body object as two one-argument wrappers. The removeBody binding
// lists both, and they differ only in argument type.
void removeBodyTag(cc::PhysicsWorld* w, int tag) { w->removeBody(tag); }
void removeBodyObject(cc::PhysicsWorld* w, cc::PhysicsBody* b) { w->removeBody(b); }
// Returns the world's bodies as a cc::Vector by value, so the binding converts the wrapper's
// returned container.
cc::Vector<cc::PhysicsBody*> allBodies(cc::PhysicsWorld* w) { return w->getAllBodies(); }
// Returns the body's shapes as a cc::Vector by value, in the same way as allBodies.
cc::Vector<cc::PhysicsShape*> shapesOf(cc::PhysicsBody* b) { return b->getShapes(); }
}  // namespace

using B = cc::PhysicsBody;
// Each BIND exposes one method of the class to Lua. Where several F<> forms are listed, they run
// from the fewest arguments to the most. For example, createEdgeBox(size) goes through
// createEdgeBox1 with kBody. Adding a material gives createEdgeBox2, adding a border gives
// createEdgeBox3, and adding an offset reaches the member itself. Overloaded members are named
// through sig<> casts, so each signature is picked explicitly.
BIND(PhysicsBody, isGravityEnabled, Member, F<&B::isGravityEnabled>)
BIND(PhysicsBody, resetForces, Member, F<&B::resetForces>)
BIND(PhysicsBody, getVelocityLimit, Member, F<&B::getVelocityLimit>)
BIND(PhysicsBody, setGroup, Member, F<&B::setGroup>)
BIND(PhysicsBody, getMass, Member, F<&B::getMass>)
BIND(PhysicsBody, getCollisionBitmask, Member, F<&B::getCollisionBitmask>)
BIND(PhysicsBody, getRotationOffset, Member, F<&B::getRotationOffset>)
BIND(PhysicsBody, getRotation, Member, F<&B::getRotation>)
BIND(PhysicsBody, getMoment, Member, F<&B::getMoment>)
BIND(PhysicsBody, applyImpulse, MemberOverloaded, F<sig<void(const Vec2&)>(&B::applyImpulse)>,
     F<sig<void(const Vec2&, const Vec2&)>(&B::applyImpulse)>, Expect<1>)
BIND(PhysicsBody, setRotationOffset, Member, F<&B::setRotationOffset>)
BIND(PhysicsBody, applyForce, MemberOverloaded, F<sig<void(const Vec2&)>(&B::applyForce)>,
     F<sig<void(const Vec2&, const Vec2&)>(&B::applyForce)>, Expect<1>)
BIND(PhysicsBody, addShape, Member, F<&addShape1>, F<&B::addShape>, Expect<1>)
BIND(PhysicsBody, applyTorque, Member, F<&B::applyTorque>)
BIND(PhysicsBody, getAngularVelocityLimit, Member, F<&B::getAngularVelocityLimit>)
BIND(PhysicsBody, setAngularVelocityLimit, Member, F<&B::setAngularVelocityLimit>)
BIND(PhysicsBody, getVelocity, Member, F<&B::getVelocity>)
BIND(PhysicsBody, getLinearDamping, Member, F<&B::getLinearDamping>)
BIND(PhysicsBody, removeAllShapes, Member, F<&removeAllShapes0>, F<&B::removeAllShapes>, Expect<0>)
BIND(PhysicsBody, setAngularDamping, Member, F<&B::setAngularDamping>)
BIND(PhysicsBody, setVelocityLimit, Member, F<&B::setVelocityLimit>)
BIND(PhysicsBody, setResting, Member, F<&B::setResting>)
BIND(PhysicsBody, getPositionOffset, Member, F<&B::getPositionOffset>)
BIND(PhysicsBody, setCategoryBitmask, Member, F<&B::setCategoryBitmask>)
BIND(PhysicsBody, getWorld, Member, F<&B::getWorld>)
BIND(PhysicsBody, getAngularVelocity, Member, F<&B::getAngularVelocity>)
BIND(PhysicsBody, getPosition, Member, F<&B::getPosition>)
BIND(PhysicsBody, setEnable, Member, F<&B::setEnable>)
BIND(PhysicsBody, setGravityEnable, Member, F<&B::setGravityEnable>)
BIND(PhysicsBody, getGroup, Member, F<&B::getGroup>)
BIND(PhysicsBody, setMoment, Member, F<&B::setMoment>)
BIND(PhysicsBody, getTag, Member, F<&B::getTag>)
BIND(PhysicsBody, local2World, Member, F<&B::local2World>)
BIND(PhysicsBody, getCategoryBitmask, Member, F<&B::getCategoryBitmask>)
BIND(PhysicsBody, setDynamic, Member, F<&B::setDynamic>)
BIND(PhysicsBody, getFirstShape, Member, F<&B::getFirstShape>)
BIND(PhysicsBody, getShapes, Member, F<&shapesOf>)
BIND(PhysicsBody, getContactTestBitmask, Member, F<&B::getContactTestBitmask>)
BIND(PhysicsBody, setAngularVelocity, Member, F<&B::setAngularVelocity>)
BIND(PhysicsBody, world2Local, Member, F<&B::world2Local>)
BIND(PhysicsBody, isEnabled, Member, F<&B::isEnabled>)
BIND(PhysicsBody, removeShape, MemberOverloaded, F<&removeShapeTag1>, F<&removeShape1>,
     F<sig<void(int, bool)>(&B::removeShape)>, F<sig<void(cc::PhysicsShape*, bool)>(&B::removeShape)>, Expect<1>)
BIND(PhysicsBody, setMass, Member, F<&B::setMass>)
BIND(PhysicsBody, addMoment, Member, F<&B::addMoment>)
BIND(PhysicsBody, setVelocity, Member, F<&B::setVelocity>)
BIND(PhysicsBody, setLinearDamping, Member, F<&B::setLinearDamping>)
BIND(PhysicsBody, setCollisionBitmask, Member, F<&B::setCollisionBitmask>)
BIND(PhysicsBody, setPositionOffset, Member, F<&B::setPositionOffset>)
BIND(PhysicsBody, setRotationEnable, Member, F<&B::setRotationEnable>)
BIND(PhysicsBody, isRotationEnabled, Member, F<&B::isRotationEnabled>)
BIND(PhysicsBody, getAngularDamping, Member, F<&B::getAngularDamping>)
BIND(PhysicsBody, getVelocityAtLocalPoint, Member, F<&B::getVelocityAtLocalPoint>)
BIND(PhysicsBody, isResting, Member, F<&B::isResting>)
BIND(PhysicsBody, addMass, Member, F<&B::addMass>)
BIND(PhysicsBody, getShape, Member, F<&B::getShape>)
BIND(PhysicsBody, setTag, Member, F<&B::setTag>)
BIND(PhysicsBody, getVelocityAtWorldPoint, Member, F<&B::getVelocityAtWorldPoint>)
BIND(PhysicsBody, setContactTestBitmask, Member, F<&B::setContactTestBitmask>)
BIND(PhysicsBody, removeFromWorld, Member, F<&B::removeFromWorld>)
BIND(PhysicsBody, isDynamic, Member, F<&B::isDynamic>)
BIND(PhysicsBody, getNode, Member, F<&B::getNode>)
BIND(PhysicsBody, createBox, Static, F<&createBox1>, F<&createBox2>,
     F<sig<B*(const Size&, const PhysicsMaterial&, const Vec2&)>(&B::createBox)>, Expect<1>)
BIND(PhysicsBody, createEdgeSegment, Static, F<&createEdgeSegment2>, F<&createEdgeSegment3>,
     F<sig<B*(const Vec2&, const Vec2&, const PhysicsMaterial&, float)>(&B::createEdgeSegment)>, Expect<2>)
BIND(PhysicsBody, create, StaticOverloaded, F<sig<B*()>(&B::create)>, F<sig<B*(float)>(&B::create)>,
     F<sig<B*(float, float)>(&B::create)>)
BIND(PhysicsBody, createEdgeBox, Static, F<&createEdgeBox1>, F<&createEdgeBox2>, F<&createEdgeBox3>,
     F<sig<B*(const Size&, const PhysicsMaterial&, float, const Vec2&)>(&B::createEdgeBox)>, Expect<1>)
BIND(PhysicsBody, createCircle, Static, F<&createCircle1>, F<&createCircle2>,
     F<sig<B*(float, const PhysicsMaterial&, const Vec2&)>(&B::createCircle)>, Expect<1>)

using W = cc::PhysicsWorld;
// World bindings. removeAllJoints and removeJoint pair a default-filling wrapper with the member.
// removeBody offers only the tag and body wrappers, and getAllBodies goes through the by-value
// wrapper. Every other entry binds the member pointer directly.
BIND(PhysicsWorld, setGravity, Member, F<&W::setGravity>)
BIND(PhysicsWorld, getAllBodies, Member, F<&allBodies>)
BIND(PhysicsWorld, getDebugDrawMask, Member, F<&W::getDebugDrawMask>)
BIND(PhysicsWorld, setSubsteps, Member, F<&W::setSubsteps>)
BIND(PhysicsWorld, setAutoStep, Member, F<&W::setAutoStep>)
BIND(PhysicsWorld, addJoint, Member, F<&W::addJoint>)
BIND(PhysicsWorld, removeAllJoints, Member, F<&removeAllJoints0>, F<&W::removeAllJoints>, Expect<0>)
BIND(PhysicsWorld, isAutoStep, Member, F<&W::isAutoStep>)
BIND(PhysicsWorld, removeBody, MemberOverloaded, F<&removeBodyTag>, F<&removeBodyObject>, Expect<1>)
BIND(PhysicsWorld, removeJoint, Member, F<&removeJoint1>, F<&W::removeJoint>, Expect<1>)
BIND(PhysicsWorld, getShapes, Member, F<&W::getShapes>)
BIND(PhysicsWorld, step, Member, F<&W::step>)
BIND(PhysicsWorld, setDebugDrawMask, Member, F<&W::setDebugDrawMask>)
BIND(PhysicsWorld, getGravity, Member, F<&W::getGravity>)
BIND(PhysicsWorld, setUpdateRate, Member, F<&W::setUpdateRate>)
BIND(PhysicsWorld, getSubsteps, Member, F<&W::getSubsteps>)
BIND(PhysicsWorld, getSpeed, Member, F<&W::getSpeed>)
BIND(PhysicsWorld, getUpdateRate, Member, F<&W::getUpdateRate>)
BIND(PhysicsWorld, removeAllBodies, Member, F<&W::removeAllBodies>)
BIND(PhysicsWorld, setSpeed, Member, F<&W::setSpeed>)
BIND(PhysicsWorld, getShape, Member, F<&W::getShape>)
BIND(PhysicsWorld, getBody, Member, F<&W::getBody>)

using S = cc::PhysicsShape;
// Shape bindings, followed by those of the concrete shape classes. Each concrete create lists the
// kShape wrapper first, then the material form, then the member. The point-list creators and
// getPoints of these classes are written by hand in lua_cc_physics_manual.cpp.
BIND(PhysicsShape, getFriction, Member, F<&S::getFriction>)
BIND(PhysicsShape, setGroup, Member, F<&S::setGroup>)
BIND(PhysicsShape, setDensity, Member, F<&S::setDensity>)
BIND(PhysicsShape, getMass, Member, F<&S::getMass>)
BIND(PhysicsShape, getMaterial, Member, F<&S::getMaterial>)
BIND(PhysicsShape, getCollisionBitmask, Member, F<&S::getCollisionBitmask>)
BIND(PhysicsShape, getArea, Member, F<&S::getArea>)
BIND(PhysicsShape, setCategoryBitmask, Member, F<&S::setCategoryBitmask>)
BIND(PhysicsShape, getGroup, Member, F<&S::getGroup>)
BIND(PhysicsShape, setMoment, Member, F<&S::setMoment>)
BIND(PhysicsShape, containsPoint, Member, F<&S::containsPoint>)
BIND(PhysicsShape, getCategoryBitmask, Member, F<&S::getCategoryBitmask>)
BIND(PhysicsShape, getType, Member, F<&S::getType>)
BIND(PhysicsShape, getContactTestBitmask, Member, F<&S::getContactTestBitmask>)
BIND(PhysicsShape, getCenter, Member, F<&S::getCenter>)
BIND(PhysicsShape, getDensity, Member, F<&S::getDensity>)
BIND(PhysicsShape, setMass, Member, F<&S::setMass>)
BIND(PhysicsShape, getTag, Member, F<&S::getTag>)
BIND(PhysicsShape, calculateDefaultMoment, Member, F<&S::calculateDefaultMoment>)
BIND(PhysicsShape, setCollisionBitmask, Member, F<&S::setCollisionBitmask>)
BIND(PhysicsShape, getMoment, Member, F<&S::getMoment>)
BIND(PhysicsShape, getOffset, Member, F<&S::getOffset>)
BIND(PhysicsShape, getRestitution, Member, F<&S::getRestitution>)
BIND(PhysicsShape, setFriction, Member, F<&S::setFriction>)
BIND(PhysicsShape, setMaterial, Member, F<&S::setMaterial>)
BIND(PhysicsShape, setTag, Member, F<&S::setTag>)
BIND(PhysicsShape, setContactTestBitmask, Member, F<&S::setContactTestBitmask>)
BIND(PhysicsShape, setRestitution, Member, F<&S::setRestitution>)
BIND(PhysicsShape, getBody, Member, F<&S::getBody>)

BIND(PhysicsShapePolygon, getPointsCount, Member, F<&cc::PhysicsShapePolygon::getPointsCount>)
BIND(PhysicsShapePolygon, getPoint, Member, F<&cc::PhysicsShapePolygon::getPoint>)
BIND(PhysicsShapeBox, getSize, Member, F<&cc::PhysicsShapeBox::getSize>)
BIND(PhysicsShapeBox, create, Static, F<&boxShape1>, F<&boxShape2>, F<&cc::PhysicsShapeBox::create>, Expect<1>)
BIND(PhysicsShapeCircle, getRadius, Member, F<&cc::PhysicsShapeCircle::getRadius>)
BIND(PhysicsShapeCircle, create, Static, F<&circleShape1>, F<&circleShape2>, F<&cc::PhysicsShapeCircle::create>,
     Expect<1>)
BIND(PhysicsShapeCircle, calculateArea, Static, F<&cc::PhysicsShapeCircle::calculateArea>)
BIND(PhysicsShapeCircle, calculateMoment, Static, F<&circleMoment2>, F<&cc::PhysicsShapeCircle::calculateMoment>,
     Expect<2>)
BIND(PhysicsShapeEdgePolygon, getPointsCount, Member, F<&cc::PhysicsShapeEdgePolygon::getPointsCount>)
BIND(PhysicsShapeEdgeChain, getPointsCount, Member, F<&cc::PhysicsShapeEdgeChain::getPointsCount>)
BIND(PhysicsShapeEdgeSegment, getPointB, Member, F<&cc::PhysicsShapeEdgeSegment::getPointB>)
BIND(PhysicsShapeEdgeSegment, getPointA, Member, F<&cc::PhysicsShapeEdgeSegment::getPointA>)
BIND(PhysicsShapeEdgeSegment, create, Static, F<&segmentShape2>, F<&segmentShape3>,
     F<&cc::PhysicsShapeEdgeSegment::create>, Expect<2>)
BIND(PhysicsShapeEdgeBox, create, Static, F<&edgeBoxShape1>, F<&edgeBoxShape2>, F<&edgeBoxShape3>,
     F<&cc::PhysicsShapeEdgeBox::create>, Expect<1>)
