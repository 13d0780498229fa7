// The physics and 3D classes of module "cc", which their own modules register
// (symbols lua_cc_physics_<Class>_<method> and lua_cc_3d_<Class>_<method>): in
// registration order, each with the Lua name of its base and the number of
// functions its registration enters.
#pragma once

// X(Class, "base Lua name", functions)
// A list of juxtaposed X(...) entries, laid out by hand: clang-format would mangle it.
// clang-format off
#define PHYSICS_CLASSES(X)                                                                                      \
    X(PhysicsBody, "cc.Ref", 66) X(PhysicsWorld, "", 22) X(PhysicsJoint, "", 13)                                \
    X(PhysicsJointLimit, "cc.PhysicsJoint", 9) X(PhysicsJointFixed, "cc.PhysicsJoint", 1)                       \
    X(EventListenerPhysicsContact, "cc.EventListenerCustom", 1)                                                 \
    X(EventListenerPhysicsContactWithGroup, "cc.EventListenerPhysicsContact", 2) X(PhysicsShape, "cc.Ref", 29)  \
    X(PhysicsShapePolygon, "cc.PhysicsShape", 2) X(PhysicsShapeBox, "cc.PhysicsShapePolygon", 2)                \
    X(PhysicsJointMotor, "cc.PhysicsJoint", 3) X(PhysicsJointRatchet, "cc.PhysicsJoint", 7)                     \
    X(PhysicsJointDistance, "cc.PhysicsJoint", 3) X(PhysicsShapeCircle, "cc.PhysicsShape", 4)                   \
    X(PhysicsShapeEdgePolygon, "cc.PhysicsShape", 1) X(PhysicsJointPin, "cc.PhysicsJoint", 1)                   \
    X(PhysicsContactPreSolve, "", 7) X(PhysicsDebugDraw, "", 0) X(PhysicsShapeEdgeChain, "cc.PhysicsShape", 1)  \
    X(PhysicsShapeEdgeSegment, "cc.PhysicsShape", 3) X(PhysicsJointGear, "cc.PhysicsJoint", 5)                  \
    X(PhysicsContact, "cc.EventCustom", 5)                                                                      \
    X(EventListenerPhysicsContactWithBodies, "cc.EventListenerPhysicsContact", 2)                               \
    X(PhysicsJointRotarySpring, "cc.PhysicsJoint", 7) X(PhysicsContactPostSolve, "", 3)                         \
    X(PhysicsJointGroove, "cc.PhysicsJoint", 7) X(PhysicsShapeEdgeBox, "cc.PhysicsShapeEdgePolygon", 1)         \
    X(PhysicsJointRotaryLimit, "cc.PhysicsJoint", 5) X(PhysicsJointSpring, "cc.PhysicsJoint", 11)               \
    X(EventListenerPhysicsContactWithShapes, "cc.EventListenerPhysicsContact", 2)
// clang-format on

// cc.Bone3D is registered without functions so that bone results reach
// scripts as objects.
// clang-format off
#define THREED_CLASSES(X)                                                                                       \
    X(Animate3D, "cc.ActionInterval", 7) X(Sprite3D, "cc.Node", 15) X(AttachNode, "cc.Node", 1)                 \
    X(BillBoard, "cc.Sprite", 4) X(Animation3D, "cc.Ref", 2) X(Skeleton3D, "cc.Ref", 7) X(Mesh, "cc.Ref", 7)     \
    X(Bone3D, "cc.Ref", 0)
// clang-format on
