/*
 * Turns a skeleton's JSON text or file into a SkeletonData. The parsed document's layout is
 * checked first. Then bones, IK constraints, slots, skins with their attachments, and events are
 * read in that order, and each step looks up names read by an earlier one. Each animation is then
 * built from its timelines. A SkeletonJson holds the scale applied to positions and lengths, the
 * loader that creates attachments, and the last error text, which every failure fills in. A setup
 * failure disposes the partial data and returns none, while a failing animation is dropped and the
 * rest are kept; the "ForBalls" entry points also swap attachment names in two named animations.
 */
#include "skeleton/SkeletonJson.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/ByteOrderMark.h"

#include "skeleton/Animation.h"
#include "skeleton/AtlasAttachmentLoader.h"
#include "skeleton/AttachmentLoader.h"
#include "skeleton/BoneData.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/Event.h"
#include "skeleton/EventData.h"
#include "skeleton/IkConstraintData.h"
#include "skeleton/Json.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/Skin.h"
#include "skeleton/SkinnedMeshAttachment.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"
#include "skeleton/skeleton-engine.h"

namespace skeleton {

// Slot names whose attachment frames take their name from a BallNames list; a name's position in
// this table is the index used into that list.
const char* const kBallSlotNames[12] = {"_0",  "_31", "_4",  "_51", "_21", "_81",
                                        "_11", "_32", "_52", "_82", "_22", "_12"};

namespace {

// Longest error text kept; longer messages are cut to this length.
constexpr size_t kMaxErrorLength = 255;

// Either part may be null and then counts as empty. Any earlier error is freed and replaced, so
// self->error only ever holds the latest message.
void set_error(SkeletonJson* self, const char* message, const char* name) {
    char text[kMaxErrorLength + 1];
    snprintf(text, sizeof text, "%s%s", message ? message : "", name ? name : "");
    SK_FREE(self->error);
    self->error = SK_STRDUP(text);
}

// A null on either side never compares equal, so a missing JSON string matches no key.
bool equals(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

// Accepts both letter cases; any other character gives -1, which to_color then passes on.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Component i of an RRGGBBAA colour; -1 when the text is not 8 characters or
// the pair is not hexadecimal.
float to_color(const char* value, int index) {
    // For "ff000080" and index 3, the pair "80" gives 8*16+0 = 128, so the result is 128/255,
    // about 0.502.
    if (!value || strlen(value) != 8) return -1;
    int high = hex_digit(value[index * 2]), low = hex_digit(value[index * 2 + 1]);
    if (high < 0 || low < 0) return -1;
    return (high * 16 + low) / 255.0f;
}

// Each component is read on its own, so one bad pair gives -1 for that component only. A null
// string or one that is not 8 characters long gives -1 for all four.
void read_color(const char* color, float* r, float* g, float* b, float* a) {
    *r = to_color(color, 0);
    *g = to_color(color, 1);
    *b = to_color(color, 2);
    *a = to_color(color, 3);
}

// An absent node counts as empty, so the callers allocate nothing and their loops never start.
int size_of(const JsonNode* node) { return node ? node->size : 0; }

// Always makes a new array with room for capacity pointers, and a negative capacity is treated as
// zero.
template <typename T>
T** grow_list(int capacity) {
    return SK_NEW_ARRAY(T*, capacity > 0 ? capacity : 0);
}

// Gives the slot's position in kBallSlotNames, or -1 when the slot is not listed.
int ball_position(const char* slotName) {
    for (int i = 0; i < 12; ++i)
        if (equals(slotName, kBallSlotNames[i])) return i;
    return -1;
}

// Floats of a JSON array, scaled; the count goes to `count`.
float* read_floats(const JsonNode* array, float scale, int* count) {
    // The array is sized by the node's declared size, but count is the number of children actually
    // walked, which can be smaller.
    int n = size_of(array);
    float* values = SK_NEW_ARRAY(float, n);
    int i = 0;
    for (const JsonNode* v = array ? array->child : nullptr; v && i < n; v = v->next)
        values[i++] = v->valueFloat * scale;
    *count = i;
    return values;
}

// Same as read_floats but unscaled; an absent array gives count 0.
int* read_ints(const JsonNode* array, int* count) {
    int n = size_of(array);
    int* values = SK_NEW_ARRAY(int, n);
    int i = 0;
    for (const JsonNode* v = array ? array->child : nullptr; v && i < n; v = v->next) values[i++] = v->valueInt;
    *count = i;
    return values;
}

// vertexCount counts vertices, not floats. With 8 vertex floats there are 4 vertices, so indices 0
// to 3 pass and 4 fails.
bool triangles_in_range(const int* triangles, int count, int vertexCount) {
    for (int i = 0; i < count; ++i)
        if (triangles[i] < 0 || triangles[i] >= vertexCount) return false;
    return true;
}

// Fills a mesh from its JSON; false with the error set when it is malformed.
bool read_mesh(SkeletonJson* self, MeshAttachment* mesh, const JsonNode* map, const char* name) {
    // Positions are scaled, while UVs are read unscaled because they are texture coordinates.
    float scale = self->scale;
    mesh->vertices = read_floats(jsonGetItem(map, "vertices"), scale, &mesh->verticesCount);
    mesh->triangles = read_ints(jsonGetItem(map, "triangles"), &mesh->trianglesCount);
    int uvsCount = 0;
    mesh->regionUVs = read_floats(jsonGetItem(map, "uvs"), 1, &uvsCount);
    // Each vertex has an x and a y, so the two counts must match and be even. For example, 8
    // floats of each give 4 vertices.
    if (uvsCount != mesh->verticesCount || mesh->verticesCount % 2 != 0) {
        set_error(self, "Mesh UV count does not match vertices: ", name);
        return false;
    }
    if (!triangles_in_range(mesh->triangles, mesh->trianglesCount, mesh->verticesCount / 2)) {
        set_error(self, "Triangle index out of range: ", name);
        return false;
    }
    // UVs are derived only once the arrays are known to agree.
    MeshAttachment_updateUVs(mesh);
    if (const char* color = jsonGetString(map, "color", nullptr))
        read_color(color, &mesh->r, &mesh->g, &mesh->b, &mesh->a);
    // The hull defaults to 0, and edges are read only when present. Width and height default to 32
    // before scaling.
    mesh->hullLength = jsonGetInt(map, "hull", 0);
    if (const JsonNode* edges = jsonGetItem(map, "edges")) mesh->edges = read_ints(edges, &mesh->edgesCount);
    mesh->width = jsonGetFloat(map, "width", 32) * scale;
    mesh->height = jsonGetFloat(map, "height", 32) * scale;
    return true;
}

// Each vertex in "vertices" is an influence count n followed by n groups of four values: bone
// index, x, y and weight.
bool read_skinned_mesh(SkeletonJson* self, SkinnedMeshAttachment* mesh, const JsonNode* map, const char* name,
                       const SkeletonData* skeletonData) {
    float scale = self->scale;
    mesh->regionUVs = read_floats(jsonGetItem(map, "uvs"), 1, &mesh->uvsCount);
    int valuesCount = 0;
    float* values = read_floats(jsonGetItem(map, "vertices"), 1, &valuesCount);
    // First pass: check the layout and count the entries.
    int bonesCount = 0, weightsCount = 0, vertexCount = 0;
    bool ok = true;
    // The first pass only checks and counts, so a malformed stream is refused before anything is
    // allocated.
    for (int i = 0; i < valuesCount && ok;) {
        int n = toIntSaturating(values[i++]);
        // All n groups must fit in what is left. With values [2, b, x, y, w, b, x, y, w] (9
        // floats), i is 1 and (9-1)/4 = 2, so n = 2 passes. That gives bonesCount 3, weightsCount
        // 6 and vertexCount 1.
        if (n < 0 || n > (valuesCount - i) / 4) {
            ok = false;
            break;
        }
        // Bones holds each count followed by its bone indices, and weights holds three floats per
        // influence.
        bonesCount += 1 + n;
        weightsCount += n * 3;
        for (int b = 0; b < n; ++b, i += 4) {
            int boneIndex = toIntSaturating(values[i]);
            if (boneIndex < 0 || boneIndex >= skeletonData->bonesCount) ok = false;
        }
        ++vertexCount;
    }
    if (!ok) {
        SK_FREE(values);
        set_error(self, "Skinned mesh bones out of range: ", name);
        return false;
    }
    mesh->bones = SK_NEW_ARRAY(int, bonesCount);
    mesh->weights = SK_NEW_ARRAY(float, weightsCount);
    // The second pass skips all checks because the first has already proved that every group fits.
    for (int i = 0; i < valuesCount;) {
        int n = toIntSaturating(values[i++]);
        mesh->bones[mesh->bonesCount++] = n;
        for (int b = 0; b < n; ++b, i += 4) {
            mesh->bones[mesh->bonesCount++] = toIntSaturating(values[i]);
            // Only the x and y offsets are scaled; the weight is kept as read.
            mesh->weights[mesh->weightsCount++] = values[i + 1] * scale;
            mesh->weights[mesh->weightsCount++] = values[i + 2] * scale;
            mesh->weights[mesh->weightsCount++] = values[i + 3];
        }
    }
    SK_FREE(values);
    mesh->triangles = read_ints(jsonGetItem(map, "triangles"), &mesh->trianglesCount);
    // There are two UVs per vertex, so one vertex needs uvsCount 2.
    if (mesh->uvsCount != vertexCount * 2) {
        set_error(self, "Mesh UV count does not match vertices: ", name);
        return false;
    }
    if (!triangles_in_range(mesh->triangles, mesh->trianglesCount, vertexCount)) {
        set_error(self, "Triangle index out of range: ", name);
        return false;
    }
    SkinnedMeshAttachment_updateUVs(mesh);
    if (const char* color = jsonGetString(map, "color", nullptr))
        read_color(color, &mesh->r, &mesh->g, &mesh->b, &mesh->a);
    mesh->hullLength = jsonGetInt(map, "hull", 0);
    if (const JsonNode* edges = jsonGetItem(map, "edges")) mesh->edges = read_ints(edges, &mesh->edgesCount);
    mesh->width = jsonGetFloat(map, "width", 32) * scale;
    mesh->height = jsonGetFloat(map, "height", 32) * scale;
    return true;
}

// One attachment of a skin; false with the error set when the read fails.
bool read_attachment(SkeletonJson* self, Skin* skin, int slotIndex, const JsonNode* attachmentMap,
                     const SkeletonData* skeletonData) {
    // The key under the slot names the attachment in the skin. "name" defaults to that key, and
    // "path" defaults to the name.
    const char* skinAttachmentName = attachmentMap->name;
    const char* attachmentName = jsonGetString(attachmentMap, "name", skinAttachmentName);
    const char* path = jsonGetString(attachmentMap, "path", attachmentName);
    // A missing type means a region; any type not listed below stops the whole read.
    const char* typeString = jsonGetString(attachmentMap, "type", "region");
    AttachmentType type;
    if (equals(typeString, "region"))
        type = ATTACHMENT_REGION;
    else if (equals(typeString, "mesh"))
        type = ATTACHMENT_MESH;
    else if (equals(typeString, "skinnedmesh"))
        type = ATTACHMENT_SKINNED_MESH;
    else if (equals(typeString, "boundingbox"))
        type = ATTACHMENT_BOUNDING_BOX;
    else {
        set_error(self, "Unknown attachment type: ", typeString);
        return false;
    }

    Attachment* attachment = AttachmentLoader_createAttachment(self->attachmentLoader, skin, type, attachmentName,
                                                               path);
    // A null attachment is an error only when the loader reports one; otherwise the entry is
    // skipped and reading goes on.
    if (!attachment) {
        if (self->attachmentLoader && self->attachmentLoader->error1) {
            set_error(self, self->attachmentLoader->error1, self->attachmentLoader->error2);
            return false;
        }
        return true;  // the loader chose to skip it
    }

    float scale = self->scale;
    bool ok = true;
    switch (attachment->type) {
        case ATTACHMENT_REGION: {
            auto* region = static_cast<RegionAttachment*>(attachment);
            // The loader's path is replaced by the one read here, so the attachment keeps its own
            // copy.
            SK_FREE(region->path);
            region->path = SK_STRDUP(path);
            region->x = jsonGetFloat(attachmentMap, "x", 0) * scale;
            region->y = jsonGetFloat(attachmentMap, "y", 0) * scale;
            // Scale and rotation are taken as read, while offsets and size follow the reader's
            // scale.
            region->scaleX = jsonGetFloat(attachmentMap, "scaleX", 1);
            region->scaleY = jsonGetFloat(attachmentMap, "scaleY", 1);
            region->rotation = jsonGetFloat(attachmentMap, "rotation", 0);
            region->width = jsonGetFloat(attachmentMap, "width", 32) * scale;
            region->height = jsonGetFloat(attachmentMap, "height", 32) * scale;
            if (const char* color = jsonGetString(attachmentMap, "color", nullptr))
                read_color(color, &region->r, &region->g, &region->b, &region->a);
            // The offset is computed only once every field it uses has been set.
            RegionAttachment_updateOffset(region);
            break;
        }
        case ATTACHMENT_MESH: {
            auto* mesh = static_cast<MeshAttachment*>(attachment);
            SK_FREE(mesh->path);
            mesh->path = SK_STRDUP(path);
            ok = read_mesh(self, mesh, attachmentMap, attachmentName);
            break;
        }
        case ATTACHMENT_SKINNED_MESH: {
            auto* mesh = static_cast<SkinnedMeshAttachment*>(attachment);
            SK_FREE(mesh->path);
            mesh->path = SK_STRDUP(path);
            ok = read_skinned_mesh(self, mesh, attachmentMap, attachmentName, skeletonData);
            break;
        }
        // A bounding box reads only its scaled vertices.
        case ATTACHMENT_BOUNDING_BOX: {
            auto* box = static_cast<BoundingBoxAttachment*>(attachment);
            box->vertices = read_floats(jsonGetItem(attachmentMap, "vertices"), scale, &box->verticesCount);
            break;
        }
    }
    // A failed mesh is disposed here, so a skin never holds a half-read attachment.
    if (!ok) {
        Attachment_dispose(attachment);
        return false;
    }
    // The attachment is stored under the skin key, not under its "name" value, which may differ.
    Skin_addAttachment(skin, slotIndex, skinAttachmentName, attachment);
    return true;
}

// True when `ancestor` is `bone` or one of its parents.
bool is_ancestor(const BoneData* ancestor, const BoneData* bone) {
    // Walks up from bone through its parents, so this also holds when both are the same bone.
    for (; bone; bone = bone->parent)
        if (bone == ancestor) return true;
    return false;
}

bool is_version_text(const char* text) {
    // The text must start with a digit and contain a dot. It may use only letters, digits and ". -
    // _ +", and the loop stops it at 32 characters, so "3.8.99" passes while "3" and "v3.8" fail.
    if (!text || !isdigit(static_cast<unsigned char>(text[0]))) return false;
    size_t n = 0;
    for (; text[n]; ++n) {
        unsigned char c = static_cast<unsigned char>(text[n]);
        if (n >= 32 || !(isalnum(c) || c == '.' || c == '-' || c == '_' || c == '+')) return false;
    }
    return strchr(text, '.') != nullptr;
}

// The tool version the "skeleton" object gives: the first string member other
// than the hash that reads as a version ("2.1.27", "3.8.99"), or none. Tools
// have stored it under more than one key, so it is found by its form.
const char* file_version(const JsonNode* root) {
    const JsonNode* skeleton = jsonGetItem(root, "skeleton");
    // Members are tried in document order, so the first string that qualifies wins.
    for (const JsonNode* member = skeleton ? skeleton->child : nullptr; member; member = member->next)
        if (member->type == JSON_STRING && !equals(member->name, "hash") && is_version_text(member->valueString))
            return member->valueString;
    return nullptr;
}

// This reader reads the layout whose skins are an object keyed by skin name.
// Later tools write them as an array of {name, attachments}, whose members it
// would take for slots and attachments (no skin, or "Region not found" for a
// slot's name), so such a file, like a document that is no object, is refused
// by its layout, with the version the file gives. False with the error set.
bool check_layout(SkeletonJson* self, const JsonNode* root) {
    // A missing skins member is accepted as well, and then no skins are read.
    if (root->type != JSON_OBJECT) {
        set_error(self, "Unsupported skeleton layout: the document is not an object", nullptr);
        return false;
    }
    const JsonNode* skins = jsonGetItem(root, "skins");
    if (!skins || skins->type == JSON_OBJECT) return true;
    const char* version = file_version(root);
    set_error(self,
              version ? "Unsupported skeleton layout: skins is not an object keyed by skin name, as the 2.1 layout "
                        "this runtime reads has it; the file gives version "
                      : "Unsupported skeleton layout: skins is not an object keyed by skin name, as the 2.1 layout "
                        "this runtime reads has it; the file gives no version",
              version);
    return false;
}

// Everything before the animations; false with the error set.
bool read_setup(SkeletonJson* self, const JsonNode* root, SkeletonData* data) {
    // The layout is checked before any list is allocated, so a refused file leaves only an empty
    // data record to dispose.
    if (!check_layout(self, root)) return false;
    if (const JsonNode* skeleton = jsonGetItem(root, "skeleton")) {
        // Width and height are kept unscaled and default to 0.
        data->width = jsonGetFloat(skeleton, "width", 0);
        data->height = jsonGetFloat(skeleton, "height", 0);
    }

    const JsonNode* bones = jsonGetItem(root, "bones");
    data->bones = grow_list<BoneData>(size_of(bones));
    for (const JsonNode* boneMap = bones ? bones->child : nullptr; boneMap; boneMap = boneMap->next) {
        // This bound keeps the count within the allocation even if the child list is longer than
        // the declared size.
        if (data->bonesCount >= bones->size) break;
        BoneData* parent = nullptr;
        if (const char* parentName = jsonGetString(boneMap, "parent", nullptr)) {
            // A parent is looked up only among bones already read, so it must come earlier in the
            // list; this is what keeps parents ahead of their children.
            parent = SkeletonData_findBone(data, parentName);
            if (!parent) {
                set_error(self, "Parent bone not found: ", parentName);
                return false;
            }
        }
        BoneData* boneData = BoneData_create(jsonGetString(boneMap, "name", nullptr), parent);
        boneData->length = jsonGetFloat(boneMap, "length", 0) * self->scale;
        boneData->x = jsonGetFloat(boneMap, "x", 0) * self->scale;
        boneData->y = jsonGetFloat(boneMap, "y", 0) * self->scale;
        boneData->rotation = jsonGetFloat(boneMap, "rotation", 0);
        boneData->scaleX = jsonGetFloat(boneMap, "scaleX", 1);
        boneData->scaleY = jsonGetFloat(boneMap, "scaleY", 1);
        // Both inherit flags are read as integers that default to 1.
        boneData->inheritScale = jsonGetInt(boneMap, "inheritScale", 1);
        boneData->inheritRotation = jsonGetInt(boneMap, "inheritRotation", 1);
        data->bones[data->bonesCount++] = boneData;
    }

    const JsonNode* ik = jsonGetItem(root, "ik");
    // IK constraints are read after the bones they name and before the slots.
    data->ikConstraints = grow_list<IkConstraintData>(size_of(ik));
    for (const JsonNode* ikMap = ik ? ik->child : nullptr; ikMap; ikMap = ikMap->next) {
        if (data->ikConstraintsCount >= ik->size) break;
        IkConstraintData* ikData = IkConstraintData_create(jsonGetString(ikMap, "name", nullptr));
        // The constraint is stored before its bones are checked, so on failure it is disposed
        // along with the data.
        data->ikConstraints[data->ikConstraintsCount++] = ikData;
        const JsonNode* boneNames = jsonGetItem(ikMap, "bones");
        int count = size_of(boneNames);
        ikData->bones = grow_list<BoneData>(count);
        // Names beyond the declared size are ignored.
        for (const JsonNode* boneName = boneNames ? boneNames->child : nullptr; boneName && ikData->bonesCount < count;
             boneName = boneName->next) {
            BoneData* bone = SkeletonData_findBone(data, boneName->valueString);
            if (!bone) {
                set_error(self, "IK bone not found: ", boneName->valueString);
                return false;
            }
            ikData->bones[ikData->bonesCount++] = bone;
        }
        // The pose walks from the last bone up to the first: they must be one chain.
        bool chain = ikData->bonesCount == 1 || (ikData->bonesCount == 2 && ikData->bones[0] != ikData->bones[1] &&
                                                 is_ancestor(ikData->bones[0], ikData->bones[1]));
        if (!chain) {
            set_error(self, "IK bones do not form a chain: ", ikData->name);
            return false;
        }
        const char* targetName = jsonGetString(ikMap, "target", nullptr);
        // A missing "target" key gives a null name, which finds no bone and reports an empty name.
        ikData->target = SkeletonData_findBone(data, targetName);
        if (!ikData->target) {
            set_error(self, "Target bone not found: ", targetName);
            return false;
        }
        // Any nonzero bendPositive gives a direction of 1, and zero gives -1. The setup mix
        // defaults to 1.
        ikData->bendDirection = jsonGetInt(ikMap, "bendPositive", 1) ? 1 : -1;
        ikData->mix = jsonGetFloat(ikMap, "mix", 1);
    }

    const JsonNode* slots = jsonGetItem(root, "slots");
    data->slots = grow_list<SlotData>(size_of(slots));
    for (const JsonNode* slotMap = slots ? slots->child : nullptr; slotMap; slotMap = slotMap->next) {
        if (data->slotsCount >= slots->size) break;
        // Every slot must name a bone that has already been read.
        const char* boneName = jsonGetString(slotMap, "bone", nullptr);
        BoneData* boneData = SkeletonData_findBone(data, boneName);
        if (!boneData) {
            set_error(self, "Slot bone not found: ", boneName);
            return false;
        }
        SlotData* slotData = SlotData_create(jsonGetString(slotMap, "name", nullptr), boneData);
        if (const char* color = jsonGetString(slotMap, "color", nullptr))
            read_color(color, &slotData->r, &slotData->g, &slotData->b, &slotData->a);
        // The setup attachment is optional; its text is passed on as it stands.
        if (const JsonNode* attachment = jsonGetItem(slotMap, "attachment"))
            SlotData_setAttachmentName(slotData, attachment->valueString);
        slotData->additiveBlending = jsonGetInt(slotMap, "additive", 0);
        data->slots[data->slotsCount++] = slotData;
    }

    // Skins come after slots because each slot entry's key is resolved to a slot index.
    const JsonNode* skins = jsonGetItem(root, "skins");
    data->skins = grow_list<Skin>(size_of(skins));
    for (const JsonNode* skinMap = skins ? skins->child : nullptr; skinMap; skinMap = skinMap->next) {
        if (data->skinsCount >= skins->size) break;
        Skin* skin = Skin_create(skinMap->name);
        data->skins[data->skinsCount++] = skin;
        // The default skin is the one named "default"; if that name appears twice, the later skin
        // wins.
        if (equals(skinMap->name, "default")) data->defaultSkin = skin;
        for (const JsonNode* slotEntry = skinMap->child; slotEntry; slotEntry = slotEntry->next) {
            int slotIndex = SkeletonData_findSlotIndex(data, slotEntry->name);
            // The first attachment that fails stops the whole setup.
            for (const JsonNode* attachmentMap = slotEntry->child; attachmentMap; attachmentMap = attachmentMap->next)
                if (!read_attachment(self, skin, slotIndex, attachmentMap, data)) return false;
        }
    }

    const JsonNode* events = jsonGetItem(root, "events");
    data->events = grow_list<EventData>(size_of(events));
    for (const JsonNode* eventMap = events ? events->child : nullptr; eventMap; eventMap = eventMap->next) {
        if (data->eventsCount >= events->size) break;
        // An event is named by its key, and its values default to 0, 0 and no string.
        EventData* eventData = EventData_create(eventMap->name);
        eventData->intValue = jsonGetInt(eventMap, "int", 0);
        eventData->floatValue = jsonGetFloat(eventMap, "float", 0);
        eventData->stringValue = SK_STRDUP(jsonGetString(eventMap, "string", nullptr));
        data->events[data->eventsCount++] = eventData;
    }
    return true;
}

float max_of(float a, float b) { return a > b ? a : b; }

// What the steps of building one animation share: the reader, the skeleton's
// data, the animation being filled and the "balls" names that apply to it.
struct AnimationBuild {
    // The reader is used for its scale and error text, and data is used to resolve names to
    // indices.
    SkeletonJson* self;
    SkeletonData* data;
    Animation* animation;
    const BallNames* balls;  // null unless this animation's attachment names are replaced

    // Records the error; the caller then disposes the animation.
    bool fail(const char* message, const char* name) {
        // Always returns false, so a reader can return this call directly.
        set_error(self, message, name);
        return false;
    }
    // lastTime is the time of the timeline's last frame. The duration grows only when the
    // animation accepts the timeline.
    void add(Timeline* timeline, float lastTime) {
        if (Animation_addTimeline(animation, timeline)) animation->duration = max_of(animation->duration, lastTime);
    }
};

// Room for every timeline the map can give, so the list is allocated once.
int timeline_capacity(const JsonNode* root) {
    // The capacity is worked out as follows. Each member of a bone or slot map is one timeline,
    // and each IK entry is one. Each attachment under an ffd slot is one. Draw order and events
    // add one each.
    const JsonNode* bones = jsonGetItem(root, "bones");
    const JsonNode* slots = jsonGetItem(root, "slots");
    const JsonNode* ffd = jsonGetItem(root, "ffd");
    long long capacity = 0;
    for (const JsonNode* map = bones ? bones->child : nullptr; map; map = map->next) capacity += map->size;
    for (const JsonNode* map = slots ? slots->child : nullptr; map; map = map->next) capacity += map->size;
    capacity += size_of(jsonGetItem(root, "ik"));
    for (const JsonNode* skinMap = ffd ? ffd->child : nullptr; skinMap; skinMap = skinMap->next)
        for (const JsonNode* slotMap = skinMap->child; slotMap; slotMap = slotMap->next) capacity += slotMap->size;
    if (jsonGetItem(root, "draworder")) ++capacity;
    if (jsonGetItem(root, "events")) ++capacity;
    // Clamped to the largest int, so a huge document cannot overflow the count.
    return capacity > 0x7fffffff ? 0x7fffffff : static_cast<int>(capacity);
}

void read_color_timeline(AnimationBuild& build, const JsonNode* timelineArray, int slotIndex) {
    // A timeline that cannot be created is skipped without error, and the animation goes on.
    ColorTimeline* timeline = ColorTimeline_create(timelineArray->size);
    if (!timeline) return;
    timeline->slotIndex = slotIndex;
    int i = 0;
    for (const JsonNode* frame = timelineArray->child; frame && i < timelineArray->size; frame = frame->next, ++i) {
        float r, g, b, a;
        // A missing or malformed colour stores -1 for the bad components.
        read_color(jsonGetString(frame, "color", nullptr), &r, &g, &b, &a);
        ColorTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0), r, g, b, a);
        readCurve(timeline, i, frame);
    }
    // Each colour frame holds five values with the time first, so framesCount - 5 is the last
    // frame's time.
    build.add(timeline, timeline->frames[timeline->framesCount - 5]);
}

void read_attachment_timeline(AnimationBuild& build, const JsonNode* timelineArray, const JsonNode* slotMap,
                              int slotIndex) {
    AttachmentTimeline* timeline = AttachmentTimeline_create(timelineArray->size);
    if (!timeline) return;
    timeline->slotIndex = slotIndex;
    // Names are swapped only when a BallNames list applies to this animation and the slot is in
    // kBallSlotNames.
    int ballIndex = build.balls ? ball_position(slotMap->name) : -1;
    int i = 0;
    for (const JsonNode* frame = timelineArray->child; frame && i < timelineArray->size; frame = frame->next, ++i) {
        const JsonNode* name = jsonGetItem(frame, "name");
        // A name that is not a string becomes null. Null names are never swapped, so such frames
        // keep null.
        const char* attachmentName = name && name->type == JSON_STRING ? name->valueString : nullptr;
        if (ballIndex >= 0 && attachmentName) attachmentName = build.balls->names[ballIndex];
        AttachmentTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0), attachmentName);
    }
    // Attachment frames hold only their times, one per frame.
    build.add(timeline, timeline->frames[timeline->framesCount - 1]);
}

