// The scroll motion shared by ScrollView and CScrollView, and both views.
#include "extension/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "2d/ClippingNode.h"
#include "deprecated/Dictionary.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"

namespace cc {
namespace extension {
namespace detail {

ScrollLayer::ScrollLayer() = default;

// Tears down in reverse of setup. The listener is unregistered from the dispatcher before the
// reference retained in setTouchEnabled is dropped, because its callbacks capture this. The
// container's release balances the retain taken in setContainer.
ScrollLayer::~ScrollLayer() {
    if (_scrollListener) {
        if (_eventDispatcher) _eventDispatcher->removeEventListener(_scrollListener);
        _scrollListener->release();
    }
    if (_container) _container->release();
}

// Reports whether holder is object itself or, when holder is a __Dictionary, has object among its
// element values. Other Ref kinds are not searched, and a null on either side gives false.
bool ScrollLayer::heldBy(Ref* holder, Ref* object) {
    if (!holder || !object) return false;
    if (holder == object) return true;
    if (auto* dict = dynamic_cast<__Dictionary*>(holder))
        for (const DictElement& e : dict->getElements())
            if (e.getObject() == object) return true;
    return false;
}

// Defaults to a 200 by 200 view, with a fresh Layer as the container.
bool ScrollLayer::init() { return initWithViewSize(Size(200, 200), nullptr); }

// The clipper must exist before setContainer, which returns early without it. The clipper goes in
// through Layer::addChild so it is a direct child of this layer, and the container then hangs
// under it. The clipper is made only once, so calling init again reuses it.
bool ScrollLayer::initWithViewSize(Size size, Node* container) {
    if (!Layer::init()) return false;
    if (!_clipper) {
        _clipper = ClippingRectangleNode::create();
        if (!_clipper) return false;
        Layer::addChild(_clipper);
    }
    if (!container) container = Layer::create();
    if (!container) return false;
    setContainer(container);
    _container->setPosition(Vec2::ZERO);
    setViewSize(size);
    // setTouchEnabled returns early when touch is already on, so running init again does not
    // register a second listener.
    setTouchEnabled(true);
    _touches.clear();
    _direction = Direction::BOTH;
    _dragging = false;
    _touchMoved = false;
    _bounceable = true;
    _touchLength = 0.f;
    _minScale = 0.5f;
    _maxScale = 2.0f;
    setClippingToBounds(true);
    return true;
}

// Restarts the per-frame step if a deceleration or animation was still pending when the node left
// the scene.
void ScrollLayer::onEnter() {
    Layer::onEnter();
    if (_decelerating || _animating) scheduleStep();
}

void ScrollLayer::onExit() {
    // _stepScheduled is cleared along with the unschedule. Without that, scheduleStep would think
    // the callback still runs and would never schedule it again after re-entry.
    unschedule("scroll_step");
    _stepScheduled = false;
    Layer::onExit();
}

// The listener is retained apart from the dispatcher's own hold, so it can be removed and released
// later. Its lambdas capture this, so the listener must be gone before this layer is. Disabling
// also drops any touches in progress and the drag state.
void ScrollLayer::setTouchEnabled(bool enabled) {
    if (enabled == _scrollTouchEnabled) return;
    _scrollTouchEnabled = enabled;
    if (enabled) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        listener->retain();
        _scrollListener = listener;
        if (_eventDispatcher) _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    } else {
        if (_scrollListener) {
            if (_eventDispatcher) _eventDispatcher->removeEventListener(_scrollListener);
            _scrollListener->release();
            _scrollListener = nullptr;
        }
        _dragging = false;
        _touchMoved = false;
        _touches.clear();
    }
}

Node* ScrollLayer::getContainer() { return _container; }

// Rejects null, the current container, this layer, the clipper and any ancestor, since each would
// put a node inside its own subtree. The new container is retained before removeFromParent so that
// detaching cannot free it. With the anchor honoured and set to zero, the container's position is
// its bottom-left corner, which is the content offset.
void ScrollLayer::setContainer(Node* container) {
    if (!container || container == _container || !_clipper) return;
    if (container == this || container == _clipper) return;
    for (Node* p = getParent(); p; p = p->getParent())
        if (p == container) return;  // an ancestor cannot scroll inside its child
    container->retain();
    if (_container) {
        if (_container->getParent() == _clipper) _clipper->removeChild(_container, true);
        _container->release();
    }
    _container = container;
    if (container->getParent()) container->removeFromParent();
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint(Vec2::ZERO);
    _clipper->addChild(container);
    // Reapplies the current view size so the insets are recomputed for the new container's size
    // and scale.
    setViewSize(_viewSize);
}

// The view size is also this layer's content size and the clipping rectangle, both in local
// coordinates starting at the origin.
void ScrollLayer::setViewSize(Size size) {
    _viewSize = size;
    Layer::setContentSize(size);
    if (_clipper) _clipper->setClippingRegion(Rect(0, 0, size.width, size.height));
    updateInset();
}

void ScrollLayer::setClippingToBounds(bool clipping) {
    _clippingToBounds = clipping;
    if (_clipper) _clipper->setClippingEnabled(clipping);
}

// Once a container exists, content size means the size of the scrolled content, not of the view.
// Changing it shifts the scroll limits.
void ScrollLayer::setContentSize(const Size& size) {
    if (_container) {
        _container->setContentSize(size);
        updateInset();
    } else {
        Layer::setContentSize(size);
    }
}

const Size& ScrollLayer::getContentSize() const { return _container ? _container->getContentSize() : _contentSize; }

// The bounce limits are the exact offset limits widened on each side by INSET_RATIO of the view's
// size. Deceleration stops against these when bounceable.
void ScrollLayer::updateInset() {
    if (!_container) return;
    _maxInset = maxContainerOffset();
    _maxInset = Vec2(_maxInset.x + _viewSize.width * INSET_RATIO, _maxInset.y + _viewSize.height * INSET_RATIO);
    _minInset = minContainerOffset();
    _minInset = Vec2(_minInset.x - _viewSize.width * INSET_RATIO, _minInset.y - _viewSize.height * INSET_RATIO);
}

// Offset at which the content's left and bottom edges meet the view's. With the zero anchor that
// setContainer applies, this is (0,0). For example, an anchor of 0.5 with a width of 400 at scale
// 1 gives an x of 200.
Vec2 ScrollLayer::maxContainerOffset() {
    if (!_container) return Vec2::ZERO;
    Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    float w = _container->getContentSize().width * _container->getScaleX();
    float h = _container->getContentSize().height * _container->getScaleY();
    return Vec2(anchor.x * w, anchor.y * h);
}

// Offset at which the content's right and top edges meet the view's. Example: a view 200 wide,
// content 600 wide, scale 1 and anchor 0 give 200 - 600 = -400, so x may range from -400 to 0.
// Content narrower than the view makes this minimum larger than the maximum.
Vec2 ScrollLayer::minContainerOffset() {
    if (!_container) return Vec2::ZERO;
    Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    float w = _container->getContentSize().width * _container->getScaleX();
    float h = _container->getContentSize().height * _container->getScaleY();
    return Vec2(_viewSize.width - (1 - anchor.x) * w, _viewSize.height - (1 - anchor.y) * h);
}

Vec2 ScrollLayer::getContentOffset() { return _container ? _container->getPosition() : Vec2::ZERO; }

// An animated move is handed to the timed interpolation. An immediate move is clamped to the exact
// limits only when bouncing is off. Every immediate move notifies scroll.
void ScrollLayer::setContentOffset(Vec2 offset, bool animated) {
    if (!_container) return;
    if (animated) {
        setContentOffsetInDuration(offset, BOUNCE_DURATION);
        return;
    }
    if (!_bounceable) {
        Vec2 mn = minContainerOffset(), mx = maxContainerOffset();
        offset.x = std::max(mn.x, std::min(mx.x, offset.x));
        offset.y = std::max(mn.y, std::min(mx.y, offset.y));
    }
    _container->setPosition(offset);
    notifyScroll();
}

// A duration that is not positive, including NaN, jumps straight to the target. Otherwise the
// start and target are recorded, and step interpolates between them each frame.
void ScrollLayer::setContentOffsetInDuration(Vec2 offset, float duration) {
    if (!_container) return;
    if (!(duration > 0.f)) {
        _animating = false;
        setContentOffset(offset, false);
        return;
    }
    _animating = true;
    _animationStart = _container->getPosition();
    _animationTarget = offset;
    _animationElapsed = 0.f;
    _animationDuration = duration;
    scheduleStep();
}

// Clearing both flags is enough. On its next tick, step sees no work and unschedules itself.
void ScrollLayer::stopScroll() {
    stopDeceleration();
    _animating = false;
}

void ScrollLayer::stopDeceleration() {
    if (!_decelerating) return;
    _decelerating = false;
}

// The flag stops a second schedule under the same "scroll_step" key while one is active.
void ScrollLayer::scheduleStep() {
    if (_stepScheduled) return;
    _stepScheduled = true;
    schedule([this](float dt) { step(dt); }, "scroll_step");
}

// Deceleration runs before animation in the same tick. When deceleration ends, relocateContainer
// can start a bounce-back animation, and that animation advances in this same tick.
void ScrollLayer::step(float dt) {
    if (_decelerating) deaccelerateScrolling(dt);
    if (_animating) performedAnimatedScroll(dt);
    if (!_decelerating && !_animating) {
        _stepScheduled = false;
        unschedule("scroll_step");
    }
}

// dt is ignored. Each tick moves by _scrollDistance and then scales it by SCROLL_DEACCEL_RATE, so
// speed decays per frame rather than per second. Motion stops when both components fall to
// SCROLL_DEACCEL_DIST or below, or when the position reaches a limit on an axis the direction
// allows. It then bounces back to the exact limits. A drag that starts during deceleration cancels
// it.
void ScrollLayer::deaccelerateScrolling(float) {
    if (_dragging || !_container) {
        _decelerating = false;
        return;
    }
    Vec2 before = _container->getPosition();
    Vec2 next(before.x + _scrollDistance.x, before.y + _scrollDistance.y);
    // Limits are taken before moving. With bouncing on they are the widened insets, so the content
    // may overshoot before stopping.
    Vec2 mx = _bounceable ? _maxInset : maxContainerOffset();
    Vec2 mn = _bounceable ? _minInset : minContainerOffset();
    _scrollDistance = Vec2(_scrollDistance.x * SCROLL_DEACCEL_RATE, _scrollDistance.y * SCROLL_DEACCEL_RATE);
    setContentOffset(next);
    Vec2 now = _container->getPosition();
    // Delegates receive the displacement actually applied, which is smaller than _scrollDistance
    // when setContentOffset clamped it.
    notifyDecelerating(Vec2(now.x - before.x, now.y - before.y));
    bool vertical = _direction == Direction::BOTH || _direction == Direction::VERTICAL;
    bool horizontal = _direction == Direction::BOTH || _direction == Direction::HORIZONTAL;
    if ((std::fabs(_scrollDistance.x) <= SCROLL_DEACCEL_DIST && std::fabs(_scrollDistance.y) <= SCROLL_DEACCEL_DIST) ||
        (vertical && (now.y >= mx.y || now.y <= mn.y)) || (horizontal && (now.x >= mx.x || now.x <= mn.x))) {
        _decelerating = false;
        notifyEndDecelerating();
        relocateContainer(true);
    }
}

void ScrollLayer::performedAnimatedScroll(float dt) {
    if (!_container) {
        _animating = false;
        return;
    }
    if (_dragging) {
        _animating = false;
        return;
    }
    _animationElapsed += dt;
    float t = _animationDuration > 0 ? std::min(1.f, _animationElapsed / _animationDuration) : 1.f;
    Vec2 p(_animationStart.x + (_animationTarget.x - _animationStart.x) * t,
           _animationStart.y + (_animationTarget.y - _animationStart.y) * t);
    _container->setPosition(p);
    notifyScroll();
    if (t >= 1.f) stoppedAnimatedScroll(_container);
}

// Reports the end of the animation, then one more scroll, so listeners see the final position
// after the end event.
void ScrollLayer::stoppedAnimatedScroll(Node*) {
    _animating = false;
    notifyEndScrollingAnimation();
    notifyScroll();
}

// Pulls the content back inside the exact limits, only on axes the direction allows. When the
// minimum exceeds the maximum, the clamp yields the maximum: x 50, min 100, max 0 gives 0. Nothing
// moves or notifies if the position is already inside.
void ScrollLayer::relocateContainer(bool animated) {
    if (!_container) return;
    Vec2 old = _container->getPosition();
    Vec2 mx = maxContainerOffset(), mn = minContainerOffset();
    float x = old.x, y = old.y;
    if (_direction != Direction::VERTICAL) x = std::min(std::max(x, mn.x), mx.x);
    if (_direction != Direction::HORIZONTAL) y = std::min(std::max(y, mn.y), mx.y);
    if (x != old.x || y != old.y) setContentOffset(Vec2(x, y), animated);
}

float ScrollLayer::getZoomScale() { return _container ? _container->getScale() : 1.f; }

// The early return compares the requested scale before clamping to [_minScale, _maxScale], which
// init sets to 0.5 and 2. The point under the view's centre is found in container space, the
// container is rescaled, and the container is shifted by the distance that point drifted.
// notifyZoom fires before that shift is applied.
void ScrollLayer::setZoomScale(float scale) {
    if (!_container || _container->getScale() == scale) return;
    scale = std::max(_minScale, std::min(_maxScale, scale));
    // The point under the view's centre stays in place.
    Vec2 centre(_viewSize.width / 2, _viewSize.height / 2);
    Vec2 world = convertToWorldSpace(centre);
    Vec2 oldInContainer = _container->convertToNodeSpace(world);
    _container->setScale(scale);
    Vec2 newWorld = _container->convertToWorldSpace(oldInContainer);
    Vec2 shift(world.x - newWorld.x, world.y - newWorld.y);
    notifyZoom();
    Vec2 p = _container->getPosition();
    setContentOffset(Vec2(p.x + shift.x, p.y + shift.y));
}

void ScrollLayer::setZoomScale(float scale, bool animated) {
    if (animated)
        setZoomScaleInDuration(scale, BOUNCE_DURATION);
    else
        setZoomScale(scale);
}

// The tween drives updateTweenAction with the key "zoomScale" each frame, and each call goes
// through the immediate setZoomScale. No tween starts when the scale already equals the target.
void ScrollLayer::setZoomScaleInDuration(float scale, float duration) {
    if (!_container) return;
    if (duration > 0.f) {
        if (_container->getScale() != scale)
            runAction(ActionTween::create(duration, "zoomScale", getZoomScale(), scale));
    } else {
        setZoomScale(scale);
    }
}

void ScrollLayer::updateTweenAction(float value, const std::string& key) {
    if (key == "zoomScale") setZoomScale(value);
}

// Maps the view rectangle into container space by undoing offset and scale, which assumes the zero
// anchor and no rotation. Example: offset (-100,0), scale 2 and a 200 by 200 view give a rectangle
// at x 50 that is 100 wide. The node's bounding box is then tested against it.
bool ScrollLayer::isNodeVisible(Node* node) {
    if (!node || !_container) return false;
    Vec2 offset = getContentOffset();
    float scale = getZoomScale();
    if (scale == 0) return false;
    Rect view(-offset.x / scale, -offset.y / scale, _viewSize.width / scale, _viewSize.height / scale);
    return view.intersectsRect(node->getBoundingBox());
}

// Pauses the container and its direct children only. Deeper descendants keep running.
void ScrollLayer::pause(Ref*) {
    if (!_container) return;
    _container->pause();
    for (Node* child : _container->getChildren()) child->pause();
}

void ScrollLayer::resume(Ref*) {
    if (!_container) return;
    for (Node* child : _container->getChildren()) child->resume();
    _container->resume();
}

// Touches are refused while any ancestor is hidden, not only when this layer is.
bool ScrollLayer::hasVisibleParents() const {
    for (const Node* p = getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

// Both corners are taken to world space. Taking min and abs keeps the rectangle's size positive
// when a parent's scale flips an axis.
Rect ScrollLayer::getViewRect() {
    Vec2 a = convertToWorldSpace(Vec2::ZERO);
    Vec2 b = convertToWorldSpace(Vec2(_viewSize.width, _viewSize.height));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

Vec2 ScrollLayer::touchPointOf(Touch* touch) const { return convertTouchToNodeSpace(touch); }

// --- children go to the container

void ScrollLayer::addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }
// Every child except the container and the clipper lands inside the container, so it scrolls with
// the content. A null child goes to Layer::addChild.
void ScrollLayer::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->getTag() : -1); }
void ScrollLayer::addChild(Node* child, int zOrder, int tag) {
    if (child && _container && child != _container && child != _clipper)
        _container->addChild(child, zOrder, tag);
    else
        Layer::addChild(child, zOrder, tag);
}
void ScrollLayer::addChild(Node* child, int zOrder, const std::string& name) {
    if (child && _container && child != _container && child != _clipper)
        _container->addChild(child, zOrder, name);
    else
        Layer::addChild(child, zOrder, name);
}
void ScrollLayer::removeAllChildren() { removeAllChildrenWithCleanup(true); }
// Only the container's children are removed. The clipper and the container stay in place.
void ScrollLayer::removeAllChildrenWithCleanup(bool cleanup) {
    if (_container) _container->removeAllChildrenWithCleanup(cleanup);
}
// The clipper can never be removed through this call, and the container's children are removed
// from the container.
void ScrollLayer::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (_container && child->getParent() == _container)
        _container->removeChild(child, cleanup);
    else if (child != _clipper)
        Layer::removeChild(child, cleanup);
}

// --- touches

bool ScrollLayer::onTouchBegan(Touch* touch, Event*) {
    // A touch is refused when the layer or an ancestor is hidden or the touch falls outside the
    // view rectangle. It is also refused once a drag has moved, so a pinch cannot start in the
    // middle of a drag. The first touch starts a possible drag and cancels deceleration. A second
    // touch switches to pinch mode, storing the finger distance in container space. Returning true
    // claims the touch so that moved and ended events arrive.
    if (!touch || !_container || !isVisible() || !hasVisibleParents()) return false;
    Rect frame = getViewRect();
    if (_touches.size() > 2 || _touchMoved || !frame.containsPoint(touch->getLocation())) return false;
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) _touches.push_back(touch);
    if (_touches.size() == 1) {
        _touchPoint = touchPointOf(touch);
        _touchMoved = false;
        _dragging = true;
        _scrollDistance = Vec2::ZERO;
        _touchLength = 0.f;
        _decelerating = false;
        notifyTouch();
    } else if (_touches.size() == 2) {
        Vec2 a = touchPointOf(_touches[0]), b = touchPointOf(_touches[1]);
        _touchPoint = Vec2((a.x + b.x) / 2, (a.y + b.y) / 2);
        Vec2 ca = _container->convertTouchToNodeSpace(_touches[0]),
             cb = _container->convertTouchToNodeSpace(_touches[1]);
        _touchLength = std::sqrt((ca.x - cb.x) * (ca.x - cb.x) + (ca.y - cb.y) * (ca.y - cb.y));
        _dragging = false;
    }
    return true;
}

