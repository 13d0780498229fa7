/*
 * Compiles GLSL shader pairs into GL programs, keeps a cache of named default programs, and stores
 * per-program uniform values that are uploaded at draw time. GLProgram parses uniform and
 * attribute declarations from the source text before any GL call, so lookups work even without a
 * context; a successful link then replaces those entries with what GL reports. GLProgramCache
 * builds the default programs from flags and hands them out by name, recording found pairs in a
 * static table that each change to the cache clears. GLProgramState holds values by uniform name
 * for one program and applies them in the order program, attributes, uniforms.
 */
#include "renderer/GLProgram.h"

#include <GL/glew.h>

#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/GLContext.h"
#include "renderer/GLStateCache.h"
#include "renderer/MatrixStacks.h"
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
const char* const GLProgram::SHADER_NAME_LABEL_NORMAL = "ShaderLabelNormal";
const char* const GLProgram::SHADER_NAME_LABEL_OUTLINE = "ShaderLabelOutline";
const char* const GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL = "ShaderLabelDFNormal";
const char* const GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW = "ShaderLabelDFGlow";
const char* const GLProgram::ATTRIBUTE_NAME_POSITION = "a_position";
const char* const GLProgram::ATTRIBUTE_NAME_COLOR = "a_color";
const char* const GLProgram::ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";

namespace {

// Stored as both shader logs when initialisation runs without a context, so a later log read
// explains why no shader exists.
const char* const kNoContext = "no GL context: the shader was not compiled";

// GL type numbers of the GLSL types a declaration may name.
GLenum glTypeOf(const std::string& t) {
    // Built once on first call. Any name not in the table, such as a struct type, maps to 0.
    static const std::unordered_map<std::string, GLenum> types = {
        {"float", 0x1406}, {"int", 0x1404},   {"bool", 0x8B56},      {"vec2", 0x8B50},        {"vec3", 0x8B51},
        {"vec4", 0x8B52},  {"ivec2", 0x8B53}, {"ivec3", 0x8B54},     {"ivec4", 0x8B55},       {"mat2", 0x8B5A},
        {"mat3", 0x8B5B},  {"mat4", 0x8B5C},  {"sampler2D", 0x8B5E}, {"samplerCube", 0x8B60},
    };
    auto it = types.find(t);
    return it == types.end() ? 0 : it->second;
}

// The source without comments and preprocessor lines.
std::string stripped(const std::string& src) {
    // Reserving the full source size avoids regrowth, since the output is never longer than the
    // input.
    std::string out;
    out.reserve(src.size());
    // True while only whitespace has been seen on the current line, so a '#' after indentation
    // still counts as a preprocessor line.
    bool lineStart = true;
    for (size_t i = 0; i < src.size();) {
        // Line comments and preprocessor lines are skipped up to, but not past, the newline, so
        // the newline is copied on the next pass and line breaks are kept.
        if (src.compare(i, 2, "//") == 0) {
            while (i < src.size() && src[i] != '\n') ++i;
        } else if (src.compare(i, 2, "/*") == 0) {
            // An unterminated block comment swallows the rest of the source. A block comment
            // becomes one space, so tokens on either side of it do not join.
            size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 2;
            out += ' ';
        } else if (lineStart && src[i] == '#') {
            while (i < src.size() && src[i] != '\n') ++i;
        } else {
            char c = src[i++];
            if (c == '\n')
                lineStart = true;
            else if (!std::isspace(static_cast<unsigned char>(c)))
                lineStart = false;
            out += c;
        }
    }
    return out;
}

}  // namespace

// Initialisation without a context still succeeds, so the result is non-null without being linked.
// A failed link also returns the program, unlinked; only missing sources or failed compilation
// give nullptr.
GLProgram* GLProgram::createWithByteArrays(const char* v, const char* f) {
    auto* p = new GLProgram();
    if (!p->initWithByteArrays(v, f)) {
        delete p;
        return nullptr;
    }
    // Without a GL context linking would be refused: the caller may link later.
    if (GLContext::available()) p->link();
    // Runs even when nothing was linked, so built-in detection then works from the parsed
    // declarations.
    p->updateUniforms();
    p->autorelease();
    return p;
}

// Same flow as createWithByteArrays; only the source loading differs.
GLProgram* GLProgram::createWithFilenames(const std::string& v, const std::string& f) {
    auto* p = new GLProgram();
    if (!p->initWithFilenames(v, f)) {
        delete p;
        return nullptr;
    }
    // Without a GL context linking would be refused: the caller may link later.
    if (GLContext::available()) p->link();
    p->updateUniforms();
    p->autorelease();
    return p;
}

