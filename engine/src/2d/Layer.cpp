/*
 * Layers that relay touches, key releases and acceleration to the script engine, plus a coloured
 * layer, a gradient layer and a layer that shows one of several layers at a time. An input
 * listener is created when its kind is enabled, retained by the layer and registered with
 * scene-graph priority on it. It is removed and released when disabled or rebuilt. Each listener
 * forwards to a handler that packs the event for ScriptEngineManager. LayerGradient stores its end
 * colour and vector, then hands an opaque start colour to LayerColor, which sets colour, opacity
 * and size. LayerMultiplex retains its layers and keeps only the selected one as a child.
 */
#include "2d/Layer.h"

#include <cstdio>

#include "base/Log.h"
#include "base/ScriptSupport.h"
#include "base/Services.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"

namespace cc {

// ---------------------------------------------------------------- Layer

Layer::Layer() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer() {
    // Listeners are retained when made, so each one still held is released here.
    if (_touchListener) _touchListener->release();
    if (_keyboardListener) _keyboardListener->release();
    if (_accelerationListener) _accelerationListener->release();
}

Layer* Layer::create() {
    auto* layer = new Layer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool Layer::init() {
    // A layer starts as large as the window.
    setContentSize(Services::getWinSize());
    return true;
}

std::string Layer::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<Layer | Tag = %d>", _tag);
    return buf;
}

// Action codes are 0 began, 1 moved, 2 ended and 3 cancelled, in both the single and multi-touch
// forms; the script's return value is passed back.
int Layer::sendTouchToScript(int action, Touch* touch, Event* event) {
    TouchEventData data(action, this, touch, event);
    ScriptEvent scriptEvent(TOUCH_EVENT, &data);
    return ScriptEngineManager::sendEventToScript(scriptEvent);
}

int Layer::sendTouchesToScript(int action, const std::vector<Touch*>& touches, Event* event) {
    TouchesEventData data(action, this, &touches, event);
    ScriptEvent scriptEvent(TOUCHES_EVENT, &data);
    return ScriptEngineManager::sendEventToScript(scriptEvent);
}

// A non-zero script reply claims the touch for the one-by-one listener.
bool Layer::onTouchBegan(Touch* touch, Event* event) { return sendTouchToScript(0, touch, event) != 0; }
void Layer::onTouchMoved(Touch* touch, Event* event) { sendTouchToScript(1, touch, event); }
void Layer::onTouchEnded(Touch* touch, Event* event) { sendTouchToScript(2, touch, event); }
void Layer::onTouchCancelled(Touch* touch, Event* event) { sendTouchToScript(3, touch, event); }
void Layer::onTouchesBegan(const std::vector<Touch*>& t, Event* e) { sendTouchesToScript(0, t, e); }
void Layer::onTouchesMoved(const std::vector<Touch*>& t, Event* e) { sendTouchesToScript(1, t, e); }
void Layer::onTouchesEnded(const std::vector<Touch*>& t, Event* e) { sendTouchesToScript(2, t, e); }
void Layer::onTouchesCancelled(const std::vector<Touch*>& t, Event* e) { sendTouchesToScript(3, t, e); }

int Layer::keypadCode(EventKeyboard::KeyCode keyCode) {
    switch (keyCode) {
        // The back and menu keys map to fixed codes; any other key passes its enum value.
        case EventKeyboard::KeyCode::KEY_BACK: return 7;
        case EventKeyboard::KeyCode::KEY_MENU: return 18;
        default: return int(keyCode);
    }
}

// Only key releases reach scripts from this class.
void Layer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) {
    KeypadEventData data(keypadCode(keyCode), this);
    ScriptEvent scriptEvent(KEYPAD_EVENT, &data);
    ScriptEngineManager::sendEventToScript(scriptEvent);
}

void Layer::onAcceleration(Acceleration* acceleration, Event* event) {
    // A null reading is dropped.
    if (!acceleration) return;
    ScriptEventData data(this, acceleration);
    ScriptEvent scriptEvent(ACCELEROMETER_EVENT, &data);
    ScriptEngineManager::sendEventToScript(scriptEvent);
}

void Layer::rebuildTouchListener() {
    // The old listener is always removed first, so a change of mode or swallowing takes effect by
    // replacement, and disabling leaves no listener.
    if (_touchListener) {
        _eventDispatcher->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
    if (!_touchEnabled || !_eventDispatcher) return;
    if (_touchMode == Touch::DispatchMode::ALL_AT_ONCE) {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        l->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        _touchListener = l;
    } else {
        auto* l = EventListenerTouchOneByOne::create();
        // Swallowing applies only to one-by-one dispatch.
        l->setSwallowTouches(_swallowsTouches);
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        _touchListener = l;
    }
    // The layer's own retain keeps the listener alive past autorelease until the removal above or
    // the destructor.
    _touchListener->retain();
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (_touchEnabled == enabled) return;
    _touchEnabled = enabled;
    rebuildTouchListener();
}

void Layer::setTouchMode(Touch::DispatchMode mode) {
    if (_touchMode == mode) return;
    _touchMode = mode;
    // While touch is off, the mode is only stored and used at the next enable.
    if (_touchEnabled) rebuildTouchListener();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (_swallowsTouches == swallows) return;
    _swallowsTouches = swallows;
    if (_touchEnabled) rebuildTouchListener();
}

void Layer::setKeyboardEnabled(bool enabled) {
    // The keyboard and accelerometer listeners follow the same remove-then-recreate order as
    // touch.
    if (_keyboardEnabled == enabled) return;
    _keyboardEnabled = enabled;
    if (_keyboardListener) {
        _eventDispatcher->removeEventListener(_keyboardListener);
        _keyboardListener->release();
        _keyboardListener = nullptr;
    }
    if (!enabled || !_eventDispatcher) return;
    _keyboardListener = EventListenerKeyboard::create();
    _keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode k, Event* e) { onKeyPressed(k, e); };
    _keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode k, Event* e) { onKeyReleased(k, e); };
    _keyboardListener->retain();
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_keyboardListener, this);
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (_accelerometerEnabled == enabled) return;
    _accelerometerEnabled = enabled;
    if (_accelerationListener) {
        _eventDispatcher->removeEventListener(_accelerationListener);
        _accelerationListener->release();
        _accelerationListener = nullptr;
    }
    if (!enabled || !_eventDispatcher) return;
    _accelerationListener = EventListenerAcceleration::create(
        [this](Acceleration* a, Event* e) { onAcceleration(a, e); });
    _accelerationListener->retain();
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_accelerationListener, this);
}