bool read_slot_timelines(AnimationBuild& build, const JsonNode* slots) {
    for (const JsonNode* slotMap = slots ? slots->child : nullptr; slotMap; slotMap = slotMap->next) {
        // An unknown slot or an unknown timeline key fails the whole animation.
        int slotIndex = SkeletonData_findSlotIndex(build.data, slotMap->name);
        if (slotIndex == -1) return build.fail("Slot not found: ", slotMap->name);
        for (const JsonNode* timelineArray = slotMap->child; timelineArray; timelineArray = timelineArray->next) {
            if (equals(timelineArray->name, "color"))
                read_color_timeline(build, timelineArray, slotIndex);
            else if (equals(timelineArray->name, "attachment"))
                read_attachment_timeline(build, timelineArray, slotMap, slotIndex);
            else
                return build.fail("Invalid timeline type for a slot: ", timelineArray->name);
        }
    }
    return true;
}

void read_rotate_timeline(AnimationBuild& build, const JsonNode* timelineArray, int boneIndex) {
    // Angles are taken as read and not scaled. Each frame holds a time and an angle, hence
    // framesCount - 2.
    RotateTimeline* timeline = RotateTimeline_create(timelineArray->size);
    if (!timeline) return;
    timeline->boneIndex = boneIndex;
    int i = 0;
    for (const JsonNode* frame = timelineArray->child; frame && i < timelineArray->size; frame = frame->next, ++i) {
        RotateTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0), jsonGetFloat(frame, "angle", 0));
        readCurve(timeline, i, frame);
    }
    build.add(timeline, timeline->frames[timeline->framesCount - 2]);
}