// A null or empty source in either stage refuses before reset, so a refused call leaves an
// existing program untouched.
bool GLProgram::initWithByteArrays(const char* v, const char* f) {
    if (!v || !f || !*v || !*f) {
        log("GLProgram::initWithByteArrays: refused, a shader source is missing");
        return false;
    }
    // Clears previous GL objects, parsed variables, bound attributes and recorded values, so
    // re-initialising an object starts from nothing.
    reset();
    _vertexSource = v;
    _fragmentSource = f;
    // Parsing happens before the context check, so uniforms and attributes are known from the text
    // alone. A name declared in both stages is kept once.
    parseDeclarations(_vertexSource);
    parseDeclarations(_fragmentSource);
    if (!GLContext::available()) {
        _vertexLog = kNoContext;
        _fragmentLog = kNoContext;
        return true;
    }
    return compileShaders();
}

namespace {

// The engine's built-in uniforms, declared for a shader that uses one without
// declaring it.
const char* const kBuiltins[][2] = {
    {"CC_PMatrix", "mat4"},       {"CC_MVMatrix", "mat4"},      {"CC_MVPMatrix", "mat4"},
    {"CC_Time", "vec4"},          {"CC_SinTime", "vec4"},       {"CC_CosTime", "vec4"},
    {"CC_Random01", "vec4"},      {"CC_Texture0", "sampler2D"}, {"CC_Texture1", "sampler2D"},
    {"CC_Texture2", "sampler2D"}, {"CC_Texture3", "sampler2D"}, {"CC_alpha_value", "float"},
};

// Whole-word search: a hit counts only when neither neighbour is a letter, digit or underscore.
// For example, CC_Time is found in "CC_Time.x" but not in "CC_TimeScale".
bool mentions(const std::string& text, const std::string& word) {
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        bool before = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        size_t end = at + word.size();
        bool after = end >= text.size() || !(std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_');
        if (before && after) return true;
    }
    return false;
}

// Checks each stretch from an occurrence of "uniform" up to the next ';' for the name as a whole
// word, so "uniform mat4 CC_PMatrix;" declares CC_PMatrix.
bool declares(const std::string& text, const std::string& name) {
    for (size_t at = text.find("uniform"); at != std::string::npos; at = text.find("uniform", at + 1)) {
        size_t end = text.find(';', at);
        if (mentions(text.substr(at, end == std::string::npos ? std::string::npos : end - at), name)) return true;
    }
    return false;
}

// The source as desktop GLSL 1.20 takes it.
std::string desktopSource(const std::string& source) {
    // Works on a copy because precision statements are blanked in place.
    std::string body = source;
    // Precision statements are an ES form: they are dropped.
    for (size_t at = body.find("precision"); at != std::string::npos; at = body.find("precision", at + 1)) {
        // A match needs a non-alphanumeric character (or the start) before it and whitespace right
        // after "precision", which is 9 characters long. Newlines inside the statement are kept so
        // line numbers in compiler logs still match the source.
        bool word = (at == 0 || !std::isalnum(static_cast<unsigned char>(body[at - 1]))) && at + 9 < body.size() &&
                    std::isspace(static_cast<unsigned char>(body[at + 9]));
        size_t end = body.find(';', at);
        if (!word || end == std::string::npos) continue;
        for (size_t i = at; i <= end; ++i)
            if (body[i] != '\n') body[i] = ' ';
    }
    // Built-in detection runs on the text without comments, so a built-in named only in a comment
    // is not declared.
    std::string text = stripped(body);
    std::string header;
    // Only a "#version" at the very first character is kept in place. GLSL requires it to come
    // before everything else, so the header is inserted after that line.
    bool hasVersion = body.compare(0, 8, "#version") == 0;
    if (!hasVersion) header += "#version 120\n";
    // Defining the precision qualifiers as empty makes "lowp vec4 x" read as "vec4 x" on desktop
    // GLSL.
    header += "#define lowp\n#define mediump\n#define highp\n";
    // A shader that uses, say, CC_MVPMatrix without declaring it gets "uniform mat4 CC_MVPMatrix;"
    // in the header.
    for (const auto& b : kBuiltins)
        if (mentions(text, b[0]) && !declares(text, b[0]))
            header += std::string("uniform ") + b[1] + " " + b[0] + ";\n";
    if (hasVersion) {
        size_t eol = body.find('\n');
        std::string version = body.substr(0, eol == std::string::npos ? body.size() : eol + 1);
        // The #line directive makes the compiler count from the user's second line, so log line
        // numbers ignore the inserted header.
        return version + header + "#line 2\n" + (eol == std::string::npos ? "" : body.substr(eol + 1));
    }
    return header + "#line 1\n" + body;
}

// Returns the shader handle, or 0 after deleting a shader that failed to compile. The log is
// written in both cases, so warnings from a good compile are kept too.
GLuint compileOne(GLenum type, const std::string& source, std::string* logText) {
    GLuint shader = glCreateShader(type);
    std::string text = desktopSource(source);
    const GLchar* sources[] = {text.c_str()};
    glShaderSource(shader, 1, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0, length = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating NUL. Trailing NULs are trimmed below so the log
    // reads as plain text.
    std::string info(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, &info[0]);
    while (!info.empty() && info.back() == '\0') info.pop_back();
    *logText = info;
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Both stages are compiled even when the first fails, so both logs are filled. A stage that
// compiled stays in its handle and is freed by deleteGL.
bool GLProgram::compileShaders() {
    _vertexShader = compileOne(GL_VERTEX_SHADER, _vertexSource, &_vertexLog);
    _fragmentShader = compileOne(GL_FRAGMENT_SHADER, _fragmentSource, &_fragmentLog);
    if (!_vertexShader) log("GLProgram: the vertex shader did not compile: %s", _vertexLog.c_str());
    if (!_fragmentShader) log("GLProgram: the fragment shader did not compile: %s", _fragmentLog.c_str());
    return _vertexShader && _fragmentShader;
}

// Without a context no GL call can be issued, so the handles are only forgotten, never deleted.
void GLProgram::deleteGL() {
    if (!GLContext::available()) {
        _program = _vertexShader = _fragmentShader = 0;
        _linked = false;
        return;
    }
    if (_vertexShader) glDeleteShader(_vertexShader);
    if (_fragmentShader) glDeleteShader(_fragmentShader);
    // The program is deleted through the GL state helper, not directly, so a cached "current
    // program" can be kept in step.
    if (_program) GL::deleteProgram(_program);
    _program = _vertexShader = _fragmentShader = 0;
    _linked = false;
}

GLProgram::~GLProgram() { deleteGL(); }

// Replaces the parsed declarations with what the linked program actually reports, so placeholder
// locations and indices from parsing are dropped here.
void GLProgram::readActiveVariables() {
    GLint count = 0, longest = 0;
    std::vector<GLchar> name;
    _attributes.clear();
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTES, &count);
    glGetProgramiv(_program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &longest);
    // The buffer holds the longest name plus one, with at least 2 bytes, and is reused for every
    // entry.
    name.assign(size_t(longest > 0 ? longest : 1) + 1, 0);
    for (GLint i = 0; i < count; ++i) {
        VertexAttrib a;
        GLsizei length = 0;
        glGetActiveAttrib(_program, GLuint(i), GLsizei(name.size()), &length, &a.size, &a.type, name.data());
        a.name.assign(name.data(), size_t(length));
        a.index = GLuint(glGetAttribLocation(_program, a.name.c_str()));
        _attributes.push_back(a);
    }
    _uniforms.clear();
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    name.assign(size_t(longest > 0 ? longest : 1) + 1, 0);
    for (GLint i = 0; i < count; ++i) {
        Uniform u;
        GLsizei length = 0;
        glGetActiveUniform(_program, GLuint(i), GLsizei(name.size()), &length, &u.size, &u.type, name.data());
        u.name.assign(name.data(), size_t(length));
        // GL reports array uniforms as "name[0]". Cutting at the bracket lets lookups use the
        // declared base name.
        size_t bracket = u.name.find('[');
        if (bracket != std::string::npos) u.name.erase(bracket);
        u.location = glGetUniformLocation(_program, u.name.c_str());
        _uniforms.push_back(u);
    }
    // The order fixes the slots: 0 projection, 1 model-view, 2 combined matrix, 3 first texture, 4
    // alpha value. A slot is -1 when the linked program does not use that uniform.
    static const char* const builtins[5] = {"CC_PMatrix", "CC_MVMatrix", "CC_MVPMatrix", "CC_Texture0",
                                            "CC_alpha_value"};
    for (int i = 0; i < 5; ++i) _builtinLocations[i] = glGetUniformLocation(_program, builtins[i]);
}

// Both files must exist before either is read. The refusal leaves the object unchanged because
// nothing is reset yet.
bool GLProgram::initWithFilenames(const std::string& v, const std::string& f) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(v) || !files->isFileExist(f)) {
        log("GLProgram::initWithFilenames: refused, cannot read '%s' or '%s'", v.c_str(), f.c_str());
        return false;
    }
    std::string vs = files->getStringFromFile(v), fs = files->getStringFromFile(f);
    return initWithByteArrays(vs.c_str(), fs.c_str());
}

