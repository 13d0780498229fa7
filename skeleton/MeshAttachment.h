// A textured triangle mesh whose vertices follow one bone.
#pragma once
#include "skeleton/Attachment.h"

namespace skeleton {

struct Slot;

struct MeshAttachment : Attachment {
    char* path;
    int verticesCount;  // floats: twice the vertex count
    float* vertices;
    int hullLength;
    float* regionUVs;  // verticesCount floats
    float* uvs;        // verticesCount floats
    int trianglesCount;
    int* triangles;
    float r, g, b, a;
    void* rendererObject;  // the atlas region
    int regionOffsetX, regionOffsetY;
    int regionWidth, regionHeight;
    int regionOriginalWidth, regionOriginalHeight;
    float regionU, regionV, regionU2, regionV2;
    int regionRotate;
    int edgesCount;
    int* edges;
    float width, height;
};

MeshAttachment* MeshAttachment_create(const char* name);
// Recomputes uvs from regionUVs and the region's texture rectangle.
void MeshAttachment_updateUVs(MeshAttachment* self);
// verticesCount floats; uses the slot's deform values when they cover the mesh.
void MeshAttachment_computeWorldVertices(const MeshAttachment* self, const Slot* slot, float* worldVertices);

// Shared by the two mesh kinds.
float* computeMeshUVs(const float* regionUVs, int count, float u, float v, float u2, float v2, int rotate);

}  // namespace skeleton
