// The process's one GL context. With a display (DISPLAY or WAYLAND_DISPLAY set)
// and GAME_HOST_HEADLESS not 1 it is a GLFW window; otherwise a headless EGL
// surfaceless context on Mesa (desktop GL, compatibility profile) that draws into
// an offscreen framebuffer of the same size. When neither can be made the engine
// runs without drawing: available() stays false and drawing is skipped.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace cc {

struct GLContextAttrs;

class GLContext {
public:
    enum class Kind { NONE = 0, WINDOW = 1, HEADLESS = 2 };

    // Makes the context once (later calls only resize it); true when one exists.
    // A failure is logged once and the engine keeps running without drawing.
    static bool create(int width, int height, const GLContextAttrs& attrs, const std::string& title);
    // The same, forcing the headless kind (tests, benchmarks).
    static bool createHeadless(int width, int height);
    static bool available();
    static Kind kind();
    // Closes the window or the headless context and the display, which ends
    // the driver's threads; the driver's libraries stay loaded. No context can
    // be made after it.
    static void destroy();

    // The longest side of a drawing surface, in pixels.
    static constexpr int kMaxSurfaceSide = 16384;

    // Gives the drawing surface a new size in pixels (sides 1 to kMaxSurfaceSide);
    // a window is resized.
    static void resize(int width, int height);
    static int width();
    static int height();
    // The framebuffer the frame is drawn into: 0 for a window, the offscreen one
    // when headless.
    static unsigned int defaultFramebuffer();
    static int maxTextureSize();
    // GL_MAX_VIEWPORT_DIMS of the context (0 x 0 without one).
    static int maxViewportWidth();
    static int maxViewportHeight();

    // With a window: delivers its events (GLFW's callbacks run inside). The
    // loop calls it at each frame's start, so that what came while the last
    // frame was shown reaches the listeners before this frame's update.
    static void pollEvents();
    // Delivers the window's events that came while the frame was drawn, then
    // shows the frame; headless it finishes the frame. A capture asked for is
    // written first, from the finished frame.
    static void swapBuffers();
    // The same without delivering events: a frame drawn again after the
    // loop's end is kept (as keepLastFrame's test says) and shown.
    static void showFrame();
    // Writes the next finished frame as a PNG file, just before it is shown.
    static void captureNextFrame(const std::string& path);
    // True when the last capture asked for was written.
    static bool lastCaptureWritten();
    // While set, the swap of a frame that isLast calls the last one (asked
    // once the window's events that came while it was drawn are delivered,
    // before it is shown) keeps a copy of it: a scripted run that saves its
    // last frame, whenever the run ends, copies one frame, not every one.
    // Null stops it.
    static void keepLastFrame(std::function<bool()> isLast);
    // True once a frame was kept.
    static bool frameKept();
    // True when the frame shown last was kept (an end that came while it was
    // shown, or after, finds it gone from the back buffer).
    static bool shownFrameKept();
    // Writes the last kept frame as an opaque PNG file; false when none was
    // kept at the surface's size, or it could not be written.
    static bool saveKeptFrame(const std::string& path);
    // True once the window was asked to close.
    static bool shouldClose();
    // The player resized the window: the surface takes its new size (pixels).
    static void windowResized(int width, int height);
    // With a window: waits up to this long for its events and delivers them
    // (the loop of a game in the background). Without one it returns at once.
    static void waitEvents(double seconds);

    // Drawing that may write the depth or stencil buffer while neither test
    // is left on (a test switched on and off within a frame, a clear of
    // either) says so here.
    static void noteDepthStencilWrite();
    // The buffers a frame's clear of the bound framebuffer clears: the colour
    // always; headless, the depth and stencil only when the frame before may
    // have written them (noted, or a depth or stencil test on at this clear).
    // Unwritten, they still hold the last clear's values, and llvmpipe's
    // clear of them costs more than that of the colour.
    static unsigned int frameClearBits();

    // RGBA pixels of the rectangle of the bound framebuffer, top row first.
    static bool readPixels(int x, int y, int w, int h, std::vector<unsigned char>* rgba);
    // The default framebuffer written as a PNG file; false without a context.
    static bool saveFrame(const std::string& path);
    // True (and nothing logged) with a context; false after logging "what: no GL context".
    static bool require(const char* what);
};

}  // namespace cc