// Touches that onTouchBegan did not claim are ignored.
void ScrollLayer::onTouchMoved(Touch* touch, Event*) {
    if (!touch || !_container || !isVisible()) return;
    if (std::find(_touches.begin(), _touches.end(), touch) == _touches.end()) return;
    if (_touches.size() == 1 && _dragging) {
        Rect frame = getViewRect();
        Vec2 now = touchPointOf(_touches[0]);
        Vec2 move(now.x - _touchPoint.x, now.y - _touchPoint.y);
        float dis;
        // The threshold distance follows the direction: only y for vertical, only x for
        // horizontal, and the straight-line length for both.
        if (_direction == Direction::VERTICAL)
            dis = move.y;
        else if (_direction == Direction::HORIZONTAL)
            dis = move.x;
        else
            dis = std::sqrt(move.x * move.x + move.y * move.y);
        if (!_touchMoved && std::fabs(dis) < MOVE_POINTS) return;
        // The first move past the threshold only starts the drag.
        if (!_touchMoved) move = Vec2::ZERO;
        _touchPoint = now;
        _touchMoved = true;
        // Content moves only while the finger is inside the view rectangle. _scrollDistance keeps
        // the last frame's step, and onTouchEnded uses it as the starting speed for deceleration.
        if (frame.containsPoint(touch->getLocation())) {
            if (_direction == Direction::VERTICAL) move.x = 0;
            if (_direction == Direction::HORIZONTAL) move.y = 0;
            Vec2 p = _container->getPosition();
            _scrollDistance = move;
            setContentOffset(Vec2(p.x + move.x, p.y + move.y));
        }
    } else if (_touches.size() == 2 && !_dragging) {
        Vec2 ca = _container->convertTouchToNodeSpace(_touches[0]),
             cb = _container->convertTouchToNodeSpace(_touches[1]);
        float len = std::sqrt((ca.x - cb.x) * (ca.x - cb.x) + (ca.y - cb.y) * (ca.y - cb.y));
        // Pinch scale is the current scale times the ratio of the current finger distance to the
        // stored one. For example, 150 against 100 multiplies it by 1.5 before clamping. A stored
        // distance of zero skips zooming.
        if (_touchLength > 0) setZoomScale(getZoomScale() * len / _touchLength);
    }
}

