// Layout parameters and their copies.
#include "ui/LayoutParameter.h"

namespace cc {
namespace ui {

namespace {
// Builds a default-constructed T and hands it to the autorelease pool with no init step, so each
// create below returns a non-null object that the pool releases unless a caller retains it.
template <class T>
T* made() {
    auto* p = new T();
    p->autorelease();
    return p;
}
}  // namespace

LayoutParameter* LayoutParameter::create() { return made<LayoutParameter>(); }

// The copy gets the receiver's dynamic type through the virtual createCloneInstance, then
// copyProperties fills it in. For example, a LinearLayoutParameter is rebuilt by
// LinearLayoutParameter::create and gets both its margin and its gravity.
LayoutParameter* LayoutParameter::clone() {
    LayoutParameter* copy = createCloneInstance();
    if (copy) copy->copyProperties(this);
    return copy;
}

LayoutParameter* LayoutParameter::createCloneInstance() { return create(); }

// A null model leaves the margin unchanged.
void LayoutParameter::copyProperties(LayoutParameter* model) {
    if (model) _margin = model->_margin;
}

LinearLayoutParameter* LinearLayoutParameter::create() { return made<LinearLayoutParameter>(); }
LayoutParameter* LinearLayoutParameter::createCloneInstance() { return create(); }

void LinearLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // A model that is not linear passes on only its margin, and the gravity keeps its current
    // value.
    if (auto* p = dynamic_cast<LinearLayoutParameter*>(model)) _linearGravity = p->_linearGravity;
}

RelativeLayoutParameter* RelativeLayoutParameter::create() { return made<RelativeLayoutParameter>(); }
LayoutParameter* RelativeLayoutParameter::createCloneInstance() { return create(); }

void RelativeLayoutParameter::copyProperties(LayoutParameter* model) {
    LayoutParameter::copyProperties(model);
    // As with the linear case, a model of another type copies the margin alone.
    if (auto* p = dynamic_cast<RelativeLayoutParameter*>(model)) {
        _relativeAlign = p->_relativeAlign;
        _relativeWidgetName = p->_relativeWidgetName;
        _relativeLayoutName = p->_relativeLayoutName;
    }
}

}  // namespace ui
}  // namespace cc
