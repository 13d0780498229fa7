/*
 * Base menu item: holds an optional callback plus the enabled and selected flags, and its activate
 * calls the callback, then posts MENU_CLICKED_EVENT to the script engine. rect gives the item's
 * box in parent space from its position, anchor and size.
 */
#include "2d/MenuItem.h"

#include <cstdio>

#include "base/ScriptSupport.h"

namespace cc {

MenuItem::MenuItem() = default;
MenuItem::~MenuItem() = default;

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    if (item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init() { return initWithCallback(Callback()); }

bool MenuItem::initWithCallback(const Callback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

Rect MenuItem::rect() const {
    // Position (100,50), anchor (0.5,0.5) and size 40x20 give a box starting at (80,40).
    return Rect(_position.x - _contentSize.width * _anchorPoint.x, _position.y - _contentSize.height * _anchorPoint.y,
                _contentSize.width, _contentSize.height);
}

void MenuItem::activate() {
    if (!_enabled) return;
    // Keeps the item alive through a callback that may remove it, until the script event is sent.
    retain();
    if (_callback) _callback(this);
    ScriptEventData data(this, nullptr);
    ScriptEvent event(MENU_CLICKED_EVENT, &data);
    ScriptEngineManager::sendEventToScript(event);
    release();
}

std::string MenuItem::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<MenuItem | tag = %d>", _tag);
    return buf;
}

}  // namespace cc