// Translate and scale frames share one layout; only translations follow the reader's scale.
void read_translate_timeline(AnimationBuild& build, const JsonNode* timelineArray, int boneIndex, bool isScale) {
    // The scale variant is handled through the translate type, since the frames are written the
    // same way.
    TranslateTimeline* timeline = isScale ? ScaleTimeline_create(timelineArray->size)
                                          : TranslateTimeline_create(timelineArray->size);
    if (!timeline) return;
    const float timelineScale = isScale ? 1 : build.self->scale;
    timeline->boneIndex = boneIndex;
    int i = 0;
    for (const JsonNode* frame = timelineArray->child; frame && i < timelineArray->size; frame = frame->next, ++i) {
        TranslateTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0),
                                   jsonGetFloat(frame, "x", 0) * timelineScale,
                                   jsonGetFloat(frame, "y", 0) * timelineScale);
        readCurve(timeline, i, frame);
    }
    // Each frame holds a time, x and y, hence framesCount - 3.
    build.add(timeline, timeline->frames[timeline->framesCount - 3]);
}

bool read_bone_timelines(AnimationBuild& build, const JsonNode* bones) {
    for (const JsonNode* boneMap = bones ? bones->child : nullptr; boneMap; boneMap = boneMap->next) {
        // An unknown bone fails the animation; "shear" is the only unrecognised key that is
        // tolerated.
        int boneIndex = SkeletonData_findBoneIndex(build.data, boneMap->name);
        if (boneIndex == -1) return build.fail("Bone not found: ", boneMap->name);
        for (const JsonNode* timelineArray = boneMap->child; timelineArray; timelineArray = timelineArray->next) {
            const char* name = timelineArray->name;
            if (equals(name, "rotate"))
                read_rotate_timeline(build, timelineArray, boneIndex);
            else if (equals(name, "translate") || equals(name, "scale"))
                read_translate_timeline(build, timelineArray, boneIndex, equals(name, "scale"));
            else if (!equals(name, "shear"))  // shear is not supported by this runtime: skipped on purpose
                return build.fail("Invalid timeline type for a bone: ", name);
        }
    }
    return true;
}

