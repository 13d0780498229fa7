// How a 3D sprite draws: each visible mesh as indexed triangles of its
// positions and texture coordinates, textured (white without a texture),
// tinted with the node's displayed colour and opacity, with the depth test on
// and the sprite's cull face. The program is the engine's 3D program, made
// once per GL context and shared by every sprite.
#include <GL/glew.h>

#include "3d/Sprite3D.h"
#include "renderer/DrawSupport.h"
#include "renderer/GLContext.h"
#include "renderer/GLProgram.h"
#include "renderer/GLStateCache.h"
#include "renderer/Texture2D.h"

namespace cc {

namespace {

const char* const kVertex3D =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    // Model files count texture rows from the bottom, textures from the top.
    "    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);\n"
    "}\n";

const char* const kFragment3D =
    "uniform vec4 u_color;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color;\n"
    "}\n";

GLProgram* program3D() {
    static GLProgram* program = nullptr;
    if (!program) {
        program = GLProgram::createWithByteArrays(kVertex3D, kFragment3D);
        if (!program) return nullptr;
        program->retain();
    }
    return program->isLinked() ? program : nullptr;
}

}  // namespace

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!GLContext::available() || _meshes.empty()) return;
    _command.init(_globalZOrder, transform, flags);
    _command.func = [this]() { onDraw(_command.getTransform()); };
    renderer->addCommand(&_command);
}

void Sprite3D::onDraw(const Mat4& transform) {
    GLProgram* program = program3D();
    if (!program || !GLContext::available()) return;
    program->use();
    program->setUniformsForBuiltins(transform);
    const Color3B& c = getDisplayedColor();
    float alpha = float(getDisplayedOpacity()) / 255.f;
    GLint colorAt = program->getUniformLocation("u_color");
    program->setUniformLocationWith4f(colorAt, c.r / 255.f, c.g / 255.f, c.b / 255.f, alpha);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    if (_cullFaceEnabled) {
        glEnable(GL_CULL_FACE);
        glCullFace(_cullFace);
    }
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    GL::enableVertexAttribs(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_TEX_COORD);
    const GLsizei stride = GLsizei(sizeof(float) * Mesh::FLOATS_PER_VERTEX);
    Renderer* renderer = Renderer::getInstance();
    for (Mesh* mesh : _meshes) {
        if (!mesh->isVisible() || mesh->getIndices().empty()) continue;
        Texture2D* texture = mesh->getTexture() ? mesh->getTexture() : draw_white_texture();
        GL::bindTexture2D(texture ? texture->getName() : 0);
        GL::blendFunc(mesh->getBlendFunc().src, mesh->getBlendFunc().dst);
        const float* v = mesh->getVertices().data();
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, v);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride, v + 6);
        glDrawElements(GL_TRIANGLES, GLsizei(mesh->getIndices().size()), GL_UNSIGNED_INT, mesh->getIndices().data());
        if (renderer) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(mesh->getVertexCount());
        }
    }
    // No attribute array may keep pointing into the meshes' vertices.
    GL::releaseClientArrays(GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_TEX_COORD);
    if (_cullFaceEnabled) glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace cc