// Declarations are recognised per ';'-separated statement whose first word is "uniform" or
// "attribute". Precision words are skipped and the next word is the type. For "uniform lowp vec4
// a, b[3];" this adds a with size 1 and b with size 3, both of type vec4.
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
            if (std::isspace(static_cast<unsigned char>(rest[i]))) {
                ++i;
                continue;
            }
            if (rest[i] == '[') {
                size_t end = rest.find(']', i);
                // A size that does not parse to a positive number, or a bracket with no name
                // before it, leaves the size at 1.
                int n = std::atoi(
                    rest.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1).c_str());
                if (!names.empty() && n > 0) names.back().second = n;
                i = end == std::string::npos ? rest.size() : end + 1;
                continue;
            }
            size_t j = i;
            while (j < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[j])) || rest[j] == '_')) ++j;
            // Any other character, such as '=', is stepped over one at a time.
            if (j == i) {
                ++i;
                continue;
            }
            names.emplace_back(rest.substr(i, j - i), 1);
            i = j;
        }
        for (const auto& n : names) {
            if (kind == "uniform") {
                if (getUniform(n.first)) continue;
                Uniform u;
                // Before linking, the location is the entry's position in the list. This gives
                // each parsed uniform a distinct, non-negative value that knownLocation accepts
                // until link replaces it.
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

// Needs a context and both compiled shaders. Relinking deletes the previous program first, so
// there is at most one program handle per object.
bool GLProgram::link() {
    if (!GLContext::available()) {
        log("GLProgram::link: refused, no GL context");
        return false;
    }
    if (!_vertexShader || !_fragmentShader) {
        _programLog = "the shaders did not compile";
        log("GLProgram::link: refused, %s", _programLog.c_str());
        return false;
    }
    if (_program) GL::deleteProgram(_program);
    _linked = false;
    _program = glCreateProgram();
    glAttachShader(_program, _vertexShader);
    glAttachShader(_program, _fragmentShader);
    // The three standard attributes go to fixed engine slots. User bindings are applied after
    // them, so a user binding of the same name takes effect, since GL keeps the last binding for a
    // name.
    glBindAttribLocation(_program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(_program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(_program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    for (const auto& bound : _boundAttributes) glBindAttribLocation(_program, bound.second, bound.first.c_str());
    glLinkProgram(_program);
    GLint ok = 0, length = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
    _programLog.assign(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) glGetProgramInfoLog(_program, length, nullptr, &_programLog[0]);
    while (!_programLog.empty() && _programLog.back() == '\0') _programLog.pop_back();
    if (!ok) {
        log("GLProgram::link: failed: %s", _programLog.c_str());
        // On failure only the program is dropped. The shaders stay so that link can be retried,
        // for example after bindAttribLocation.
        GL::deleteProgram(_program);
        _program = 0;
        return false;
    }
    _linked = true;
    // Location lookups after this point use real GL locations, not parsed positions.
    readActiveVariables();
    return true;
}

// Silently does nothing to GL state when refused. It only logs.
void GLProgram::use() {
    if (!GLContext::available()) {
        log("GLProgram::use: refused, no GL context");
        return;
    }
    if (!_linked) {
        log("GLProgram::use: refused, the program is not linked");
        return;
    }
    GL::useProgram(_program);
}

// Scans whatever uniform list is current, parsed or read from GL, so it should run again after
// link changes the list.
void GLProgram::updateUniforms() {
    _hasBuiltins = false;
    for (const Uniform& u : _uniforms)
        if (isBuiltinUniform(u.name)) _hasBuiltins = true;
}

void GLProgram::reset() {
    deleteGL();
    _programLog.clear();
    // -1 marks each built-in as absent until a link reads the real locations.
    for (GLint& l : _builtinLocations) l = -1;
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
    // The count of setUniformsForBuiltins calls starts again from zero.
    _builtinsSet = 0;
    _hasBuiltins = false;
}

// The binding is recorded so that every later link applies it. Binding on an existing program only
// takes effect at its next link, which is how GL treats attribute bindings.
void GLProgram::bindAttribLocation(const std::string& name, GLuint index) {
    _boundAttributes[name] = index;
    if (_program && GLContext::available()) glBindAttribLocation(_program, index, name.c_str());
}

// Explicit bindings win over the attribute list. The list holds parsed positions before a link and
// GL locations after it. Unknown names give -1.
GLint GLProgram::getAttribLocation(const std::string& name) const {
    if (_linked) {
        auto bound = _boundAttributes.find(name);
        if (bound != _boundAttributes.end()) return GLint(bound->second);
        for (const VertexAttrib& a : _attributes)
            if (a.name == name) return GLint(a.index);
        return -1;
    }
    auto bound = _boundAttributes.find(name);
    if (bound != _boundAttributes.end()) return GLint(bound->second);
    for (const VertexAttrib& a : _attributes)
        if (a.name == name) return GLint(a.index);
    return -1;
}

// Returns the first match by name: a parsed position before link, a GL location after. -1 when the
// name is unknown.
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

// Negative locations are never known. Any other location is known only if some current uniform
// carries it.
bool GLProgram::knownLocation(GLint location) const {
    if (location < 0) return false;
    for (const Uniform& u : _uniforms)
        if (u.location == location) return true;
    return false;
}

// Returns true only when an upload may be issued, after making this program current. -1 is refused
// silently; an unknown location is logged. A known location with no context or no link is refused
// silently.
bool GLProgram::beginUpload(GLint location, const char* what) {
    if (location == -1) return false;
    if (!knownLocation(location)) {
        log("GLProgram::%s: refused, unknown location %d", what, location);
        return false;
    }
    if (!_linked || !GLContext::available()) return false;
    GL::useProgram(_program);
    return true;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
    // Unknown locations still go through beginUpload so its refusal is logged the same way. No
    // value is recorded for them.
    if (location == -1 || !knownLocation(location)) {
        beginUpload(location, "setUniformLocationWith1i");
        return;
    }
    // The value is recorded before the GL check, so getUniformLocationValue reports it even when
    // no upload happens. Integers are stored as floats.
    _locationValues[location] = float(i1);
    if (beginUpload(location, "setUniformLocationWith1i")) glUniform1i(location, i1);
}

void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
    if (location == -1 || !knownLocation(location)) {
        beginUpload(location, "setUniformLocationWith1f");
        return;
    }
    _locationValues[location] = f1;
    if (beginUpload(location, "setUniformLocationWith1f")) glUniform1f(location, f1);
}

// The vector and matrix setters below only upload. They record nothing for
// getUniformLocationValue, and the array forms ignore a null pointer.
void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
    if (beginUpload(location, "setUniformLocationWith2f")) glUniform2f(location, f1, f2);
}
void GLProgram::setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3) {
    if (beginUpload(location, "setUniformLocationWith3f")) glUniform3f(location, f1, f2, f3);
}
void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    if (beginUpload(location, "setUniformLocationWith4f")) glUniform4f(location, f1, f2, f3, f4);
}
void GLProgram::setUniformLocationWith2iv(GLint location, const GLint* v, unsigned int n) {
    if (v && beginUpload(location, "setUniformLocationWith2iv")) glUniform2iv(location, GLsizei(n), v);
}
void GLProgram::setUniformLocationWith3iv(GLint location, const GLint* v, unsigned int n) {
    if (v && beginUpload(location, "setUniformLocationWith3iv")) glUniform3iv(location, GLsizei(n), v);
}
void GLProgram::setUniformLocationWith4iv(GLint location, const GLint* v, unsigned int n) {
    if (v && beginUpload(location, "setUniformLocationWith4iv")) glUniform4iv(location, GLsizei(n), v);
}
void GLProgram::setUniformLocationWithMatrix2fv(GLint location, const GLfloat* m, unsigned int n) {
    if (m && beginUpload(location, "setUniformLocationWithMatrix2fv"))
        glUniformMatrix2fv(location, GLsizei(n), GL_FALSE, m);
}
void GLProgram::setUniformLocationWithMatrix3fv(GLint location, const GLfloat* m, unsigned int n) {
    if (m && beginUpload(location, "setUniformLocationWithMatrix3fv"))
        glUniformMatrix3fv(location, GLsizei(n), GL_FALSE, m);
}
void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* m, unsigned int n) {
    if (m && beginUpload(location, "setUniformLocationWithMatrix4fv"))
        glUniformMatrix4fv(location, GLsizei(n), GL_FALSE, m);
}

