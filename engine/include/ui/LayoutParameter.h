// How a layout places one child: its margin, and for linear layouts its
// gravity, for relative layouts its alignment and the sibling it is aligned to.
#pragma once
#include <string>

#include "base/Ref.h"
#include "ui/Widget.h"

namespace cc {
namespace ui {

class LayoutParameter : public Ref {
public:
    // Tells which subclass an object is: each constructor sets it, so code holding a base pointer
    // can check it before casting to the linear or relative kind.
    enum class Type { NONE = 0, LINEAR = 1, RELATIVE = 2 };

    LayoutParameter() = default;
    static LayoutParameter* create();
    void setMargin(const Margin& margin) { _margin = margin; }
    const Margin& getMargin() const { return _margin; }
    Type getLayoutType() const { return _layoutParameterType; }
    LayoutParameter* clone();
    virtual LayoutParameter* createCloneInstance();
    // Both this and createCloneInstance are virtual; each subclass overrides the pair, returning
    // and filling in its own kind, so a new subclass with fields of its own must override both
    // too.
    virtual void copyProperties(LayoutParameter* model);

protected:
    Margin _margin;
    // The base constructor leaves NONE; the subclass constructors overwrite it in their bodies,
    // after this initialiser has run.
    Type _layoutParameterType = Type::NONE;
};

class LinearLayoutParameter : public LayoutParameter {
public:
    // Values are given explicitly, 0 to 6, so reordering the names does not change their numbers.
    enum class LinearGravity {
        NONE = 0,
        LEFT = 1,
        TOP = 2,
        RIGHT = 3,
        BOTTOM = 4,
        CENTER_VERTICAL = 5,
        CENTER_HORIZONTAL = 6
    };

    LinearLayoutParameter() { _layoutParameterType = Type::LINEAR; }
    static LinearLayoutParameter* create();
    void setGravity(LinearGravity gravity) { _linearGravity = gravity; }
    LinearGravity getGravity() const { return _linearGravity; }
    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

protected:
    // Starts as NONE until setGravity is called.
    LinearGravity _linearGravity = LinearGravity::NONE;
};

class RelativeLayoutParameter : public LayoutParameter {
public:
    // Numbered implicitly from NONE = 0: the PARENT_ values run 1 to 9 and place the child in its
    // parent, and the LOCATION_ values run 10 to 21 and place it beside the sibling named by
    // getRelativeToWidgetName; inserting a name shifts every later number.
    enum class RelativeAlign {
        NONE = 0,
        PARENT_TOP_LEFT,
        PARENT_TOP_CENTER_HORIZONTAL,
        PARENT_TOP_RIGHT,
        PARENT_LEFT_CENTER_VERTICAL,
        CENTER_IN_PARENT,
        PARENT_RIGHT_CENTER_VERTICAL,
        PARENT_LEFT_BOTTOM,
        PARENT_BOTTOM_CENTER_HORIZONTAL,
        PARENT_RIGHT_BOTTOM,
        LOCATION_ABOVE_LEFTALIGN,
        LOCATION_ABOVE_CENTER,
        LOCATION_ABOVE_RIGHTALIGN,
        LOCATION_LEFT_OF_TOPALIGN,
        LOCATION_LEFT_OF_CENTER,
        LOCATION_LEFT_OF_BOTTOMALIGN,
        LOCATION_RIGHT_OF_TOPALIGN,
        LOCATION_RIGHT_OF_CENTER,
        LOCATION_RIGHT_OF_BOTTOMALIGN,
        LOCATION_BELOW_LEFTALIGN,
        LOCATION_BELOW_CENTER,
        LOCATION_BELOW_RIGHTALIGN,
    };

    RelativeLayoutParameter() { _layoutParameterType = Type::RELATIVE; }
    static RelativeLayoutParameter* create();
    void setAlign(RelativeAlign align) { _relativeAlign = align; }
    RelativeAlign getAlign() const { return _relativeAlign; }
    // The name of the sibling this child is placed against.
    void setRelativeToWidgetName(const std::string& name) { _relativeWidgetName = name; }
    const std::string& getRelativeToWidgetName() const { return _relativeWidgetName; }
    // The name by which siblings find this child.
    void setRelativeName(const std::string& name) { _relativeLayoutName = name; }
    const std::string& getRelativeName() const { return _relativeLayoutName; }
    LayoutParameter* createCloneInstance() override;
    void copyProperties(LayoutParameter* model) override;

    // Set while a relative layout places its children.
    bool _put = false;

protected:
    // Starts as NONE, and both names below start empty, until their setters are called.
    RelativeAlign _relativeAlign = RelativeAlign::NONE;
    std::string _relativeWidgetName;
    std::string _relativeLayoutName;
};

}  // namespace ui
}  // namespace cc
