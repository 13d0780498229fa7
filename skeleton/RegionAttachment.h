// A textured rectangle placed in bone space.
#pragma once
#include "skeleton/Attachment.h"

namespace skeleton {

struct Bone;

// Corner order of offset and uvs: bottom-left, upper-left, upper-right, bottom-right.
enum { REGION_BLX = 0, REGION_BLY, REGION_ULX, REGION_ULY, REGION_URX, REGION_URY, REGION_BRX, REGION_BRY };

struct RegionAttachment : Attachment {
    char* path;
    float x, y, scaleX, scaleY, rotation, width, height;
    float r, g, b, a;
    void* rendererObject;  // the atlas region
    int regionOffsetX, regionOffsetY;
    int regionWidth, regionHeight;
    int regionOriginalWidth, regionOriginalHeight;
    float offset[8];
    float uvs[8];
};

RegionAttachment* RegionAttachment_create(const char* name);
void RegionAttachment_setUVs(RegionAttachment* self, float u, float v, float u2, float v2, int rotate);
void RegionAttachment_updateOffset(RegionAttachment* self);
// Eight floats: the corners in world space (skeleton position added).
void RegionAttachment_computeWorldVertices(const RegionAttachment* self, const Bone* bone, float* worldVertices);

}  // namespace skeleton