// Reports only values set through the 1i and 1f setters. out may be null to just test for
// presence.
bool GLProgram::getUniformLocationValue(GLint location, float* out) const {
    auto it = _locationValues.find(location);
    if (it == _locationValues.end()) return false;
    if (out) *out = it->second;
    return true;
}

void GLProgram::setUniformsForBuiltins() {
    // Takes the model-view matrix from the top of its stack.
    setUniformsForBuiltins(MatrixStacks::get(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW));
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) {
    // Matrices and the call count are stored before the GL check, so they reflect the call even
    // when nothing is uploaded.
    _builtinModelView = modelView;
    _builtinProjection = MatrixStacks::get(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    ++_builtinsSet;
    if (!_linked || !GLContext::available()) return;
    GL::useProgram(_program);
    // Projection times model-view, which matches the default vertex shaders' CC_MVPMatrix *
    // a_position.
    Mat4 mvp = _builtinProjection * modelView;
    if (_builtinLocations[0] >= 0) glUniformMatrix4fv(_builtinLocations[0], 1, GL_FALSE, _builtinProjection.m);
    if (_builtinLocations[1] >= 0) glUniformMatrix4fv(_builtinLocations[1], 1, GL_FALSE, modelView.m);
    if (_builtinLocations[2] >= 0) glUniformMatrix4fv(_builtinLocations[2], 1, GL_FALSE, mvp.m);
    // The first texture sampler is pinned to unit 0. GLProgramState::applyUniforms therefore
    // starts extra textures at unit 1.
    if (_builtinLocations[3] >= 0) glUniform1i(_builtinLocations[3], 0);
}

// ---------------------------------------------------------------- cache

namespace {

// name points at one of the GLProgram name constants, so defaultSources can pick special cases by
// address. The flags choose the matrix (mvp uses the combined matrix, otherwise projection only),
// vertex colour, texture, uniform colour, alpha test and the length-based cut-out.
struct DefaultProgram {
    const char* const* name;
    bool mvp, color, texture, uColor, alphaTest, length;
};

// One entry per named default program. findNamedProgram's static_assert ties this count to
// kNamedPrograms.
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
    {&GLProgram::SHADER_NAME_LABEL_NORMAL, true, true, true, false, false, false},
    {&GLProgram::SHADER_NAME_LABEL_OUTLINE, true, true, true, false, false, false},
    {&GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL, true, true, true, false, false, false},
    {&GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW, true, true, true, false, false, false},
};

// The sources of a default program, written for this engine.
void defaultSources(const DefaultProgram& d, std::string* vs, std::string* fs) {
    std::string v, f;
    v += "attribute vec4 a_position;\n";
    if (d.color) v += "attribute vec4 a_color;\n";
    if (d.texture || d.length) v += "attribute vec2 a_texCoord;\n";
    // All three matrices are declared in every default vertex shader, so each program can expose
    // the same built-in uniforms whichever one its main uses.
    v += "uniform mat4 CC_PMatrix;\nuniform mat4 CC_MVMatrix;\nuniform mat4 CC_MVPMatrix;\n";
    v += "varying vec4 v_color;\nvarying vec2 v_texCoord;\n";
    v += "void main() {\n";
    v += d.mvp ? "    gl_Position = CC_MVPMatrix * a_position;\n" : "    gl_Position = CC_PMatrix * a_position;\n";
    // Without vertex colour the colour is opaque white, so multiplying by the texture or u_color
    // leaves those unchanged.
    v += d.color ? "    v_color = a_color;\n" : "    v_color = vec4(1.0);\n";
    if (d.texture || d.length) v += "    v_texCoord = a_texCoord;\n";
    v += "}\n";
    f += "varying vec4 v_color;\nvarying vec2 v_texCoord;\n";
    if (d.name == &GLProgram::SHADER_NAME_LABEL_OUTLINE) {
        // Glyph coverage in alpha, outline coverage in red: the outline colour
        // shows where the outline covers and the glyph does not.
        f += "uniform sampler2D CC_Texture0;\nuniform vec4 u_effectColor;\n";
        f += "void main() {\n    vec4 s = texture2D(CC_Texture0, v_texCoord);\n";
        // Alpha is the larger of glyph and outline coverage. With no glyph (s.a = 0), full outline
        // (s.r = 1) and effect alpha 1, a = 1 and rgb is the effect colour. With a full glyph and
        // v_color.a = 1, the effect term is scaled by a − 1 = 0 and rgb is the vertex colour.
        f += "    float a = max(s.a * v_color.a, s.r * u_effectColor.a);\n";
        f += "    vec3 rgb = a > 0.0 ? (v_color.rgb * s.a * v_color.a + u_effectColor.rgb * (a - s.a * v_color.a)) / a "
             ": "
             "vec3(0.0);\n";
        f += "    gl_FragColor = vec4(rgb, a);\n}\n";
        *vs = v;
        *fs = f;
        return;
    }
    if (d.name == &GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR || d.name == &GLProgram::SHADER_NAME_LABEL_NORMAL ||
        d.name == &GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL ||
        d.name == &GLProgram::SHADER_NAME_LABEL_DISTANCEFIELD_GLOW) {
        // Coverage in the texture's alpha, colour from the vertices.
        f += "uniform sampler2D CC_Texture0;\n";
        // The texture's colour channels are ignored. Only its alpha scales the vertex alpha.
        f += "void main() {\n    gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(CC_Texture0, "
             "v_texCoord).a);\n}\n";
        *vs = v;
        *fs = f;
        return;
    }
    if (d.texture) f += "uniform sampler2D CC_Texture0;\n";
    if (d.uColor) f += "uniform vec4 u_color;\n";
    if (d.alphaTest) f += "uniform float CC_alpha_value;\n";
    f += "void main() {\n    vec4 c = v_color;\n";
    if (d.texture) f += "    c *= texture2D(CC_Texture0, v_texCoord);\n";
    if (d.uColor) f += "    c *= u_color;\n";
    // A fragment whose alpha is at or below CC_alpha_value is dropped, for example every fragment
    // with alpha ≤ 0.5 when the uniform is 0.5.
    if (d.alphaTest) f += "    if (c.a <= CC_alpha_value) discard;\n";
    // Keeps fragments whose texture coordinate lies within length 1 of the origin. For (0.6, 0.8)
    // the length is 1, step gives 1 and the fragment stays. For (1, 1) the length is about 1.41
    // and alpha becomes 0.
    if (d.length) f += "    c.a *= step(0.0, 1.0 - length(v_texCoord));\n";
    f += "    gl_FragColor = c;\n}\n";
    *vs = v;
    *fs = f;
}

}  // namespace

