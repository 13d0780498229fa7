// The builder proxy layer and its Lua class "cc.CCBProxy".
#include "bindings/editor_files/CCBProxy.h"

#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItems.h"
#include "2d/Particle.h"
#include "2d/Sprite.h"
#include "builder/CCBReader.h"
#include "deprecated/Boxes.h"
#include "text/Label.h"
#include "ui/Scale9Sprite.h"

#include "bridge/bridge.h"

#include "script_runtime/LuaRef.h"
#include "script_runtime/NumberConv.h"
#include "script_runtime/ScriptHandlerMgr.h"
#include "script_runtime/conversions/ObjectConversions.h"

#include "binding_templates/Manual.h"

#include "bindings/editor_files/lua_cc_builder_module.h"

// The extension controls, in builds that have them.
#if __has_include("extension/Control.h")
#include "extension/Control.h"

#include "binding_templates/Messages.h"

using binding::messages::kManualCount;
using binding::messages::kManualSpacedCount;
// This flag gates the ControlButton name, the Control test in takesCallbacks and the event loop in
// setCallback; without it only menu items take callbacks and controlEvents is ignored.
#define CCB_PROXY_HAS_CONTROLS 1
#else
#define CCB_PROXY_HAS_CONTROLS 0
#endif

// A failed init deletes the proxy and returns null; on success the creation reference is handed to
// autorelease.
CCBProxy* CCBProxy::create() {
    auto* proxy = new CCBProxy();
    if (!proxy->init()) {
        delete proxy;
        return nullptr;
    }
    proxy->autorelease();
    return proxy;
}

builder::CCBReader* CCBProxy::createCCBReader() {
    // The reader is built over the NodeLoaderLibrary singleton, with its other three constructor
    // arguments null.
    auto* reader = new builder::CCBReader(builder::NodeLoaderLibrary::getInstance(), nullptr, nullptr, nullptr);
    reader->autorelease();
    return reader;
}

cc::Node* CCBProxy::readCCBFromFile(const char* fileName, builder::CCBReader* reader, bool setOwner) {
    // A null reader, a null name or an empty name returns null without reading; otherwise the
    // proxy is passed as owner only when setOwner is set.
    if (!reader || !fileName || !*fileName) return nullptr;
    return setOwner ? reader->readNodeGraphFromFile(fileName, this) : reader->readNodeGraphFromFile(fileName);
}

namespace {

// True for T and for any class derived from T, which is why a base class must be tested after its
// subclasses.
template <class T>
bool is_a(cc::Node* node) {
    return dynamic_cast<T*>(node) != nullptr;
}

}  // namespace

const char* CCBProxy::getNodeTypeName(cc::Node* node) {
    // For a node that matches none of the tests, the result is "No Support".
    if (!node) return nullptr;
    // Derived classes come before their bases, so the most specific name wins.
    if (is_a<cc::Label>(node)) return "cc.Label";
    if (is_a<cc::Sprite>(node)) return "cc.Sprite";
#if CCB_PROXY_HAS_CONTROLS
    if (is_a<cc::extension::ControlButton>(node)) return "cc.ControlButton";
#endif
    if (is_a<cc::LayerGradient>(node)) return "cc.LayerGradient";
    if (is_a<cc::LayerColor>(node)) return "cc.LayerColor";
    if (is_a<cc::ui::Scale9Sprite>(node)) return "ccui.Scale9Sprite";
    if (is_a<cc::Menu>(node)) return "cc.Menu";
    if (is_a<cc::MenuItemAtlasFont>(node)) return "cc.MenuItemAtlasFont";
    if (is_a<cc::MenuItemFont>(node)) return "cc.MenuItemFont";
    if (is_a<cc::MenuItemLabel>(node)) return "cc.MenuItemLabel";
    if (is_a<cc::MenuItemImage>(node)) return "cc.MenuItemImage";
    if (is_a<cc::MenuItemToggle>(node)) return "cc.MenuItemToggle";
    if (is_a<cc::MenuItemSprite>(node)) return "cc.MenuItemSprite";
    if (is_a<cc::MenuItem>(node)) return "cc.MenuItem";
    if (is_a<cc::Layer>(node)) return "cc.Layer";
    if (is_a<cc::__String>(node)) return "cc.String";
    if (is_a<cc::ParticleSystemQuad>(node)) return "cc.ParticleSystemQuad";
    return "No Support";
}

// A null node fails every dynamic_cast, so the answer is false.
bool CCBProxy::takesCallbacks(cc::Node* node) {
#if CCB_PROXY_HAS_CONTROLS
    if (is_a<cc::extension::Control>(node)) return true;
#endif
    return is_a<cc::MenuItem>(node);
}

