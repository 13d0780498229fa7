// Module "cc": the bindings of cc.GLView and cc.GLViewImpl.
#include "platform/GLView.h"

#include "bindings/cc/lua_cc_module.h"

namespace {
// The GL context attributes have no Lua form that can be read: every reading fails.
struct UnreadableContextAttrs {};
}  // namespace

namespace binding {
// This specialization lets functions with an UnreadableContextAttrs parameter be bound at all. The
// int Holder is only a placeholder, since no value is ever read into it.
template <>
struct Arg<UnreadableContextAttrs> {
    using Holder = int;
    // The read ignores the state, index and holder and returns false in every case, so no Lua
    // value is ever accepted for this parameter type.
    static bool read(lua_State*, int, int&) { return false; }
    // Whatever the holder holds, pass returns an empty struct. The struct carries no data for a
    // callee to use.
    static UnreadableContextAttrs pass(int) { return {}; }
};

// The attributes reach scripts as a table of their six bit depths.
template <>
struct ValuePusher<cc::GLContextAttrs> {
    // The flag marks this pusher as provided, so GLContextAttrs results, such as that of
    // getGLContextAttrs below, have a push form.
    static constexpr bool exists = true;
    static void push(lua_State* L, const cc::GLContextAttrs& a) {
        // The new table reserves no array slots and six hash slots, one for each named field set
        // below.
        lua_createtable(L, 0, 6);
        // The local key-value array pairs each field name with its member, so one loop fills the
        // table. A new bit depth only needs a new entry here plus a larger size in
        // lua_createtable.
        const struct {
            const char* key;
            int value;
        } fields[] = {{"redBits", a.redBits},     {"greenBits", a.greenBits}, {"blueBits", a.blueBits},
                      {"alphaBits", a.alphaBits}, {"depthBits", a.depthBits}, {"stencilBits", a.stencilBits}};
        // Each pass pushes the value and lua_setfield stores it in the table at -2, popping the
        // value. After the loop only the table stays pushed. For example, with redBits 8 the
        // script sees t.redBits == 8.
        for (const auto& f : fields) {
            // The int depths are pushed as lua_Number values, not as Lua integers.
            lua_pushnumber(L, f.value);
            lua_setfield(L, -2, f.key);
        }
    }
};
}  // namespace binding

using cc::GLView;
using cc::GLViewImpl;

namespace {
// This body is empty, and its parameter type's read always returns false. No script value can
// reach it through argument reading, and it changes no engine state.
void setContextAttrs(UnreadableContextAttrs) {}
// This wrapper supplies 1.0f as the third argument of GLViewImpl::createWithRect. For example,
// createWithRect("game", rect) from a script acts as the engine call with name "game", that rect
// and 1.0f.
GLViewImpl* createWithRect2(const std::string& name, cc::Rect rect) {
    // The name is passed by reference and the rect by value, unchanged, so only the third argument
    // is added here.
    return GLViewImpl::createWithRect(name, rect, 1.0f);
}
}  // namespace

// These GLView entries forward straight to engine members. The exceptions are setGLContextAttrs,
// routed to the no-op wrapper, and GLViewImpl.createWithRect, which lists the two-argument wrapper
// next to the engine function.
BIND(GLView, setFrameSize, Member, F<&GLView::setFrameSize>)
BIND(GLView, getViewPortRect, Member, F<&GLView::getViewPortRect>)
BIND(GLView, setContentScaleFactor, Member, F<&GLView::setContentScaleFactor>)
BIND(GLView, getContentScaleFactor, Member, F<&GLView::getContentScaleFactor>)
BIND(GLView, setIMEKeyboardState, Member, F<&GLView::setIMEKeyboardState>)
BIND(GLView, setScissorInPoints, Member, F<&GLView::setScissorInPoints>)
BIND(GLView, getViewName, Member, F<&GLView::getViewName>)
BIND(GLView, isOpenGLReady, Member, F<&GLView::isOpenGLReady>)
BIND(GLView, end, Member, F<&GLView::end>)
BIND(GLView, getScaleY, Member, F<&GLView::getScaleY>)
BIND(GLView, getScaleX, Member, F<&GLView::getScaleX>)
BIND(GLView, getVisibleOrigin, Member, F<&GLView::getVisibleOrigin>)
BIND(GLView, getFrameSize, Member, F<&GLView::getFrameSize>)
BIND(GLView, setFrameZoomFactor, Member, F<&GLView::setFrameZoomFactor>)
BIND(GLView, getFrameZoomFactor, Member, F<&GLView::getFrameZoomFactor>)
BIND(GLView, getDesignResolutionSize, Member, F<&GLView::getDesignResolutionSize>)
BIND(GLView, windowShouldClose, Member, F<&GLView::windowShouldClose>)
BIND(GLView, swapBuffers, Member, F<&GLView::swapBuffers>)
BIND(GLView, setDesignResolutionSize, Member, F<&GLView::setDesignResolutionSize>)
BIND(GLView, getResolutionPolicy, Member, F<&GLView::getResolutionPolicy>)
BIND(GLView, isRetinaDisplay, Member, F<&GLView::isRetinaDisplay>)
BIND(GLView, setViewPortInPoints, Member, F<&GLView::setViewPortInPoints>)
BIND(GLView, getScissorRect, Member, F<&GLView::getScissorRect>)
BIND(GLView, getRetinaFactor, Member, F<&GLView::getRetinaFactor>)
BIND(GLView, setViewName, Member, F<&GLView::setViewName>)
BIND(GLView, getVisibleRect, Member, F<&GLView::getVisibleRect>)
BIND(GLView, getVisibleSize, Member, F<&GLView::getVisibleSize>)
BIND(GLView, isScissorEnabled, Member, F<&GLView::isScissorEnabled>)
BIND(GLView, pollEvents, Member, F<&GLView::pollEvents>)
BIND(GLView, setGLContextAttrs, Static, F<&setContextAttrs>)
BIND(GLView, getGLContextAttrs, Static, F<&GLView::getGLContextAttrs>)
BIND(GLViewImpl, createWithRect, Static, F<&createWithRect2>, F<&GLViewImpl::createWithRect>)
BIND(GLViewImpl, create, Static, F<&GLViewImpl::create>)
BIND(GLViewImpl, createWithFullScreen, Static, F<&GLViewImpl::createWithFullScreen>)
