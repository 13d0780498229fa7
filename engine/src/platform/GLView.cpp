/*
 * Turns platform window input into engine events and keeps the mapping between window pixels and
 * design-resolution points. GLView holds the frame size, design size and policy; setFrameSize and
 * setDesignResolutionSize both end in updateDesignResolutionSize, which derives the scales and the
 * centred viewport that toViewPoint later uses to convert touch and cursor positions. Touches live
 * in a file-wide slot table shared by every view, so a touch begun on one view is found by id on
 * any other. GLViewImpl feeds window callbacks in: a held left button becomes the touch with id 0,
 * and a press, move or release dispatches its touch before its mouse event.
 */
#include "platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/Services.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/Touch.h"
#include "math/Whole.h"
#include "platform/IMEDispatcher.h"
#include "renderer/GLContext.h"

namespace cc {

namespace {
GLContextAttrs g_attrs = {5, 6, 5, 0, 16, 0};

// The touches now down, by slot; each slot remembers the platform id.
struct TouchSlot {
    intptr_t id = 0;
    Touch* touch = nullptr;
};
// Free slots have a null touch; the slot index is what setTouchInfo receives as its first
// argument, so it stays below MAX_TOUCHES and is reused once a touch ends.
TouchSlot g_slots[EventTouch::MAX_TOUCHES];

// Matches only occupied slots, so the id 0 left in free slots never matches the mouse touch, which
// also uses id 0; returns -1 when the id is not down.
int findSlot(intptr_t id) {
    for (int i = 0; i < EventTouch::MAX_TOUCHES; ++i)
        if (g_slots[i].touch && g_slots[i].id == id) return i;
    return -1;
}

// Returns the first slot with no touch, or -1 when all MAX_TOUCHES slots are held.
int freeSlot() {
    for (int i = 0; i < EventTouch::MAX_TOUCHES; ++i)
        if (!g_slots[i].touch) return i;
    return -1;
}
}  // namespace

void GLView::setGLContextAttrs(GLContextAttrs& attrs) { g_attrs = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return g_attrs; }

GLView::GLView() = default;
GLView::~GLView() = default;

void GLView::end() { _ended = true; }

// Zero, negative, NaN and infinite sizes are refused and the old frame is kept; NaN fails the
// first test, so it is logged as non-positive. Without a policy the design area simply follows the
// frame; with one the scales and viewport are recomputed.
void GLView::setFrameSize(float width, float height) {
    if (!(width > 0.f && height > 0.f)) {
        log("GLView::setFrameSize: refused, non-positive size");
        return;
    }
    if (!std::isfinite(width) || !std::isfinite(height)) {
        log("GLView::setFrameSize: refused, size not finite");
        return;
    }
    _screenSize = Size(width, height);
    if (_resolutionPolicy != ResolutionPolicy::UNKNOWN)
        updateDesignResolutionSize();
    else
        _designResolutionSize = _screenSize;
}

// Zero, negative or NaN scales return false and keep the old factor.
bool GLView::setContentScaleFactor(float scale) {
    if (!(scale > 0.f)) return false;
    _contentScaleFactor = scale;
    return true;
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // The policy must lie below UNKNOWN, which is the no-policy state, so only a real policy can
    // be stored.
    if (!(width > 0.f && height > 0.f) || int(policy) < 0 || policy >= ResolutionPolicy::UNKNOWN) {
        log("GLView::setDesignResolutionSize: refused, zero size or unknown policy");
        return;
    }
    _designResolutionSize = Size(width, height);
    _resolutionPolicy = policy;
    updateDesignResolutionSize();
}

// Returns early, keeping the old scales, until both the frame and the design size are positive, so
// a call made before any frame size is set does nothing. For a 1280 x 720 frame and a 960 x 640
// design, the raw scales are 1.333 and 1.125. SHOW_ALL takes 1.125 for both, giving a 1080 x 720
// viewport at (100, 0). NO_BORDER takes 1.333, giving 1280 x 853.3 at (0, -66.7), which crops the
// top and bottom.
void GLView::updateDesignResolutionSize() {
    if (!(_screenSize.width > 0.f && _screenSize.height > 0.f) ||
        !(_designResolutionSize.width > 0.f && _designResolutionSize.height > 0.f))
        return;
    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (_resolutionPolicy) {
        case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
        case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
        // Keeps the design height and widens the design width to fill the frame. With the sizes
        // above, the scale is 1.125 and the width becomes ceil(1280 / 1.125) = 1138. The ceiling
        // can make the viewport a fraction of a pixel wider than the frame: 1280.25 wide at x =
        // -0.125.
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
            break;
        default: break;
    }
    float vw = _designResolutionSize.width * _scaleX, vh = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_screenSize.width - vw) / 2, (_screenSize.height - vh) / 2, vw, vh);
    // Only the loop's current view pushes its design size as the window size and resets the GL
    // defaults; other views just keep their numbers.
    FrameLoop* loop = Services::getLoop();
    if (loop->getOpenGLView() == this) {
        Services::setWinSize(_designResolutionSize);
        loop->setGLDefaultValues();
    }
}

