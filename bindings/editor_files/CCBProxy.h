// The layer through which scripts read builder files and wire the menu items
// and controls of a read graph to Lua functions. It serves as the owner that
// the reader hands member variables and selectors to.
#pragma once
#include "2d/Layer.h"

namespace builder {
class CCBReader;
}

struct lua_State;

class CCBProxy : public cc::Layer {
public:
    // Null when the layer cannot be set up.
    static CCBProxy* create();
    CCBProxy() = default;
    ~CCBProxy() override = default;

    // A new reader over the engine's node-loader library, with no companions (autoreleased).
    builder::CCBReader* createCCBReader();
    // The graph's root, or null (also for a null reader or an empty name).
    // The proxy is the graph's owner when setOwner is true.
    cc::Node* readCCBFromFile(const char* fileName, builder::CCBReader* reader, bool setOwner);
    // The Lua name of the first class of a fixed list that the node is, or
    // "No Support"; null for a null node.
    const char* getNodeTypeName(cc::Node* node);
    // A menu item's tap, or a control's events of the mask, reach the handler.
    void setCallback(cc::Node* node, int handler, int controlEvents);
    // Whether setCallback keeps a handler for the node (menu items and controls).
    static bool takesCallbacks(cc::Node* node);
};

int lua_cc_builder_CCBProxy_register(lua_State* L);
