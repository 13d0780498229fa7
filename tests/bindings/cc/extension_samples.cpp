// The extension classes of module "cc" as scripts must see them, each with a
// way to make a live object for the sweep (asset managers without storage,
// so that the sweep writes nothing).
#include "extension/AssetsManager.h"
#include "extension/Control.h"
#include "extension/ScrollView.h"

#include "sweep_support.h"

namespace sweep {
namespace {

using namespace cc::extension;

// Builds the table of extension classes that the sweep walks. Each entry holds the class name, its
// Lua name under cc., the Lua name of its base, its typeid, and a function that makes a live
// object. fresh wraps an object as a Sample of its Ref pointer, with the other fields nullptr and
// true, and turns a null object into an empty Sample. constructed news a default-built object and
// autoreleases it, for classes made without a create. The table is a function-local static, so it
// is built on the first call and every caller shares that one vector.
template <class T>
Sample fresh(T* object) {
    // When a create fails, the result is a default Sample rather than one that holds a null
    // object.
    if (!object) return {};
    return Sample{static_cast<cc::Ref*>(object), nullptr, true};
}

template <class T>
Sample constructed() {
    T* object = new T();
    // autorelease hands the one reference from new to the current pool, as the create functions
    // do.
    object->autorelease();
    return fresh(object);
}

Sample makeEvent() {
    // Built with a null manager, the UPDATE_PROGRESSION code, and zero or empty for every other
    // argument.
    auto* event = new EventAssetsManagerEx("sweep", nullptr, EventAssetsManagerEx::EventCode::UPDATE_PROGRESSION, 0, 0,
                                           "", "", 0, 0);
    event->autorelease();
    return fresh(event);
}

Sample makeListener() {
    // The listener is bound to a manager made with three empty strings, and it has no callback.
    AssetsManagerEx* manager = AssetsManagerEx::create("", "", "");
    return fresh(EventListenerAssetsManagerEx::create(manager, nullptr));
}

}  // namespace

const std::vector<CcClass>& extension_classes() {
// #Cls gives the class name as a string literal, and "cc." #Cls joins two literals into the Lua
// name, for example "cc.ControlSlider".
#define EXT(Cls, base, make) \
    CcClass { #Cls, "cc." #Cls, base, &typeid(Cls), make }
    static const std::vector<CcClass> classes{
        EXT(AssetsManagerEx, "cc.Ref", [] { return fresh(AssetsManagerEx::create("", "", "")); }),
        EXT(Control, "cc.Layer", [] { return fresh(Control::create()); }),
        EXT(ControlHuePicker, "cc.Control", [] { return constructed<ControlHuePicker>(); }),
        EXT(TableViewCell, "cc.Node", [] { return fresh(TableViewCell::create()); }),
        EXT(ControlStepper, "cc.Control", [] { return constructed<ControlStepper>(); }),
        EXT(AssetsManager, "cc.Node", [] { return constructed<AssetsManager>(); }),
        EXT(ControlColourPicker, "cc.Control", [] { return fresh(ControlColourPicker::create()); }),
        EXT(ControlButton, "cc.Control", [] { return fresh(ControlButton::create()); }),
        EXT(ControlSlider, "cc.Control", [] { return constructed<ControlSlider>(); }),
        EXT(ControlSaturationBrightnessPicker, "cc.Control",
            [] { return constructed<ControlSaturationBrightnessPicker>(); }),
        EXT(ScrollView, "cc.Layer", [] { return fresh(ScrollView::create()); }),
        EXT(CScrollView, "cc.Layer", [] { return fresh(CScrollView::create()); }),
        EXT(Manifest, "cc.Ref", [] { return constructed<Manifest>(); }),
        EXT(ControlPotentiometer, "cc.Control", [] { return constructed<ControlPotentiometer>(); }),
        EXT(EventAssetsManagerEx, "cc.EventCustom", makeEvent),
        EXT(TableView, "cc.ScrollView", [] { return fresh(TableView::create()); }),
        EXT(EventListenerAssetsManagerEx, "cc.EventListenerCustom", makeListener),
        EXT(ControlSwitch, "cc.Control", [] { return constructed<ControlSwitch>(); }),
    };
#undef EXT
    return classes;
}

}  // namespace sweep
