// Module "cc": the GL programs, their cache and their states.
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "bindings/core_generated/lua_cc_names.h"
#include "bindings/core_generated/lua_cc_register.h"
#include "script_runtime/binding/Binding.h"
#include "script_runtime/binding/ValueTypes.h"
#include "bindings/core_generated/lua_cc_binding.h"

using binding::F;
using binding::sig;

namespace {
// Serves the applyAttributes entry when Lua passes no flag. It forwards true, so calling it is the
// same as calling the engine method as applyAttributes(true). It is listed first in that binding,
// ahead of applyAttributesWith.
void applyAttributesDefault(cc::GLProgramState* s) { s->applyAttributes(true); }
// Forwards the caller's bool unchanged to applyAttributes. It is a free function that takes the
// state as its first parameter, the same shape as applyAttributesDefault, so both can sit side by
// side in the one applyAttributes binding.
void applyAttributesWith(cc::GLProgramState* s, bool flags) { s->applyAttributes(flags); }
}  // namespace

// ---------------------------------------------------------------- cc.GLProgramState

using State = cc::GLProgramState;

// Each sig<> gives the exact type of one engine overload, because taking the address of an
// overloaded member function such as &State::setUniformTexture does not compile without a target
// type. Both forms here name the uniform by string and differ only in the value: a raw GLuint
// texture or a Texture2D pointer. The uniform setters below follow the same pattern, with a GLint
// location form beside a string name form.
CC_BINDING(State, GLProgramState, setUniformTexture, MemberOverloaded,
           F<sig<void(const std::string&, GLuint)>(&State::setUniformTexture)>,
           F<sig<void(const std::string&, cc::Texture2D*)>(&State::setUniformTexture)>)
CC_BINDING(State, GLProgramState, setUniformMat4, MemberOverloaded,
           F<sig<void(GLint, const cc::Mat4&)>(&State::setUniformMat4)>,
           F<sig<void(const std::string&, const cc::Mat4&)>(&State::setUniformMat4)>)
CC_BINDING(State, GLProgramState, applyUniforms, Member, F<&State::applyUniforms>)
CC_BINDING(State, GLProgramState, applyGLProgram, Member, F<&State::applyGLProgram>)
CC_BINDING(State, GLProgramState, getUniformCount, Member, F<&State::getUniformCount>)
CC_BINDING(State, GLProgramState, applyAttributes, Member, F<&applyAttributesDefault>, F<&applyAttributesWith>)
CC_BINDING(State, GLProgramState, setUniformFloat, MemberOverloaded,
           F<sig<void(GLint, float)>(&State::setUniformFloat)>,
           F<sig<void(const std::string&, float)>(&State::setUniformFloat)>)
CC_BINDING(State, GLProgramState, setUniformVec3, MemberOverloaded,
           F<sig<void(GLint, const cc::Vec3&)>(&State::setUniformVec3)>,
           F<sig<void(const std::string&, const cc::Vec3&)>(&State::setUniformVec3)>)
CC_BINDING(State, GLProgramState, setUniformInt, MemberOverloaded, F<sig<void(GLint, int)>(&State::setUniformInt)>,
           F<sig<void(const std::string&, int)>(&State::setUniformInt)>)
CC_BINDING(State, GLProgramState, getVertexAttribCount, Member, F<&State::getVertexAttribCount>)
CC_BINDING(State, GLProgramState, setUniformVec4, MemberOverloaded,
           F<sig<void(GLint, const cc::Vec4&)>(&State::setUniformVec4)>,
           F<sig<void(const std::string&, const cc::Vec4&)>(&State::setUniformVec4)>)
CC_BINDING(State, GLProgramState, setGLProgram, Member, F<&State::setGLProgram>)
CC_BINDING(State, GLProgramState, setUniformVec2, MemberOverloaded,
           F<sig<void(GLint, const cc::Vec2&)>(&State::setUniformVec2)>,
           F<sig<void(const std::string&, const cc::Vec2&)>(&State::setUniformVec2)>)
