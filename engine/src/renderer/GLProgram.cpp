#include "renderer/GLProgram.h"

namespace cc {

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";

GLProgram* GLProgram::createWithByteArrays(const char* v, const char* f) {
    auto* p = new GLProgram();
    p->_vertexSource = v ? v : "";
    p->_fragmentSource = f ? f : "";
    p->autorelease();
    return p;
}

GLProgram* GLProgram::createWithFilenames(const std::string& v, const std::string& f) {
    auto* p = new GLProgram();
    p->_vertexSource = v;
    p->_fragmentSource = f;
    p->autorelease();
    return p;
}

namespace {
GLProgramCache* g_programCache = nullptr;
}

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_programCache) g_programCache = new GLProgramCache();
    return g_programCache;
}

void GLProgramCache::destroyInstance() {
    if (g_programCache) g_programCache->release();
    g_programCache = nullptr;
}

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) return nullptr;
    auto* s = new GLProgramState();
    s->setGLProgram(program);
    s->autorelease();
    return s;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    return create(GLProgramCache::getInstance()->getGLProgram(name));
}

void GLProgramState::setGLProgram(GLProgram* program) {
    if (program) program->retain();
    if (_program) _program->release();
    _program = program;
}

GLProgramState::~GLProgramState() {
    if (_program) _program->release();
}

}  // namespace cc
