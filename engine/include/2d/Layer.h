// Layers: full-screen nodes that can take touches, keys and acceleration, and pass
// them to the script engine when scripts registered for them.
#pragma once
#include <vector>

#include "2d/Node.h"
#include "base/Acceleration.h"
#include "events/Event.h"
#include "events/Touch.h"
#include "renderer/Renderer.h"

namespace cc {

class EventListener;
class EventListenerTouchOneByOne;
class EventListenerTouchAllAtOnce;
class EventListenerKeyboard;
class EventListenerAcceleration;

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override;

    // Default handlers: each sends its event to the script engine. onTouchBegan
    // claims the touch when the script handler returns true (non-zero).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event) {}
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onAcceleration(Acceleration* acceleration, Event* event);

    // Touch handling through the director's event dispatcher.
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool enabled);
    virtual void setTouchMode(Touch::DispatchMode mode);
    virtual Touch::DispatchMode getTouchMode() const { return _touchMode; }
    virtual void setSwallowsTouches(bool swallows);
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }
    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabled(bool enabled);
    virtual bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    virtual void setAccelerometerEnabled(bool enabled);
    virtual void setAccelerometerInterval(double interval) { _accelerometerInterval = interval; }
    double getAccelerometerInterval() const { return _accelerometerInterval; }

    // The key code sent with KEYPAD_EVENT for a released key: 7 for back (and
    // escape), 18 for menu, the key's own code otherwise.
    static int keypadCode(EventKeyboard::KeyCode keyCode);

protected:
    Layer();
    ~Layer() override;
    int sendTouchToScript(int action, Touch* touch, Event* event);
    int sendTouchesToScript(int action, const std::vector<Touch*>& touches, Event* event);
    void rebuildTouchListener();

    bool _touchEnabled = false;
    bool _keyboardEnabled = false;
    bool _accelerometerEnabled = false;
    bool _swallowsTouches = true;
    double _accelerometerInterval = 0.0;
    Touch::DispatchMode _touchMode = Touch::DispatchMode::ALL_AT_ONCE;
    EventListener* _touchListener = nullptr;
    EventListenerKeyboard* _keyboardListener = nullptr;
    EventListenerAcceleration* _accelerationListener = nullptr;
};

// A layer filled with one colour: its content rectangle drawn as one quad.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);
    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    std::string getDescription() const override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Layer::draw;

protected:
    LayerColor();
    ~LayerColor() override;
    // The colours of the corners bottom-left, bottom-right, top-left, top-right.
    virtual void cornerColors(Color4B out[4]) const;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    QuadCommand _quadCommand;
    V3F_C4B_T2F_Quad _quad;
};

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& v);
    bool init() override;
    using LayerColor::initWithColor;
    virtual bool initWithColor(const Color4B& start, const Color4B& end);
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& v);
    void setCompressedInterpolation(bool compressed) { _compressedInterpolation = compressed; }
    bool isCompressedInterpolation() const { return _compressedInterpolation; }
    void setStartColor(const Color3B& color) { setColor(color); }
    const Color3B& getStartColor() const { return _realColor; }
    void setEndColor(const Color3B& color) { _endColor = color; }
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(GLubyte opacity) { _startOpacity = opacity; }
    GLubyte getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(GLubyte opacity) { _endOpacity = opacity; }
    GLubyte getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& v) { _alongVector = v; }
    const Vec2& getVector() const { return _alongVector; }
    std::string getDescription() const override;

protected:
    LayerGradient();
    ~LayerGradient() override;
    void cornerColors(Color4B out[4]) const override;
    Color3B _endColor;
    GLubyte _startOpacity = 255;
    GLubyte _endOpacity = 255;
    Vec2 _alongVector{0.f, -1.f};
    bool _compressedInterpolation = true;
};

// Holds several layers and shows one of them at a time.
class LayerMultiplex : public Layer {
public:
    static LayerMultiplex* create();
    static LayerMultiplex* createWithArray(const Vector<Layer*>& layers);
    static LayerMultiplex* createWithLayer(Layer* layer);
    bool init() override;
    virtual bool initWithArray(const Vector<Layer*>& layers);
    // Null is refused.
    void addLayer(Layer* layer);
    // An index outside the layers is refused.
    void switchTo(int n);
    // Switches and drops the current layer from the multiplex: its slot stays
    // empty, and switching to an empty slot is refused.
    void switchToAndReleaseMe(int n);
    int getEnabledLayer() const { return _enabledLayer; }
    ssize_t getLayerCount() const { return ssize_t(_layers.size()); }
    // Null for an empty slot or an index outside the layers.
    Layer* getLayerAt(int n) const;
    std::string getDescription() const override;

protected:
    LayerMultiplex();
    ~LayerMultiplex() override;
    int _enabledLayer = 0;
    std::vector<Layer*> _layers;  // retained; null for a released slot
};

}  // namespace cc