GLProgramCache* GLProgramCache::s_instance = nullptr;
// One slot more than there are named programs. findNamedProgram never fills the last one, so the
// scan for a free slot always stops.
GLProgramCache::Found GLProgramCache::s_found[kNamedPrograms + 1] = {};

GLProgramCache* GLProgramCache::makeInstance() {
    // s_instance is set before the defaults load, because forgetFound only clears the table for
    // the current instance.
    s_instance = new GLProgramCache();
    s_instance->loadDefaultGLPrograms();
    return s_instance;
}

void GLProgramCache::destroyInstance() {
    GLProgramCache* cache = s_instance;
    // The table is cleared while s_instance still points at this cache, since forgetFound checks
    // that. The release comes last.
    if (cache) cache->forgetFound();
    s_instance = nullptr;
    if (cache) cache->release();
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) {
        log("GLProgramCache::addGLProgram: refused, null program for '%s'", key.c_str());
        return;
    }
    // Any recorded (name, program) pair may now point at a program no longer stored under its key,
    // so the table is cleared.
    _programs.insert(key, program);
    forgetFound();
}

GLProgram* GLProgramCache::findNamedProgram(const char* name) {
    static_assert(sizeof kDefaults / sizeof kDefaults[0] == kNamedPrograms, "a found entry for each named program");
    // getInstance is used rather than s_instance directly, so the cache is obtained through the
    // accessor.
    GLProgram* program = getInstance()->_programs.at(name);
    // The cache holds the program until it is replaced, which forgets this;
    // a name beyond the constants is looked up by text each time.
    int used = 0;
    while (s_found[used].name) ++used;
    // Each successful lookup takes the first free slot until kNamedPrograms are filled. A miss
    // records nothing.
    if (program && used < kNamedPrograms) s_found[used] = {name, program};
    return program;
}

