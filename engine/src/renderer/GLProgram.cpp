#include "renderer/GLProgram.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"

namespace cc {

const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP = "ShaderPositionTextureColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
const char* const GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE = "ShaderPositionTexture";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";
const char* const GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
const char* const GLProgram::SHADER_NAME_POSITION_U_COLOR = "ShaderPosition_uColor";
const char* const GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR = "ShaderPositionLengthTexureColor";

namespace {

const char* const kNoContext = "no GL context: the shader was not compiled";

// GL type numbers of the GLSL types a declaration may name.
GLenum glTypeOf(const std::string& t) {
    static const std::unordered_map<std::string, GLenum> types = {
        {"float", 0x1406}, {"int", 0x1404},       {"bool", 0x8B56},      {"vec2", 0x8B50},
        {"vec3", 0x8B51},  {"vec4", 0x8B52},      {"ivec2", 0x8B53},     {"ivec3", 0x8B54},
        {"ivec4", 0x8B55}, {"mat2", 0x8B5A},      {"mat3", 0x8B5B},      {"mat4", 0x8B5C},
        {"sampler2D", 0x8B5E}, {"samplerCube", 0x8B60},
    };
    auto it = types.find(t);
    return it == types.end() ? 0 : it->second;
}

// The source without comments and preprocessor lines.
std::string stripped(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    bool lineStart = true;
    for (size_t i = 0; i < src.size();) {
        if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (src.compare(i, 2, "/*") == 0) {
            size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 2;
            out += ' ';
        } else if (lineStart && src[i] == '#') {
            while (i < src.size() && src[i] != '\n') ++i;
        } else {
            char c = src[i++];
            if (c == '\n') lineStart = true;
            else if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
            out += c;
        }
    }
    return out;
}

}  // namespace

GLProgram* GLProgram::createWithByteArrays(const char* v, const char* f) {
    auto* p = new GLProgram();
    if (!p->initWithByteArrays(v, f)) {
        delete p;
        return nullptr;
    }
    // Linking would be refused without a GL context: creators leave it to the caller.
    p->updateUniforms();
    p->autorelease();
    return p;
}

GLProgram* GLProgram::createWithFilenames(const std::string& v, const std::string& f) {
    auto* p = new GLProgram();
    if (!p->initWithFilenames(v, f)) {
        delete p;
        return nullptr;
    }
    // Linking would be refused without a GL context: creators leave it to the caller.
    p->updateUniforms();
    p->autorelease();
    return p;
}

bool GLProgram::initWithByteArrays(const char* v, const char* f) {
    if (!v || !f || !*v || !*f) {
        log("GLProgram::initWithByteArrays: refused, a shader source is missing");
        return false;
    }
    reset();
    _vertexSource = v;
    _fragmentSource = f;
    parseDeclarations(_vertexSource);
    parseDeclarations(_fragmentSource);
    _vertexLog = kNoContext;
    _fragmentLog = kNoContext;
    return true;
}

bool GLProgram::initWithFilenames(const std::string& v, const std::string& f) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(v) || !files->isFileExist(f)) {
        log("GLProgram::initWithFilenames: refused, cannot read '%s' or '%s'", v.c_str(), f.c_str());
        return false;
    }
    std::string vs = files->getStringFromFile(v), fs = files->getStringFromFile(f);
    return initWithByteArrays(vs.c_str(), fs.c_str());
}