// Under NO_BORDER part of the design area is cropped, so the visible part is the frame divided by
// the scale. A 1280 x 720 frame at 1.333 shows 960 x 540 of a 960 x 640 design, and
// getVisibleOrigin gives (0, 50). Other policies show the whole design area from the origin.
Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                    (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
    return Vec2::ZERO;
}

Rect GLView::getVisibleRect() const { return Rect(getVisibleOrigin(), getVisibleSize()); }

// Converts a rect in design points to frame pixels, offset by the viewport origin, and only
// records the result in _lastViewport.
void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    _lastViewport.setRect(x * _scaleX + _viewPortRect.origin.x, y * _scaleY + _viewPortRect.origin.y, w * _scaleX,
                          h * _scaleY);
}

// Unlike the viewport, the scissor rect is stored as given, with no scaling.
void GLView::setScissorInPoints(float x, float y, float w, float h) {
    _scissorRect.setRect(x, y, w, h);
    _scissorEnabled = true;
}

// ---------------------------------------------------------------- touches

namespace {
void dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    // An empty list dispatches nothing, so a call whose ids were all skipped sends no event.
    if (touches.empty()) return;
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    Services::getEventDispatcher()->dispatchEvent(&event);
}
}  // namespace

// Frame pixels to view points (the design area's top-left is the origin).
static Vec2 toViewPoint(const GLView* view, float x, float y) {
    const Rect& vp = view->getViewPortRect();
    // Undoes the viewport mapping. With origin (100, 0) and scale 1.125, pixel (212.5, 90) becomes
    // point (100, 80).
    return Vec2((x - vp.origin.x) / view->getScaleX(), (y - vp.origin.y) / view->getScaleY());
}

// Ids already down are skipped, including a repeat later in the same call. When the slots run out,
// the rest of the batch is dropped, but the touches already made are still dispatched. Each new
// Touch is held by its slot until the end or cancel handler releases it.
void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        if (findSlot(ids[i]) >= 0) continue;  // already down
        int slot = freeSlot();
        if (slot < 0) break;  // all slots taken
        auto* t = new Touch();
        Vec2 p = toViewPoint(this, xs[i], ys[i]);
        t->setTouchInfo(slot, p.x, p.y);
        g_slots[slot].id = ids[i];
        g_slots[slot].touch = t;
        touches.push_back(t);
    }
    dispatchTouches(EventTouch::EventCode::BEGAN, touches);
}

// Unknown ids, never begun or refused for lack of slots, are ignored and make no MOVED event.
void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        int slot = findSlot(ids[i]);
        if (slot < 0) continue;
        Vec2 p = toViewPoint(this, xs[i], ys[i]);
        g_slots[slot].touch->setTouchInfo(slot, p.x, p.y);
        touches.push_back(g_slots[slot].touch);
    }
    dispatchTouches(EventTouch::EventCode::MOVED, touches);
}