bool read_ik_timelines(AnimationBuild& build, const JsonNode* ik) {
    for (const JsonNode* ikMap = ik ? ik->child : nullptr; ikMap; ikMap = ikMap->next) {
        // IK timelines never fail: an entry whose timeline cannot be created is skipped.
        IkConstraintTimeline* timeline = IkConstraintTimeline_create(ikMap->size);
        if (!timeline) continue;
        // The constraint is found by name, then its index is found by comparing pointers.
        IkConstraintData* constraint = SkeletonData_findIkConstraint(build.data, ikMap->name);
        for (int i = 0; i < build.data->ikConstraintsCount; ++i) {
            if (build.data->ikConstraints[i] == constraint) {
                timeline->ikConstraintIndex = i;
                break;
            }
        }
        int i = 0;
        for (const JsonNode* frame = ikMap->child; frame && i < ikMap->size; frame = frame->next, ++i) {
            // A frame's mix defaults to 0, unlike the setup mix, which defaults to 1. bendPositive
            // maps to 1 or -1 as in setup.
            IkConstraintTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0), jsonGetFloat(frame, "mix", 0),
                                          jsonGetInt(frame, "bendPositive", 1) ? 1 : -1);
            readCurve(timeline, i, frame);
        }
        build.add(timeline, timeline->frames[timeline->framesCount - 3]);
    }
    return true;
}

