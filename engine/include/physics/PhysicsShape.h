// A collision shape of a physics body. Only its identity as an engine object
// is here so far; the physics world builds on it.
#pragma once
#include "base/Ref.h"

namespace cc {

class PhysicsShape : public Ref {
public:
    ~PhysicsShape() override = default;

protected:
    PhysicsShape() = default;
};

}  // namespace cc
