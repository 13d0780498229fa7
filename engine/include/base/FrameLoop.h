// The frame loop as the files below it see it, on the ground floor so that none
// of them reaches up to the director: the running scene and the one the next
// frame brings in, the notification node, whether the running scene is being
// visited, the projection, work run after the next draw, the loop's view, its
// steps and its end. The director is the loop (director/Director.h derives from
// this); Services::getLoop() gives it.
#pragma once
#include <functional>

namespace cc {

class GLView;
class Node;
class Scene;

class FrameLoop {
public:
    // --- scenes
    virtual Scene* getRunningScene() const = 0;
    // The scene the next frame's switch brings in (null when none is asked for).
    virtual Scene* getPendingScene() const = 0;
    virtual bool isSendCleanupToScene() const = 0;
    virtual void replaceScene(Scene* scene) = 0;
    // Drawn after the running scene.
    virtual Node* getNotificationNode() const = 0;

    // --- drawing. True while the running scene is being visited (commands
    // queue for the frame); outside it a scene or a render texture renders at once.
    virtual bool isVisitingScene() const = 0;
    // Runs the function once, after the next frame has been drawn and before it is shown.
    virtual void runAfterNextDraw(const std::function<void()>& work) = 0;
    // True when the loop draws with the orthographic (2D) projection.
    virtual bool isProjection2D() const = 0;

    // --- the view and the loop's steps
    virtual GLView* getOpenGLView() const = 0;
    virtual void setOpenGLView(GLView* view) = 0;
    // The projection and the viewport again, after the win size changed.
    virtual void setGLDefaultValues() = 0;
    virtual void setViewport() = 0;
    virtual void mainLoop() = 0;
    // Draws the running scene once more as it stands (no update, no scene
    // switch), even once the loop has ended: the last frame of a run whose
    // end came after its frame was shown, for the run's screenshot.
    virtual void redrawFrame() = 0;
    virtual void end() = 0;
    virtual bool isEnded() const = 0;
    virtual bool isAnimating() const = 0;

protected:
    ~FrameLoop() = default;
};

}  // namespace cc
