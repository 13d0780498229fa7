// The GL context: a GLFW window when a display exists, else EGL surfaceless on
// Mesa with an offscreen framebuffer. GL entry points come through GLEW.
#include "renderer/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

#include "base/Log.h"
#include "base/Services.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "platform/WindowInput.h"

namespace cc {

namespace {

struct ContextState {
    GLContext::Kind kind = GLContext::Kind::NONE;
    bool tried = false;
    int width = 0, height = 0;
    GLFWwindow* window = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0, colorBuffer = 0, depthStencilBuffer = 0;
    int maxTextureSize = 0;
    int maxViewport[2] = {0, 0};
    std::string capturePath;
    bool captureWritten = false;
    // The copy of the last frame shown, made at the swap of the frame that
    // `lastFrame` calls the last (once the window's events of that frame are
    // delivered), so that a run that ends itself can still save what was
    // shown last: after the swap a window's back buffer holds nothing sure.
    std::function<bool()> lastFrame;
    bool frameKept = false;
    // True when the frame shown last is the one kept.
    bool shownFrameKept = false;
    GLuint keptFramebuffer = 0, keptColorBuffer = 0;
    int keptWidth = 0, keptHeight = 0;
    // The headless depth and stencil buffers may hold something else than the
    // last frame clear's values (new buffers hold nothing defined).
    bool depthStencilWritten = true;
};

ContextState& state() {
    static ContextState s;
    return s;
}

// Takes one more reference to every library loaded now, never given back, so
// that closing the display unloads none of them.
void keepLoadedLibraries() {
    dl_iterate_phdr(
        [](struct dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0])
                (void)dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

bool displayPresent() {
    const char* headless = getenv("GAME_HOST_HEADLESS");
    if (headless && strcmp(headless, "1") == 0) return false;
    const char* x = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// glewInit over an EGL context reports that no GLX display exists although the
// entry points did load: that result is accepted once they are there.
bool loadEntryPoints() {
    glewExperimental = GL_TRUE;
    GLenum result = glewInit();
    bool loaded = glCreateProgram != nullptr && glGenFramebuffers != nullptr && glBindBuffer != nullptr;
#ifdef GLEW_ERROR_NO_GLX_DISPLAY
    if (result == GLEW_ERROR_NO_GLX_DISPLAY && loaded) return true;
#endif
    if (result != GLEW_OK) {
        log("GLContext: GLEW failed: %s", reinterpret_cast<const char*>(glewGetErrorString(result)));
        return false;
    }
    if (!loaded) log("GLContext: GL 2.1 entry points are missing");
    return loaded;
}

void makeOffscreenBuffers(ContextState& s) {
    if (!s.framebuffer) {
        glGenFramebuffers(1, &s.framebuffer);
        glGenRenderbuffers(1, &s.colorBuffer);
        glGenRenderbuffers(1, &s.depthStencilBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, s.colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, s.width, s.height);
    glBindRenderbuffer(GL_RENDERBUFFER, s.depthStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, s.width, s.height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, s.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthStencilBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.depthStencilBuffer);
    s.depthStencilWritten = true;
}

// Copies the finished frame (width x height) into the kept framebuffer,
// which takes the frame's size first. The bindings and the scissor test are
// put back as they were.
void keepFrame(ContextState& s, int width, int height) {
    GLint read = 0, draw = 0, renderbuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    if (!s.keptFramebuffer) {
        glGenFramebuffers(1, &s.keptFramebuffer);
        glGenRenderbuffers(1, &s.keptColorBuffer);
    }
    if (s.keptWidth != width || s.keptHeight != height) {
        glBindRenderbuffer(GL_RENDERBUFFER, s.keptColorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.keptFramebuffer);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.keptColorBuffer);
        s.keptWidth = width;
        s.keptHeight = height;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.framebuffer);
    if (s.kind == GLContext::Kind::WINDOW) glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.keptFramebuffer);
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(renderbuffer));
    s.frameKept = true;
    log("GLContext: kept the last frame (%d x %d)", width, height);
}

// Writes the framebuffer's pixels as an opaque PNG file of the frame's size.
bool saveFramebuffer(ContextState& s, GLuint framebuffer, bool backBuffer, const std::string& path) {
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (backBuffer) glReadBuffer(GL_BACK);
    std::vector<unsigned char> pixels;
    bool ok = GLContext::readPixels(0, 0, s.width, s.height, &pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    if (!ok) return false;
    // The file shows what the player sees: the framebuffer's alpha is no part
    // of it, so every pixel is saved opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    Image* image = new Image();
    ok = image->initWithRGBAData(pixels.data(), s.width, s.height) && image->saveToFile(path, false);
    image->release();
    if (!ok) log("GLContext::saveFrame: could not write '%s'", path.c_str());
    return ok;
}

bool createEgl(ContextState& s) {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        log("GLContext: no EGL surfaceless display");
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        log("GLContext: EGL offers no desktop GL");
        eglTerminate(display);
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 2,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 1,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        log("GLContext: no EGL context (error 0x%x)", eglGetError());
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        return false;
    }
    s.display = display;
    s.context = context;
    if (!loadEntryPoints()) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, context);
        eglTerminate(display);
        s.display = EGL_NO_DISPLAY;
        s.context = EGL_NO_CONTEXT;
        return false;
    }
    makeOffscreenBuffers(s);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("GLContext: the offscreen framebuffer is incomplete");
        return false;
    }
    s.kind = GLContext::Kind::HEADLESS;
    return true;
}