void GLProgram::parseDeclarations(const std::string& source) {
    std::string text = stripped(source);
    std::stringstream statements(text);
    std::string statement;
    while (std::getline(statements, statement, ';')) {
        for (char& c : statement)
            if (c == ',' || c == '[' || c == ']') c = c == ',' ? ' ' : c;
        std::istringstream words(statement);
        std::string kind, word, type;
        if (!(words >> kind) || (kind != "uniform" && kind != "attribute")) continue;
        while (words >> word && (word == "lowp" || word == "mediump" || word == "highp")) {
        }
        type = word;
        if (type.empty()) continue;
        // The rest: names, each optionally followed by [size].
        std::vector<std::pair<std::string, int>> names;
        std::string rest, token;
        std::getline(words, rest);
        for (size_t i = 0; i < rest.size();) {
            if (std::isspace(static_cast<unsigned char>(rest[i]))) { ++i; continue; }
            if (rest[i] == '[') {
                size_t end = rest.find(']', i);
                int n = std::atoi(rest.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1).c_str());
                if (!names.empty() && n > 0) names.back().second = n;
                i = end == std::string::npos ? rest.size() : end + 1;
                continue;
            }
            size_t j = i;
            while (j < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[j])) || rest[j] == '_')) ++j;
            if (j == i) { ++i; continue; }
            names.emplace_back(rest.substr(i, j - i), 1);
            i = j;
        }
        for (const auto& n : names) {
            if (kind == "uniform") {
                if (getUniform(n.first)) continue;
                Uniform u;
                u.location = GLint(_uniforms.size());
                u.size = n.second;
                u.type = glTypeOf(type);
                u.name = n.first;
                _uniforms.push_back(u);
            } else {
                if (getVertexAttrib(n.first)) continue;
                VertexAttrib a;
                a.index = GLuint(_attributes.size());
                a.size = n.second;
                a.type = glTypeOf(type);
                a.name = n.first;
                _attributes.push_back(a);
            }
        }
    }
}

bool GLProgram::link() {
    log("GLProgram::link: refused, no GL context");
    return false;
}

void GLProgram::use() { log("GLProgram::use: refused, no GL context"); }

void GLProgram::updateUniforms() {
    _hasBuiltins = false;
    for (const Uniform& u : _uniforms)
        if (isBuiltinUniform(u.name)) _hasBuiltins = true;
}

void GLProgram::reset() {
    _vertexSource.clear();
    _fragmentSource.clear();
    _vertexLog.clear();
    _fragmentLog.clear();
    _uniforms.clear();
    _attributes.clear();
    _boundAttributes.clear();
    _locationValues.clear();
    _builtinModelView = Mat4();
    _builtinProjection = Mat4();
    _builtinsSet = 0;
    _hasBuiltins = false;
}

void GLProgram::bindAttribLocation(const std::string& name, GLuint index) { _boundAttributes[name] = index; }

GLint GLProgram::getAttribLocation(const std::string& name) const {
    auto bound = _boundAttributes.find(name);
    if (bound != _boundAttributes.end()) return GLint(bound->second);
    for (const VertexAttrib& a : _attributes)
        if (a.name == name) return GLint(a.index);
    return -1;
}

GLint GLProgram::getUniformLocation(const std::string& name) const {
    for (const Uniform& u : _uniforms)
        if (u.name == name) return u.location;
    return -1;
}

Uniform* GLProgram::getUniform(const std::string& name) {
    for (Uniform& u : _uniforms)
        if (u.name == name) return &u;
    return nullptr;
}

VertexAttrib* GLProgram::getVertexAttrib(const std::string& name) {
    for (VertexAttrib& a : _attributes)
        if (a.name == name) return &a;
    return nullptr;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    if (location == -1) return;
    if (location < 0 || size_t(location) >= _uniforms.size()) {
        log("GLProgram::setUniformLocationWith1i: refused, unknown location %d", location);
        return;
    }
    _locationValues[location] = float(i1);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (location == -1) return;
    if (location < 0 || size_t(location) >= _uniforms.size()) {
        log("GLProgram::setUniformLocationWith1f: refused, unknown location %d", location);
        return;
    }
    _locationValues[location] = f1;
}

bool GLProgram::getUniformLocationValue(GLint location, float* out) const {
    auto it = _locationValues.find(location);
    if (it == _locationValues.end()) return false;
    if (out) *out = it->second;
    return true;
}

