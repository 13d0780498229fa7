/*
 * Shows a skeleton as a scene node. Construction loads an atlas and a JSON skeleton, optionally
 * keying twelve ball names, builds a Skeleton from the data, and schedules updates that advance it
 * by the scaled frame time. Each draw queues a command; when the renderer runs it, every visible
 * slot's world vertices are computed into one shared growable buffer and fed as textured triangles
 * to a polygon batch, which is flushed whenever the blend mode changes. Debug outlines of region
 * slots and of bones are gathered into a drawing list and drawn with immediate-mode primitives
 * under the node's transform. The node disposes of the atlas it loaded, releases the batch it
 * retained and disposes of the skeleton data when it owns it.
 */
#include "skeleton/SkeletonRenderer.h"

#include <GL/glew.h>

#include <cfloat>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Log.h"
#include "director/Director.h"
#include "renderer/DrawPrimitives.h"
#include "renderer/GLProgram.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

#include "skeleton/Atlas.h"
#include "skeleton/Attachment.h"
#include "skeleton/Bone.h"
#include "skeleton/BoneData.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/PolygonBatch.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/SkinnedMeshAttachment.h"
#include "skeleton/Slot.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {

// The two triangles of a region quad, as corner indices into its 8-float vertex list: corners
// 0,1,2 and then 2,3,0.
const int kRegionTriangles[6] = {0, 1, 2, 2, 3, 0};

// The length of the well-formed UTF-8 sequence of two to four bytes that
// begins s (of n bytes), or 0: overlong forms, surrogates and values past
// U+10FFFF are none.
size_t utf8_sequence(const unsigned char* s, size_t n) {
    // The allowed range of the second byte; leads E0 and F0 raise the low end to shut out overlong
    // forms, and ED and F4 lower the high end to shut out surrogates and values past U+10FFFF. For
    // example, E0 9F 80 gives 0 because 9F is below A0.
    unsigned char low = 0x80, high = 0xBF;
    size_t length;
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (s[0] >= 0xC2 && s[0] <= 0xDF) {
        length = 2;
    } else if (s[0] >= 0xE0 && s[0] <= 0xEF) {
        length = 3;
        if (s[0] == 0xE0) low = 0xA0;
        if (s[0] == 0xED) high = 0x9F;
    } else if (s[0] >= 0xF0 && s[0] <= 0xF4) {
        length = 4;
        if (s[0] == 0xF0) low = 0x90;
        if (s[0] == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // Checking n first keeps a sequence cut short by the string's end from being read past it: a
    // three-byte lead with two bytes left gives 0.
    if (n < length || s[1] < low || s[1] > high) return 0;
    // The third and fourth bytes, when present, take only the plain continuation range.
    for (size_t i = 2; i < length; ++i)
        if (s[i] < 0x80 || s[i] > 0xBF) return 0;
    return length;
}

// A reader's error as one printable log line. The error of a file that is no
// JSON holds the text from where parsing stopped: the line stops at its first
// line end, and writes control bytes and bytes that are no UTF-8 as \xNN (a
// PNG given as a skeleton would print its raw bytes).
std::string printable_line(const char* text) {
    std::string line;
    if (!text) return line;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    const size_t n = strlen(text);
    // Scanning stops at the first CR or LF, so only the first line of the error text is kept.
    for (size_t i = 0; i < n && s[i] != '\n' && s[i] != '\r';) {
        // Printable ASCII passes as one byte, a byte from 0x80 up passes with its whole UTF-8
        // sequence, and control bytes, DEL and broken sequences get length 0, so they are escaped.
        // For example, C3 A9 is kept as two bytes, while a lone 0x01 becomes \x01.
        size_t length = s[i] >= 0x20 && s[i] < 0x7F ? 1 : s[i] >= 0x80 ? utf8_sequence(s + i, n - i) : 0;
        if (length > 0) {
            line.append(text + i, length);
            i += length;
        } else {
            // Four characters plus the terminator fit in eight bytes.
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(s[i++]));
            line += escaped;
        }
    }
    return line;
}

// Treats the renderer object as an atlas region and returns its page's texture; a null region or
// page gives null, and the caller then skips the slot.
cc::Texture2D* pageTexture(void* regionObject) {
    auto* region = static_cast<AtlasRegion*>(regionObject);
    if (!region || !region->page) return nullptr;
    return static_cast<cc::Texture2D*>(region->page->rendererObject);
}

GLubyte toByte(float value) { return static_cast<GLubyte>(toIntSaturating(value)); }

}  // namespace

