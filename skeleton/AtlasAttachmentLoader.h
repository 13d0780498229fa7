// Binds region and mesh attachments to the regions of an atlas.
#pragma once
#include "skeleton/AttachmentLoader.h"

namespace skeleton {

struct Atlas;

struct AtlasAttachmentLoader : AttachmentLoader {
    Atlas* atlas;  // not owned
};

AtlasAttachmentLoader* AtlasAttachmentLoader_create(Atlas* atlas);

}  // namespace skeleton
