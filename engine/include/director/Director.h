// The director: runs frames (scheduler, scene switch, visit, pool drain), keeps the
// scene stack and the view. What it hands out (its objects, the frame clock, the
// win size) stands in base/Services.h, the matrix stacks in renderer/MatrixStacks.h;
// its getters and setters of those forward there. It is the frame loop that the
// files below it reach through base/FrameLoop.h.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "base/FrameLoop.h"
#include "base/Ref.h"
#include "base/Services.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Mat4.h"
#include "math/Size.h"
#include "math/Vec2.h"
#include "renderer/MatrixStacks.h"

namespace cc {

class ActionManager;
class Console;
class EventDispatcher;
class GLView;
class Label;
class Node;
class Scene;
class Scheduler;
class TextureCache;

class Director : public Ref, public FrameLoop {
public:
    enum class Projection { _2D = 0, _3D = 1, CUSTOM = 2, DEFAULT = _3D };

    static Director* getInstance();
    virtual bool init();

    // One frame: clock, scheduled work, scene switch, visit, pool drain. A call
    // made while a frame is running does nothing.
    void mainLoop() override;
    // Scene switch, visit of the running scene and rendering of its commands;
    // inside a frame it does nothing.
    virtual void drawScene();
    // The visit and rendering alone, also once the loop has ended (not once
    // the scenes are purged), outside a frame (base/FrameLoop.h).
    void redrawFrame() override;
    // True while the running scene is being visited (commands queue for the frame).
    bool isVisitingScene() const override { return _visitingScene; }
    // The colour the frame is cleared to (default black).
    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    // Batches and vertices drawn by the last frame; the stats text last shown.
    ssize_t getDrawnBatches() const { return _lastDrawnBatches; }
    ssize_t getDrawnVertices() const { return _lastDrawnVertices; }
    const std::string& getStatsText() const { return _statsText; }
    // Ends the main loop; the next frame purges the scenes.
    void end() override;
    bool isEnded() const override { return _ended; }