// A single touch that moved starts deceleration from the last _scrollDistance before the touch is
// erased. Delegates are then told drag (1) or click (0). The drag flags reset only when no touches
// remain.
void ScrollLayer::onTouchEnded(Touch* touch, Event*) {
    if (!touch || !isVisible()) return;
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it != _touches.end()) {
        bool single = _touches.size() == 1;
        bool moved = _touchMoved;
        if (single && moved) {
            _decelerating = true;
            notifyBeginDecelerating();
            scheduleStep();
        }
        _touches.erase(it);
        if (single) notifyDragOrClick(moved ? 1 : 0, touch);
    }
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

// A cancelled touch is only forgotten. It triggers no deceleration and no drag or click
// notification.
void ScrollLayer::onTouchCancelled(Touch* touch, Event*) {
    if (!touch || !isVisible()) return;
    auto it = std::find(_touches.begin(), _touches.end(), touch);
    if (it != _touches.end()) _touches.erase(it);
    if (_touches.empty()) {
        _dragging = false;
        _touchMoved = false;
    }
}

}  // namespace detail

// ================================================================= ScrollView

namespace {
// On success the view is handed to the autorelease pool. On failure it is deleted and null is
// returned.
template <class V>
V* madeView(V* view, bool ok) {
    if (ok) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}
}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    auto* v = new ScrollView();
    return madeView(v, v->init());
}

