/*
 * Implements the bounding-box attachment kind. Creation registers its dispose in the attachment
 * head, and world vertices come from transforming the local polygon by a bone's matrix and
 * offsetting it by the skeleton's position.
 */
#include "skeleton/BoundingBoxAttachment.h"

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {
void bounding_box_dispose(Attachment* attachment) {
    auto* self = static_cast<BoundingBoxAttachment*>(attachment);
    Attachment_deinit(self);
    SK_FREE(self->vertices);
    SK_FREE(self);
}
const AttachmentVtable kBoundingBoxVtable = {bounding_box_dispose};
}  // namespace

BoundingBoxAttachment* BoundingBoxAttachment_create(const char* name) {
    BoundingBoxAttachment* self = SK_NEW(BoundingBoxAttachment);
    Attachment_init(self, name, ATTACHMENT_BOUNDING_BOX, &kBoundingBoxVtable);
    return self;
}

void BoundingBoxAttachment_computeWorldVertices(const BoundingBoxAttachment* self, const Bone* bone,
                                                float* worldVertices) {
    // The offset is the bone's world position plus the skeleton's own x and y.
    float x = bone->skeleton->x + bone->worldX, y = bone->skeleton->y + bone->worldY;
    // Vertices are x,y pairs, and an odd trailing value is skipped. worldVertices needs room for
    // at least verticesCount floats.
    for (int i = 0; i + 1 < self->verticesCount; i += 2) {
        float vx = self->vertices[i], vy = self->vertices[i + 1];
        worldVertices[i] = vx * bone->m00 + vy * bone->m01 + x;
        worldVertices[i + 1] = vx * bone->m10 + vy * bone->m11 + y;
    }
}

}  // namespace skeleton