    virtual void stopAnimation();
    virtual void startAnimation();
    bool isAnimating() const override { return _animating; }
    int stopAnimationCount() const { return _stopAnimationCount; }
    int startAnimationCount() const { return _startAnimationCount; }

    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    float getDeltaTime() const { return _deltaTime; }
    unsigned int getTotalFrames() const { return Services::getTotalFrames(); }
    double getTotalTime() const { return _totalTime; }
    // Every frame advances the clock by this step (0: real time).
    void setFixedDeltaTime(float dt) { Services::setFixedDeltaTime(dt); }
    float getFixedDeltaTime() const { return Services::getFixedDeltaTime(); }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool zero) { _nextDeltaTimeZero = zero; }
    double getAnimationInterval() const { return Services::getAnimationInterval(); }
    // A non-positive interval is refused.
    void setAnimationInterval(double interval);
    float getFrameRate() const { return _frameRate; }
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool display) { _displayStats = display; }

    // --- scenes. Changes take effect at the start of the next frame. Null is refused.
    Scene* getRunningScene() const override { return _runningScene; }
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    // Level 0 ends the director; a level at or above the stack size does nothing.
    void popToSceneStackLevel(int level);
    void replaceScene(Scene* scene) override;
    bool isSendCleanupToScene() const override { return _sendCleanupToScene; }
    // The scene the next frame's switch brings in (null when none is asked for).
    Scene* getPendingScene() const override { return _nextScene; }
    ssize_t getSceneCount() const { return _scenesStack.size(); }
    // Drawn after the running scene; retained.
    Node* getNotificationNode() const override { return _notificationNode; }
    void setNotificationNode(Node* node);

    // --- view and sizes
    GLView* getOpenGLView() const override { return _openGLView; }
    // Takes the view's design resolution for the win size; null is refused.
    void setOpenGLView(GLView* view) override;
    Size getWinSize() const { return Services::getWinSize(); }
    Size getWinSizeInPixels() const;
    // Without a view the win size is kept as set here.
    void setWinSize(const Size& size) { Services::setWinSize(size); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Vec2 convertToGL(const Vec2& uiPoint) const { return Services::convertToGL(uiPoint); }
    Vec2 convertToUI(const Vec2& glPoint) const { return Services::convertToUI(glPoint); }
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scale);
    float getZEye() const { return Services::getZEye(); }
    void setViewport() override;
    void setProjection(Projection projection);
    Projection getProjection() const { return _projection; }
    bool isProjection2D() const override { return _projection == Projection::_2D; }
    void setAlphaBlending(bool on) { _alphaBlending = on; }
    void setDepthTest(bool on) { _depthTest = on; }
    void setGLDefaultValues() override;
    void setDefaultValues();
    void purgeCachedData();

    // --- matrix stacks. An unknown stack type is refused (logged; getMatrix gives identity).
    void pushMatrix(MATRIX_STACK_TYPE type) { MatrixStacks::push(type, "Director::pushMatrix"); }
    void popMatrix(MATRIX_STACK_TYPE type) { MatrixStacks::pop(type, "Director::popMatrix"); }
    void loadIdentityMatrix(MATRIX_STACK_TYPE type) {
        MatrixStacks::loadIdentity(type, "Director::loadIdentityMatrix");
    }
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) { MatrixStacks::load(type, mat, "Director::loadMatrix"); }
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
        MatrixStacks::multiply(type, mat, "Director::multiplyMatrix");
    }
    Mat4 getMatrix(MATRIX_STACK_TYPE type) const { return MatrixStacks::get(type, "Director::getMatrix"); }
    void resetMatrixStack() { MatrixStacks::reset(); }
    size_t getMatrixStackDepth(MATRIX_STACK_TYPE type) const {
        return MatrixStacks::depth(type, "Director::getMatrixStackDepth");
    }

    // --- services (null is refused)
    Scheduler* getScheduler() const { return Services::getScheduler(); }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return Services::getActionManager(); }
    void setActionManager(ActionManager* manager);
    EventDispatcher* getEventDispatcher() const { return Services::getEventDispatcher(); }
    void setEventDispatcher(EventDispatcher* dispatcher);
    // The process-wide texture cache.
    TextureCache* getTextureCache() const;
    // The console is created on first use; it is polled at the start of each frame.
    Console* getConsole();
    // Runs the function once, after the next frame has been drawn and before
    // it is shown (screen captures read the frame there).
    void runAfterNextDraw(const std::function<void()>& work) override;

protected:
    Director();
    ~Director() override;

private:
    void calculateDeltaTime();
    void renderFrame();
    void setWindowViewport();
    void showStats();
    void setNextScene();
    void purgeScenes();
    // The scene the next switch brings in is held from the moment it is named.
    void setPendingScene(Scene* scene);
    // Clears the pending scene and hands its reference to the caller.
    Scene* takePendingScene();
    Scene* nextAfterPop() const;
    void sendSceneAway(Scene* scene);

    bool _initialized = false;
    bool _ended = false;
    bool _purged = false;
    bool _animating = true;
    bool _paused = false;
    bool _inFrame = false;
    bool _nextDeltaTimeZero = true;
    int _stopAnimationCount = 0;
    int _startAnimationCount = 0;
    float _deltaTime = 0.f;
    double _totalTime = 0;
    double _lastUpdate = 0;
    float _frameRate = 0.f;
    float _secondsPerFrame = 0.f;
    bool _displayStats = false;
    bool _visitingScene = false;
    bool _noContextReported = false;
    Color4F _clearColor{0.f, 0.f, 0.f, 1.f};
    ssize_t _lastDrawnBatches = 0, _lastDrawnVertices = 0;
    std::string _statsText;
    Label* _statsLabel = nullptr;
    float _contentScaleFactor = 1.f;
    Projection _projection = Projection::DEFAULT;
    bool _alphaBlending = true;
    bool _depthTest = false;
    Size _projectionSize;

    Scene* _runningScene = nullptr;  // retained
    Scene* _nextScene = nullptr;     // retained
    bool _sendCleanupToScene = false;
    Vector<Scene*> _scenesStack;
    Node* _notificationNode = nullptr;
    GLView* _openGLView = nullptr;
    Console* _console = nullptr;
    std::vector<std::function<void()>> _afterDraw;
};

}  // namespace cc