// Through the engine's immediate-mode primitives, in the model-view matrix
// that the caller loaded.
void submitSkeletonDebugDrawing(const SkeletonDebugDrawing& drawing, const cc::Mat4& transform) {
    // Nothing is drawn without a current GL context. The transform goes unused because the caller
    // has already loaded it as the model-view matrix.
    if (!glContextCurrent()) return;
    (void)transform;
    namespace dp = cc::DrawPrimitives;
    for (const SkeletonDebugDrawing::Polygon& polygon : drawing.polygons) {
        dp::setDrawColor4B(polygon.color.r, polygon.color.g, polygon.color.b, polygon.color.a);
        glLineWidth(polygon.lineWidth);
        // Each slot outline has exactly four corners, closed back to the first.
        dp::drawPoly(polygon.points, 4, true);
    }
    for (const SkeletonDebugDrawing::Line& line : drawing.lines) {
        dp::setDrawColor4B(line.color.r, line.color.g, line.color.b, line.color.a);
        glLineWidth(line.lineWidth);
        dp::drawLine(line.from, line.to);
    }
    for (const SkeletonDebugDrawing::Point& point : drawing.points) {
        dp::setDrawColor4B(point.color.r, point.color.g, point.color.b, point.color.a);
        dp::setPointSize(point.pointSize);
        dp::drawPoint(point.position);
    }
    // Puts the line width back to 1 so later GL line drawing does not inherit the width of the
    // last debug line.
    glLineWidth(1);
}

// ------------------------------------------------------------ construction

SkeletonRenderer* SkeletonRenderer::createWithData(SkeletonData* skeletonData, bool ownsSkeletonData) {
    // The node is autoreleased, so the caller must retain it or add it to a parent to keep it past
    // the current frame.
    auto* node = new SkeletonRenderer(skeletonData, ownsSkeletonData);
    node->autorelease();
    return node;
}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, Atlas* atlas, float scale) {
    auto* node = new SkeletonRenderer(skeletonDataFile, atlas, scale);
    node->autorelease();
    return node;
}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& skeletonDataFile, const std::string& atlasFile,
                                                   float scale) {
    auto* node = new SkeletonRenderer(skeletonDataFile, atlasFile, scale);
    node->autorelease();
    return node;
}

SkeletonRenderer::SkeletonRenderer() { initRenderer(); }

SkeletonRenderer::SkeletonRenderer(SkeletonData* skeletonData, bool ownsSkeletonData) {
    initRenderer();
    adoptSkeletonData(skeletonData, ownsSkeletonData);
}

SkeletonRenderer::SkeletonRenderer(const std::string& skeletonDataFile, Atlas* atlas, float scale) {
    initRenderer();
    loadFromFile(skeletonDataFile, atlas, scale, nullptr);
}

SkeletonRenderer::SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale) {
    initRenderer();
    // The atlas loaded here belongs to the node and is disposed of in the destructor. If loading
    // fails, the constructor returns before reading, so no skeleton data is adopted.
    _atlas = createAtlasFromFile(atlasFile.c_str(), nullptr);
    if (!_atlas) {
        cc::log("Skeleton: cannot load the atlas %s", atlasFile.c_str());
        return;
    }
    loadFromFile(skeletonDataFile, _atlas, scale, nullptr);
}

SkeletonRenderer::SkeletonRenderer(const std::string& skeletonDataFile, const std::string& atlasFile, float scale,
                                   const std::string& ball0, const std::string& ball31, const std::string& ball4,
                                   const std::string& ball51, const std::string& ball21, const std::string& ball81,
                                   const std::string& ball11, const std::string& ball32, const std::string& ball52,
                                   const std::string& ball82, const std::string& ball22, const std::string& ball12) {
    initRenderer();
    _atlas = createAtlasFromFile(atlasFile.c_str(), nullptr);
    if (!_atlas) {
        cc::log("Skeleton: cannot load the atlas %s", atlasFile.c_str());
        return;
    }
    // The ball names, in the slot order the reader keys them by. The pointers point into the
    // argument strings and are valid only during this call, which is when loadFromFile reads them.
    const char* const balls[12] = {ball0.c_str(),  ball31.c_str(), ball4.c_str(),  ball51.c_str(),
                                   ball21.c_str(), ball81.c_str(), ball11.c_str(), ball32.c_str(),
                                   ball52.c_str(), ball82.c_str(), ball22.c_str(), ball12.c_str()};
    loadFromFile(skeletonDataFile, _atlas, scale, balls);
}