void GLProgramCache::forgetFound() {
    // The table is static and shared, so a cache that is not the current instance must not clear
    // it.
    if (this != s_instance) return;
    for (Found& f : s_found) f = {};
}

void GLProgramCache::loadDefaultGLPrograms() {
    for (const DefaultProgram& d : kDefaults) {
        // Names already present are skipped, so a program registered earlier under a default name
        // is kept.
        if (_programs.contains(*d.name)) continue;
        std::string vs, fs;
        defaultSources(d, &vs, &fs);
        // A program that fails to compile is left out. It does not stop the other defaults.
        GLProgram* p = GLProgram::createWithByteArrays(vs.c_str(), fs.c_str());
        if (p) _programs.insert(*d.name, p);
    }
    forgetFound();
}

// Existing programs are rebuilt in place, so pointers held elsewhere stay valid. Names missing
// from the cache are created fresh.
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
        // reset also drops attribute bindings made through bindAttribLocation, so the relink uses
        // only the standard slots.
        p->reset();
        p->initWithByteArrays(vs.c_str(), fs.c_str());
        if (GLContext::available()) p->link();
        p->updateUniforms();
    }
    forgetFound();
}

// ---------------------------------------------------------------- state

namespace {
// The states made by getOrCreateWithGLProgram, by program; a state leaves when it dies.
std::unordered_map<GLProgram*, GLProgramState*>& stateCache() {
    // Allocated once and never freed, so it stays usable however late a state is destroyed.
    static auto* cache = new std::unordered_map<GLProgram*, GLProgramState*>();
    return *cache;
}
}  // namespace