// One frame's vertices: the setup pose plus the frame's offsets from "offset" on.
// False when the offsets do not fit the mesh.
bool read_deform_frame(const JsonNode* frame, float scale, const float* setupVertices, int vertexCount, float* values) {
    // The frame is rebuilt from scratch into values, so nothing carries over from the frame
    // before.
    const JsonNode* vertices = jsonGetItem(frame, "vertices");
    if (!vertices) {
        // A frame without vertices takes the setup pose, or all zeros when there is no setup
        // array, as with skinned meshes.
        for (int v = 0; v < vertexCount; ++v) values[v] = setupVertices ? setupVertices[v] : 0;
        return true;
    }
    int start = jsonGetInt(frame, "offset", 0);
    // The offsets must fit between start and the end. With 6 values, an offset of 2 and 2 offsets,
    // the result is [0, 0, a, b, 0, 0] plus the setup pose; an offset of 5 with 2 offsets fails.
    if (start < 0 || vertices->size > vertexCount - start) return false;
    for (int v = 0; v < vertexCount; ++v) values[v] = 0;
    int v = start;
    for (const JsonNode* value = vertices->child; value && v < vertexCount; value = value->next)
        values[v++] = value->valueFloat * scale;
    if (setupVertices)
        for (int k = 0; k < vertexCount; ++k) values[k] += setupVertices[k];
    return true;
}

