// How a 3D sprite draws: each visible mesh as indexed triangles of its
// positions and texture coordinates, textured (white without a texture),
// tinted with the node's displayed colour and opacity, with the depth test on
// and the sprite's cull face. A mesh with normals whose sprite's light mask
// takes a light of its scene is shaded by those lights, per pixel; any other
// is drawn unlit. The programs are the engine's 3D programs, made once per GL
// context and shared by every sprite.
#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "2d/Camera.h"
#include "2d/Scene.h"
#include "3d/Sprite3D.h"
#include "base/Log.h"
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

// Lit: the position and normal in the space the scene is drawn in (where
// the lights are), the lights summed per pixel. Ambient light adds its colour;
// a directional light its colour by the cosine between the normal and the way
// back to it; a point light that times 1 - (distance / range)^2 (nothing at or
// past its range); a spot light that times its cone, 1 inside the inner angle
// falling to 0 at the outer one. Slots a draw does not fill have no colour.
const char* const kVertexLit =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec3 a_normal;\n"
    "uniform mat3 u_normalMatrix;\n"
    "varying vec2 v_texCoord;\n"
    "varying vec3 v_position;\n"
    "varying vec3 v_normal;\n"
    "void main() {\n"
    "    gl_Position = CC_MVPMatrix * a_position;\n"
    "    v_position = (CC_MVMatrix * a_position).xyz;\n"
    "    v_normal = u_normalMatrix * a_normal;\n"
    "    v_texCoord = vec2(a_texCoord.x, 1.0 - a_texCoord.y);\n"
    "}\n";

#define LIT_SLOTS "4"
static_assert(Sprite3D::MAX_LIGHTS_PER_KIND == 4, "the lit program's arrays hold 4 lights of each kind");

const char* const kFragmentLit =
    "uniform vec4 u_color;\n"
    "uniform vec3 u_ambient;\n"
    "uniform vec3 u_dirColor[" LIT_SLOTS
    "];\n"
    "uniform vec3 u_dirDirection[" LIT_SLOTS
    "];\n"
    "uniform vec3 u_pointColor[" LIT_SLOTS
    "];\n"
    "uniform vec3 u_pointPosition[" LIT_SLOTS
    "];\n"
    "uniform float u_pointRangeInverse[" LIT_SLOTS
    "];\n"
    "uniform vec3 u_spotColor[" LIT_SLOTS
    "];\n"
    "uniform vec3 u_spotPosition[" LIT_SLOTS
    "];\n"
    "uniform vec3 u_spotDirection[" LIT_SLOTS
    "];\n"
    "uniform float u_spotRangeInverse[" LIT_SLOTS
    "];\n"
    "uniform float u_spotCosOuter[" LIT_SLOTS
    "];\n"
    "uniform float u_spotCosScale[" LIT_SLOTS
    "];\n"
    "varying vec2 v_texCoord;\n"
    "varying vec3 v_position;\n"
    "varying vec3 v_normal;\n"
    "vec3 unit(vec3 v) { return v / max(length(v), 1e-6); }\n"
    "float reach(vec3 toLight, float rangeInverse) {\n"
    "    vec3 r = toLight * rangeInverse;\n"
    "    return clamp(1.0 - dot(r, r), 0.0, 1.0);\n"
    "}\n"
    "void main() {\n"
    "    vec3 n = unit(v_normal);\n"
    "    vec3 light = u_ambient;\n"
    "    for (int i = 0; i < " LIT_SLOTS
    "; ++i) {\n"
    "        light += u_dirColor[i] * max(dot(n, -u_dirDirection[i]), 0.0);\n"
    "        vec3 toPoint = u_pointPosition[i] - v_position;\n"
    "        light += u_pointColor[i] * max(dot(n, unit(toPoint)), 0.0) * reach(toPoint, u_pointRangeInverse[i]);\n"
    "        vec3 toSpot = u_spotPosition[i] - v_position;\n"
    "        vec3 l = unit(toSpot);\n"
    "        float cone = clamp((dot(-l, u_spotDirection[i]) - u_spotCosOuter[i]) * u_spotCosScale[i], 0.0, 1.0);\n"
    "        light += u_spotColor[i] * max(dot(n, l), 0.0) * cone * reach(toSpot, u_spotRangeInverse[i]);\n"
    "    }\n"
    "    gl_FragColor = texture2D(CC_Texture0, v_texCoord) * u_color * vec4(light, 1.0);\n"
    "}\n";
