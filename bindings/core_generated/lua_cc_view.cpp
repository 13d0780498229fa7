// Module "cc": the bindings of cc.GLView and cc.GLViewImpl.
#include "bindings/core_generated/lua_cc_names.h"
#include "platform/GLView.h"
#include "script_runtime/binding/Binding.h"

namespace {
// The GL context attributes have no Lua form that can be read: every reading fails.
struct UnreadableContextAttrs {};
}  // namespace

namespace binding {
// A binding argument type whose reading always fails, so a method form taking it never matches the
// arguments a script passes, whatever they are.
template <>
struct Arg<UnreadableContextAttrs> {
    using Holder = int;
    // Returns false without looking at the stack slot or filling the holder, so every call form
    // with this parameter is rejected.
    static bool read(lua_State*, int, int&) { return false; }
    // Builds the empty value from the unused int holder; no state is carried over from the Lua
    // argument.
    static UnreadableContextAttrs pass(int) { return {}; }
};

// The attributes reach scripts as a table of their six bit depths.
template <>
struct ValuePusher<cc::GLContextAttrs> {
    // Marks that a pusher is defined for cc::GLContextAttrs, which the static getGLContextAttrs
    // returns by value.
    static constexpr bool exists = true;
    // Leaves exactly one new value on the stack: a table with the keys redBits, greenBits,
    // blueBits, alphaBits, depthBits and stencilBits, each holding that field's integer as a Lua
    // number.
    static void push(lua_State* L, const cc::GLContextAttrs& a) {
        // Reserves no array slots and six hash slots, one for each key set below.
        lua_createtable(L, 0, 6);
        const struct {
            const char* key;
            int value;
        } fields[] = {{"redBits", a.redBits},     {"greenBits", a.greenBits}, {"blueBits", a.blueBits},
                      {"alphaBits", a.alphaBits}, {"depthBits", a.depthBits}, {"stencilBits", a.stencilBits}};
        // Each pass pushes the number and then stores it into the table at -2, which pops it, so
        // the table stays on top after all six fields.
        for (const auto& f : fields) {
            lua_pushnumber(L, f.value);
            lua_setfield(L, -2, f.key);
        }
    }
};
}  // namespace binding

using binding::F;
using cc::GLView;
using cc::GLViewImpl;

namespace {
// The function bound as "setGLContextAttrs": its parameter can never be read from Lua, so a script
// call never reaches this empty body.
void setContextAttrs(UnreadableContextAttrs) {}
// The two-argument form of "createWithRect": it forwards the name and rect to the engine method
// with 1.0f as the third argument.
GLViewImpl* createWithRect2(const std::string& name, cc::Rect rect) { return GLViewImpl::createWithRect(name, rect, 1.0f); }
}  // namespace