CC_BINDING(State, GLProgramState, getVertexAttribsFlags, Member, F<&State::getVertexAttribsFlags>)
CC_BINDING(State, GLProgramState, apply, Member, F<&State::apply>)
CC_BINDING(State, GLProgramState, getGLProgram, Member, F<&State::getGLProgram>)
CC_BINDING(State, GLProgramState, create, Static, F<&State::create>)
CC_BINDING(State, GLProgramState, getOrCreateWithGLProgramName, Static, F<&State::getOrCreateWithGLProgramName>)
CC_BINDING(State, GLProgramState, getOrCreateWithGLProgram, Static, F<&State::getOrCreateWithGLProgram>)

int lua_cc_GLProgramState_register(lua_State* L) {
    // Registers the class under the Lua name GLProgramState with cc.Ref given as its parent name.
    // It passes one CC_LINE entry for each CC_BINDING defined above and returns the int from
    // register_class unchanged. Unlike GLProgram and GLProgramCache, this list has no "new" entry,
    // so the listed ways to get a state are the static create, getOrCreateWithGLProgramName and
    // getOrCreateWithGLProgram. A binding added above needs its own CC_LINE here to be part of
    // this list.
    return binding::register_class<State>(
        L, "GLProgramState", "cc.Ref",
        {CC_LINE(GLProgramState, setUniformTexture), CC_LINE(GLProgramState, setUniformMat4),
         CC_LINE(GLProgramState, applyUniforms), CC_LINE(GLProgramState, applyGLProgram),
         CC_LINE(GLProgramState, getUniformCount), CC_LINE(GLProgramState, applyAttributes),
         CC_LINE(GLProgramState, setUniformFloat), CC_LINE(GLProgramState, setUniformVec3),
         CC_LINE(GLProgramState, setUniformInt), CC_LINE(GLProgramState, getVertexAttribCount),
         CC_LINE(GLProgramState, setUniformVec4), CC_LINE(GLProgramState, setGLProgram),
         CC_LINE(GLProgramState, setUniformVec2), CC_LINE(GLProgramState, getVertexAttribsFlags),
         CC_LINE(GLProgramState, apply), CC_LINE(GLProgramState, getGLProgram), CC_LINE(GLProgramState, create),
         CC_LINE(GLProgramState, getOrCreateWithGLProgramName),
         CC_LINE(GLProgramState, getOrCreateWithGLProgram)});
}

// ---------------------------------------------------------------- cc.GLProgram

using Program = cc::GLProgram;

// Builds the constructor entry point lua_cc_GLProgram_constructor from binding::Ctor<Program>. The
// register function below enters it as "new" through LUA_METHOD, which repeats the same Program,
// Constructor and Ctor<Program> arguments given here.
LUA_BINDING(lua_cc_GLProgram_constructor, Program, GLProgram, Constructor, binding::Ctor<Program>)
CC_BINDING(Program, GLProgram, getFragmentShaderLog, Member, F<&Program::getFragmentShaderLog>)
CC_BINDING(Program, GLProgram, initWithByteArrays, Member, F<&Program::initWithByteArrays>)
CC_BINDING(Program, GLProgram, initWithFilenames, Member, F<&Program::initWithFilenames>)
CC_BINDING(Program, GLProgram, use, Member, F<&Program::use>)
CC_BINDING(Program, GLProgram, getVertexShaderLog, Member, F<&Program::getVertexShaderLog>)
CC_BINDING(Program, GLProgram, setUniformsForBuiltins, MemberOverloaded,
           F<sig<void(const cc::Mat4&)>(&Program::setUniformsForBuiltins)>,
           F<sig<void()>(&Program::setUniformsForBuiltins)>)