#undef LIT_SLOTS

GLProgram* linkedOnce(GLProgram** program, const char* vertex, const char* fragment) {
    if (!*program) {
        *program = GLProgram::createWithByteArrays(vertex, fragment);
        if (!*program) return nullptr;
        (*program)->retain();
    }
    return (*program)->isLinked() ? *program : nullptr;
}

GLProgram* program3D() {
    static GLProgram* program = nullptr;
    return linkedOnce(&program, kVertex3D, kFragment3D);
}

GLProgram* programLit() {
    static GLProgram* program = nullptr;
    return linkedOnce(&program, kVertexLit, kFragmentLit);
}

void put3(float* at, const Vec3& v) {
    at[0] = v.x;
    at[1] = v.y;
    at[2] = v.z;
}

// 1 / range; a range that is not positive reaches nothing (false).
bool rangeInverse(float range, float* out) {
    if (!(range > 0.f)) return false;
    *out = 1.f / range;
    return true;
}

// The inverse transpose of the transform's upper 3 x 3, column-major: it turns
// normals as the transform turns surfaces. False for a flattening transform.
bool normalMatrix(const Mat4& transform, float out[9]) {
    Mat4 inverse = transform;
    if (!inverse.inverse()) return false;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inverse.m[r * 4 + c];
    return true;
}

// The nearest scene above the node: the one it is drawn in.
const Scene* sceneAbove(const Node* node) {
    for (const Node* n = node->getParent(); n; n = n->getParent())
        if (auto* scene = dynamic_cast<const Scene*>(n)) return scene;
    return nullptr;
}

}  // namespace

void Sprite3D::gatherLights() {
    _lighting = Lighting();
    const Scene* scene = sceneAbove(this);
    if (!scene) return;
    int directional = 0, point = 0, spot = 0;
    bool leftOut = false;
    for (const LightSource& light : scene->getLights()) {
        if ((light.flag & _lightMask) == 0) continue;
        _lighting.lit = true;
        if (!light.enabled) continue;
        int* taken = light.type == BaseLight::LightType::DIRECTIONAL ? &directional
                     : light.type == BaseLight::LightType::POINT     ? &point
                     : light.type == BaseLight::LightType::SPOT      ? &spot
                                                                     : nullptr;
        if (taken && *taken == MAX_LIGHTS_PER_KIND) {
            leftOut = true;
            continue;
        }
        switch (light.type) {
            case BaseLight::LightType::AMBIENT:
                _lighting.ambient[0] += light.color.x;
                _lighting.ambient[1] += light.color.y;
                _lighting.ambient[2] += light.color.z;
                break;
            case BaseLight::LightType::DIRECTIONAL:
                put3(&_lighting.dirColor[3 * directional], light.color);
                put3(&_lighting.dirDirection[3 * directional], light.direction);
                ++directional;
                break;
            case BaseLight::LightType::POINT:
                if (!rangeInverse(light.range, &_lighting.pointRangeInverse[point])) break;
                put3(&_lighting.pointColor[3 * point], light.color);
                put3(&_lighting.pointPosition[3 * point], light.position);
                ++point;
                break;
            case BaseLight::LightType::SPOT: {
                if (!rangeInverse(light.range, &_lighting.spotRangeInverse[spot])) break;
                put3(&_lighting.spotColor[3 * spot], light.color);
                put3(&_lighting.spotPosition[3 * spot], light.position);
                put3(&_lighting.spotDirection[3 * spot], light.direction);
                // Whichever angle is the wider bounds the cone; equal ones give a hard edge.
                const float outer = std::min(light.cosInner, light.cosOuter);
                const float inner = std::max(light.cosInner, light.cosOuter);
                _lighting.spotCosOuter[spot] = outer;
                _lighting.spotCosScale[spot] = inner - outer > 1e-6f ? 1.f / (inner - outer) : 1e6f;
                ++spot;
                break;
            }
        }
    }
    if (leftOut && !_lightsLeftOutReported) {
        _lightsLeftOutReported = true;
        log("Sprite3D: more than %d directional, point or spot lights of one kind are in its light mask; the first "
            "%d of each kind light it",
            MAX_LIGHTS_PER_KIND, MAX_LIGHTS_PER_KIND);
    }
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer) {
        Node::draw(renderer, transform, flags);
        return;
    }
    if (!GLContext::available() || _meshes.empty()) return;
    gatherLights();
    _command.init(_globalZOrder, transform, flags);
    _command.func = [this]() { onDraw(_command.getTransform()); };
    renderer->addCommand(&_command);
}