bool read_deform_timeline(AnimationBuild& build, const JsonNode* meshMap, int slotIndex, Attachment* attachment) {
    // A plain mesh uses its vertex floats and setup pose. A skinned mesh gets two values per
    // influence: weightsCount 6 is 2 influences, so 4 values.
    int vertexCount = 0;
    const float* setupVertices = nullptr;
    if (attachment->type == ATTACHMENT_MESH) {
        vertexCount = static_cast<MeshAttachment*>(attachment)->verticesCount;
        setupVertices = static_cast<MeshAttachment*>(attachment)->vertices;
    } else if (attachment->type == ATTACHMENT_SKINNED_MESH) {
        vertexCount = static_cast<SkinnedMeshAttachment*>(attachment)->weightsCount / 3 * 2;
    }
    DeformTimeline* timeline = DeformTimeline_create(meshMap->size, vertexCount);
    // A timeline that cannot be created is not an error.
    if (!timeline) return true;
    timeline->slotIndex = slotIndex;
    timeline->attachment = attachment;
    // One scratch buffer is refilled for every frame and freed once the timeline is done.
    float* values = SK_NEW_ARRAY(float, vertexCount);
    int i = 0;
    for (const JsonNode* frame = meshMap->child; frame && i < meshMap->size; frame = frame->next, ++i) {
        if (!read_deform_frame(frame, build.self->scale, setupVertices, vertexCount, values)) {
            SK_FREE(values);
            Timeline_dispose(timeline);
            // The failed timeline is disposed rather than added, and the error names the
            // attachment.
            return build.fail("Deform vertices out of range: ", meshMap->name);
        }
        DeformTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0), values);
        readCurve(timeline, i, frame);
    }
    SK_FREE(values);
    build.add(timeline, timeline->frames[timeline->framesCount - 1]);
    return true;
}

