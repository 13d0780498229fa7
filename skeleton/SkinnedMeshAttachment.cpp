/*
 * Creates, disposes and poses skinned mesh attachments. Creation installs the disposal vtable and
 * a white, opaque colour. updateUVs maps the region UVs into atlas coordinates.
 * computeWorldVertices blends each vertex over its bones' world transforms, adding the slot's
 * deform offsets and the skeleton's position.
 */
#include "skeleton/SkinnedMeshAttachment.h"

#include "skeleton/Bone.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {
// The base part is released first, then every owned array; rendererObject is not freed here.
void skinned_mesh_dispose(Attachment* attachment) {
    auto* self = static_cast<SkinnedMeshAttachment*>(attachment);
    Attachment_deinit(self);
    SK_FREE(self->path);
    SK_FREE(self->bones);
    SK_FREE(self->weights);
    SK_FREE(self->regionUVs);
    SK_FREE(self->uvs);
    SK_FREE(self->triangles);
    SK_FREE(self->edges);
    SK_FREE(self);
}
const AttachmentVtable kSkinnedMeshVtable = {skinned_mesh_dispose};
}  // namespace

SkinnedMeshAttachment* SkinnedMeshAttachment_create(const char* name) {
    SkinnedMeshAttachment* self = SK_NEW(SkinnedMeshAttachment);
    Attachment_init(self, name, ATTACHMENT_SKINNED_MESH, &kSkinnedMeshVtable);
    self->r = self->g = self->b = self->a = 1;
    return self;
}

void SkinnedMeshAttachment_updateUVs(SkinnedMeshAttachment* self) {
    // The previous uvs array is freed before it is replaced, so calling this again does not leak.
    SK_FREE(self->uvs);
    self->uvs = computeMeshUVs(self->regionUVs, self->uvsCount, self->regionU, self->regionV, self->regionU2,
                               self->regionV2, self->regionRotate);
}

void SkinnedMeshAttachment_computeWorldVertices(const SkinnedMeshAttachment* self, const Slot* slot,
                                                float* worldVertices) {
    const Skeleton* skeleton = slot->bone->skeleton;
    Bone* const* skeletonBones = skeleton->bones;
    float x = skeleton->x, y = skeleton->y;
    int w = 0, v = 0, b = 0, f = 0;
    // Deform offsets are used only while the slot has any. Slot_setAttachment sets deformCount to
    // 0, so a newly set attachment starts undeformed.
    const float* ffd = slot->deformCount ? slot->deform : nullptr;
    // v walks bones, b walks weights (three floats per influence), f walks deform (two per
    // influence) and w walks the output (two per vertex). For bones {2, 0, 1}: n is 2, v runs from
    // 1 to 2, weights[0..5] are read and one x, y pair is written.
    while (v < self->bonesCount && w + 1 < self->uvsCount) {
        float wx = 0, wy = 0;
        int n = self->bones[v++];
        int nn = v + n;
        for (; v < nn && v < self->bonesCount; ++v, b += 3, f += 2) {
            const Bone* bone = skeletonBones[self->bones[v]];
            float vx = self->weights[b], vy = self->weights[b + 1], weight = self->weights[b + 2];
            if (ffd && f + 1 < slot->deformCount) {
                vx += ffd[f];
                vy += ffd[f + 1];
            }
            // Each influence maps its bone-space point through the bone's 2x2 world matrix plus
            // its world position, scaled by its weight.
            wx += (vx * bone->m00 + vy * bone->m01 + bone->worldX) * weight;
            wy += (vx * bone->m10 + vy * bone->m11 + bone->worldY) * weight;
        }
        // The skeleton's position is added once per vertex, after the weighted sum.
        worldVertices[w] = wx + x;
        worldVertices[w + 1] = wy + y;
        w += 2;
    }
}

}  // namespace skeleton