// The state is autoreleased and is not entered in the shared cache.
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
    // At most one cached state exists per program. The map holds no reference, so the state lives
    // only as long as its owners keep it.
    if (it != stateCache().end()) return it->second;
    GLProgramState* s = create(program);
    // Remembering the key lets the destructor and setGLProgram remove the entry.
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
    // Setting the same program again keeps the stored values.
    if (program == _program) return;
    // The new program is retained before the old one is released.
    program->retain();
    // A cached state that changes program no longer matches its cache key, so it leaves the cache.
    if (_cachedFor) {
        stateCache().erase(_cachedFor);
        _cachedFor = nullptr;
    }
    if (_program) _program->release();
    _program = program;
    clearValues();
    _uniformNames.clear();
    // Only non-built-in uniforms can take values, because built-ins are set by the program itself
    // from the matrix stacks.
    for (const Uniform& u : program->getUniforms())
        if (!GLProgram::isBuiltinUniform(u.name)) _uniformNames.push_back(u.name);
}

// Texture values hold a reference. Each is released before the map is emptied.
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

// Order matters: the program is made current and its built-ins set before the stored uniforms are
// uploaded.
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
    // Only counts calls. No attribute state is sent to GL here.
    if (applyAttribFlags) ++_attributesApplied;
}

void GLProgramState::applyUniforms() {
    // The count grows by the number of stored values even when the early return below skips the
    // upload.
    _uniformsApplied += int(_values.size());
    if (!_program || !_program->isLinked() || !GLContext::available()) return;
    GL::useProgram(_program->getProgram());
    // Texture uniforms take units from 1 up; unit 0 is the node's own texture.
    GLuint unit = 1;
    for (const auto& kv : _values) {
        // The location is looked up by name on every apply, so values set before linking reach the
        // real locations after it.
        GLint location = _program->getUniformLocation(kv.first);
        if (location < 0) continue;
        const UniformValue& v = kv.second;
        switch (v.type) {
            case UniformValue::Type::INT: glUniform1i(location, v.intValue); break;
            case UniformValue::Type::FLOAT: glUniform1f(location, v.floats[0]); break;
            case UniformValue::Type::VEC2: glUniform2fv(location, 1, v.floats); break;
            case UniformValue::Type::VEC3: glUniform3fv(location, 1, v.floats); break;
            case UniformValue::Type::VEC4: glUniform4fv(location, 1, v.floats); break;
            case UniformValue::Type::MAT4: glUniformMatrix4fv(location, 1, GL_FALSE, v.floats); break;
            case UniformValue::Type::TEXTURE:
                // Units 1 to 15 are handed out in map order. Texture values beyond the fifteenth
                // are skipped without upload.
                if (unit < 16) {
                    // A retained Texture2D wins over a raw id. Raw ids are used only for values
                    // set through the id overload.
                    GL::bindTexture2DN(unit, v.texture ? v.texture->getName() : v.textureId);
                    glUniform1i(location, GLint(unit));
                    ++unit;
                }
                break;
            default: break;
        }
    }
    // Unit 0 is made active again so later texture binds go to the node's own unit.
    GL::activeTexture(GL_TEXTURE0);
}