ScrollView* ScrollView::create(Size size, Node* container) {
    auto* v = new ScrollView();
    return madeView(v, v->initWithViewSize(size, container));
}

void ScrollView::setUserObject(Ref* object) {
    // When the outgoing user object is, or is a dictionary holding, the current delegate, the
    // delegate pointer is cleared before the user object is replaced. That stops the view calling
    // into a delegate the old object was keeping.
    if (object != _userObject && heldBy(_userObject, dynamic_cast<Ref*>(_delegate))) _delegate = nullptr;
    ScrollLayer::setUserObject(object);
}

void ScrollView::notifyScroll() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

void ScrollView::notifyZoom() {
    if (_delegate) _delegate->scrollViewDidZoom(this);
}

// ================================================================ CScrollView

CScrollView::CScrollView() = default;
CScrollView::~CScrollView() = default;

CScrollView* CScrollView::create() {
    auto* v = new CScrollView();
    return madeView(v, v->init());
}

CScrollView* CScrollView::create(Size size, Node* container) {
    auto* v = new CScrollView();
    return madeView(v, v->initWithViewSize(size, container));
}

void CScrollView::setUserObject(Ref* object) {
    // The same delegate clearing as in ScrollView, applied before the base replaces the user
    // object.
    if (object != _userObject && heldBy(_userObject, dynamic_cast<Ref*>(_delegate))) _delegate = nullptr;
    ScrollLayer::setUserObject(object);
}

