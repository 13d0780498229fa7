// The view the director draws into: frame size, design resolution and its policy,
// viewport and scissor. Without a window it is a record-tier view of a fixed frame.
#pragma once
#include <string>
#include <vector>

#include "base/Ref.h"
#include "math/Rect.h"

namespace cc {

struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
};

enum class ResolutionPolicy {
    // The whole design area is visible and fills the frame; aspect not kept.
    EXACT_FIT = 0,
    // The frame is filled, aspect kept; parts of the design area may be cut.
    NO_BORDER = 1,
    // The whole design area is visible, aspect kept; borders may appear.
    SHOW_ALL = 2,
    // The design height is kept; the width follows the frame.
    FIXED_HEIGHT = 3,
    // The design width is kept; the height follows the frame.
    FIXED_WIDTH = 4,
    UNKNOWN = 5,
};

class Touch;

class GLView : public Ref {
public:
    static void setGLContextAttrs(GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    virtual void end();
    virtual bool isOpenGLReady() { return false; }
    virtual void swapBuffers() { ++_swapCount; }
    virtual void setIMEKeyboardState(bool open) { _imeOpen = open; }
    virtual bool windowShouldClose() { return _shouldClose; }
    virtual void pollEvents() {}

    virtual const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float zoom) {
        if (zoom > 0.f) _frameZoomFactor = zoom;
    }
    virtual float getFrameZoomFactor() const { return _frameZoomFactor; }
    virtual bool setContentScaleFactor(float scale);
    virtual float getContentScaleFactor() const { return _contentScaleFactor; }
    virtual bool isRetinaDisplay() const { return false; }
    virtual int getRetinaFactor() const { return 1; }

    // The visible part of the design area, in design units.
    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    // A zero width or height, or an unknown policy, is refused.
    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled() { return _scissorEnabled; }
    virtual Rect getScissorRect() const { return _scissorRect; }
    void setScissorEnabled(bool enabled) { _scissorEnabled = enabled; }
    const Rect& getViewPortRect() const { return _viewPortRect; }
    // The last viewport set through setViewPortInPoints, in frame pixels.
    const Rect& getLastViewport() const { return _lastViewport; }

    virtual void setViewName(const std::string& name) { _viewName = name; }
    const std::string& getViewName() const { return _viewName; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Touches from the platform, in frame pixels; ids index a table of at most
    // EventTouch::MAX_TOUCHES touches. Unknown ids in moves and ends are ignored.
    virtual void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
    // The touches now down.
    std::vector<Touch*> getAllTouches() const;
    unsigned int getSwapCount() const { return _swapCount; }
    bool isEnded() const { return _ended; }

protected:
    GLView();
    ~GLView() override;
    void updateDesignResolutionSize();
    void handleTouchesOfEndOrCancel(int eventCode, int num, intptr_t ids[], float xs[], float ys[]);

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    Rect _scissorRect;
    Rect _lastViewport;
    bool _scissorEnabled = false;
    std::string _viewName;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    ResolutionPolicy _resolutionPolicy = ResolutionPolicy::UNKNOWN;
    float _frameZoomFactor = 1.f;
    float _contentScaleFactor = 1.f;
    bool _imeOpen = false;
    bool _shouldClose = false;
    bool _ended = false;
    unsigned int _swapCount = 0;
};

// The desktop view. With a window (see renderer/GLContext.h) the frame is the
// window: the window's input arrives through the onWindow entry points, and a
// frame size set on the director's view resizes the window. Without a window
// it keeps its frame size and has no input.
class GLViewImpl : public GLView {
public:
    static GLViewImpl* create(const std::string& viewName);
    static GLViewImpl* createWithRect(const std::string& viewName, Rect rect, float frameZoomFactor = 1.0f);
    static GLViewImpl* createWithFullScreen(const std::string& viewName);
    bool windowShouldClose() override;
    void end() override;
    void setFrameSize(float width, float height) override;

    // Window input. Positions are window pixels, origin at the top left.
    // The left button is touch 0 as well as a mouse button; buttons are
    // EventMouse::MouseButton values (other buttons keep their own numbers).
    void onWindowMouseButton(int button, bool pressed);
    void onWindowCursor(float x, float y);
    // Wheel notches: dy > 0 when the wheel turns away from the player.
    void onWindowScroll(float dx, float dy);
    // An engine key code (EventKeyboard::KeyCode); repeats are not given.
    void onWindowKey(int keyCode, bool pressed);
    // Losing the focus cancels the touch of a drag.
    void onWindowFocus(bool focused);
    // The window's new size in pixels: the frame follows it, the design
    // resolution and its policy stay.
    void onWindowResize(int width, int height);
    bool isMouseTouchDown() const { return _mouseTouchDown; }

protected:
    GLViewImpl();
    ~GLViewImpl() override;
    bool initWithRect(const std::string& viewName, Rect rect, float frameZoomFactor);
    void dispatchMouse(int type, int button, float scrollX, float scrollY);
    void endMouseTouch(bool cancelled);

    float _cursorX = 0.f, _cursorY = 0.f;
    bool _mouseTouchDown = false;
    unsigned int _buttonsDown = 0;  // bit per button: a press or release is given once
};

}  // namespace cc