CC_BINDING(Program, GLProgram, updateUniforms, Member, F<&Program::updateUniforms>)
// Entered as setUniformLocationI32; its messages name the engine method.
CC_BINDING(Program, GLProgram, setUniformLocationWith1i, Member, F<&Program::setUniformLocationWith1i>)
CC_BINDING(Program, GLProgram, reset, Member, F<&Program::reset>)
CC_BINDING(Program, GLProgram, bindAttribLocation, Member, F<&Program::bindAttribLocation>)
CC_BINDING(Program, GLProgram, getAttribLocation, Member, F<&Program::getAttribLocation>)
CC_BINDING(Program, GLProgram, link, Member, F<&Program::link>)
CC_BINDING(Program, GLProgram, createWithByteArrays, Static, F<&Program::createWithByteArrays>)
CC_BINDING(Program, GLProgram, createWithFilenames, Static, F<&Program::createWithFilenames>)

int lua_cc_GLProgram_register(lua_State* L) {
    // Registers GLProgram with parent name cc.Ref, with the constructor entry first under the name
    // "new". setUniformLocationWith1i is entered by calling
    // line_GLProgram_setUniformLocationWith1i with a Lua name argument, where every other method
    // uses CC_LINE. setUniformsForBuiltins keeps two forms, one taking a Mat4 and one taking
    // nothing.
    return binding::register_class<Program>(
        L, "GLProgram", "cc.Ref",
        {LUA_METHOD("new", lua_cc_GLProgram_constructor, Program, Constructor, binding::Ctor<Program>),
         CC_LINE(GLProgram, getFragmentShaderLog), CC_LINE(GLProgram, initWithByteArrays),
         CC_LINE(GLProgram, initWithFilenames), CC_LINE(GLProgram, use), CC_LINE(GLProgram, getVertexShaderLog),
         CC_LINE(GLProgram, setUniformsForBuiltins), CC_LINE(GLProgram, updateUniforms),
         line_GLProgram_setUniformLocationWith1i("setUniformLocationI32"), CC_LINE(GLProgram, reset),
         CC_LINE(GLProgram, bindAttribLocation), CC_LINE(GLProgram, getAttribLocation), CC_LINE(GLProgram, link),
         CC_LINE(GLProgram, createWithByteArrays), CC_LINE(GLProgram, createWithFilenames)});
}

// ---------------------------------------------------------------- cc.GLProgramCache

using Cache = cc::GLProgramCache;

// Builds the constructor entry point for GLProgramCache from binding::Ctor<Cache>. It is entered
// as "new" in the register function below, beside the static getInstance and destroyInstance
// bindings.
LUA_BINDING(lua_cc_GLProgramCache_constructor, Cache, GLProgramCache, Constructor, binding::Ctor<Cache>)
CC_BINDING(Cache, GLProgramCache, addGLProgram, Member, F<&Cache::addGLProgram>)
CC_BINDING(Cache, GLProgramCache, getGLProgram, Member, F<&Cache::getGLProgram>)
CC_BINDING(Cache, GLProgramCache, reloadDefaultGLPrograms, Member, F<&Cache::reloadDefaultGLPrograms>)
CC_BINDING(Cache, GLProgramCache, loadDefaultGLPrograms, Member, F<&Cache::loadDefaultGLPrograms>)
CC_BINDING(Cache, GLProgramCache, destroyInstance, Static, F<&Cache::destroyInstance>)
CC_BINDING(Cache, GLProgramCache, getInstance, Static, F<&Cache::getInstance>)

int lua_cc_GLProgramCache_register(lua_State* L) {
    // Registers GLProgramCache with parent name cc.Ref. The "new" entry comes first, then the
    // member and static entries, each through CC_LINE.
    return binding::register_class<Cache>(
        L, "GLProgramCache", "cc.Ref",
        {LUA_METHOD("new", lua_cc_GLProgramCache_constructor, Cache, Constructor, binding::Ctor<Cache>),
         CC_LINE(GLProgramCache, addGLProgram), CC_LINE(GLProgramCache, getGLProgram),
         CC_LINE(GLProgramCache, reloadDefaultGLPrograms), CC_LINE(GLProgramCache, loadDefaultGLPrograms),
         CC_LINE(GLProgramCache, destroyInstance), CC_LINE(GLProgramCache, getInstance)});
}