void GLProgram::setUniformsForBuiltins() {
    setUniformsForBuiltins(Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    _builtinModelView = modelView;
    _builtinProjection = Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    ++_builtinsSet;
}

// ---------------------------------------------------------------- cache

namespace {

GLProgramCache* g_programCache = nullptr;

struct DefaultProgram {
    const char* const* name;
    bool mvp, color, texture, uColor, alphaTest, length;
};

const DefaultProgram kDefaults[] = {
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, true, true, true, false, false, false},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, false, true, true, false, false, false},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, true, true, true, false, true, false},
    {&GLProgram::SHADER_NAME_POSITION_COLOR, true, true, false, false, false, false},
    {&GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, false, true, false, false, false, false},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE, true, false, true, false, false, false},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, true, false, true, true, false, false},
    {&GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, true, true, true, false, false, false},
    {&GLProgram::SHADER_NAME_POSITION_U_COLOR, true, false, false, true, false, false},
    {&GLProgram::SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR, true, true, true, false, false, true},
};

// The sources of a default program, written for this engine.
void defaultSources(const DefaultProgram& d, std::string* vs, std::string* fs) {
    std::string v, f;
    v += "attribute vec4 a_position;\n";
    if (d.color) v += "attribute vec4 a_color;\n";
    if (d.texture || d.length) v += "attribute vec2 a_texCoord;\n";
    v += "uniform mat4 CC_PMatrix;\nuniform mat4 CC_MVMatrix;\nuniform mat4 CC_MVPMatrix;\n";
    v += "varying vec4 v_color;\nvarying vec2 v_texCoord;\n";
    v += "void main() {\n";
    v += d.mvp ? "    gl_Position = CC_MVPMatrix * a_position;\n" : "    gl_Position = CC_PMatrix * a_position;\n";
    v += d.color ? "    v_color = a_color;\n" : "    v_color = vec4(1.0);\n";
    if (d.texture || d.length) v += "    v_texCoord = a_texCoord;\n";
    v += "}\n";
    f += "varying vec4 v_color;\nvarying vec2 v_texCoord;\n";
    if (d.texture) f += "uniform sampler2D CC_Texture0;\n";
    if (d.uColor) f += "uniform vec4 u_color;\n";
    if (d.alphaTest) f += "uniform float CC_alpha_value;\n";
    f += "void main() {\n    vec4 c = v_color;\n";
    if (d.texture) f += "    c *= texture2D(CC_Texture0, v_texCoord);\n";
    if (d.uColor) f += "    c *= u_color;\n";
    if (d.alphaTest) f += "    if (c.a <= CC_alpha_value) discard;\n";
    if (d.length) f += "    c.a *= step(0.0, 1.0 - length(v_texCoord));\n";
    f += "    gl_FragColor = c;\n}\n";
    *vs = v;
    *fs = f;
}

}  // namespace

GLProgramCache* GLProgramCache::getInstance() {
    if (!g_programCache) {
        g_programCache = new GLProgramCache();
        g_programCache->loadDefaultGLPrograms();
    }
    return g_programCache;
}

void GLProgramCache::destroyInstance() {
    GLProgramCache* cache = g_programCache;
    g_programCache = nullptr;
    if (cache) cache->release();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        log("GLProgramCache::addGLProgram: refused, null program for '%s'", key.c_str());
        return;
    }
    _programs.insert(key, program);
}

void GLProgramCache::loadDefaultGLPrograms() {
    for (const DefaultProgram& d : kDefaults) {
        if (_programs.contains(*d.name)) continue;
        std::string vs, fs;
        defaultSources(d, &vs, &fs);
        GLProgram* p = GLProgram::createWithByteArrays(vs.c_str(), fs.c_str());
        if (p) _programs.insert(*d.name, p);
    }
}