void CCBProxy::setCallback(cc::Node* node, int handler, int controlEvents) {
    if (!node) return;
    auto* handlers = cc::ScriptHandlerMgr::getInstance();
    // Menu items are tested first: the handler is stored under MENU_CLICKED and controlEvents is
    // not read.
    if (auto* item = dynamic_cast<cc::MenuItem*>(node)) {
        handlers->addObjectHandler(item, handler, cc::ScriptHandlerKind::MENU_CLICKED);
        return;
    }
#if CCB_PROXY_HAS_CONTROLS
    // One kind per event bit 0 to 8 (CONTROL_EVENT_0 and on), the same handler under each.
    if (auto* control = dynamic_cast<cc::extension::Control*>(node)) {
        // With a mask of 5 (bits 0 and 2), the handler is registered under CONTROL_EVENT_0 and
        // CONTROL_EVENT_0 + 2; bits above 8 are not examined.
        for (int bit = 0; bit <= 8; ++bit)
            if (controlEvents & (1 << bit))
                handlers->addObjectHandler(control, handler,
                                           static_cast<int>(cc::ScriptHandlerKind::CONTROL_EVENT_0) + bit);
    }
#else
    (void)controlEvents;
#endif
}

BIND_MANUAL(CCBProxy, create) {
    // create takes no arguments besides the class.
    binding::check_count(L, {BINDING_COUNT_OF("%s", "CCBProxy"), "cc.CCBProxy:create"}, 0);
    luaconv_push_object<CCBProxy>(L, "cc.CCBProxy", CCBProxy::create());
    return 1;
}

BIND_MANUAL(CCBProxy, createCCBReader) {
    auto* proxy = binding::self_as<CCBProxy>(L, "cc.CCBProxy", "cc.CCBProxy:createCCBReader");
    int argc = lua_gettop(L) - 1;
    if (argc != 0)
        binding::raise_count(L, {BINDING_COUNT_OF_WIDE("%s", "CCBProxy"), "cc.CCBProxy:createCCBReader"}, argc, 0);
    luaconv_push_object<builder::CCBReader>(L, "cc.CCBReader", proxy->createCCBReader());
    return 1;
}

BIND_MANUAL(CCBProxy, readCCBFromFile) {
    auto* proxy = binding::self_as<CCBProxy>(L, "cc.CCBProxy", "cc.CCBProxy:readCCBFromFile");
    // Two or three arguments pass, and the count is kept to decide whether setOwner was given.
    int argc = binding::check_count(L, {kManualCount, "cc.CCBProxy:readCCBFromFile"}, binding::Counts(2, 3));
    // The default "" is an empty name, for which readCCBFromFile returns null.
    const char* file = bridge_tostring(L, 2, "");
    // Only a live reader is taken; any other value reads nothing.
    auto* reader = static_cast<builder::CCBReader*>(luaconv_object_of_class(L, 3, "cc.CCBReader"));
    // Without a third argument setOwner is true, so proxy:readCCBFromFile(file, reader) makes the
    // proxy the owner.
    bool setOwner = argc == 3 ? bridge_toboolean(L, 4, 1) != 0 : true;
    luaconv_push_object<cc::Node>(L, "cc.Node", proxy->readCCBFromFile(file, reader, setOwner));
    return 1;
}

BIND_MANUAL(CCBProxy, getNodeTypeName) {
    auto* proxy = binding::self_as<CCBProxy>(L, "cc.CCBProxy", "cc.CCBProxy:getNodeTypeName");
    binding::check_count(L, {kManualSpacedCount, "cc.CCBProxy:getNodeTypeName"}, 1);
    // Only an object of class cc.Node is taken; otherwise the node is null, and getNodeTypeName
    // returns null for it.
    auto* node = static_cast<cc::Node*>(luaconv_object_of_class(L, 2, "cc.Node"));
    bridge_pushstring(L, proxy->getNodeTypeName(node));
    return 1;
}

BIND_MANUAL(CCBProxy, setCallback) {
    auto* proxy = binding::self_as<CCBProxy>(L, "cc.CCBProxy", "cc.CCBProxy:setCallback");
    int argc = binding::check_count(L, {kManualSpacedCount, "cc.CCBProxy:setCallback"}, binding::Counts(2, 3));
    auto* node = static_cast<cc::Node*>(luaconv_object_of_class(L, 2, "cc.Node"));
    // Without a third argument the mask is 1, only bit 0, which for a control registers under
    // CONTROL_EVENT_0.
    int mask = argc == 3 ? luaconv_checked_int32(bridge_tonumber(L, 4, 1)) : 1;
    // No id is taken for a node that keeps no handler.
    if (!CCBProxy::takesCallbacks(node)) return 0;
    // The function at slot 3 is referenced, and the integer reference is what ScriptHandlerMgr
    // stores.
    int handler = luaref_ref_function(L, 3, 0);
    proxy->setCallback(node, handler, mask);
    return 0;
}

// lua_cc_builder_CCBProxy_register: the class in module "cc", which it makes
// and enters in the globals itself.
// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/editor_files/lua_cc_builder_proxy_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on
