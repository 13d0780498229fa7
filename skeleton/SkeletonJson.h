// Reads a skeleton JSON document into setup data, asking an attachment loader
// for every attachment. Failures leave one error text in the reader.
#pragma once

namespace skeleton {

struct AttachmentLoader;
struct Atlas;
struct SkeletonData;
struct Animation;
struct JsonNode;
struct CurveTimeline;

// The twelve names that the ball-name path keys, by position, on the slots
// "_0", "_31", "_4", "_51", "_21", "_81", "_11", "_32", "_52", "_82", "_22", "_12"
// in the animations named "rotation" and "clear_balls".
struct BallNames {
    const char* names[12];
};

struct SkeletonJson {
    float scale;  // default 1
    AttachmentLoader* attachmentLoader;
    char* error;  // the last error, or none
    int ownsLoader;
};

SkeletonJson* SkeletonJson_create(AttachmentLoader* attachmentLoader);
// Reads attachments from the atlas through a loader the reader owns.
SkeletonJson* SkeletonJson_createWithAtlas(Atlas* atlas);
void SkeletonJson_dispose(SkeletonJson* self);

SkeletonData* readSkeletonDataFile(SkeletonJson* self, const char* path);
SkeletonData* readSkeletonDataFileForBalls(SkeletonJson* self, const char* path, const BallNames* names);
SkeletonData* readSkeletonData(SkeletonJson* self, const char* json);
SkeletonData* readSkeletonDataForBalls(SkeletonJson* self, const char* json, const BallNames* names);

// Read one animation member into the skeleton data; none (with the error set)
// when the animation is malformed, in which case it is not listed.
Animation* readAnimation(SkeletonJson* self, const JsonNode* animationMap, SkeletonData* skeletonData);
Animation* readAnimationForBalls(SkeletonJson* self, const JsonNode* animationMap, SkeletonData* skeletonData,
                                 const BallNames* names);
// Sets the curve of the segment that starts at the frame.
void readCurve(CurveTimeline* timeline, int frameIndex, const JsonNode* frame);

// The slot names of the ball-name path, by position.
extern const char* const kBallSlotNames[12];

}  // namespace skeleton
