/*
 * Implements the region attachment, a textured quad: creation sets unit scale and white colour and
 * registers a dispose function. setUVs stores the texture corners, turned a quarter for a rotated
 * atlas region; updateOffset computes the four corners in bone space from size, scale, rotation,
 * position and the region's trimmed offset. computeWorldVertices then transforms those stored
 * corners by the bone, so updateOffset must run again after any of its inputs change.
 */
#include "skeleton/RegionAttachment.h"

#include <cmath>

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {
void region_dispose(Attachment* attachment) {
    auto* self = static_cast<RegionAttachment*>(attachment);
    Attachment_deinit(self);
    SK_FREE(self->path);
    SK_FREE(self);
}
const AttachmentVtable kRegionVtable = {region_dispose};
}  // namespace

RegionAttachment* RegionAttachment_create(const char* name) {
    RegionAttachment* self = SK_NEW(RegionAttachment);
    Attachment_init(self, name, ATTACHMENT_REGION, &kRegionVtable);
    self->scaleX = 1;
    self->scaleY = 1;
    self->r = self->g = self->b = self->a = 1;
    return self;
}

// For a rotated region each corner takes the texture corner a quarter turn away: the upper left
// gets (u, v2) instead of (u, v).
void RegionAttachment_setUVs(RegionAttachment* self, float u, float v, float u2, float v2, int rotate) {
    if (rotate) {
        self->uvs[REGION_ULX] = u;
        self->uvs[REGION_ULY] = v2;
        self->uvs[REGION_URX] = u;
        self->uvs[REGION_URY] = v;
        self->uvs[REGION_BRX] = u2;
        self->uvs[REGION_BRY] = v;
        self->uvs[REGION_BLX] = u2;
        self->uvs[REGION_BLY] = v2;
    } else {
        self->uvs[REGION_ULX] = u;
        self->uvs[REGION_ULY] = v;
        self->uvs[REGION_URX] = u2;
        self->uvs[REGION_URY] = v;
        self->uvs[REGION_BRX] = u2;
        self->uvs[REGION_BRY] = v2;
        self->uvs[REGION_BLX] = u;
        self->uvs[REGION_BLY] = v2;
    }
}

// The quad is centred on the attachment's position and shrunk to the trimmed region. Example:
// width 100, original width 100, scale 1, region offset 10 and region width 80 give x from -50 +
// 10 = -40 to -40 + 80 = 40. The original width and height must be nonzero.
void RegionAttachment_updateOffset(RegionAttachment* self) {
    float regionScaleX = self->width / self->regionOriginalWidth * self->scaleX;
    float regionScaleY = self->height / self->regionOriginalHeight * self->scaleY;
    float localX = -self->width / 2 * self->scaleX + self->regionOffsetX * regionScaleX;
    float localY = -self->height / 2 * self->scaleY + self->regionOffsetY * regionScaleY;
    float localX2 = localX + self->regionWidth * regionScaleX;
    float localY2 = localY + self->regionHeight * regionScaleY;
    // rotation is in degrees; the constant is pi / 180.
    float radians = self->rotation * 0.017453292f;
    float c = cosf(radians), s = sinf(radians);
    float localXCos = localX * c + self->x;
    float localXSin = localX * s;
    float localYCos = localY * c + self->y;
    float localYSin = localY * s;
    float localX2Cos = localX2 * c + self->x;
    float localX2Sin = localX2 * s;
    float localY2Cos = localY2 * c + self->y;
    float localY2Sin = localY2 * s;
    // Corners are stored as bottom-left, upper-left, upper-right and bottom-right, each rotated
    // about the attachment's origin and then moved by its position.
    self->offset[REGION_BLX] = localXCos - localYSin;
    self->offset[REGION_BLY] = localYCos + localXSin;
    self->offset[REGION_ULX] = localXCos - localY2Sin;
    self->offset[REGION_ULY] = localY2Cos + localXSin;
    self->offset[REGION_URX] = localX2Cos - localY2Sin;
    self->offset[REGION_URY] = localY2Cos + localX2Sin;
    self->offset[REGION_BRX] = localX2Cos - localYSin;
    self->offset[REGION_BRY] = localYCos + localX2Sin;
}

// Writes eight floats, the four stored corners transformed by the bone's world matrix and moved by
// the bone's world position plus the skeleton's position.
void RegionAttachment_computeWorldVertices(const RegionAttachment* self, const Bone* bone, float* worldVertices) {
    float x = bone->skeleton->x + bone->worldX, y = bone->skeleton->y + bone->worldY;
    for (int i = 0; i < 8; i += 2) {
        float ox = self->offset[i], oy = self->offset[i + 1];
        worldVertices[i] = ox * bone->m00 + oy * bone->m01 + x;
        worldVertices[i + 1] = ox * bone->m10 + oy * bone->m11 + y;
    }
}

}  // namespace skeleton
