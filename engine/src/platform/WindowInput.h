// The window's callbacks: GLFW input and window events turned into the GL
// view's entry points, the text input dispatcher and the application's
// background and foreground steps.
#pragma once

struct GLFWwindow;

namespace cc {

// Installs every callback on the window (once, right after it is made).
void installWindowInput(GLFWwindow* window);
// The engine key code of a GLFW key (EventKeyboard::KeyCode), 0 when it has none.
int engineKeyCode(int glfwKey);

}  // namespace cc