void SkeletonRenderer::initRenderer() {
    _atlas = nullptr;
    _debugSlots = false;
    _debugBones = false;
    _timeScale = 1;
    // The shared vertex buffer starts at kWorldVerticesFloats floats. If that allocation fails,
    // the capacity is 0, so the next worldVertices call tries to allocate again.
    _worldVertices = SK_NEW_ARRAY(float, kWorldVerticesFloats);
    _worldVerticesCapacity = _worldVertices ? kWorldVerticesFloats : 0;
    // The node holds its own reference to the batch and releases it in the destructor.
    _batch = PolygonBatch::createWithCapacity(kBatchCapacity);
    if (_batch) _batch->retain();
    // Premultiplied-alpha blending goes together with opacity modifying RGB, so renderSkeleton
    // scales each color channel by the vertex alpha.
    _blendFunc = cc::BlendFunc::ALPHA_PREMULTIPLIED;
    setOpacityModifyRGB(true);
    cc::GLProgram* program = cc::GLProgramCache::getInstance()->getGLProgram(
        cc::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR);
    setGLProgram(program);
    // A program state is created only when the node does not already have one.
    if (program && !getGLProgramState()) setGLProgramState(cc::GLProgramState::getOrCreateWithGLProgram(program));
    scheduleUpdate();
}

void SkeletonRenderer::loadFromFile(const std::string& skeletonDataFile, Atlas* atlas, float scale,
                                    const char* const* balls) {
    if (!atlas) {
        cc::log("Skeleton: no atlas for %s", skeletonDataFile.c_str());
        return;
    }
    // The reader reads attachments from the atlas through a loader it owns; that loader goes away
    // with the reader.
    SkeletonJson* json = SkeletonJson_createWithAtlas(atlas);
    if (!json) return;
    json->scale = scale;
    SkeletonData* data;
    // Ball names, when given, select the reader's ball-name path for the animations it keys.
    if (balls) {
        BallNames names;
        for (int i = 0; i < 12; ++i) names.names[i] = balls[i];
        data = readSkeletonDataFileForBalls(json, skeletonDataFile.c_str(), &names);
    } else {
        data = readSkeletonDataFile(json, skeletonDataFile.c_str());
    }
    // One line per read that left something out: the file refused, or read
    // without an animation the reader discarded (its error is the last one).
    if (!data)
        cc::log("Skeleton: cannot read %s: %s", skeletonDataFile.c_str(), printable_line(json->error).c_str());
    else if (json->error)
        cc::log("Skeleton: %s: an animation was left out: %s", skeletonDataFile.c_str(),
                printable_line(json->error).c_str());
    // The reader is disposed of only after the log lines, because the error text they print
    // belongs to it.
    SkeletonJson_dispose(json);
    // Read data is owned by the node. Null data, after a failed read, is ignored by
    // adoptSkeletonData, leaving the node with nothing to draw.
    adoptSkeletonData(data, true);
}

void SkeletonRenderer::adoptSkeletonData(SkeletonData* skeletonData, bool ownsSkeletonData) {
    // Null data is ignored, so the node keeps no skeleton and no ownership flag from this call.
    if (!skeletonData) return;
    _skeleton = Skeleton_create(skeletonData);
    _ownsSkeletonData = ownsSkeletonData;
    // The bones start where the setup pose puts them.
    updateWorldTransform();
}

SkeletonRenderer::~SkeletonRenderer() {
    // The data pointer is fetched before the skeleton is disposed of, because it can only be
    // reached through the skeleton.
    SkeletonData* data = _skeleton ? _skeleton->data : nullptr;
    Skeleton_dispose(_skeleton);
    _skeleton = nullptr;
    // The data outlives the skeleton that refers to it and is disposed of only when the node owns
    // it.
    if (_ownsSkeletonData) SkeletonData_dispose(data);
    if (_atlas) disposeAtlas(_atlas);
    if (_batch) _batch->release();
    SK_FREE(_worldVertices);
}

// ------------------------------------------------------------ node operations

void SkeletonRenderer::update(float delta) {
    // The time scale multiplies the frame delta: at 0.5, a 1/60 s frame advances the skeleton by
    // 1/120 s.
    if (_skeleton) Skeleton_update(_skeleton, delta * _timeScale);
}

// The premultiplied-alpha flag is the opacity-modify-RGB property under another name.
void SkeletonRenderer::setOpacityModifyRGB(bool value) { _premultipliedAlpha = value; }