void Sprite3D::onDraw(const Mat4& transform) {
    GLProgram* plain = program3D();
    if (!plain || !GLContext::available()) return;
    float normals[9];
    GLProgram* lit = _lighting.lit && normalMatrix(transform, normals) ? programLit() : nullptr;
    const GLint normalAt = lit ? lit->getAttribLocation("a_normal") : -1;
    const Color3B& c = getDisplayedColor();
    const float alpha = float(getDisplayedOpacity()) / 255.f;
    // Makes the program current with this draw's uniforms.
    auto start = [&](GLProgram* program) {
        program->use();
        program->setUniformsForBuiltins(transform);
        program->setUniformLocationWith4f(program->getUniformLocation("u_color"), c.r / 255.f, c.g / 255.f, c.b / 255.f,
                                          alpha);
        if (program != lit) return;
        const Lighting& l = _lighting;
        const GLsizei n = MAX_LIGHTS_PER_KIND;
        glUniformMatrix3fv(program->getUniformLocation("u_normalMatrix"), 1, GL_FALSE, normals);
        glUniform3fv(program->getUniformLocation("u_ambient"), 1, l.ambient);
        glUniform3fv(program->getUniformLocation("u_dirColor"), n, l.dirColor);
        glUniform3fv(program->getUniformLocation("u_dirDirection"), n, l.dirDirection);
        glUniform3fv(program->getUniformLocation("u_pointColor"), n, l.pointColor);
        glUniform3fv(program->getUniformLocation("u_pointPosition"), n, l.pointPosition);
        glUniform1fv(program->getUniformLocation("u_pointRangeInverse"), n, l.pointRangeInverse);
        glUniform3fv(program->getUniformLocation("u_spotColor"), n, l.spotColor);
        glUniform3fv(program->getUniformLocation("u_spotPosition"), n, l.spotPosition);
        glUniform3fv(program->getUniformLocation("u_spotDirection"), n, l.spotDirection);
        glUniform1fv(program->getUniformLocation("u_spotRangeInverse"), n, l.spotRangeInverse);
        glUniform1fv(program->getUniformLocation("u_spotCosOuter"), n, l.spotCosOuter);
        glUniform1fv(program->getUniformLocation("u_spotCosScale"), n, l.spotCosScale);
    };

    GLContext::noteDepthStencilWrite();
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
    const uint32_t plainAttribs = GL::VERTEX_ATTRIB_FLAG_POSITION | GL::VERTEX_ATTRIB_FLAG_TEX_COORD;
    const uint32_t litAttribs = normalAt >= 0 && normalAt < 16 ? plainAttribs | (1u << normalAt) : plainAttribs;
    const GLsizei stride = GLsizei(sizeof(float) * Mesh::FLOATS_PER_VERTEX);
    Renderer* renderer = Renderer::getInstance();
    GLProgram* current = nullptr;
    for (Mesh* mesh : _meshes) {
        if (!mesh->isVisible() || mesh->getIndices().empty()) continue;
        GLProgram* program = lit && litAttribs != plainAttribs && mesh->hasNormals() ? lit : plain;
        if (program != current) {
            start(program);
            GL::enableVertexAttribs(program == lit ? litAttribs : plainAttribs);
            current = program;
        }
        Texture2D* texture = mesh->getTexture() ? mesh->getTexture() : draw_white_texture();
        GL::bindTexture2D(texture ? texture->getName() : 0);
        GL::blendFunc(mesh->getBlendFunc().src, mesh->getBlendFunc().dst);
        const float* v = mesh->getVertices().data();
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, v);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride, v + 6);
        if (program == lit) glVertexAttribPointer(GLuint(normalAt), 3, GL_FLOAT, GL_FALSE, stride, v + 3);
        glDrawElements(GL_TRIANGLES, GLsizei(mesh->getIndices().size()), GL_UNSIGNED_INT, mesh->getIndices().data());
        if (renderer) {
            renderer->addDrawnBatches(1);
            renderer->addDrawnVertices(mesh->getVertexCount());
        }
    }
    // No attribute array may keep pointing into the meshes' vertices.
    GL::releaseClientArrays(litAttribs);
    if (_cullFaceEnabled) glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace cc
