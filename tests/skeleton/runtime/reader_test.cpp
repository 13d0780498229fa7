/*
 * Tests for the JSON skeleton reader, which load a fixture or inline text through sktest::Hero and
 * then inspect the resulting SkeletonData. Hero.read takes the JSON text and returns SkeletonData,
 * or null with the failure text left in hero.json->error. Each test reads, checks fields through
 * the SkeletonData_find* lookups and the raw arrays, then passes the result (even null) to
 * SkeletonData_dispose. One Hero is reused across the cases of a table, so the error fields must
 * be freed and nulled before each read. AllocationCounter scopes then prove that only error
 * strings outlive a dispose.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "skeleton/Animation.h"
#include "skeleton/Atlas.h"
#include "skeleton/AttachmentLoader.h"
#include "skeleton/BoneData.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/Event.h"
#include "skeleton/EventData.h"
#include "skeleton/IkConstraintData.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJson.h"
#include "skeleton/Skin.h"
#include "skeleton/SkinnedMeshAttachment.h"
#include "skeleton/SlotData.h"
#include "skeleton/extension.h"

#include "support.h"

using namespace skeleton;

namespace {

// Returns whatever SkeletonData_findAnimation gives, null included, so callers must check before
// dereferencing.
Animation* find_animation(SkeletonData* data, const char* name) { return SkeletonData_findAnimation(data, name); }

// Returns the name keyed at one frame of one timeline, or the sentinel "<missing>" when the
// animation is absent or the timeline index is past timelinesCount. A failed lookup then shows up
// as a string mismatch rather than a crash. The frame index must be one the timeline has.
const char* keyed_attachment(SkeletonData* data, const char* animation, int timeline, int frame) {
    Animation* a = find_animation(data, animation);
    if (!a || timeline >= a->timelinesCount) return "<missing>";
    // The cast relies on the caller naming a timeline index that holds an attachment timeline;
    // callers pass only such indices.
    auto* t = reinterpret_cast<AttachmentTimeline*>(a->timelines[timeline]);
    return t->attachmentNames[frame];
}

}  // namespace

// Checks at least one value from each section of the fixture: bones, IK constraints, slots, both
// skins with every attachment kind, events and the animation count.
TEST(SkeletonReader, ReadsTheSetupOfTheHero) {
    sktest::Hero hero;
    SkeletonData* data = hero.read(sktest::fixtureText("hero.json"));
    // Streaming the error makes a failed read print the reader's own message; the next check shows
    // a successful read leaves no error behind.
    ASSERT_NE(data, nullptr) << hero.json->error;
    EXPECT_EQ(hero.json->error, nullptr);
    EXPECT_FLOAT_EQ(data->width, 100);
    EXPECT_FLOAT_EQ(data->height, 200);

    ASSERT_EQ(data->bonesCount, 6);
    BoneData* torso = SkeletonData_findBone(data, "torso");
    // The root is the first entry of bones, so torso's parent pointer must be that exact object,
    // not a copy.
    EXPECT_EQ(torso->parent, data->bones[0]);
    EXPECT_FLOAT_EQ(torso->y, 10);
    EXPECT_FLOAT_EQ(torso->rotation, 90);
    BoneData* head = SkeletonData_findBone(data, "head");
    EXPECT_FLOAT_EQ(head->scaleX, 2);
    EXPECT_FLOAT_EQ(head->scaleY, 1);
    // Inherit flags read as false become integer 0.
    EXPECT_EQ(head->inheritScale, 0);
    EXPECT_EQ(head->inheritRotation, 0);
    EXPECT_FLOAT_EQ(SkeletonData_findBone(data, "arm_lower")->length, 10);

    ASSERT_EQ(data->ikConstraintsCount, 2);
    IkConstraintData* arm = SkeletonData_findIkConstraint(data, "arm_ik");
    ASSERT_EQ(arm->bonesCount, 2);
    // bones[1] is the child end of the two-bone chain; the chain rules are exercised by the error
    // table below.
    EXPECT_STREQ(arm->bones[1]->name, "arm_lower");
    EXPECT_STREQ(arm->target->name, "target");
    EXPECT_EQ(arm->bendDirection, -1);
    EXPECT_FLOAT_EQ(arm->mix, 0.5f);
    EXPECT_EQ(SkeletonData_findIkConstraint(data, "head_ik")->bendDirection, 1);
    EXPECT_FLOAT_EQ(SkeletonData_findIkConstraint(data, "head_ik")->mix, 1);

    ASSERT_EQ(data->slotsCount, 7);
    SlotData* body = data->slots[0];
    EXPECT_FLOAT_EQ(body->r, 1);
    // Colour channels are stored as bytes scaled to 0..1: 128 becomes 128/255 ≈ 0.502 and 64
    // becomes ≈ 0.251.
    EXPECT_FLOAT_EQ(body->g, 128 / 255.f);
    EXPECT_FLOAT_EQ(body->b, 0);
    EXPECT_FLOAT_EQ(body->a, 64 / 255.f);
    EXPECT_STREQ(body->attachmentName, "body");
    EXPECT_EQ(data->slots[2]->additiveBlending, 1);
    // A slot with no setup attachment keeps a null name rather than an empty string.
    EXPECT_EQ(data->slots[6]->attachmentName, nullptr);

    ASSERT_EQ(data->skinsCount, 2);
    Skin* skin = data->defaultSkin;
    ASSERT_NE(skin, nullptr);
    EXPECT_STREQ(skin->name, "default");

    // Skin_getAttachment takes a slot index and an attachment name; the cast follows the type the
    // fixture gives this attachment.
    auto* region = static_cast<RegionAttachment*>(Skin_getAttachment(skin, 0, "body"));
    ASSERT_NE(region, nullptr);
    EXPECT_STREQ(region->path, "body");
    // The expected corners are kept as sums so the offset from the centre stays visible: 1 - 8 =
    // -7 and 2 + 8 = 10.
    EXPECT_FLOAT_EQ(region->offset[REGION_BLX], 1 - 8);
    EXPECT_FLOAT_EQ(region->offset[REGION_URY], 2 + 8);
    // 16 / 64 = 0.25.
    EXPECT_FLOAT_EQ(region->uvs[REGION_URX], 16 / 64.f);  // the page size comes from the 64x32 image
    // The same slot and name in the second skin yield a different attachment with its own path.
    auto* alt = static_cast<RegionAttachment*>(Skin_getAttachment(data->skins[1], 0, "body"));
    ASSERT_NE(alt, nullptr);
    EXPECT_STREQ(alt->path, "body_alt");
    EXPECT_FLOAT_EQ(alt->width, 32);  // default size
    EXPECT_FLOAT_EQ(alt->rotation, 90);

    auto* mesh = static_cast<MeshAttachment*>(Skin_getAttachment(skin, 1, "arm_mesh"));
    ASSERT_NE(mesh, nullptr);
    // ASSERT on the type stops the test before mesh-only fields would be read through a wrong
    // cast.
    ASSERT_EQ(mesh->type, ATTACHMENT_MESH);
    // Counts are of floats and indices: 8 floats are four x,y points, of which the first four form
    // the hull, and 6 indices make two triangles.
    EXPECT_EQ(mesh->verticesCount, 8);
    EXPECT_EQ(mesh->trianglesCount, 6);
    EXPECT_EQ(mesh->hullLength, 4);
    EXPECT_EQ(mesh->edgesCount, 4);
    EXPECT_FLOAT_EQ(mesh->width, 10);
    // uvs[4] and uvs[5] are the third vertex's u and v after mapping into the region.
    EXPECT_FLOAT_EQ(mesh->uvs[4], 0.75f);  // regionUV (1, 1) in the arm region
    EXPECT_FLOAT_EQ(mesh->uvs[5], 0.25f);

    auto* cape = static_cast<SkinnedMeshAttachment*>(Skin_getAttachment(skin, 2, "cape"));
    ASSERT_NE(cape, nullptr);
    ASSERT_EQ(cape->type, ATTACHMENT_SKINNED_MESH);
    // The bone list holds, per vertex, a bone count followed by that many bone indices: 1,0 |
    // 2,0,1 | 1,2 gives three vertices with one, two and one bone.
    const int bones[] = {1, 0, 2, 0, 1, 1, 2};
    ASSERT_EQ(cape->bonesCount, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cape->bones[i], bones[i]) << i;
    // Each bone reference adds x, y and weight, so 4 references give 12 floats. weights[3] is the
    // second reference's x, weights[5] its weight, and weights[10] the fourth reference's y.
    ASSERT_EQ(cape->weightsCount, 12);
    EXPECT_FLOAT_EQ(cape->weights[3], 4);
    EXPECT_FLOAT_EQ(cape->weights[5], 0.5f);
    EXPECT_FLOAT_EQ(cape->weights[10], 6);
    // Three vertices give 6 uv floats.
    EXPECT_EQ(cape->uvsCount, 6);
    EXPECT_FLOAT_EQ(cape->width, 32);

    auto* box = static_cast<BoundingBoxAttachment*>(Skin_getAttachment(skin, 3, "box"));
    ASSERT_NE(box, nullptr);
    // Six floats are three x,y points; vertices[2] is the second point's x.
    EXPECT_EQ(box->verticesCount, 6);
    EXPECT_FLOAT_EQ(box->vertices[2], 5);

    ASSERT_EQ(data->eventsCount, 2);
    EventData* hit = SkeletonData_findEvent(data, "hit");
    EXPECT_EQ(hit->intValue, 3);
    EXPECT_FLOAT_EQ(hit->floatValue, 1.5f);
    EXPECT_STREQ(hit->stringValue, "pow");
    // An event with no string default keeps a null stringValue.
    EXPECT_EQ(SkeletonData_findEvent(data, "step")->stringValue, nullptr);
    // Five animations: walk, sheared, rotation, Rotation and clear_balls, all looked up by the
    // other tests.
    EXPECT_EQ(data->animationsCount, 5);
    SkeletonData_dispose(data);
}

// The walk animation keys one timeline of each kind, so its timeline list fixes the order in which
// kinds are appended.
TEST(SkeletonReader, ReadsEveryTimelineKind) {
    sktest::Hero hero;
    SkeletonData* data = hero.read(sktest::fixtureText("hero.json"));
    ASSERT_NE(data, nullptr);
    Animation* walk = find_animation(data, "walk");
    ASSERT_NE(walk, nullptr);
    // Slot timelines come first, then bone, IK, deform, draw order and event timelines.
    const TimelineType order[] = {TIMELINE_COLOR,     TIMELINE_ATTACHMENT, TIMELINE_ROTATE,
                                  TIMELINE_TRANSLATE, TIMELINE_SCALE,      TIMELINE_IK,
                                  TIMELINE_DEFORM,    TIMELINE_DRAWORDER,  TIMELINE_EVENT};
    ASSERT_EQ(walk->timelinesCount, 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(walk->timelines[i]->type, order[i]) << i;
    EXPECT_FLOAT_EQ(walk->duration, 2);

    auto* color = reinterpret_cast<ColorTimeline*>(walk->timelines[0]);
    // Colour keys hold five floats each, time then r, g, b, a, so frames[5] is the second key's
    // time and frames[9] its alpha. Two keys make one curve segment of 19 entries, whose first
    // entry is the curve type.
    EXPECT_EQ(color->curvesCount, 19);
    EXPECT_EQ(color->curves[0], CURVE_LINEAR);  // "stepped" on the last frame has no segment
    EXPECT_FLOAT_EQ(color->frames[5], 1);
    EXPECT_FLOAT_EQ(color->frames[9], 0);

    auto* attachment = reinterpret_cast<AttachmentTimeline*>(walk->timelines[1]);
    // A key whose attachment name is null clears the slot's attachment.
    EXPECT_EQ(attachment->attachmentNames[0], nullptr);
    EXPECT_STREQ(attachment->attachmentNames[1], "body");

    auto* rotate = reinterpret_cast<RotateTimeline*>(walk->timelines[2]);
    EXPECT_EQ(rotate->boneIndex, 1);
    // With segments of 19 entries, curves[19] is the type of the rotate timeline's second segment.
    EXPECT_EQ(rotate->curves[0], CURVE_STEPPED);
    EXPECT_EQ(rotate->curves[19], CURVE_BEZIER);
    // Rotate keys are time, angle pairs, so frames[3] is the second key's angle.
    EXPECT_FLOAT_EQ(rotate->frames[3], 40);

    auto* translate = reinterpret_cast<TranslateTimeline*>(walk->timelines[3]);
    // Translate keys are time, x, y triples; these are the first key's x and y.
    EXPECT_FLOAT_EQ(translate->frames[1], 10);
    EXPECT_FLOAT_EQ(translate->frames[2], -4);
    auto* scale = reinterpret_cast<ScaleTimeline*>(walk->timelines[4]);
    EXPECT_FLOAT_EQ(scale->frames[1], 0);  // no "x": 0, not 1
    EXPECT_FLOAT_EQ(scale->frames[2], 3);

    auto* ik = reinterpret_cast<IkConstraintTimeline*>(walk->timelines[5]);
    // The constraint index follows the file order of the ik array, so arm_ik is 0 here.
    EXPECT_EQ(ik->ikConstraintIndex, 0);
    EXPECT_FLOAT_EQ(ik->frames[2], 1);
    EXPECT_FLOAT_EQ(ik->frames[5], -1);

    auto* deform = reinterpret_cast<DeformTimeline*>(walk->timelines[6]);
    EXPECT_EQ(deform->slotIndex, 1);
    // Each deform key holds all 8 vertex floats. The first key equals the setup pose, and the
    // second differs only at floats 2 and 3 (10,0 becomes 11,1), the rest coming from setup.
    ASSERT_EQ(deform->frameVerticesCount, 8);
    const float setup[8] = {0, 0, 10, 0, 10, 5, 0, 5};
    const float moved[8] = {0, 0, 11, 1, 10, 5, 0, 5};
    for (int i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(deform->frameVertices[0][i], setup[i]) << i;
        EXPECT_FLOAT_EQ(deform->frameVertices[1][i], moved[i]) << i;
    }

    auto* drawOrder = reinterpret_cast<DrawOrderTimeline*>(walk->timelines[7]);
    // Each row lists slot indices in draw order; slot 3 is moved to the front and the others keep
    // their relative order.
    const int expected[7] = {3, 0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(drawOrder->drawOrders[0][i], expected[i]) << i;
    // A null row means the setup draw order is restored at that key.
    EXPECT_EQ(drawOrder->drawOrders[1], nullptr);

    auto* events = reinterpret_cast<EventTimeline*>(walk->timelines[8]);
    // The first event keeps hit's defaults, while the second overrides both the int (7) and the
    // string ("left").
    EXPECT_STREQ(events->events[0]->data->name, "hit");
    EXPECT_EQ(events->events[0]->intValue, 3);
    EXPECT_STREQ(events->events[0]->stringValue, "pow");
    EXPECT_EQ(events->events[1]->intValue, 7);
    EXPECT_STREQ(events->events[1]->stringValue, "left");

    // "shear" is skipped, and an empty timeline gets no object.
    Animation* sheared = find_animation(data, "sheared");
    ASSERT_NE(sheared, nullptr);
    // Zero timelines also leaves duration at 0, since no key supplies a time.
    EXPECT_EQ(sheared->timelinesCount, 0);
    EXPECT_FLOAT_EQ(sheared->duration, 0);
    SkeletonData_dispose(data);
}

// The reader's scale multiplies positions, lengths and vertex coordinates; it leaves angles, scale
// factors and skin weights unchanged.
TEST(SkeletonReader, ScaleAppliesToLengthsOnly) {
    sktest::Hero hero;
    // Scale must be set before reading, because values are multiplied while parsing.
    hero.json->scale = 2;
    SkeletonData* data = hero.read(sktest::fixtureText("hero.json"));
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(SkeletonData_findBone(data, "torso")->y, 20);
    EXPECT_FLOAT_EQ(SkeletonData_findBone(data, "torso")->rotation, 90);
    Animation* walk = find_animation(data, "walk");
    // Translate x doubles (10 to 20), while rotate angle 40 and scale 3 keep their values.
    EXPECT_FLOAT_EQ(reinterpret_cast<TranslateTimeline*>(walk->timelines[3])->frames[1], 20);
    EXPECT_FLOAT_EQ(reinterpret_cast<RotateTimeline*>(walk->timelines[2])->frames[3], 40);
    EXPECT_FLOAT_EQ(reinterpret_cast<ScaleTimeline*>(walk->timelines[4])->frames[2], 3);
    auto* cape = static_cast<SkinnedMeshAttachment*>(Skin_getAttachment(data->defaultSkin, 2, "cape"));
    EXPECT_FLOAT_EQ(cape->weights[3], 8);     // x scaled
    EXPECT_FLOAT_EQ(cape->weights[5], 0.5f);  // weight not
    SkeletonData_dispose(data);
}

// Reads the same file twice, once with twelve ball names and once without, to show the
// substitution happens only through readSkeletonDataFileForBalls and only in the keys it names.
TEST(SkeletonReader, BallNamesReplaceKeysOfTwoAnimations) {
    sktest::Hero hero;
    BallNames balls = {{"n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9", "n10", "n11", "n12"}};
    // Both file readers take a path, so the fixture is first written into the test's temporary
    // directory.
    hero.dir.write("hero.json", sktest::fixtureText("hero.json"));
    SkeletonData* data = readSkeletonDataFileForBalls(hero.json, hero.dir.file("hero.json").c_str(), &balls);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(keyed_attachment(data, "rotation", 0, 0), "n2");      // slot "_31": position 2
    EXPECT_STREQ(keyed_attachment(data, "rotation", 1, 0), "ball_a");  // "_30" is no ball slot
    EXPECT_STREQ(keyed_attachment(data, "Rotation", 0, 0), "ball_a");  // names compare exactly
    EXPECT_EQ(keyed_attachment(data, "clear_balls", 0, 0), nullptr);   // null stays null
    EXPECT_STREQ(keyed_attachment(data, "clear_balls", 0, 1), "n1");   // slot "_0": position 1
    EXPECT_EQ(find_animation(data, "sheared")->timelinesCount, 0);
    SkeletonData_dispose(data);

    // Without ball names, the fixture's own attachment names stand.
    data = readSkeletonDataFile(hero.json, hero.dir.file("hero.json").c_str());
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(keyed_attachment(data, "rotation", 0, 0), "ball_a");
    EXPECT_STREQ(keyed_attachment(data, "clear_balls", 0, 1), "ball_a");
    SkeletonData_dispose(data);

    // A missing file yields null and an error quoting the path.
    EXPECT_EQ(readSkeletonDataFile(hero.json, "/no/such/hero.json"), nullptr);
    EXPECT_STREQ(hero.json->error, "Unable to read skeleton file: /no/such/hero.json");
}

namespace {

// Builds a small valid document: bones root, a (child of root), b (child of a) and c; three slots;
// a default skin with mesh m on s0; event e; and an animation "good". The arguments are spliced
// into the ik array, the body of skin "extra" and the body of animation "anim". Empty strings
// leave an empty ik list, an empty skin and an empty animation, so each error case changes exactly
// one part.
std::string doc(const std::string& ik, const std::string& skins, const std::string& animations) {
    return R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root"}, {"name": "b", "parent": "a"},
                        {"name": "c", "parent": "root"}],
      "ik": [)" +
           ik + R"(],
      "slots": [{"name": "s0", "bone": "root"}, {"name": "s1", "bone": "a"}, {"name": "s2", "bone": "b"}],
      "skins": {"default": {"s0": {"m": {"type": "mesh", "path": "arm", "uvs": [0, 0, 1, 0, 1, 1],
                "vertices": [0, 0, 1, 0, 1, 1], "triangles": [0, 1, 2]}}}, "extra": {)" +
           skins + R"(}},
      "events": {"e": {}},
      "animations": {"good": {"bones": {"a": {"rotate": [{"time": 1, "angle": 5}]}}}, "anim": {)" +
           animations + R"(}}})";
}

// One row of the error table: the document, the exact error text expected, and whether the
// skeleton still loads.
struct ErrorCase {
    std::string json;
    const char* error;
    bool loads;  // the skeleton still loads without the animation
};

}  // namespace

// Setup errors (bones, IK, slots, skins) reject the whole document with null. An error inside
// "anim" drops only that animation while "good" still loads. In every case, only error strings may
// remain allocated after dispose.
TEST(SkeletonReader, MalformedInputIsRejectedWithBalancedStorage) {
    // Both prefixes open an attachment object and leave it unclosed; each case appends the array
    // fields and the closing braces.
    const std::string mesh = R"("s0": {"x": {"type": "mesh", "path": "arm", )";
    // Skinned vertex cases break the count-then-bones layout: bone 4 of four bones, bone -1, a
    // count of 3 running past the array's end, and a negative count.
    const std::string skinned = R"("s0": {"sk": {"type": "skinnedmesh", "path": "arm", )";
    // The IK chain cases show that bones must run parent to child: [a, c] are siblings, [b, a] is
    // reversed, and three bones or none are refused. The draw order cases place a slot outside
    // 0..2 (s1 + 2 = 3, s0 - 1, INT_MAX), list slots out of order, or send s0 + 1 onto s1's own
    // index 1.
    const ErrorCase cases[] = {
        {R"({"bones": [1 2]})", "Invalid skeleton JSON: 2]}", false},
        {R"({"bones": [{"name": "a", "parent": "ghost"}]})", "Parent bone not found: ghost", false},
        {doc(R"({"name": "ik", "bones": ["a", "ghost"], "target": "c"})", "", ""), "IK bone not found: ghost", false},
        {doc(R"({"name": "ik", "bones": ["a", "c"], "target": "c"})", "", ""), "IK bones do not form a chain: ik",
         false},
        {doc(R"({"name": "ik", "bones": ["b", "a"], "target": "c"})", "", ""), "IK bones do not form a chain: ik",
         false},
        {doc(R"({"name": "ik", "bones": ["root", "a", "b"], "target": "c"})", "", ""),
         "IK bones do not form a chain: ik", false},
        {doc(R"({"name": "ik", "bones": [], "target": "c"})", "", ""), "IK bones do not form a chain: ik", false},
        {doc(R"({"name": "ik", "bones": ["root", "b"], "target": "ghost"})", "", ""), "Target bone not found: ghost",
         false},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "ghost"}]})", "Slot bone not found: ghost",
         false},
        {doc("", R"("s0": {"x": {"type": "spline"}})", ""), "Unknown attachment type: spline", false},
        {doc("", R"("s0": {"x": {"path": "nowhere"}})", ""), "Region not found: nowhere", false},
        {doc("", mesh + R"("uvs": [0, 0, 1], "vertices": [0, 0, 1, 1], "triangles": []}})", ""),
         "Mesh UV count does not match vertices: x", false},
        {doc("", mesh + R"("uvs": [0, 0, 1, 1, 0], "vertices": [0, 0, 1, 1, 0], "triangles": []}})", ""),
         "Mesh UV count does not match vertices: x", false},
        {doc("", mesh + R"("uvs": [0, 0, 1, 1], "vertices": [0, 0, 1, 1], "triangles": [0, 1, 2]}})", ""),
         "Triangle index out of range: x", false},
        {doc("", mesh + R"("uvs": [0, 0, 1, 1], "vertices": [0, 0, 1, 1], "triangles": [0, -1, 1]}})", ""),
         "Triangle index out of range: x", false},
        {doc("", skinned + R"("uvs": [0, 0], "vertices": [1, 4, 0, 0, 1], "triangles": []}})", ""),
         "Skinned mesh bones out of range: sk", false},
        {doc("", skinned + R"("uvs": [0, 0], "vertices": [1, -1, 0, 0, 1], "triangles": []}})", ""),
         "Skinned mesh bones out of range: sk", false},
        {doc("", skinned + R"("uvs": [0, 0], "vertices": [3, 0, 0, 0, 1], "triangles": []}})", ""),
         "Skinned mesh bones out of range: sk", false},
        {doc("", skinned + R"("uvs": [0, 0], "vertices": [-1], "triangles": []}})", ""),
         "Skinned mesh bones out of range: sk", false},
        {doc("", skinned + R"("uvs": [0, 0, 1, 1], "vertices": [1, 0, 0, 0, 1], "triangles": []}})", ""),
         "Mesh UV count does not match vertices: sk", false},
        {doc("", skinned + R"("uvs": [0, 0], "vertices": [1, 0, 0, 0, 1], "triangles": [0, 0, 1]}})", ""),
         "Triangle index out of range: sk", false},
        {doc("", "", R"("slots": {"ghost": {}})"), "Slot not found: ghost", true},
        {doc("", "", R"("slots": {"s0": {"flash": [{"time": 0}]}})"), "Invalid timeline type for a slot: flash", true},
        {doc("", "", R"("bones": {"ghost": {}})"), "Bone not found: ghost", true},
        {doc("", "", R"("bones": {"a": {"rotate": [{"time": 0}], "Shear": [{"time": 0}]}})"),
         "Invalid timeline type for a bone: Shear", true},
        {doc("", "", R"("bones": {"a": {"flipX": [{"time": 0, "x": true}]}})"),
         "Invalid timeline type for a bone: flipX", true},
        {doc("", "", R"("ffd": {"default": {"s0": {"ghost": [{"time": 0}]}}})"), "Attachment not found: ghost", true},
        {doc("", "", R"("ffd": {"nobody": {}})"), "Skin not found: nobody", true},
        {doc("", "", R"("ffd": {"default": {"s0": {"m": [{"time": 0, "offset": 5, "vertices": [1, 2]}]}}})"),
         "Deform vertices out of range: m", true},
        {doc("", "", R"("ffd": {"default": {"s0": {"m": [{"time": 0, "offset": -1, "vertices": [1]}]}}})"),
         "Deform vertices out of range: m", true},
        {doc("", "", R"("events": [{"time": 0, "name": "e"}, {"time": 1, "name": "ghost"}])"), "Event not found: ghost",
         true},
        {doc("", "", R"("draworder": [{"offsets": [{"slot": "ghost", "offset": 1}]}])"), "Slot not found: ghost", true},
        {doc("", "", R"("draworder": [{"offsets": [{"slot": "s1", "offset": 2}]}])"), "Invalid draw order: anim", true},
        {doc("", "", R"("draworder": [{"offsets": [{"slot": "s0", "offset": -1}]}])"), "Invalid draw order: anim",
         true},
        {doc("", "", R"("draworder": [{"offsets": [{"slot": "s1", "offset": 0}, {"slot": "s0", "offset": 0}]}])"),
         "Invalid draw order: anim", true},
        {doc("", "", R"("draworder": [{"offsets": [{"slot": "s0", "offset": 1}, {"slot": "s1", "offset": 0}]}])"),
         "Invalid draw order: anim", true},
        {doc("", "", R"("draworder": [{"offsets": [{"slot": "s1", "offset": 2147483647}]}])"),
         "Invalid draw order: anim", true},
    };
    sktest::Hero hero;
    for (const ErrorCase& c : cases) {
        AttachmentLoader* loader = hero.json->attachmentLoader;
        // The previous case's texts are freed and nulled before the counter is created. A stale
        // error therefore cannot satisfy the next check, and freeing them is not counted.
        SK_FREE(hero.json->error);
        SK_FREE(loader->error1);
        SK_FREE(loader->error2);
        hero.json->error = loader->error1 = loader->error2 = nullptr;
        // Counts only allocations made by this read and its dispose.
        sktest::AllocationCounter counter;
        SkeletonData* data = hero.read(c.json);
        ASSERT_NE(hero.json->error, nullptr) << c.json;
        EXPECT_STREQ(hero.json->error, c.error) << c.json;
        // A recoverable error still records its text while the skeleton keeps the "good" animation
        // and loses "anim".
        if (c.loads) {
            ASSERT_NE(data, nullptr) << c.json;
            EXPECT_NE(SkeletonData_findAnimation(data, "good"), nullptr);
            EXPECT_EQ(SkeletonData_findAnimation(data, "anim"), nullptr);
        } else {
            EXPECT_EQ(data, nullptr) << c.json;
        }
        // Dispose is called on null too, which the test expects to be harmless. The count
        // afterwards is one for the reader's error plus one for each loader error text the loader
        // kept.
        SkeletonData_dispose(data);
        // Only the error texts are left (the loader keeps its own).
        EXPECT_EQ(counter.live(), 1 + (loader->error1 ? 1 : 0) + (loader->error2 ? 1 : 0)) << c.json;
    }
    // A good read clears the error.
    SkeletonData* data = hero.read(doc(R"({"name": "ik", "bones": ["a", "b"], "target": "c"})", "", ""));
    // After a good read, the error is null again, and the empty "anim" still counts as a second
    // animation beside "good".
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(hero.json->error, nullptr);
    EXPECT_EQ(data->animationsCount, 2);
    SkeletonData_dispose(data);
}

// Checks that a full load and dispose are balanced, that long error texts are truncated, and how
// colour strings of the wrong shape are read.
TEST(SkeletonReader, LoadAndDisposeBalanceAndErrorsAreCut) {
    sktest::Hero hero;
    std::string text = sktest::fixtureText("hero.json");
    {
        sktest::AllocationCounter counter;
        SkeletonData* data = hero.read(text);
        ASSERT_NE(data, nullptr);
        // A full fixture load allocates well over a hundred blocks, all of which dispose must
        // release.
        EXPECT_GT(counter.live(), 100);
        SkeletonData_dispose(data);
        EXPECT_EQ(counter.live(), 0);
    }
    std::string longName(400, 'q');
    SkeletonData* data = hero.read(R"({"bones": [{"name": "a", "parent": ")" + longName + R"("}]})");
    EXPECT_EQ(data, nullptr);
    ASSERT_NE(hero.json->error, nullptr);
    // The 400-character name is cut so the whole text is 255 characters. The 26 compared
    // characters are the 23 of "Parent bone not found: " plus three q's.
    EXPECT_EQ(strlen(hero.json->error), 255u);
    EXPECT_EQ(strncmp(hero.json->error, "Parent bone not found: qqq", 26), 0);

    // Colours of another length give -1 for every component.
    data = hero.read(R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "ffffff"},
                                                          {"name": "t", "bone": "a", "color": "ffzzff00"}]})");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->slots[0]->r, -1);
    EXPECT_FLOAT_EQ(data->slots[0]->a, -1);
    // With eight characters the pairs are read one by one: ff gives 1, the non-hex zz gives -1 for
    // green only, and 00 gives alpha 0.
    EXPECT_FLOAT_EQ(data->slots[1]->r, 1);
    EXPECT_FLOAT_EQ(data->slots[1]->g, -1);
    EXPECT_FLOAT_EQ(data->slots[1]->a, 0);
    SkeletonData_dispose(data);
}

// Skins as an array of {name, attachments} (the layout of later tools) and
// documents that are no object are refused with the version the file gives;
// a version alone refuses nothing.
TEST(SkeletonReader, LayoutsItDoesNotReadAreRefusedWithTheirVersion) {
    // A skeleton whose skins are an array of name and attachment objects, shared by the refused
    // cases.
    const std::string later =
        R"("bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
      "skins": [{"name": "default", "attachments": {"s": {"a": {"path": "arm"}}}}])";
    // Every layout refusal starts with this text and ends with the version the file gives, or "no
    // version".
    const std::string refused =
        "Unsupported skeleton layout: skins is not an object keyed by skin name, as the 2.1 "
        "layout this runtime reads has it; the file gives ";
    // The version is taken from skeleton.version, or from skeleton.tool when version is absent,
    // and never from hash. A version containing a newline counts as no version. Skins given as a
    // string are refused like an array. A 2.1 layout that names version 3.8.99, or has empty
    // skins, still loads.
    const struct {
        std::string json;
        std::string error;  // empty: the file loads
    } cases[] = {
        {R"({"skeleton": {"hash": "h", "version": "3.8.99", "width": 10}, )" + later + "}", refused + "version 3.8.99"},
        {R"({"skeleton": {"hash": "4.1", "images": "./images/", "tool": "4.1.23-beta"}, )" + later + "}",
         refused + "version 4.1.23-beta"},
        {"{" + later + "}", refused + "no version"},
        {R"({"skeleton": {"hash": "3.8", "images": "./3.8/", "version": "3.8\nforged"}, )" + later + "}",
         refused + "no version"},
        {R"({"bones": [], "skins": "default"})", refused + "no version"},
        {R"([{"bones": []}])", "Unsupported skeleton layout: the document is not an object"},
        {R"("skeleton")", "Unsupported skeleton layout: the document is not an object"},
        {R"({"skeleton": {"version": "3.8.99"}, "bones": [{"name": "root"}],
            "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
            "skins": {"default": {"s": {"a": {"path": "arm"}}}}})",
         ""},
        {R"({"bones": [{"name": "root"}], "skins": {}})", ""},
    };
    sktest::Hero hero;
    for (const auto& c : cases) {
        // The error is reset between rows so each row's count and comparison see only its own
        // read.
        SK_FREE(hero.json->error);
        hero.json->error = nullptr;
        sktest::AllocationCounter counter;
        SkeletonData* data = hero.read(c.json);
        if (c.error.empty()) {
            ASSERT_NE(data, nullptr) << c.json << ": " << hero.json->error;
            EXPECT_EQ(hero.json->error, nullptr) << c.json;
            EXPECT_EQ(data->bonesCount, 1) << c.json;
        } else {
            EXPECT_EQ(data, nullptr) << c.json;
            ASSERT_NE(hero.json->error, nullptr) << c.json;
            EXPECT_EQ(hero.json->error, c.error) << c.json;
        }
        SkeletonData_dispose(data);
        // A refused row leaves exactly its error string allocated; a loaded row leaves nothing.
        EXPECT_EQ(counter.live(), hero.json->error ? 1 : 0) << c.json;
    }
    // The hand-made file, which gives a version of the layout it has, loads.
    SkeletonData* data = hero.read(sktest::fixtureText("hero.json"));
    // The fixture's skins are an object keyed by name, so it passes the layout check.
    ASSERT_NE(data, nullptr) << hero.json->error;
    EXPECT_GT(data->skinsCount, 0);
    SkeletonData_dispose(data);
}
