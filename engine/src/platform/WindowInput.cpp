// GLFW callbacks of the game's window. They run inside glfwPollEvents, which
// the loop calls at each frame's start (before its update) and once the frame
// is drawn, just before showing it, so every listener runs on the main thread
// between frames. The director's view receives the input; a view that is not
// the desktop view (or none) gets nothing.
#include "WindowInput.h"

// Only the window calls: GL comes through GLEW, which a later source of the
// same unit may include.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>

#include "base/FrameLoop.h"
#include "base/Services.h"
#include "events/Event.h"
#include "platform/Application.h"
#include "platform/GLView.h"
#include "platform/IMEDispatcher.h"
#include "renderer/GLContext.h"

namespace cc {

namespace {

using Key = EventKeyboard::KeyCode;

GLViewImpl* view() { return dynamic_cast<GLViewImpl*>(Services::getLoop()->getOpenGLView()); }

// Window coordinates to framebuffer pixels (the same on X11; larger on scaled screens).
void toPixels(GLFWwindow* window, double& x, double& y) {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    if (ww > 0 && wh > 0 && fw > 0 && fh > 0) {
        x *= double(fw) / ww;
        y *= double(fh) / wh;
    }
}

bool g_cursorKnown = false;

void onCursor(GLFWwindow* window, double x, double y) {
    g_cursorKnown = true;
    toPixels(window, x, y);
    if (GLViewImpl* v = view()) v->onWindowCursor(float(x), float(y));
}

void onMouseButton(GLFWwindow* window, int button, int action, int) {
    if (action == GLFW_REPEAT) return;
    if (!g_cursorKnown) {  // a press before any motion: ask where the cursor is
        double x = 0.0, y = 0.0;
        glfwGetCursorPos(window, &x, &y);
        onCursor(window, x, y);
    }
    if (GLViewImpl* v = view()) v->onWindowMouseButton(button, action == GLFW_PRESS);
}

void onScroll(GLFWwindow*, double dx, double dy) {
    if (GLViewImpl* v = view()) v->onWindowScroll(float(dx), float(dy));
}

// Keys go to keyboard listeners once per press and release; the text input gets
// Backspace (repeats too) as a backward delete and Enter as the end of the text.
void onKey(GLFWwindow*, int key, int, int action, int) {
    int code = engineKeyCode(key);
    if (action != GLFW_REPEAT)
        if (GLViewImpl* v = view()) v->onWindowKey(code, action == GLFW_PRESS);
    if (action == GLFW_RELEASE) return;
    IMEDispatcher* ime = IMEDispatcher::getInstance();
    if (key == GLFW_KEY_BACKSPACE)
        ime->dispatchDeleteBackward();
    else if (key == GLFW_KEY_ENTER || key == GLFW_KEY_KP_ENTER)
        ime->dispatchInsertText("\n", 1);
}

void appendUtf8(std::string& out, unsigned int c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Typed characters, key repeats included, go to the attached text field.
void onChar(GLFWwindow*, unsigned int codepoint) {
    if (codepoint >= 0xD800 && codepoint < 0xE000) return;  // not a character
    std::string text;
    appendUtf8(text, codepoint);
    if (!text.empty()) IMEDispatcher::getInstance()->dispatchInsertText(text.data(), text.size());
}

void onFocus(GLFWwindow*, int focused) {
    if (GLViewImpl* v = view()) v->onWindowFocus(focused == GLFW_TRUE);
}

// Iconified: a drag in progress is cancelled, then the application goes to the
// background; restored: it comes back to the foreground.
void onIconify(GLFWwindow*, int iconified) {
    Application* app = Application::getInstance();
    if (iconified) {
        if (GLViewImpl* v = view()) v->onWindowFocus(false);
        if (app) app->onEnterBackground();
    } else if (app) {
        app->onEnterForeground();
    }
}

void onFramebufferSize(GLFWwindow*, int width, int height) {
    if (width <= 0 || height <= 0) return;
    GLContext::windowResized(width, height);
    if (GLViewImpl* v = view()) v->onWindowResize(width, height);
}

struct KeyPair {
    int glfw;
    Key engine;
};

const KeyPair kKeys[] = {
    {GLFW_KEY_SPACE, Key::KEY_SPACE},
    {GLFW_KEY_APOSTROPHE, Key::KEY_APOSTROPHE},
    {GLFW_KEY_COMMA, Key::KEY_COMMA},
    {GLFW_KEY_MINUS, Key::KEY_MINUS},
    {GLFW_KEY_PERIOD, Key::KEY_PERIOD},
    {GLFW_KEY_SLASH, Key::KEY_SLASH},
    {GLFW_KEY_SEMICOLON, Key::KEY_SEMICOLON},
    {GLFW_KEY_EQUAL, Key::KEY_EQUAL},
    {GLFW_KEY_LEFT_BRACKET, Key::KEY_LEFT_BRACKET},
    {GLFW_KEY_BACKSLASH, Key::KEY_BACK_SLASH},
    {GLFW_KEY_RIGHT_BRACKET, Key::KEY_RIGHT_BRACKET},
    {GLFW_KEY_GRAVE_ACCENT, Key::KEY_GRAVE},
    {GLFW_KEY_ESCAPE, Key::KEY_ESCAPE},
    {GLFW_KEY_ENTER, Key::KEY_ENTER},
    {GLFW_KEY_TAB, Key::KEY_TAB},
    {GLFW_KEY_BACKSPACE, Key::KEY_BACKSPACE},
    {GLFW_KEY_INSERT, Key::KEY_INSERT},
    {GLFW_KEY_DELETE, Key::KEY_DELETE},
    {GLFW_KEY_RIGHT, Key::KEY_RIGHT_ARROW},
    {GLFW_KEY_LEFT, Key::KEY_LEFT_ARROW},
    {GLFW_KEY_DOWN, Key::KEY_DOWN_ARROW},
    {GLFW_KEY_UP, Key::KEY_UP_ARROW},
    {GLFW_KEY_PAGE_UP, Key::KEY_PG_UP},
    {GLFW_KEY_PAGE_DOWN, Key::KEY_PG_DOWN},
    {GLFW_KEY_HOME, Key::KEY_HOME},
    {GLFW_KEY_END, Key::KEY_END},
    {GLFW_KEY_CAPS_LOCK, Key::KEY_CAPS_LOCK},
    {GLFW_KEY_SCROLL_LOCK, Key::KEY_SCROLL_LOCK},
    {GLFW_KEY_NUM_LOCK, Key::KEY_NUM_LOCK},
    {GLFW_KEY_PRINT_SCREEN, Key::KEY_PRINT},
    {GLFW_KEY_PAUSE, Key::KEY_PAUSE},
    {GLFW_KEY_KP_DECIMAL, Key::KEY_PERIOD},
    {GLFW_KEY_KP_DIVIDE, Key::KEY_KP_DIVIDE},
    {GLFW_KEY_KP_MULTIPLY, Key::KEY_KP_MULTIPLY},
    {GLFW_KEY_KP_SUBTRACT, Key::KEY_KP_MINUS},
    {GLFW_KEY_KP_ADD, Key::KEY_KP_PLUS},
    {GLFW_KEY_KP_ENTER, Key::KEY_KP_ENTER},
    {GLFW_KEY_KP_EQUAL, Key::KEY_EQUAL},
    {GLFW_KEY_LEFT_SHIFT, Key::KEY_LEFT_SHIFT},
    {GLFW_KEY_LEFT_CONTROL, Key::KEY_LEFT_CTRL},
    {GLFW_KEY_LEFT_ALT, Key::KEY_LEFT_ALT},
    {GLFW_KEY_LEFT_SUPER, Key::KEY_HYPER},
    {GLFW_KEY_RIGHT_SHIFT, Key::KEY_RIGHT_SHIFT},
    {GLFW_KEY_RIGHT_CONTROL, Key::KEY_RIGHT_CTRL},
    {GLFW_KEY_RIGHT_ALT, Key::KEY_RIGHT_ALT},
    {GLFW_KEY_RIGHT_SUPER, Key::KEY_HYPER},
    {GLFW_KEY_MENU, Key::KEY_MENU},
};

}  // namespace

int engineKeyCode(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return int(Key::KEY_A) + (key - GLFW_KEY_A);
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return int(Key::KEY_0) + (key - GLFW_KEY_0);
    if (key >= GLFW_KEY_KP_0 && key <= GLFW_KEY_KP_9) return int(Key::KEY_0) + (key - GLFW_KEY_KP_0);
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return int(Key::KEY_F1) + (key - GLFW_KEY_F1);
    for (const KeyPair& k : kKeys)
        if (k.glfw == key) return int(k.engine);
    return int(Key::KEY_NONE);
}

void installWindowInput(GLFWwindow* window) {
    if (!window) return;
    glfwSetCursorPosCallback(window, onCursor);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetScrollCallback(window, onScroll);
    glfwSetKeyCallback(window, onKey);
    glfwSetCharCallback(window, onChar);
    glfwSetWindowFocusCallback(window, onFocus);
    glfwSetWindowIconifyCallback(window, onIconify);
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
}

}  // namespace cc