// ---------------------------------------------------------------- LayerColor

LayerColor::LayerColor() = default;
LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create() {
    auto* l = new LayerColor();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (l->initWithColor(color)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    Size s = Services::getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Services::getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Real and displayed values are set together; the alpha becomes the opacity.
    _displayedColor = _realColor = Color3B(color.r, color.g, color.b);
    _displayedOpacity = _realOpacity = color.a;
    // Layer::init sized the layer to the window; this replaces that with the given size.
    setContentSize(Size(width, height));
    return true;
}

// Each change keeps the other dimension.
void LayerColor::changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

std::string LayerColor::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<LayerColor | Tag = %d>", _tag);
    return buf;
}

// ---------------------------------------------------------------- LayerGradient

LayerGradient::LayerGradient() = default;
LayerGradient::~LayerGradient() = default;

LayerGradient* LayerGradient::create() {
    auto* l = new LayerGradient();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    auto* l = new LayerGradient();
    if (l->initWithColor(start, end)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& v) {
    auto* l = new LayerGradient();
    if (l->initWithColor(start, end, v)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

// The default gradient runs from opaque black to opaque black.
bool LayerGradient::init() { return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)); }

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end) {
    // The default direction is (0, -1).
    return initWithColor(start, end, Vec2(0.f, -1.f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& v) {
    _endColor = Color3B(end.r, end.g, end.b);
    _endOpacity = end.a;
    // The start alpha is kept in _startOpacity, while the node itself gets opacity 255 through
    // LayerColor.
    _startOpacity = start.a;
    _alongVector = v;
    _compressedInterpolation = true;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

std::string LayerGradient::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<LayerGradient | Tag = %d>", _tag);
    return buf;
}

// ---------------------------------------------------------------- LayerMultiplex

LayerMultiplex::LayerMultiplex() = default;

LayerMultiplex::~LayerMultiplex() {
    // Slots can be null after switchToAndReleaseMe.
    for (Layer* l : _layers)
        if (l) l->release();
}

LayerMultiplex* LayerMultiplex::create() {
    auto* l = new LayerMultiplex();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& layers) {
    auto* l = new LayerMultiplex();
    if (l->initWithArray(layers)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerMultiplex* LayerMultiplex::createWithLayer(Layer* layer) {
    Vector<Layer*> layers;
    layers.pushBack(layer);
    return createWithArray(layers);
}

bool LayerMultiplex::init() {
    _enabledLayer = 0;
    return Layer::init();
}

bool LayerMultiplex::initWithArray(const Vector<Layer*>& layers) {
    if (!Layer::init()) return false;
    for (Layer* l : layers) {
        // Each layer gets one retain, held by _layers.
        l->retain();
        _layers.push_back(l);
    }
    _enabledLayer = 0;
    // Only the first layer becomes a child; the others wait for switchTo.
    if (!_layers.empty()) addChild(_layers[0]);
    return true;
}

Layer* LayerMultiplex::getLayerAt(int n) const {
    // Out-of-range indices and released slots both give null.
    return n >= 0 && n < int(_layers.size()) ? _layers[size_t(n)] : nullptr;
}

void LayerMultiplex::addLayer(Layer* layer) {
    if (!layer) {
        log("LayerMultiplex::addLayer: refused, null layer");
        return;
    }
    layer->retain();
    _layers.push_back(layer);
    // Only a first layer that has no parent is shown at once.
    if (_layers.size() == 1 && !layer->getParent()) addChild(layer);
}

void LayerMultiplex::switchTo(int n) {
    Layer* next = getLayerAt(n);
    if (!next) {
        log("LayerMultiplex::switchTo: refused, no layer at index %d", n);
        return;
    }
    // The outgoing layer leaves the tree but stays retained in _layers for a later switch.
    // Switching to the current index removes it and then adds it back.
    if (Layer* current = getLayerAt(_enabledLayer)) removeChild(current, true);
    _enabledLayer = n;
    if (!next->getParent()) addChild(next);
}

void LayerMultiplex::switchToAndReleaseMe(int n) {
    Layer* next = getLayerAt(n);
    // Switching to the shown layer is refused, since that layer would be released.
    if (!next || n == _enabledLayer) {
        log("LayerMultiplex::switchToAndReleaseMe: refused, no other layer at index %d", n);
        return;
    }
    if (Layer* current = getLayerAt(_enabledLayer)) {
        // The slot is emptied before the release, so the destructor and getLayerAt skip it, and
        // later switches to that index are refused.
        _layers[size_t(_enabledLayer)] = nullptr;
        removeChild(current, true);
        current->release();
    }
    _enabledLayer = n;
    if (!next->getParent()) addChild(next);
}

std::string LayerMultiplex::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "<LayerMultiplex | Tag = %d>", _tag);
    return buf;
}

}  // namespace cc