bool SkeletonRenderer::isOpacityModifyRGB() const { return _premultipliedAlpha; }

void SkeletonRenderer::setToSetupPose() {
    if (!_skeleton) return;
    skeleton::setToSetupPose(_skeleton);
    // The world transform is recomputed at once so bones show the setup pose before the next
    // update; the slot-only reset skips this because slots do not move bones.
    updateWorldTransform();
}

void SkeletonRenderer::setBonesToSetupPose() {
    if (!_skeleton) return;
    skeleton::setBonesToSetupPose(_skeleton);
    updateWorldTransform();
}

void SkeletonRenderer::setSlotsToSetupPose() {
    if (_skeleton) skeleton::setSlotsToSetupPose(_skeleton);
}

void SkeletonRenderer::updateWorldTransform() {
    if (_skeleton) skeleton::updateWorldTransform(_skeleton);
}

bool SkeletonRenderer::setSkin(const std::string& skinName) { return setSkin(skinName.c_str()); }

bool SkeletonRenderer::setSkin(const char* skinName) {
    // Returns false when there is no skeleton or when the skin is not set by name.
    return _skeleton && Skeleton_setSkinByName(_skeleton, skinName);
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return setAttachment(slotName, attachmentName.c_str());
}

bool SkeletonRenderer::setAttachment(const std::string& slotName, const char* attachmentName) {
    return _skeleton && skeleton::setAttachment(_skeleton, slotName.c_str(), attachmentName);
}

Bone* SkeletonRenderer::findBone(const std::string& boneName) const {
    return _skeleton ? Skeleton_findBone(_skeleton, boneName.c_str()) : nullptr;
}

Slot* SkeletonRenderer::findSlot(const std::string& slotName) const {
    return _skeleton ? Skeleton_findSlot(_skeleton, slotName.c_str()) : nullptr;
}

Attachment* SkeletonRenderer::getAttachment(const std::string& slotName, const std::string& attachmentName) const {
    return _skeleton ? Skeleton_getAttachmentForSlotName(_skeleton, slotName.c_str(), attachmentName.c_str()) : nullptr;
}

cc::Texture2D* SkeletonRenderer::attachmentTexture(SkinnedMeshAttachment* attachment) const {
    return attachment ? pageTexture(attachment->rendererObject) : nullptr;
}

cc::Texture2D* SkeletonRenderer::attachmentTexture(MeshAttachment* attachment) const {
    return attachment ? pageTexture(attachment->rendererObject) : nullptr;
}

cc::Texture2D* SkeletonRenderer::attachmentTexture(RegionAttachment* attachment) const {
    return attachment ? pageTexture(attachment->rendererObject) : nullptr;
}

// ------------------------------------------------------------ vertices

float* SkeletonRenderer::worldVertices(int floats) const {
    // The buffer only grows and its contents are not kept when it does. For example, at capacity 8
    // a request for 20 frees the old array and returns a new one of 20 floats. On allocation
    // failure it returns null and keeps the old buffer.
    if (floats <= _worldVerticesCapacity) return _worldVertices;
    float* grown = SK_NEW_ARRAY(float, floats);
    if (!grown) return nullptr;
    SK_FREE(_worldVertices);
    _worldVertices = grown;
    _worldVerticesCapacity = floats;
    return _worldVertices;
}

// Returns the number of floats written (x,y pairs) and points out at the shared buffer, which the
// next call may overwrite or replace. An empty slot, an unknown type, a zero count or a failed
// allocation returns 0 and leaves out untouched.
int SkeletonRenderer::computeWorldVertices(const Slot* slot, float** out) const {
    Attachment* attachment = slot->attachment;
    if (!attachment) return 0;
    switch (attachment->type) {
        case ATTACHMENT_REGION: {
            float* buffer = worldVertices(8);
            if (!buffer) return 0;
            RegionAttachment_computeWorldVertices(static_cast<RegionAttachment*>(attachment), slot->bone, buffer);
            *out = buffer;
            return 8;
        }
        case ATTACHMENT_MESH: {
            auto* mesh = static_cast<MeshAttachment*>(attachment);
            // A zero vertex count gets no buffer, so the mesh counts as having no vertices.
            float* buffer = mesh->verticesCount > 0 ? worldVertices(mesh->verticesCount) : nullptr;
            if (!buffer) return 0;
            MeshAttachment_computeWorldVertices(mesh, slot, buffer);
            *out = buffer;
            return mesh->verticesCount;
        }
        case ATTACHMENT_SKINNED_MESH: {
            auto* mesh = static_cast<SkinnedMeshAttachment*>(attachment);
            // A skinned mesh sizes its world vertices by the length of its uvs, one float per
            // coordinate.
            float* buffer = mesh->uvsCount > 0 ? worldVertices(mesh->uvsCount) : nullptr;
            if (!buffer) return 0;
            SkinnedMeshAttachment_computeWorldVertices(mesh, slot, buffer);
            *out = buffer;
            return mesh->uvsCount;
        }
        default: return 0;
    }
}