void GLProgramCache::reloadDefaultGLPrograms() {
    for (const DefaultProgram& d : kDefaults) {
        std::string vs, fs;
        defaultSources(d, &vs, &fs);
        GLProgram* p = _programs.at(*d.name);
        if (!p) {
            p = GLProgram::createWithByteArrays(vs.c_str(), fs.c_str());
            if (p) _programs.insert(*d.name, p);
            continue;
        }
        p->reset();
        p->initWithByteArrays(vs.c_str(), fs.c_str());
        p->updateUniforms();
    }
}

// ---------------------------------------------------------------- state

namespace {
// The states made by getOrCreateWithGLProgram, by program; a state leaves when it dies.
std::unordered_map<GLProgram*, GLProgramState*>& stateCache() {
    static auto* cache = new std::unordered_map<GLProgram*, GLProgramState*>();
    return *cache;
}
}  // namespace

GLProgramState* GLProgramState::create(GLProgram* program) {
    if (!program) {
        log("GLProgramState::create: refused, null program");
        return nullptr;
    }
    auto* s = new GLProgramState();
    s->setGLProgram(program);
    s->autorelease();
    return s;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program) {
    if (!program) {
        log("GLProgramState::getOrCreateWithGLProgram: refused, null program");
        return nullptr;
    }
    auto it = stateCache().find(program);
    if (it != stateCache().end()) return it->second;
    GLProgramState* s = create(program);
    s->_cachedFor = program;
    stateCache()[program] = s;
    return s;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name) {
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
    if (!program) {
        log("GLProgramState::getOrCreateWithGLProgramName: refused, no program '%s'", name.c_str());
        return nullptr;
    }
    return getOrCreateWithGLProgram(program);
}

void GLProgramState::setGLProgram(GLProgram* program) {
    if (!program) {
        log("GLProgramState::setGLProgram: refused, null program");
        return;
    }
    if (program == _program) return;
    program->retain();
    if (_cachedFor) {
        stateCache().erase(_cachedFor);
        _cachedFor = nullptr;
    }
    if (_program) _program->release();
    _program = program;
    clearValues();
    _uniformNames.clear();
    for (const Uniform& u : program->getUniforms())
        if (!GLProgram::isBuiltinUniform(u.name)) _uniformNames.push_back(u.name);
}

void GLProgramState::clearValues() {
    for (auto& kv : _values)
        if (kv.second.texture) kv.second.texture->release();
    _values.clear();
    _vertexAttribsFlags = 0;
}

GLProgramState::~GLProgramState() {
    if (_cachedFor) stateCache().erase(_cachedFor);
    clearValues();
    if (_program) _program->release();
}

void GLProgramState::apply(const Mat4& modelView) {
    applyGLProgram(modelView);
    applyAttributes(true);
    applyUniforms();
}

void GLProgramState::applyGLProgram(const Mat4& modelView) {
    if (!_program) return;
    ++_applied;
    _program->use();
    _program->setUniformsForBuiltins(modelView);
}

void GLProgramState::applyAttributes(bool applyAttribFlags) {
    if (applyAttribFlags) ++_attributesApplied;
}

void GLProgramState::applyUniforms() { _uniformsApplied += int(_values.size()); }

bool GLProgramState::setVertexAttribPointer(const std::string& name, GLint, GLenum, GLboolean, GLsizei,
                                            const void*) {
    VertexAttrib* a = _program ? _program->getVertexAttrib(name) : nullptr;
    if (!a) {
        log("GLProgramState::setVertexAttribPointer: refused, unknown attribute '%s'", name.c_str());
        return false;
    }
    GLint index = _program->getAttribLocation(name);
    if (index >= 0 && index < 32) _vertexAttribsFlags |= 1u << index;
    return true;
}

UniformValue* GLProgramState::valueFor(const std::string& name, const char* where) {
    for (const std::string& n : _uniformNames)
        if (n == name) return &_values[name];
    log("GLProgramState::%s: refused, uniform '%s' not found", where, name.c_str());
    return nullptr;
}