bool read_deform_timelines(AnimationBuild& build, const JsonNode* ffd) {
    // ffd is keyed by skin, then slot, then attachment name. A missing skin or attachment fails
    // the animation.
    for (const JsonNode* skinMap = ffd ? ffd->child : nullptr; skinMap; skinMap = skinMap->next) {
        Skin* skin = SkeletonData_findSkin(build.data, skinMap->name);
        if (!skin) return build.fail("Skin not found: ", skinMap->name);
        for (const JsonNode* slotMap = skinMap->child; slotMap; slotMap = slotMap->next) {
            int slotIndex = SkeletonData_findSlotIndex(build.data, slotMap->name);
            for (const JsonNode* meshMap = slotMap->child; meshMap; meshMap = meshMap->next) {
                Attachment* attachment = Skin_getAttachment(skin, slotIndex, meshMap->name);
                if (!attachment) return build.fail("Attachment not found: ", meshMap->name);
                if (!read_deform_timeline(build, meshMap, slotIndex, attachment)) return false;
            }
        }
    }
    return true;
}

// Fills order with one frame's draw order. Offsets must name slots in
// increasing order and move each to a free place; unchanged is scratch room.
bool read_draw_order_frame(AnimationBuild& build, const JsonNode* offsets, const char* animationName, int* order,
                           int* unchanged) {
    const int slotsCount = build.data->slotsCount;
    // -1 marks a place that is still free.
    for (int k = 0; k < slotsCount; ++k) order[k] = -1;
    int originalIndex = 0, unchangedIndex = 0;
    for (const JsonNode* offsetMap = offsets->child; offsetMap; offsetMap = offsetMap->next) {
        const char* slotName = jsonGetString(offsetMap, "slot", nullptr);
        int slotIndex = SkeletonData_findSlotIndex(build.data, slotName);
        if (slotIndex == -1) return build.fail("Slot not found: ", slotName);
        if (slotIndex < originalIndex) return build.fail("Invalid draw order: ", animationName);
        while (originalIndex != slotIndex) unchanged[unchangedIndex++] = originalIndex++;
        // The sum is taken in 64 bits, so a huge offset is caught by the range check instead of
        // wrapping.
        long long target = static_cast<long long>(originalIndex) + jsonGetInt(offsetMap, "offset", 0);
        if (target < 0 || target >= slotsCount || order[target] != -1)
            return build.fail("Invalid draw order: ", animationName);
        order[target] = originalIndex++;
    }
    while (originalIndex < slotsCount) unchanged[unchangedIndex++] = originalIndex++;
    // Free places are filled from the back with the last unchanged slots. With 3 slots and slot 1
    // moved by +1, order starts as [-1, -1, 1] and unchanged as [0, 2], which gives [0, 2, 1].
    for (int k = slotsCount - 1; k >= 0; --k) {
        if (order[k] != -1) continue;
        // There are no unchanged slots left to fill a free place.
        if (unchangedIndex == 0) return build.fail("Invalid draw order: ", animationName);
        order[k] = unchanged[--unchangedIndex];
    }
    return true;
}

bool read_draw_order_timeline(AnimationBuild& build, const JsonNode* drawOrder, const char* animationName) {
    if (!drawOrder) return true;
    DrawOrderTimeline* timeline = DrawOrderTimeline_create(drawOrder->size, build.data->slotsCount);
    if (!timeline) return true;
    int* order = SK_NEW_ARRAY(int, build.data->slotsCount);
    int* unchanged = SK_NEW_ARRAY(int, build.data->slotsCount);
    bool ok = true;
    int i = 0;
    // Reading stops at the first bad frame.
    for (const JsonNode* frame = drawOrder->child; ok && frame && i < drawOrder->size; frame = frame->next, ++i) {
        const JsonNode* offsets = jsonGetItem(frame, "offsets");
        if (!offsets) {
            // A frame with no offsets is stored with a null order.
            DrawOrderTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0), nullptr);
            continue;
        }
        ok = read_draw_order_frame(build, offsets, animationName, order, unchanged);
        if (ok) DrawOrderTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0), order);
    }
    SK_FREE(order);
    SK_FREE(unchanged);
    if (!ok) {
        Timeline_dispose(timeline);
        return false;
    }
    // Draw-order frames hold only their times.
    build.add(timeline, timeline->frames[timeline->framesCount - 1]);
    return true;
}

bool read_event_timeline(AnimationBuild& build, const JsonNode* events) {
    if (!events) return true;
    EventTimeline* timeline = EventTimeline_create(events->size);
    if (!timeline) return true;
    int i = 0;
    for (const JsonNode* frame = events->child; frame && i < events->size; frame = frame->next, ++i) {
        const char* name = jsonGetString(frame, "name", nullptr);
        EventData* eventData = SkeletonData_findEvent(build.data, name);
        if (!eventData) {
            Timeline_dispose(timeline);
            return build.fail("Event not found: ", name);
        }
        Event* event = Event_create(eventData);
        // Each frame's int, float and string default to those of its event definition. The string
        // is duplicated for the frame's own event.
        event->intValue = jsonGetInt(frame, "int", eventData->intValue);
        event->floatValue = jsonGetFloat(frame, "float", eventData->floatValue);
        event->stringValue = SK_STRDUP(jsonGetString(frame, "string", eventData->stringValue));
        EventTimeline_setFrame(timeline, i, jsonGetFloat(frame, "time", 0), event);
    }
    // Event frames hold only their times.
    build.add(timeline, timeline->frames[timeline->framesCount - 1]);
    return true;
}

// Builds one animation: slot, bone, IK, deform, draw-order and event
// timelines in that order; none with the error set.
Animation* build_animation(SkeletonJson* self, const JsonNode* root, SkeletonData* data, const BallNames* balls) {
    // Attachment names are swapped only for the animations named "rotation" and "clear_balls".
    const bool ballRule = balls && (equals(root->name, "rotation") || equals(root->name, "clear_balls"));
    AnimationBuild build{self, data, Animation_create(root->name, timeline_capacity(root)), ballRule ? balls : nullptr};
    // The && chain stops at the first failing reader, so later timelines are never read.
    const bool ok = read_slot_timelines(build, jsonGetItem(root, "slots")) &&
                    read_bone_timelines(build, jsonGetItem(root, "bones")) &&
                    read_ik_timelines(build, jsonGetItem(root, "ik")) &&
                    read_deform_timelines(build, jsonGetItem(root, "ffd")) &&
                    read_draw_order_timeline(build, jsonGetItem(root, "draworder"), root->name) &&
                    read_event_timeline(build, jsonGetItem(root, "events"));
    if (ok) return build.animation;
    Animation_dispose(build.animation);
    return nullptr;
}

