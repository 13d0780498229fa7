/*
 * Implements the attachment loader interface over an atlas. Region, mesh and skinned mesh
 * attachments look up the atlas region named by their path and copy its texture coordinates and
 * sizes, while bounding boxes need no region. create_attachment and an empty dispose form the
 * table that AtlasAttachmentLoader_create installs. A failure returns null and leaves a message in
 * the loader's error fields.
 */
#include "skeleton/AtlasAttachmentLoader.h"

#include "skeleton/Atlas.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkinnedMeshAttachment.h"
#include "skeleton/extension.h"

namespace skeleton {

namespace {

// Serves both mesh kinds because it only touches fields they share by name. The region itself is
// stored as the renderer object, so the mesh keeps a pointer into the atlas.
template <typename Mesh>
void bind_mesh(Mesh* mesh, AtlasRegion* region) {
    mesh->rendererObject = region;
    mesh->regionU = region->u;
    mesh->regionV = region->v;
    mesh->regionU2 = region->u2;
    mesh->regionV2 = region->v2;
    mesh->regionRotate = region->rotate;
    mesh->regionOffsetX = region->offsetX;
    mesh->regionOffsetY = region->offsetY;
    mesh->regionWidth = region->width;
    mesh->regionHeight = region->height;
    mesh->regionOriginalWidth = region->originalWidth;
    mesh->regionOriginalHeight = region->originalHeight;
}

// The cast holds because this table is installed only by AtlasAttachmentLoader_create.
Attachment* create_attachment(AttachmentLoader* loader, Skin*, AttachmentType type, const char* name,
                              const char* path) {
    auto* self = static_cast<AtlasAttachmentLoader*>(loader);
    switch (type) {
        case ATTACHMENT_REGION:
        case ATTACHMENT_MESH:
        case ATTACHMENT_SKINNED_MESH: {
            // The lookup key is the path, not the attachment name, and findRegion compares names
            // exactly.
            AtlasRegion* region = findRegion(self->atlas, path);
            if (!region) {
                AttachmentLoader_setError(self, "Region not found: ", path);
                return nullptr;
            }
            if (type == ATTACHMENT_REGION) {
                RegionAttachment* attachment = RegionAttachment_create(name);
                attachment->rendererObject = region;
                // Region attachments receive their UVs through a setter that also takes the rotate
                // flag, while meshes get the raw values copied.
                RegionAttachment_setUVs(attachment, region->u, region->v, region->u2, region->v2, region->rotate);
                attachment->regionOffsetX = region->offsetX;
                attachment->regionOffsetY = region->offsetY;
                attachment->regionWidth = region->width;
                attachment->regionHeight = region->height;
                attachment->regionOriginalWidth = region->originalWidth;
                attachment->regionOriginalHeight = region->originalHeight;
                return attachment;
            }
            if (type == ATTACHMENT_MESH) {
                MeshAttachment* attachment = MeshAttachment_create(name);
                bind_mesh(attachment, region);
                return attachment;
            }
            SkinnedMeshAttachment* attachment = SkinnedMeshAttachment_create(name);
            bind_mesh(attachment, region);
            return attachment;
        }
        case ATTACHMENT_BOUNDING_BOX: return BoundingBoxAttachment_create(name);
        default: AttachmentLoader_setUnknownTypeError(self, type); return nullptr;
    }
}

// There is nothing to release: the atlas is not owned, and AttachmentLoader_dispose frees the
// error texts and the record.
void loader_dispose(AttachmentLoader*) {}

const AttachmentLoaderVtable kLoaderVtable = {loader_dispose, create_attachment};

}  // namespace

AtlasAttachmentLoader* AtlasAttachmentLoader_create(Atlas* atlas) {
    AtlasAttachmentLoader* self = SK_NEW(AtlasAttachmentLoader);
    AttachmentLoader_init(self, &kLoaderVtable);
    self->atlas = atlas;
    return self;
}

}  // namespace skeleton