UniformValue* GLProgramState::valueFor(GLint location, const char* where) {
    if (_program)
        for (const Uniform& u : _program->getUniforms())
            if (u.location == location && !GLProgram::isBuiltinUniform(u.name)) return &_values[u.name];
    log("GLProgramState::%s: refused, uniform location %d not found", where, location);
    return nullptr;
}

const UniformValue* GLProgramState::getUniformValue(const std::string& name) const {
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

namespace {
void setFloats(UniformValue* v, UniformValue::Type type, const float* data, int n) {
    if (!v) return;
    if (v->texture) {
        v->texture->release();
        v->texture = nullptr;
    }
    v->type = type;
    std::memset(v->floats, 0, sizeof v->floats);
    if (data && n > 0) std::memcpy(v->floats, data, sizeof(float) * size_t(n));
}
void setInt(UniformValue* v, int value) {
    if (!v) return;
    setFloats(v, UniformValue::Type::INT, nullptr, 0);
    v->intValue = value;
}
}  // namespace

void GLProgramState::setUniformInt(const std::string& name, int value) { setInt(valueFor(name, "setUniformInt"), value); }
void GLProgramState::setUniformInt(GLint location, int value) { setInt(valueFor(location, "setUniformInt"), value); }
void GLProgramState::setUniformFloat(const std::string& name, float value) {
    setFloats(valueFor(name, "setUniformFloat"), UniformValue::Type::FLOAT, &value, 1);
}
void GLProgramState::setUniformFloat(GLint location, float value) {
    setFloats(valueFor(location, "setUniformFloat"), UniformValue::Type::FLOAT, &value, 1);
}
void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    float d[2] = {value.x, value.y};
    setFloats(valueFor(name, "setUniformVec2"), UniformValue::Type::VEC2, d, 2);
}
void GLProgramState::setUniformVec2(GLint location, const Vec2& value) {
    float d[2] = {value.x, value.y};
    setFloats(valueFor(location, "setUniformVec2"), UniformValue::Type::VEC2, d, 2);
}
void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value) {
    float d[3] = {value.x, value.y, value.z};
    setFloats(valueFor(name, "setUniformVec3"), UniformValue::Type::VEC3, d, 3);
}
void GLProgramState::setUniformVec3(GLint location, const Vec3& value) {
    float d[3] = {value.x, value.y, value.z};
    setFloats(valueFor(location, "setUniformVec3"), UniformValue::Type::VEC3, d, 3);
}
void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value) {
    float d[4] = {value.x, value.y, value.z, value.w};
    setFloats(valueFor(name, "setUniformVec4"), UniformValue::Type::VEC4, d, 4);
}
void GLProgramState::setUniformVec4(GLint location, const Vec4& value) {
    float d[4] = {value.x, value.y, value.z, value.w};
    setFloats(valueFor(location, "setUniformVec4"), UniformValue::Type::VEC4, d, 4);
}
void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value) {
    setFloats(valueFor(name, "setUniformMat4"), UniformValue::Type::MAT4, value.m, 16);
}
void GLProgramState::setUniformMat4(GLint location, const Mat4& value) {
    setFloats(valueFor(location, "setUniformMat4"), UniformValue::Type::MAT4, value.m, 16);
}

void GLProgramState::setUniformTexture(const std::string& name, GLuint textureId) {
    UniformValue* v = valueFor(name, "setUniformTexture");
    if (!v) return;
    setFloats(v, UniformValue::Type::TEXTURE, nullptr, 0);
    v->textureId = textureId;
}

void GLProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    if (!texture) {
        log("GLProgramState::setUniformTexture: refused, null texture for '%s'", name.c_str());
        return;
    }
    UniformValue* v = valueFor(name, "setUniformTexture");
    if (!v) return;
    texture->retain();
    setFloats(v, UniformValue::Type::TEXTURE, nullptr, 0);
    v->textureId = 0;  // no GL name without a context
    v->texture = texture;
}

}  // namespace cc
