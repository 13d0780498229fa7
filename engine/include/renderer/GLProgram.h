// Shader programs. This build has no GL context: programs are named records.
#pragma once
#include <string>

#include "base/Map.h"
#include "base/Ref.h"

namespace cc {

class GLProgram : public Ref {
public:
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR;
    static const char* const SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    static const char* const SHADER_NAME_POSITION_COLOR;
    static const char* const SHADER_NAME_POSITION_COLOR_NO_MVP;
    GLProgram() = default;
    static GLProgram* createWithByteArrays(const char* vShaderByteArray, const char* fShaderByteArray);
    static GLProgram* createWithFilenames(const std::string& vShaderFilename, const std::string& fShaderFilename);
    // Always false here: nothing is compiled without a GL context.
    virtual bool link() { return false; }
    unsigned int getProgram() const { return 0; }
    const std::string& getVertexSource() const { return _vertexSource; }
    const std::string& getFragmentSource() const { return _fragmentSource; }

protected:
    ~GLProgram() override = default;
    std::string _vertexSource, _fragmentSource;
};

class GLProgramCache : public Ref {
public:
    GLProgramCache() = default;
    static GLProgramCache* getInstance();
    static void destroyInstance();
    // Null for an unknown key.
    GLProgram* getGLProgram(const std::string& key) const { return _programs.at(key); }
    // Null is refused.
    void addGLProgram(GLProgram* program, const std::string& key) { _programs.insert(key, program); }
    void loadDefaultGLPrograms() {}
    void reloadDefaultGLPrograms() {}

protected:
    ~GLProgramCache() override = default;
    Map<std::string, GLProgram*> _programs;
};

class GLProgramState : public Ref {
public:
    static GLProgramState* create(GLProgram* program);
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program) { return create(program); }
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);
    GLProgram* getGLProgram() const { return _program; }
    void setGLProgram(GLProgram* program);

protected:
    GLProgramState() = default;
    ~GLProgramState() override;
    GLProgram* _program = nullptr;
};

}  // namespace cc