Animation* read_animation(SkeletonJson* self, const JsonNode* root, SkeletonData* data, const BallNames* balls) {
    // Returns none without touching the data when any argument is null.
    if (!self || !root || !data) return nullptr;
    Animation* animation = build_animation(self, root, data, balls);
    if (!animation) return nullptr;
    // The list grows by one, so animations read on their own find room too.
    Animation** list = grow_list<Animation>(data->animationsCount + 1);
    // The existing pointers are copied across before the old list is freed.
    if (data->animationsCount > 0) memcpy(list, data->animations, sizeof(Animation*) * data->animationsCount);
    SK_FREE(data->animations);
    data->animations = list;
    data->animations[data->animationsCount++] = animation;
    return animation;
}

SkeletonData* read_skeleton_data(SkeletonJson* self, const char* json, const BallNames* balls) {
    if (!self) return nullptr;
    // Any error from an earlier read is cleared, so the error after this call concerns this read
    // alone.
    SK_FREE(self->error);
    self->error = nullptr;

    JsonNode* root = jsonParse(json);
    if (!root) {
        // A parse failure reports where the parser stopped.
        set_error(self, "Invalid skeleton JSON: ", jsonErrorPosition());
        return nullptr;
    }
    SkeletonData* data = SkeletonData_create();
    // A setup failure disposes everything read so far.
    if (!read_setup(self, root, data)) {
        SkeletonData_dispose(data);
        jsonDispose(root);
        return nullptr;
    }
    const JsonNode* animations = jsonGetItem(root, "animations");
    // A failing animation is only dropped: reading goes on, and its error stays set even though
    // the data is returned.
    for (const JsonNode* animationMap = animations ? animations->child : nullptr; animationMap;
         animationMap = animationMap->next)
        read_animation(self, animationMap, data, balls);
    jsonDispose(root);
    return data;
}

SkeletonData* read_file(SkeletonJson* self, const char* path, const BallNames* balls) {
    if (!self) return nullptr;
    int length = 0;
    char* bytes = readFileData(path, &length);
    // A missing or unreadable file replaces any earlier error.
    if (!bytes) {
        SK_FREE(self->error);
        self->error = nullptr;
        set_error(self, "Unable to read skeleton file: ", path);
        return nullptr;
    }
    // The parser needs a terminated text; the file's bytes carry none. The
    // text begins after a byte order mark.
    const size_t mark = cc::byteOrderMarkLength(bytes, static_cast<size_t>(length));
    const size_t textLength = static_cast<size_t>(length) - mark;
    // One extra byte is allocated for the terminator, and the mark's bytes are left out of the
    // copy.
    char* text = static_cast<char*>(allocate(textLength + 1, __FILE__, __LINE__));
    memcpy(text, bytes + mark, textLength);
    text[textLength] = '\0';
    SK_FREE(bytes);
    SkeletonData* data = read_skeleton_data(self, text, balls);
    SK_FREE(text);
    return data;
}

}  // namespace

// "stepped" marks the frame as stepped. An array of at least four numbers gives the control points
// cx1, cy1, cx2 and cy2. Any other form leaves the frame's curve untouched.
void readCurve(CurveTimeline* timeline, int frameIndex, const JsonNode* frame) {
    const JsonNode* curve = jsonGetItem(frame, "curve");
    if (!curve) return;
    if (curve->type == JSON_STRING && equals(curve->valueString, "stepped")) {
        CurveTimeline_setStepped(timeline, frameIndex);
    } else if (curve->type == JSON_ARRAY && curve->size >= 4) {
        const JsonNode* c = curve->child;
        float cx1 = c->valueFloat;
        c = c->next;
        float cy1 = c->valueFloat;
        c = c->next;
        float cx2 = c->valueFloat;
        c = c->next;
        float cy2 = c->valueFloat;
        CurveTimeline_setCurve(timeline, frameIndex, cx1, cy1, cx2, cy2);
    }
}

// The scale starts at 1. The loader given here is not owned and is not disposed with the reader.
SkeletonJson* SkeletonJson_create(AttachmentLoader* attachmentLoader) {
    SkeletonJson* self = SK_NEW(SkeletonJson);
    self->scale = 1;
    self->attachmentLoader = attachmentLoader;
    return self;
}

SkeletonJson* SkeletonJson_createWithAtlas(Atlas* atlas) {
    // The loader made here belongs to the reader, and dispose frees it.
    SkeletonJson* self = SkeletonJson_create(AtlasAttachmentLoader_create(atlas));
    self->ownsLoader = 1;
    return self;
}

void SkeletonJson_dispose(SkeletonJson* self) {
    if (!self) return;
    // Only an owned loader is disposed, so a loader passed to SkeletonJson_create outlives the
    // reader.
    if (self->ownsLoader) AttachmentLoader_dispose(self->attachmentLoader);
    SK_FREE(self->error);
    SK_FREE(self);
}

// The entry points differ only in whether the input is a path or text, and whether BallNames
// apply.
SkeletonData* readSkeletonDataFile(SkeletonJson* self, const char* path) { return read_file(self, path, nullptr); }

SkeletonData* readSkeletonDataFileForBalls(SkeletonJson* self, const char* path, const BallNames* names) {
    return read_file(self, path, names);
}

SkeletonData* readSkeletonData(SkeletonJson* self, const char* json) { return read_skeleton_data(self, json, nullptr); }

SkeletonData* readSkeletonDataForBalls(SkeletonJson* self, const char* json, const BallNames* names) {
    return read_skeleton_data(self, json, names);
}

// Adds one animation to existing data; the names it uses must already be in that data.
Animation* readAnimation(SkeletonJson* self, const JsonNode* animationMap, SkeletonData* skeletonData) {
    return read_animation(self, animationMap, skeletonData, nullptr);
}

Animation* readAnimationForBalls(SkeletonJson* self, const JsonNode* animationMap, SkeletonData* skeletonData,
                                 const BallNames* names) {
    return read_animation(self, animationMap, skeletonData, names);
}

}  // namespace skeleton
