/*
 * Implements the mesh attachment: creation sets white colour and registers a dispose function that
 * frees the attachment's own arrays. UVs are mapped from the mesh's region-relative coordinates
 * into the atlas texture rectangle, with or without the region's quarter-turn rotation. World
 * vertices are each local vertex pair transformed by the bone's 2x2 world matrix and moved by the
 * bone's and skeleton's positions.
 */
#include "skeleton/MeshAttachment.h"

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {
// Reached through the attachment's vtable; it frees the arrays the mesh owns, not rendererObject.
void mesh_dispose(Attachment* attachment) {
    auto* self = static_cast<MeshAttachment*>(attachment);
    Attachment_deinit(self);
    SK_FREE(self->path);
    SK_FREE(self->vertices);
    SK_FREE(self->regionUVs);
    SK_FREE(self->uvs);
    SK_FREE(self->triangles);
    SK_FREE(self->edges);
    SK_FREE(self);
}
const AttachmentVtable kMeshVtable = {mesh_dispose};
}  // namespace

MeshAttachment* MeshAttachment_create(const char* name) {
    MeshAttachment* self = SK_NEW(MeshAttachment);
    Attachment_init(self, name, ATTACHMENT_MESH, &kMeshVtable);
    self->r = self->g = self->b = self->a = 1;
    return self;
}

// Maps each region-relative pair into the texture rectangle; an odd count leaves its last float
// unset. Example: u = 0.25, v = 0.5, u2 = 0.75, v2 = 1 and pair (1, 0) gives (0.75, 0.5), or
// (0.25, 0.5) when rotated, since rotation swaps the axes and flips the new v.
float* computeMeshUVs(const float* regionUVs, int count, float u, float v, float u2, float v2, int rotate) {
    float* uvs = SK_NEW_ARRAY(float, count > 0 ? count : 0);
    float width = u2 - u, height = v2 - v;
    for (int i = 0; i + 1 < count; i += 2) {
        if (rotate) {
            uvs[i] = u + regionUVs[i + 1] * width;
            uvs[i + 1] = v + height - regionUVs[i] * height;
        } else {
            uvs[i] = u + regionUVs[i] * width;
            uvs[i + 1] = v + regionUVs[i + 1] * height;
        }
    }
    return uvs;
}

void MeshAttachment_updateUVs(MeshAttachment* self) {
    // The old array is freed first, so uvs never holds a stale length after verticesCount changes.
    SK_FREE(self->uvs);
    self->uvs = computeMeshUVs(self->regionUVs, self->verticesCount, self->regionU, self->regionV, self->regionU2,
                               self->regionV2, self->regionRotate);
}

void MeshAttachment_computeWorldVertices(const MeshAttachment* self, const Slot* slot, float* worldVertices) {
    const Bone* bone = slot->bone;
    float x = bone->skeleton->x + bone->worldX, y = bone->skeleton->y + bone->worldY;
    // Deform values replace the setup vertices only when their count matches exactly; any other
    // count, stale ones included, falls back to the setup vertices.
    const float* vertices = slot->deformCount == self->verticesCount ? slot->deform : self->vertices;
    for (int i = 0; i + 1 < self->verticesCount; i += 2) {
        float vx = vertices[i], vy = vertices[i + 1];
        worldVertices[i] = vx * bone->m00 + vy * bone->m01 + x;
        worldVertices[i + 1] = vx * bone->m10 + vy * bone->m11 + y;
    }
}

}  // namespace skeleton
