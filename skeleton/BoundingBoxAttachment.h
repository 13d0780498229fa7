// An untextured polygon in bone space.
#pragma once
#include "skeleton/Attachment.h"

namespace skeleton {

struct Bone;

struct BoundingBoxAttachment : Attachment {
    int verticesCount;  // floats
    float* vertices;
};

BoundingBoxAttachment* BoundingBoxAttachment_create(const char* name);
void BoundingBoxAttachment_computeWorldVertices(const BoundingBoxAttachment* self, const Bone* bone,
                                                float* worldVertices);

}  // namespace skeleton
