// Shader programs, their cache and their states. With a GL context a program
// compiles its GLSL (desktop GL 2.1; precision qualifiers are defined away and
// precision statements dropped, the engine's built-in uniforms are declared for
// it), binds the engine's attribute names to fixed indexes, links, and reads its
// active attributes and uniforms from GL. Without a context it keeps its
// sources and the attributes and uniforms they declare (uniforms get locations
// 0, 1, ... and attributes indexes 0, 1, ... unless bound); link and use are
// refused and logged, and values that would be uploaded are kept as state.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Map.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "math/Mat4.h"
#include "math/Vec2.h"
#include "math/Vec3.h"
#include "math/Vec4.h"
#include "renderer/GLProgramTypes.h"

namespace cc {

class Texture2D;

class GLProgram : public Ref {
public:
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST;
    static const char* const SHADER_NAME_POSITION_COLOR;
    static const char* const SHADER_NAME_POSITION_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_TEXTURE;
    static const char* const SHADER_NAME_POSITION_TEXTURE_U_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_A8_COLOR;
    static const char* const SHADER_NAME_POSITION_U_COLOR;
    static const char* const SHADER_NAME_POSITION_LENGTH_TEXTURE_COLOR;
    static const char* const SHADER_NAME_LABEL_NORMAL;
    static const char* const SHADER_NAME_LABEL_OUTLINE;
    static const char* const SHADER_NAME_LABEL_DISTANCEFIELD_NORMAL;
    static const char* const SHADER_NAME_LABEL_DISTANCEFIELD_GLOW;

    // The attribute indexes the engine binds before linking.
    enum : int { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };
    static const char* const ATTRIBUTE_NAME_POSITION;
    static const char* const ATTRIBUTE_NAME_COLOR;
    static const char* const ATTRIBUTE_NAME_TEX_COORD;

    GLProgram() = default;
    // Null when a source is missing (or a file cannot be read).
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

    // Keeps the sources and reads their declarations; false for a null or
    // empty source (the program unchanged). Nothing is compiled without GL.
    bool initWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    // The files through the file utilities; false when one cannot be read.
    bool initWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);

    // Links the compiled shaders; false (with the log in getProgramLog) when
    // linking fails. Refused without a GL context: false, logged.
    virtual bool link();
    bool isLinked() const { return _linked; }
    // Makes the program current. Refused without a GL context, logged.
    void use();
    // Looks the built-in uniforms up among the declarations.
    void updateUniforms();
    // Forgets sources, declarations, bindings and kept values.
    void reset();

    // Index used for the attribute from now on.
    void bindAttribLocation(const std::string& attributeName, GLuint index);
    // The bound index, else the declared one, else -1.
    GLint getAttribLocation(const std::string& attributeName) const;
    GLint getUniformLocation(const std::string& uniformName) const;

    std::string getVertexShaderLog() const { return _vertexLog; }
    std::string getFragmentShaderLog() const { return _fragmentLog; }
    std::string getProgramLog() const { return _programLog; }

    // Location -1 is ignored (as GL does); other unknown locations are refused.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWith2iv(GLint location, const GLint* ints, unsigned int count);
    void setUniformLocationWith3iv(GLint location, const GLint* ints, unsigned int count);
    void setUniformLocationWith4iv(GLint location, const GLint* ints, unsigned int count);
    void setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrices, unsigned int count);
    void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrices, unsigned int count);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count);
    // The kept int or float of a location; false when none was set.
    bool getUniformLocationValue(GLint location, float* out) const;

    // The built-in matrices from the director's current stacks, or with the
    // given model-view matrix; kept for the next draw.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);
    const Mat4& getBuiltinModelView() const { return _builtinModelView; }
    const Mat4& getBuiltinProjection() const { return _builtinProjection; }
    int getBuiltinsSetCount() const { return _builtinsSet; }
    bool hasBuiltinUniforms() const { return _hasBuiltins; }

    // The GL program name; 0 until linked.
    unsigned int getProgram() const { return _program; }
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }
    const std::vector<Uniform>& getUniforms() const { return _uniforms; }
    const std::vector<VertexAttrib>& getVertexAttribs() const { return _attributes; }
    Uniform* getUniform(const std::string& name);
    VertexAttrib* getVertexAttrib(const std::string& name);

    // Uniforms whose names begin with this prefix are the engine's built-ins.
    static bool isBuiltinUniform(const std::string& name) { return name.compare(0, 3, "CC_") == 0; }

protected:
    ~GLProgram() override;
    void parseDeclarations(const std::string& source);
    bool compileShaders();
    void readActiveVariables();
    void deleteGL();
    // True when the location names a uniform of the program (-1 is never one).
    bool knownLocation(GLint location) const;
    // Uses the program for a uniform upload: false when nothing can be sent.
    bool beginUpload(GLint location, const char* what);

    std::string _vertexSource, _fragmentSource;
    std::string _vertexLog, _fragmentLog, _programLog;
    GLuint _program = 0, _vertexShader = 0, _fragmentShader = 0;
    bool _linked = false;
    GLint _builtinLocations[5] = {-1, -1, -1, -1, -1};
    std::vector<Uniform> _uniforms;
    std::vector<VertexAttrib> _attributes;
    std::unordered_map<std::string, GLuint> _boundAttributes;
    std::unordered_map<GLint, float> _locationValues;
    Mat4 _builtinModelView, _builtinProjection;
    int _builtinsSet = 0;
    bool _hasBuiltins = false;
};

