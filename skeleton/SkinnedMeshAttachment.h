// A mesh whose vertices are weighted over several bones.
#pragma once
#include "skeleton/Attachment.h"

namespace skeleton {

struct Slot;

struct SkinnedMeshAttachment : Attachment {
    char* path;
    // Per vertex: the influence count n, then n indices into the skeleton's bones.
    int bonesCount;
    int* bones;
    // Per influence: x, y in that bone's space and the weight.
    int weightsCount;
    float* weights;
    int trianglesCount;
    int* triangles;
    int uvsCount;  // twice the vertex count
    float* regionUVs;
    float* uvs;
    int hullLength;
    float r, g, b, a;
    void* rendererObject;
    int regionOffsetX, regionOffsetY;
    int regionWidth, regionHeight;
    int regionOriginalWidth, regionOriginalHeight;
    float regionU, regionV, regionU2, regionV2;
    int regionRotate;
    int edgesCount;
    int* edges;
    float width, height;
};

SkinnedMeshAttachment* SkinnedMeshAttachment_create(const char* name);
void SkinnedMeshAttachment_updateUVs(SkinnedMeshAttachment* self);
// uvsCount floats. Bone indices were checked against the skeleton at load.
void SkinnedMeshAttachment_computeWorldVertices(const SkinnedMeshAttachment* self, const Slot* slot,
                                                float* worldVertices);

}  // namespace skeleton