// The format arguments are not used. The call checks that the attribute exists and marks its
// location in the enabled-attribute mask, for example location 2 sets bit value 4. Locations
// outside 0–31 are accepted but not marked.
bool GLProgramState::setVertexAttribPointer(const std::string& name, GLint, GLenum, GLboolean, GLsizei, const void*) {
    VertexAttrib* a = _program ? _program->getVertexAttrib(name) : nullptr;
    if (!a) {
        log("GLProgramState::setVertexAttribPointer: refused, unknown attribute '%s'", name.c_str());
        return false;
    }
    GLint index = _program->getAttribLocation(name);
    if (index >= 0 && index < 32) _vertexAttribsFlags |= 1u << index;
    return true;
}

bool GLProgramState::setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized,
                                            GLsizei stride, std::vector<float> values) {
    // The existence check runs first, so values are stored only for known attributes, replacing
    // any earlier values for the name.
    if (!setVertexAttribPointer(name, size, type, normalized, stride, static_cast<const void*>(nullptr))) return false;
    _attribValues[name] = std::move(values);
    return true;
}

const std::vector<float>* GLProgramState::getVertexAttribValues(const std::string& name) const {
    auto it = _attribValues.find(name);
    return it == _attribValues.end() ? nullptr : &it->second;
}

// Accepts only non-built-in uniforms of the current program. The entry is created on first use, so
// a name can be set before it has a value.
UniformValue* GLProgramState::valueFor(const std::string& name, const char* where) {
    for (const std::string& n : _uniformNames)
        if (n == name) return &_values[name];
    log("GLProgramState::%s: refused, uniform '%s' not found", where, name.c_str());
    return nullptr;
}

// Finds the first non-built-in uniform at that location. This is a parsed position before link and
// a GL location after it.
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
    // Overwriting a texture value releases the texture it held. Switching to a number type
    // therefore drops the reference.
    if (v->texture) {
        v->texture->release();
        v->texture = nullptr;
    }
    v->type = type;
    // Unused components are zeroed, so a vec2 written over a vec4 leaves no stale z and w.
    std::memset(v->floats, 0, sizeof v->floats);
    if (data && n > 0) std::memcpy(v->floats, data, sizeof(float) * size_t(n));
}
void setInt(UniformValue* v, int value) {
    if (!v) return;
    // The floats are cleared and any texture released before the integer is set.
    setFloats(v, UniformValue::Type::INT, nullptr, 0);
    v->intValue = value;
}
}  // namespace

void GLProgramState::setUniformInt(const std::string& name, int value) {
    setInt(valueFor(name, "setUniformInt"), value);
}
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
    // A raw id takes no reference and clears any retained texture.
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
    // The retain comes before setFloats releases the previous texture. Setting the same texture
    // twice therefore cannot drop its last reference in between.
    texture->retain();
    setFloats(v, UniformValue::Type::TEXTURE, nullptr, 0);
    v->textureId = texture->getName();
    v->texture = texture;
}

}  // namespace cc