void CScrollView::notifyScroll() {
    if (_delegate) _delegate->scrollViewDidScroll(this);
}
void CScrollView::notifyZoom() {
    if (_delegate) _delegate->scrollViewDidZoom(this);
}
void CScrollView::notifyTouch() {
    if (_delegate) _delegate->scrollViewDidTouch(this);
}
// The view is retained for the duration of the callbacks so that a delegate removing it from the
// scene cannot free it mid-call. _delegate is checked again because the first callback may have
// cleared it. The click callback fires only for mode 0.
void CScrollView::notifyDragOrClick(int mode, Touch* touch) {
    if (!_delegate) return;
    retain();
    _delegate->scrollViewDidDragOrClick(this, mode);
    if (mode == 0 && _delegate) _delegate->scrollViewDidClicked(this, touch);
    release();
}
void CScrollView::notifyBeginDecelerating() {
    if (_delegate) _delegate->scrollViewBeginDecelerating(this);
}
void CScrollView::notifyDecelerating(const Vec2& step) {
    if (_delegate) _delegate->scrollViewDidDecelerating(this, step);
}
void CScrollView::notifyEndDecelerating() {
    if (_delegate) _delegate->scrollViewEndDecelerating(this);
}
void CScrollView::notifyEndScrollingAnimation() {
    if (_delegate) _delegate->scrollViewEndScrollingAnimation(this);
}

}  // namespace extension
}  // namespace cc