cc::Rect SkeletonRenderer::getBoundingBox() const {
    const cc::Vec2& position = getPosition();
    // The extents start inverted so the first vertex sets all four.
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    bool any = false;
    const float scaleX = getScaleX(), scaleY = getScaleY();
    for (int i = 0; _skeleton && i < _skeleton->slotsCount; ++i) {
        float* vertices = nullptr;
        int count = computeWorldVertices(_skeleton->slots[i], &vertices);
        // The pair test keeps an odd count from reading one float past the end.
        for (int ii = 0; ii + 1 < count; ii += 2) {
            // Vertices are scaled by the node's scale but not rotated, and the position is added
            // at the end. For example, x from -10 to 30 at scale 2 with position x 100 gives a
            // rect from x 80, 80 wide.
            float x = vertices[ii] * scaleX, y = vertices[ii + 1] * scaleY;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
            any = true;
        }
    }
    // With no drawable vertices the box is an empty rect at the node's position.
    if (!any) return cc::Rect(position.x, position.y, 0, 0);
    return cc::Rect(position.x + minX, position.y + minY, maxX - minX, maxY - minY);
}

// ------------------------------------------------------------ drawing

void SkeletonRenderer::draw(cc::Renderer* renderer, const cc::Mat4& transform, uint32_t flags) {
    if (!renderer) {
        cc::log("SkeletonRenderer::draw: refused, null renderer");
        return;
    }
    // The command is ordered by the node's global Z order.
    _drawCommand.init(getGlobalZOrder());
    // The command runs after draw returns: it keeps copies of both values.
    const cc::Mat4 copy = transform;
    _drawCommand.func = [this, copy, flags] { renderSkeleton(copy, flags); };
    renderer->addCommand(&_drawCommand);
}

void SkeletonRenderer::renderSkeleton(const cc::Mat4& transform, uint32_t flags) {
    if (!_skeleton || !_batch) return;
    // The program only matters to a GL context (without one it would log a
    // refusal per node and frame).
    if (glContextCurrent())
        if (cc::GLProgramState* state = getGLProgramState()) state->apply(transform);

    const cc::Color3B& color = getColor();
    // The node color and displayed opacity, as factors from 0 to 1.
    const float skeletonR = color.r / 255.f, skeletonG = color.g / 255.f, skeletonB = color.b / 255.f;
    const float skeletonA = getDisplayedOpacity() / 255.f;
    // -1 matches neither blend mode, so the first drawn slot always sets the batch's blend
    // function.
    int blendMode = -1;

    for (int i = 0; i < _skeleton->slotsCount; ++i) {
        Slot* slot = _skeleton->drawOrder[i];
        Attachment* attachment = slot ? slot->attachment : nullptr;
        if (!attachment) continue;
        const float* uvs = nullptr;
        const int* triangles = nullptr;
        int trianglesCount = 0;
        float r = 1, g = 1, b = 1, a = 1;
        cc::Texture2D* texture = nullptr;
        switch (attachment->type) {
            case ATTACHMENT_REGION: {
                auto* region = static_cast<RegionAttachment*>(attachment);
                texture = attachmentTexture(region);
                uvs = region->uvs;
                triangles = kRegionTriangles;
                trianglesCount = 6;
                r = region->r, g = region->g, b = region->b, a = region->a;
                break;
            }
            case ATTACHMENT_MESH: {
                auto* mesh = static_cast<MeshAttachment*>(attachment);
                texture = attachmentTexture(mesh);
                uvs = mesh->uvs;
                triangles = mesh->triangles;
                trianglesCount = mesh->trianglesCount;
                r = mesh->r, g = mesh->g, b = mesh->b, a = mesh->a;
                break;
            }
            case ATTACHMENT_SKINNED_MESH: {
                auto* mesh = static_cast<SkinnedMeshAttachment*>(attachment);
                texture = attachmentTexture(mesh);
                uvs = mesh->uvs;
                triangles = mesh->triangles;
                trianglesCount = mesh->trianglesCount;
                r = mesh->r, g = mesh->g, b = mesh->b, a = mesh->a;
                break;
            }
            // Other attachment types have nothing to draw here.
            default: continue;
        }
        // Slots without a texture are skipped before any vertices are computed.
        if (!texture) continue;
        float* vertices = nullptr;
        const int verticesCount = computeWorldVertices(slot, &vertices);
        if (verticesCount == 0) continue;

        // The batch draws with one blend function at a time, so a change between additive and
        // normal slots flushes what is queued first. Additive slots use GL_ONE as the destination
        // factor; normal slots keep the node's.
        const int additive = slot->data->additiveBlending ? 1 : 0;
        if (additive != blendMode) {
            _batch->flush();
            _batch->setBlendFunc(cc::BlendFunc(_blendFunc.src, additive ? GL_ONE : _blendFunc.dst));
            blendMode = additive;
        }
        // Alpha is node opacity times slot alpha times attachment alpha: 1 × 0.5 × 1 × 255 gives
        // 127.5 before toByte. With premultiplied alpha each channel is scaled by that alpha
        // instead of 255, so full red at alpha 128 gives a red byte of 128.
        const GLubyte alpha = toByte(skeletonA * slot->a * a * 255);
        const float multiplier = _premultipliedAlpha ? alpha : 255;
        const cc::Color4B vertexColor(toByte(skeletonR * slot->r * r * multiplier),
                                      toByte(skeletonG * slot->g * g * multiplier),
                                      toByte(skeletonB * slot->b * b * multiplier), alpha);
        _batch->add(texture, vertices, uvs, verticesCount, triangles, trianglesCount, vertexColor);
    }
    // The last flush draws what remains before the debug drawing goes on top.
    _batch->flush();
    renderDebugDrawing(transform);
}