// Each list holds one line per Lua method, in class-table order:
// X(class, Lua name, symbol suffix, engine method named in messages, kind, forms...).
// CC_BIND_DECLARE turns a line into its binding function, CC_BIND_LINE into its
// class-table entry.
#define CC_BIND_DECLARE(Cls, luaName, sym, method, K, ...) \
    LUA_BINDING(lua_cc_##Cls##_##sym, cc::Cls, method, K, __VA_ARGS__)
// The trailing comma lets a whole method list expand straight into the brace list handed to
// register_class.
#define CC_BIND_LINE(Cls, luaName, sym, method, K, ...) \
    LUA_METHOD(luaName, lua_cc_##Cls##_##sym, cc::Cls, K, __VA_ARGS__),

// The Lua name, symbol suffix and engine method name match on every line here. The two Static
// entries at the end are bound to the local no-op setter and to the engine getter whose result
// goes through the table pusher above.
#define GLVIEW_METHODS(X)                                                                                     \
    X(GLView, "setFrameSize", setFrameSize, setFrameSize, Member, F<&GLView::setFrameSize>)                    \
    X(GLView, "getViewPortRect", getViewPortRect, getViewPortRect, Member, F<&GLView::getViewPortRect>)        \
    X(GLView, "setContentScaleFactor", setContentScaleFactor, setContentScaleFactor, Member,                  \
      F<&GLView::setContentScaleFactor>)                                                                      \
    X(GLView, "getContentScaleFactor", getContentScaleFactor, getContentScaleFactor, Member,                  \
      F<&GLView::getContentScaleFactor>)                                                                      \
    X(GLView, "setIMEKeyboardState", setIMEKeyboardState, setIMEKeyboardState, Member,                        \
      F<&GLView::setIMEKeyboardState>)                                                                        \
    X(GLView, "setScissorInPoints", setScissorInPoints, setScissorInPoints, Member, F<&GLView::setScissorInPoints>) \
    X(GLView, "getViewName", getViewName, getViewName, Member, F<&GLView::getViewName>)                        \
    X(GLView, "isOpenGLReady", isOpenGLReady, isOpenGLReady, Member, F<&GLView::isOpenGLReady>)                \
    X(GLView, "end", end, end, Member, F<&GLView::end>)                                                        \
    X(GLView, "getScaleY", getScaleY, getScaleY, Member, F<&GLView::getScaleY>)                                \
    X(GLView, "getScaleX", getScaleX, getScaleX, Member, F<&GLView::getScaleX>)                                \
    X(GLView, "getVisibleOrigin", getVisibleOrigin, getVisibleOrigin, Member, F<&GLView::getVisibleOrigin>)    \
    X(GLView, "getFrameSize", getFrameSize, getFrameSize, Member, F<&GLView::getFrameSize>)                    \
    X(GLView, "setFrameZoomFactor", setFrameZoomFactor, setFrameZoomFactor, Member, F<&GLView::setFrameZoomFactor>) \
    X(GLView, "getFrameZoomFactor", getFrameZoomFactor, getFrameZoomFactor, Member, F<&GLView::getFrameZoomFactor>) \
    X(GLView, "getDesignResolutionSize", getDesignResolutionSize, getDesignResolutionSize, Member,            \
      F<&GLView::getDesignResolutionSize>)                                                                    \
    X(GLView, "windowShouldClose", windowShouldClose, windowShouldClose, Member, F<&GLView::windowShouldClose>) \
    X(GLView, "swapBuffers", swapBuffers, swapBuffers, Member, F<&GLView::swapBuffers>)                        \
    X(GLView, "setDesignResolutionSize", setDesignResolutionSize, setDesignResolutionSize, Member,            \
      F<&GLView::setDesignResolutionSize>)                                                                    \
    X(GLView, "getResolutionPolicy", getResolutionPolicy, getResolutionPolicy, Member,                        \
      F<&GLView::getResolutionPolicy>)                                                                        \
    X(GLView, "isRetinaDisplay", isRetinaDisplay, isRetinaDisplay, Member, F<&GLView::isRetinaDisplay>)        \
    X(GLView, "setViewPortInPoints", setViewPortInPoints, setViewPortInPoints, Member,                        \
      F<&GLView::setViewPortInPoints>)                                                                        \
    X(GLView, "getScissorRect", getScissorRect, getScissorRect, Member, F<&GLView::getScissorRect>)            \
    X(GLView, "getRetinaFactor", getRetinaFactor, getRetinaFactor, Member, F<&GLView::getRetinaFactor>)        \
    X(GLView, "setViewName", setViewName, setViewName, Member, F<&GLView::setViewName>)                        \
    X(GLView, "getVisibleRect", getVisibleRect, getVisibleRect, Member, F<&GLView::getVisibleRect>)            \
    X(GLView, "getVisibleSize", getVisibleSize, getVisibleSize, Member, F<&GLView::getVisibleSize>)            \
    X(GLView, "isScissorEnabled", isScissorEnabled, isScissorEnabled, Member, F<&GLView::isScissorEnabled>)    \
    X(GLView, "pollEvents", pollEvents, pollEvents, Member, F<&GLView::pollEvents>)                            \
    X(GLView, "setGLContextAttrs", setGLContextAttrs, setGLContextAttrs, Static, F<&setContextAttrs>)          \
    X(GLView, "getGLContextAttrs", getGLContextAttrs, getGLContextAttrs, Static, F<&GLView::getGLContextAttrs>)

// "createWithRect" carries two forms: the local two-argument wrapper, listed first, and then the
// engine's three-argument method.
#define GLVIEWIMPL_METHODS(X)                                                                           \
    X(GLViewImpl, "createWithRect", createWithRect, createWithRect, Static, F<&createWithRect2>,        \
      F<&GLViewImpl::createWithRect>)                                                                   \
    X(GLViewImpl, "create", create, create, Static, F<&GLViewImpl::create>)                             \
    X(GLViewImpl, "createWithFullScreen", createWithFullScreen, createWithFullScreen, Static,           \
      F<&GLViewImpl::createWithFullScreen>)

// Each list line becomes a function named lua_cc_<class>_<suffix>, for example
// lua_cc_GLView_setFrameSize. These definitions must come before the register functions, whose
// entries name them.
GLVIEW_METHODS(CC_BIND_DECLARE)
GLVIEWIMPL_METHODS(CC_BIND_DECLARE)

int lua_cc_GLView_register(lua_State* L) {
    // Registers "GLView" with "cc.Ref" named as its base, with its methods in list order.
    return binding::register_class<cc::GLView>(L, "GLView", "cc.Ref", {GLVIEW_METHODS(CC_BIND_LINE)});
}
int lua_cc_GLViewImpl_register(lua_State* L) {
    // "cc.GLView" is named as the base here, so the registered GLView class must already exist
    // under that name.
    return binding::register_class<cc::GLViewImpl>(L, "GLViewImpl", "cc.GLView", {GLVIEWIMPL_METHODS(CC_BIND_LINE)});
}