bool createWindow(ContextState& s, const GLContextAttrs& attrs, const std::string& title) {
    if (!glfwInit()) {
        log("GLContext: GLFW could not start");
        return false;
    }
    glfwWindowHint(GLFW_RED_BITS, attrs.redBits);
    glfwWindowHint(GLFW_GREEN_BITS, attrs.greenBits);
    glfwWindowHint(GLFW_BLUE_BITS, attrs.blueBits);
    glfwWindowHint(GLFW_ALPHA_BITS, attrs.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, attrs.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencilBits);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    GLFWwindow* window = glfwCreateWindow(s.width, s.height, title.c_str(), nullptr, nullptr);
    if (!window) {
        log("GLContext: no window could be opened");
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    if (!loadEntryPoints()) {
        glfwDestroyWindow(window);
        glfwTerminate();
        return false;
    }
    s.window = window;
    s.kind = GLContext::Kind::WINDOW;
    installWindowInput(window);
    return true;
}

bool finishCreation(ContextState& s) {
#ifdef __GLIBC__
    // Mesa's software rasterizer takes a frame's scene memory from the heap
    // while the frame draws and frees it when the frame is flushed. That
    // memory lies at the top of the heap, so the C library would hand it
    // back to the kernel at every frame's end and the next frame would fault
    // it in again page by page: a third of the CPU time of a headless frame
    // of 1,000 sprites, and of a frame of 20,000 batched sprites in a window.
    // Up to 64 MB freed at the top of the heap stay there for the next frame.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, s.maxViewport);
    glViewport(0, 0, s.width, s.height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    log("GLContext: %s, %s (%s)", s.kind == GLContext::Kind::WINDOW ? "window" : "headless",
        reinterpret_cast<const char*>(glGetString(GL_VERSION)),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool validSize(int w, int h) {
    return w >= 1 && h >= 1 && w <= GLContext::kMaxSurfaceSide && h <= GLContext::kMaxSurfaceSide;
}

bool createKind(int width, int height, const GLContextAttrs* attrs, const std::string& title, bool window) {
    ContextState& s = state();
    if (s.kind != GLContext::Kind::NONE) {
        GLContext::resize(width, height);
        return true;
    }
    if (s.tried) return false;
    s.tried = true;
    if (!validSize(width, height)) {
        width = 960;
        height = 640;
    }
    s.width = width;
    s.height = height;
    bool made = window && attrs ? createWindow(s, *attrs, title) : false;
    if (!made) made = createEgl(s);
    if (!made) {
        log("GLContext: no GL context; the game runs without drawing");
        return false;
    }
    return finishCreation(s);
}

}  // namespace

bool GLContext::create(int width, int height, const GLContextAttrs& attrs, const std::string& title) {
    return createKind(width, height, &attrs, title, displayPresent());
}

bool GLContext::createHeadless(int width, int height) { return createKind(width, height, nullptr, "", false); }

bool GLContext::available() { return state().kind != Kind::NONE; }
GLContext::Kind GLContext::kind() { return state().kind; }
int GLContext::width() { return state().width; }
int GLContext::height() { return state().height; }
unsigned int GLContext::defaultFramebuffer() { return state().framebuffer; }
int GLContext::maxTextureSize() { return state().maxTextureSize; }
int GLContext::maxViewportWidth() { return state().maxViewport[0]; }
int GLContext::maxViewportHeight() { return state().maxViewport[1]; }

void GLContext::destroy() {
    ContextState& s = state();
    if (s.kind == Kind::NONE) return;
    // The driver's threads (its rasterizer's, its shader cache's) end only
    // with its screen, which closing the display takes down. The driver's
    // libraries stay mapped all the same, so that what they keep until exit
    // is still named by its library in a leak report.
    keepLoadedLibraries();
    if (s.keptFramebuffer) {
        glDeleteFramebuffers(1, &s.keptFramebuffer);
        glDeleteRenderbuffers(1, &s.keptColorBuffer);
    }
    s.keptFramebuffer = s.keptColorBuffer = 0;
    s.keptWidth = s.keptHeight = 0;
    s.frameKept = s.shownFrameKept = false;
    if (s.kind == Kind::WINDOW) {
        glfwDestroyWindow(s.window);
        glfwTerminate();
    } else {
        glDeleteFramebuffers(1, &s.framebuffer);
        glDeleteRenderbuffers(1, &s.colorBuffer);
        glDeleteRenderbuffers(1, &s.depthStencilBuffer);
        eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(s.display, s.context);
        eglTerminate(s.display);
        eglReleaseThread();
    }
    s.kind = Kind::NONE;
    s.window = nullptr;
    s.display = EGL_NO_DISPLAY;
    s.context = EGL_NO_CONTEXT;
    s.framebuffer = s.colorBuffer = s.depthStencilBuffer = 0;
}

void GLContext::resize(int width, int height) {
    ContextState& s = state();
    if (s.kind == Kind::NONE || !validSize(width, height) || (width == s.width && height == s.height)) return;
    s.width = width;
    s.height = height;
    if (s.kind == Kind::WINDOW) {
        glfwSetWindowSize(s.window, width, height);
    } else {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        makeOffscreenBuffers(s);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    }
}

void GLContext::noteDepthStencilWrite() { state().depthStencilWritten = true; }

unsigned int GLContext::frameClearBits() {
    constexpr GLbitfield all = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    ContextState& s = state();
    // A window's buffers are cleared whole: after a swap its buffers hold
    // nothing sure, and a tiled GPU takes a clear as leave to skip loading them.
    if (s.kind != Kind::HEADLESS) return all;
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (GLuint(bound) != s.framebuffer) return all;
    // A test on now was on when the last frame ended, and stays on for the
    // coming one: both may write.
    const bool on = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE || glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    const bool written = s.depthStencilWritten || on;
    s.depthStencilWritten = on;
    return written ? all : GL_COLOR_BUFFER_BIT;
}

void GLContext::captureNextFrame(const std::string& path) {
    state().capturePath = path;
    state().captureWritten = false;
}

bool GLContext::lastCaptureWritten() { return state().captureWritten; }

void GLContext::keepLastFrame(std::function<bool()> isLast) { state().lastFrame = std::move(isLast); }

bool GLContext::frameKept() { return available() && state().frameKept; }

bool GLContext::saveKeptFrame(const std::string& path) {
    if (!require("GLContext::saveKeptFrame")) return false;
    ContextState& s = state();
    // A resize after the last swap leaves the kept copy at the old size.
    if (!s.frameKept || s.keptWidth != s.width || s.keptHeight != s.height) return false;
    return saveFramebuffer(s, s.keptFramebuffer, false, path);
}

namespace {

#ifdef GAME_HOST_TEST_SEAMS
// A seam of the test build: while the file GAME_HOST_TEST_SWAP_HOLD names
// exists, a frame waits before it is shown, with its number (the frame count)
// written into the file, so that a window test can send input that reaches
// the game while a frame is being shown. The wait is bounded (60 s).
void holdBeforeShowing() {
    static const char* const path = getenv("GAME_HOST_TEST_SWAP_HOLD");
    if (!path || !*path) return;
    const int fd = open(path, O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) return;
    char number[16];
    const int length = snprintf(number, sizeof number, "%u\n", Services::getTotalFrames());
    const bool written = length > 0 && write(fd, number, size_t(length)) == length;
    close(fd);
    if (!written) return;
    log("GLContext: frame %u held before it is shown", Services::getTotalFrames());
    for (int waited = 0; waited < 60000 && access(path, F_OK) == 0; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
#endif

// Finishes the drawn frame: a capture asked for is written, the window's
// events are delivered when asked (deliverEvents), the frame is kept when
// keepLastFrame's test calls it the last, and it is shown.
void finishFrame(bool deliverEvents) {
    ContextState& s = state();
    if (!s.capturePath.empty()) {
        std::string path;
        path.swap(s.capturePath);
        s.captureWritten = GLContext::saveFrame(path);
    }
    // A resize among the events leaves the frame at the size it was drawn.
    const int drawnWidth = s.width, drawnHeight = s.height;
    if (deliverEvents) GLContext::pollEvents();
    s.shownFrameKept = s.lastFrame && s.kind != GLContext::Kind::NONE && s.lastFrame();
    if (s.shownFrameKept) keepFrame(s, drawnWidth, drawnHeight);
#ifdef GAME_HOST_TEST_SEAMS
    holdBeforeShowing();
#endif
    if (s.kind == GLContext::Kind::WINDOW) {
        glfwSwapBuffers(s.window);
    } else if (s.kind == GLContext::Kind::HEADLESS) {
        glFlush();
    }
}

}  // namespace

void GLContext::pollEvents() {
    if (state().kind == Kind::WINDOW) glfwPollEvents();
}

// The window's events that came while the frame was drawn are delivered
// before it is shown, so that a frame after which the game ends (a key that
// ends it, the window closed) is known as the last one while it is still in
// the back buffer. Those that come while it is shown reach the next frame's
// start (Application::run polls there), before that frame's update.
void GLContext::swapBuffers() { finishFrame(true); }

void GLContext::showFrame() { finishFrame(false); }

bool GLContext::shownFrameKept() { return available() && state().shownFrameKept; }

bool GLContext::shouldClose() {
    ContextState& s = state();
    return s.kind == Kind::WINDOW && glfwWindowShouldClose(s.window);
}

void GLContext::windowResized(int width, int height) {
    ContextState& s = state();
    if (s.kind != Kind::WINDOW || !validSize(width, height)) return;
    s.width = width;
    s.height = height;
}

void GLContext::waitEvents(double seconds) {
    ContextState& s = state();
    if (s.kind != Kind::WINDOW) return;
    glfwWaitEventsTimeout(seconds > 0.0 ? seconds : 0.0);
}

bool GLContext::readPixels(int x, int y, int w, int h, std::vector<unsigned char>* rgba) {
    if (!available() || !rgba || w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    std::vector<unsigned char> rows(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    rgba->resize(rows.size());
    size_t stride = size_t(w) * 4;
    for (int row = 0; row < h; ++row)
        memcpy(rgba->data() + size_t(row) * stride, rows.data() + size_t(h - 1 - row) * stride, stride);
    return true;
}

bool GLContext::saveFrame(const std::string& path) {
    if (!require("GLContext::saveFrame")) return false;
    ContextState& s = state();
    return saveFramebuffer(s, s.framebuffer, s.kind == Kind::WINDOW, path);
}

bool GLContext::require(const char* what) {
    if (available()) return true;
    log("%s: no GL context", what);
    return false;
}

}  // namespace cc
