// Small interfaces that several node families share.
#pragma once
#include <string>

#include "base/Types.h"

namespace cc {

// A node whose drawing uses a blend function that scripts may change.
class BlendProtocol {
public:
    virtual ~BlendProtocol() = default;
    virtual void setBlendFunc(const BlendFunc& blendFunc) = 0;
    virtual const BlendFunc& getBlendFunc() const = 0;
};

// A node that shows a text that scripts may change.
class LabelProtocol {
public:
    virtual ~LabelProtocol() = default;
    virtual void setString(const std::string& label) = 0;
    virtual const std::string& getString() const = 0;
};

}  // namespace cc