void SkeletonRenderer::renderDebugDrawing(const cc::Mat4& transform) {
    // The list is cleared on every frame so entries do not pile up, and it stays empty while both
    // debug flags are off.
    _debugDrawing.clear();
    if (!_debugSlots && !_debugBones) return;
    buildDebugDrawing();
    cc::Director* director = cc::Director::getInstance();
    // The node transform is loaded between a push and a pop, so the debug primitives draw in node
    // space and the model-view stack is restored for other nodes.
    director->pushMatrix(cc::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(cc::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, transform);
    submitSkeletonDebugDrawing(_debugDrawing, transform);
    director->popMatrix(cc::MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void SkeletonRenderer::buildDebugDrawing() {
    if (_debugSlots) {
        float corners[8];
        for (int i = 0; i < _skeleton->slotsCount; ++i) {
            Slot* slot = _skeleton->drawOrder[i];
            // Only region attachments get slot outlines.
            if (!slot || !slot->attachment || slot->attachment->type != ATTACHMENT_REGION) continue;
            RegionAttachment_computeWorldVertices(static_cast<RegionAttachment*>(slot->attachment), slot->bone,
                                                  corners);
            SkeletonDebugDrawing::Polygon polygon;
            for (int c = 0; c < 4; ++c) polygon.points[c] = cc::Vec2(corners[2 * c], corners[2 * c + 1]);
            polygon.color = cc::Color4B(0, 0, 255, 255);
            polygon.lineWidth = 1;
            _debugDrawing.polygons.push_back(polygon);
        }
    }
    if (_debugBones) {
        for (int i = 0; i < _skeleton->bonesCount; ++i) {
            const Bone* bone = _skeleton->bones[i];
            // Each bone line runs from the bone's world origin along its x-axis for its length:
            // length 10 with m00 1 and m10 0 at (5,5) ends at (15,5).
            const float length = bone->data->length;
            _debugDrawing.lines.push_back(
                {cc::Vec2(bone->worldX, bone->worldY),
                 cc::Vec2(length * bone->m00 + bone->worldX, length * bone->m10 + bone->worldY),
                 cc::Color4B(255, 0, 0, 255), 2});
        }
        // The first bone's point is blue and every later one is green.
        cc::Color4B pointColor(0, 0, 255, 255);
        for (int i = 0; i < _skeleton->bonesCount; ++i) {
            const Bone* bone = _skeleton->bones[i];
            _debugDrawing.points.push_back({cc::Vec2(bone->worldX, bone->worldY), pointColor, 4});
            if (i == 0) pointColor = cc::Color4B(0, 255, 0, 255);
        }
    }
}

}  // namespace skeleton