class GLProgramCache : public Ref {
public:
    GLProgramCache() = default;
    // The shared cache, with the default programs loaded.
    static GLProgramCache* getInstance() { return s_instance ? s_instance : makeInstance(); }
    static void destroyInstance();
    // Null for an unknown key.
    GLProgram* getGLProgram(const std::string& key) const { return _programs.at(key); }
    // The shared cache's program under a name that is one of the SHADER_NAME
    // constants (null when it has none), found by the constant's address once
    // and then without a lookup by text while the shared cache's programs stay
    // as they are. Every draw path asks it for each node that has no program
    // of its own, so a program found is a compare or two away.
    static GLProgram* getNamedProgram(const char* name) {
        for (const Found* f = s_found;; ++f) {
            if (f->name == name) return f->program;
            if (!f->name) return findNamedProgram(name);
        }
    }
    // A program under a key already used replaces it; null is refused.
    void addGLProgram(GLProgram* program, const std::string& key);
    // The engine's named programs; ones already there are kept.
    void loadDefaultGLPrograms();
    // Resets the default programs in place and gives them their sources again.
    void reloadDefaultGLPrograms();
    ssize_t getProgramCount() const { return _programs.size(); }

protected:
    ~GLProgramCache() override = default;
    static GLProgramCache* makeInstance();
    static GLProgram* findNamedProgram(const char* name);
    // Forgets the programs getNamedProgram found when this is the shared cache.
    void forgetFound();
    static GLProgramCache* s_instance;
    // The programs getNamedProgram found in the shared cache, by the address
    // of their name, up to the first empty entry (one for each SHADER_NAME
    // constant, and the last always empty); forgotten when the shared cache
    // gets a program, loads or reloads its defaults, or is destroyed.
    struct Found {
        const char* name;
        GLProgram* program;
    };
    static constexpr int kNamedPrograms = 14;
    static Found s_found[kNamedPrograms + 1];
    Map<std::string, GLProgram*> _programs;
};

// One uniform value kept by a program state.
struct UniformValue {
    enum class Type { NONE, INT, FLOAT, VEC2, VEC3, VEC4, MAT4, TEXTURE };
    Type type = Type::NONE;
    int intValue = 0;
    float floats[16] = {};
    GLuint textureId = 0;
    Texture2D* texture = nullptr;  // retained
};

class GLProgramState : public Ref {
public:
    // Null for a null program.
    static GLProgramState* create(GLProgram* program);
    // The state already made for this program while it lives, else a new one.
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // Through the shared program cache; null for an unknown name.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);

    GLProgram* getGLProgram() const { return _program; }
    // Null is refused. The uniform and attribute lists follow the new program.
    void setGLProgram(GLProgram* program);

    void apply(const Mat4& modelView);
    void applyGLProgram(const Mat4& modelView);
    void applyAttributes(bool applyAttribFlags = true);
    void applyUniforms();
    int getApplyCount() const { return _applied; }
    int getAttributesAppliedCount() const { return _attributesApplied; }
    int getUniformsAppliedCount() const { return _uniformsApplied; }

    // The program's uniforms other than the built-ins; its attributes.
    ssize_t getUniformCount() const { return ssize_t(_uniformNames.size()); }
    ssize_t getVertexAttribCount() const { return _program ? ssize_t(_program->getVertexAttribs().size()) : 0; }
    // One bit per attribute index whose pointer was set.
    uint32_t getVertexAttribsFlags() const { return _vertexAttribsFlags; }
    // Enables the attribute: false for an unknown name.
    bool setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                const void* pointer);
    // The same with vertex values kept by the state (client-side data the
    // drawing reads later): they stay until the attribute's next values or
    // the state's end.
    bool setVertexAttribPointer(const std::string& name, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                std::vector<float> values);
    // The values kept for an attribute, or null.
    const std::vector<float>* getVertexAttribValues(const std::string& name) const;

    // Unknown names and locations are refused (logged).
    void setUniformInt(const std::string& name, int value);
    void setUniformInt(GLint location, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformFloat(GLint location, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec2(GLint location, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec3(GLint location, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformVec4(GLint location, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    void setUniformMat4(GLint location, const Mat4& value);
    void setUniformTexture(const std::string& name, GLuint textureId);
    // A null texture is refused.
    void setUniformTexture(const std::string& name, Texture2D* texture);

    // The kept value of a uniform; null when the name is unknown.
    const UniformValue* getUniformValue(const std::string& name) const;

protected:
    GLProgramState() = default;
    ~GLProgramState() override;
    UniformValue* valueFor(const std::string& name, const char* where);
    UniformValue* valueFor(GLint location, const char* where);
    void clearValues();

    GLProgram* _program = nullptr;
    GLProgram* _cachedFor = nullptr;  // the key of this state in the get-or-create cache
    std::vector<std::string> _uniformNames;
    std::unordered_map<std::string, UniformValue> _values;
    std::unordered_map<std::string, std::vector<float>> _attribValues;
    uint32_t _vertexAttribsFlags = 0;
    int _applied = 0, _attributesApplied = 0, _uniformsApplied = 0;
};

}  // namespace cc