// Each slot is freed before dispatching, so getAllTouches in a listener no longer lists the ending
// touches, and a listener can begin new touches into the freed slots. The Touch objects are
// released only after the dispatch. code is cast straight to an EventCode, so callers pass ENDED
// or CANCELLED.
void GLView::handleTouchesOfEndOrCancel(int code, int num, intptr_t ids[], float xs[], float ys[]) {
    if (num <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        int slot = findSlot(ids[i]);
        if (slot < 0) continue;
        Vec2 p = toViewPoint(this, xs[i], ys[i]);
        g_slots[slot].touch->setTouchInfo(slot, p.x, p.y);
        touches.push_back(g_slots[slot].touch);
        g_slots[slot].touch = nullptr;
        g_slots[slot].id = 0;
    }
    dispatchTouches(EventTouch::EventCode(code), touches);
    for (Touch* t : touches) t->release();
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(int(EventTouch::EventCode::ENDED), num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(int(EventTouch::EventCode::CANCELLED), num, ids, xs, ys);
}

// Lists the held touches of every view, in slot order, not only this view's.
std::vector<Touch*> GLView::getAllTouches() const {
    std::vector<Touch*> out;
    for (const TouchSlot& s : g_slots)
        if (s.touch) out.push_back(s.touch);
    return out;
}

// ---------------------------------------------------------------- desktop view

GLViewImpl::GLViewImpl() = default;
GLViewImpl::~GLViewImpl() = default;

// Non-positive or non-finite sides fall back to 960 x 640. The viewport is set here because, with
// no policy chosen, setFrameSize does not set it.
bool GLViewImpl::initWithRect(const std::string& viewName, Rect rect, float frameZoomFactor) {
    setViewName(viewName);
    setFrameZoomFactor(frameZoomFactor);
    float w = rect.size.width > 0.f && std::isfinite(rect.size.width) ? rect.size.width : 960.f;
    float h = rect.size.height > 0.f && std::isfinite(rect.size.height) ? rect.size.height : 640.f;
    setFrameSize(w, h);
    _viewPortRect.setRect(0, 0, w, h);
    return true;
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0, 0, 960, 640), 1.0f);
}

GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, Rect rect, float frameZoomFactor) {
    auto* view = new GLViewImpl();
    if (view->initWithRect(viewName, rect, frameZoomFactor)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GLViewImpl* GLViewImpl::createWithFullScreen(const std::string& viewName) { return create(viewName); }

// Becomes true after end() or once _shouldClose is set.
bool GLViewImpl::windowShouldClose() { return _ended || _shouldClose; }

void GLViewImpl::setFrameSize(float width, float height) {
    // The director's view is the window: a frame size set on it resizes the window,
    // whose size callback then confirms it (onWindowResize).
    bool window = GLContext::kind() == GLContext::Kind::WINDOW && Services::getLoop()->getOpenGLView() == this;
    if (window && width > 0.f && height > 0.f && std::isfinite(width) && std::isfinite(height)) {
        // What the window cannot take is refused, so the frame stays the window's
        // size: sides from 1 pixel up to the largest viewport (and the largest
        // surface the context makes).
        auto bound = [](int viewport) {
            // A viewport limit of zero or less counts as unknown and leaves only kMaxSurfaceSide;
            // a known limit is capped by it.
            return long(viewport > 0 ? std::min(viewport, int(GLContext::kMaxSurfaceSide))
                                     : GLContext::kMaxSurfaceSide);
        };
        long maxW = bound(GLContext::maxViewportWidth()), maxH = bound(GLContext::maxViewportHeight());
        long w = roundToWhole<long>(width), h = roundToWhole<long>(height);
        if (w < 1 || h < 1 || w > maxW || h > maxH) {
            log("GLView::setFrameSize: refused, %g x %g is outside the window sizes 1 x 1 to %ld x %ld", double(width),
                double(height), maxW, maxH);
            return;
        }
        // The frame is set before the window is resized; the window's size callback then reaches
        // onWindowResize with the whole-pixel size.
        GLView::setFrameSize(width, height);
        GLContext::resize(int(w), int(h));
        return;
    }
    GLView::setFrameSize(width, height);
}

// ---------------------------------------------------------------- window input

// Mouse events are dispatched after the touch that the same press, move or release
// makes, so touch listeners see a press first.
void GLViewImpl::dispatchMouse(int type, int button, float scrollX, float scrollY) {
    EventMouse event{EventMouse::MouseEventType(type)};
    Vec2 p = toViewPoint(this, _cursorX, _cursorY);
    event.setCursorInView(p.x, p.y);
    event.setMouseButton(button);
    event.setScrollData(scrollX, scrollY);
    Services::getEventDispatcher()->dispatchEvent(&event);
}

void GLViewImpl::endMouseTouch(bool cancelled) {
    // _mouseTouchDown is cleared before dispatching, so a listener that causes another release or
    // focus loss cannot end the touch twice. The touch ends at the current cursor with the same id
    // 0 the press used.
    if (!_mouseTouchDown) return;
    _mouseTouchDown = false;
    intptr_t id = 0;
    float x = _cursorX, y = _cursorY;
    if (cancelled)
        handleTouchesCancel(1, &id, &x, &y);
    else
        handleTouchesEnd(1, &id, &x, &y);
}

void GLViewImpl::onWindowMouseButton(int button, bool pressed) {
    // Buttons outside 0 to 31 have no bit in _buttonsDown and are ignored.
    if (button < 0 || button > 31) return;
    unsigned int bit = 1u << button;
    if (bool(_buttonsDown & bit) == pressed) return;  // e.g. the release after a focus loss released it
    _buttonsDown = pressed ? (_buttonsDown | bit) : (_buttonsDown & ~bit);
    retain();  // a listener may replace the director's view
    if (button == EventMouse::BUTTON_LEFT) {
        // Only the left button makes a touch; the check on _mouseTouchDown stops a second begin
        // for the same press.
        if (pressed && !_mouseTouchDown) {
            _mouseTouchDown = true;
            intptr_t id = 0;
            float x = _cursorX, y = _cursorY;
            handleTouchesBegin(1, &id, &x, &y);
        } else if (!pressed) {
            endMouseTouch(false);
        }
    }
    dispatchMouse(int(pressed ? EventMouse::MouseEventType::MOUSE_DOWN : EventMouse::MouseEventType::MOUSE_UP), button,
                  0.f, 0.f);
    release();
}

void GLViewImpl::onWindowCursor(float x, float y) {
    // An unchanged position dispatches nothing. The touch moves only while the left-button touch
    // is down, but the mouse move is sent either way.
    if (x == _cursorX && y == _cursorY) return;
    retain();
    _cursorX = x;
    _cursorY = y;
    if (_mouseTouchDown) {
        intptr_t id = 0;
        handleTouchesMove(1, &id, &x, &y);
    }
    dispatchMouse(int(EventMouse::MouseEventType::MOUSE_MOVE), EventMouse::BUTTON_UNSET, 0.f, 0.f);
    release();
}

// The engine's sign: a notch away from the player scrolls by -1, towards by +1.
void GLViewImpl::onWindowScroll(float dx, float dy) {
    retain();
    // A raw dy of 1 is sent as -1, and zero stays 0 rather than -0; dx passes unchanged.
    dispatchMouse(int(EventMouse::MouseEventType::MOUSE_SCROLL), EventMouse::BUTTON_UNSET, dx, dy != 0.f ? -dy : 0.f);
    release();
}

void GLViewImpl::onWindowKey(int keyCode, bool pressed) {
    // KEY_NONE is dropped without an event.
    if (keyCode == int(EventKeyboard::KeyCode::KEY_NONE)) return;
    retain();
    EventKeyboard event(EventKeyboard::KeyCode(keyCode), pressed);
    Services::getEventDispatcher()->dispatchEvent(&event);
    release();
}

void GLViewImpl::onWindowFocus(bool focused) {
    // Gaining focus does nothing. Losing it cancels a held left-button touch, so no touch stays
    // down without a release to end it; no mouse event is sent.
    if (focused) return;
    retain();
    endMouseTouch(true);
    release();
}

void GLViewImpl::onWindowResize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // iconified windows report 0 x 0
    // Calls the GLView version directly, so the window is not resized again from its own callback.
    // With a policy, that call already recomputes the scales and viewport; without one, the lines
    // below reset them by hand. The loop's viewport is applied in both cases, even when this view
    // is not the loop's.
    GLView::setFrameSize(float(width), float(height));
    if (_resolutionPolicy == ResolutionPolicy::UNKNOWN) {
        // Without a design resolution the design area is the frame itself.
        _viewPortRect.setRect(0.f, 0.f, float(width), float(height));
        _scaleX = _scaleY = 1.f;
        FrameLoop* loop = Services::getLoop();
        if (loop->getOpenGLView() == this) {
            Services::setWinSize(_screenSize);
            loop->setGLDefaultValues();
        }
    }
    Services::getLoop()->setViewport();
}

void GLViewImpl::end() {
    // Also ends the loop, unlike GLView::end, which only marks the view.
    _ended = true;
    Services::getLoop()->end();
}

}  // namespace cc
