// Module "cc": the GL programs, their cache and their states.
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"

#include "binding_templates/ValueTypes.h"

#include "bindings/cc/lua_cc_module.h"

namespace {
// The zero-argument form of applyAttributes: it always passes true, so a script's
// applyAttributes() behaves as the engine call with true.
void applyAttributesDefault(cc::GLProgramState* s) { s->applyAttributes(true); }
// The one-argument form, passing the script's boolean straight through. The binding lists it after
// the zero-argument wrapper, and together they are the two forms applyAttributes offers scripts.
void applyAttributesWith(cc::GLProgramState* s, bool flags) { s->applyAttributes(flags); }
}  // namespace

// ---------------------------------------------------------------- cc.GLProgramState

using State = cc::GLProgramState;

// Every setUniform pair in this class has two forms of equal count. setUniformTexture differs in
// its second argument, a GLuint texture id or a Texture2D object. setUniformMat4, Float, Vec2,
// Vec3, Vec4 and Int differ in their first, a GLint location or a uniform name string. A call is
// therefore matched by the kind of the differing argument, not by count.
BIND(GLProgramState, setUniformTexture, MemberOverloaded,
     F<sig<void(const std::string&, GLuint)>(&State::setUniformTexture)>,
     F<sig<void(const std::string&, cc::Texture2D*)>(&State::setUniformTexture)>)
BIND(GLProgramState, setUniformMat4, MemberOverloaded, F<sig<void(GLint, const cc::Mat4&)>(&State::setUniformMat4)>,
     F<sig<void(const std::string&, const cc::Mat4&)>(&State::setUniformMat4)>)
BIND(GLProgramState, applyUniforms, Member, F<&State::applyUniforms>)
BIND(GLProgramState, applyGLProgram, Member, F<&State::applyGLProgram>)
BIND(GLProgramState, getUniformCount, Member, F<&State::getUniformCount>)
BIND(GLProgramState, applyAttributes, Member, F<&applyAttributesDefault>, F<&applyAttributesWith>)
BIND(GLProgramState, setUniformFloat, MemberOverloaded, F<sig<void(GLint, float)>(&State::setUniformFloat)>,
     F<sig<void(const std::string&, float)>(&State::setUniformFloat)>)
BIND(GLProgramState, setUniformVec3, MemberOverloaded, F<sig<void(GLint, const cc::Vec3&)>(&State::setUniformVec3)>,
     F<sig<void(const std::string&, const cc::Vec3&)>(&State::setUniformVec3)>)
BIND(GLProgramState, setUniformInt, MemberOverloaded, F<sig<void(GLint, int)>(&State::setUniformInt)>,
     F<sig<void(const std::string&, int)>(&State::setUniformInt)>)
BIND(GLProgramState, getVertexAttribCount, Member, F<&State::getVertexAttribCount>)
BIND(GLProgramState, setUniformVec4, MemberOverloaded, F<sig<void(GLint, const cc::Vec4&)>(&State::setUniformVec4)>,
     F<sig<void(const std::string&, const cc::Vec4&)>(&State::setUniformVec4)>)
BIND(GLProgramState, setGLProgram, Member, F<&State::setGLProgram>)
BIND(GLProgramState, setUniformVec2, MemberOverloaded, F<sig<void(GLint, const cc::Vec2&)>(&State::setUniformVec2)>,
     F<sig<void(const std::string&, const cc::Vec2&)>(&State::setUniformVec2)>)
BIND(GLProgramState, getVertexAttribsFlags, Member, F<&State::getVertexAttribsFlags>)
BIND(GLProgramState, apply, Member, F<&State::apply>)
BIND(GLProgramState, getGLProgram, Member, F<&State::getGLProgram>)
BIND(GLProgramState, create, Static, F<&State::create>)
BIND(GLProgramState, getOrCreateWithGLProgramName, Static, F<&State::getOrCreateWithGLProgramName>)
BIND(GLProgramState, getOrCreateWithGLProgram, Static, F<&State::getOrCreateWithGLProgram>)

// ---------------------------------------------------------------- cc.GLProgram

using Program = cc::GLProgram;

// Entered as setUniformLocationI32; its messages name the engine method.

BIND_NEW(GLProgram, New<>)
BIND(GLProgram, getFragmentShaderLog, Member, F<&Program::getFragmentShaderLog>)
BIND(GLProgram, initWithByteArrays, Member, F<&Program::initWithByteArrays>)
BIND(GLProgram, initWithFilenames, Member, F<&Program::initWithFilenames>)
BIND(GLProgram, use, Member, F<&Program::use>)
BIND(GLProgram, getVertexShaderLog, Member, F<&Program::getVertexShaderLog>)
BIND(GLProgram, setUniformsForBuiltins, MemberOverloaded,
     F<sig<void(const cc::Mat4&)>(&Program::setUniformsForBuiltins)>, F<sig<void()>(&Program::setUniformsForBuiltins)>)
BIND(GLProgram, updateUniforms, Member, F<&Program::updateUniforms>)
BIND_AS(GLProgram, setUniformLocationWith1i, "setUniformLocationI32", Member, F<&Program::setUniformLocationWith1i>)
BIND(GLProgram, reset, Member, F<&Program::reset>)
BIND(GLProgram, bindAttribLocation, Member, F<&Program::bindAttribLocation>)
BIND(GLProgram, getAttribLocation, Member, F<&Program::getAttribLocation>)
BIND(GLProgram, link, Member, F<&Program::link>)
BIND(GLProgram, createWithByteArrays, Static, F<&Program::createWithByteArrays>)
BIND(GLProgram, createWithFilenames, Static, F<&Program::createWithFilenames>)

// ---------------------------------------------------------------- cc.GLProgramCache

using Cache = cc::GLProgramCache;

// Besides the static getInstance and destroyInstance entries, New<> lets a script construct a
// cache object of its own. The member entries act on whichever cache object is passed as self.
BIND_NEW(GLProgramCache, New<>)
BIND(GLProgramCache, addGLProgram, Member, F<&Cache::addGLProgram>)
BIND(GLProgramCache, getGLProgram, Member, F<&Cache::getGLProgram>)
BIND(GLProgramCache, reloadDefaultGLPrograms, Member, F<&Cache::reloadDefaultGLPrograms>)
BIND(GLProgramCache, loadDefaultGLPrograms, Member, F<&Cache::loadDefaultGLPrograms>)
BIND(GLProgramCache, destroyInstance, Static, F<&Cache::destroyInstance>)
BIND(GLProgramCache, getInstance, Static, F<&Cache::getInstance>)
