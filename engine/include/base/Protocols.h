// Small interfaces that several node families share.
#pragma once
#include "base/Types.h"

namespace cc {

// A node whose drawing uses a blend function that scripts may change.
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

}  // namespace cc
