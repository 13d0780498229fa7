// Animations and their timelines. Each timeline changes one property of a posed
// skeleton as a function of time; the kinds share a head with a table of
// operations (apply, dispose).
#pragma once

namespace skeleton {

struct Skeleton;
struct Event;
struct Attachment;
struct Timeline;

enum TimelineType {
    TIMELINE_SCALE = 0,
    TIMELINE_ROTATE = 1,
    TIMELINE_TRANSLATE = 2,
    TIMELINE_COLOR = 3,
    TIMELINE_ATTACHMENT = 4,
    TIMELINE_EVENT = 5,
    TIMELINE_DRAWORDER = 6,
    TIMELINE_DEFORM = 7,
    TIMELINE_IK = 8,
};

// Fired events go to `firedEvents`, which holds `eventsCapacity` entries;
// `eventsCount` is advanced. Events beyond the capacity are dropped.
struct FiredEvents {
    Event** events;
    int* count;
    int capacity;
};

struct TimelineVtable {
    void (*apply)(const Timeline* self, Skeleton* skeleton, float lastTime, float time, FiredEvents* fired,
                  float alpha);
    void (*dispose)(Timeline* self);
};

struct Timeline {
    TimelineType type;
    const TimelineVtable* vtable;
};

void Timeline_apply(const Timeline* self, Skeleton* skeleton, float lastTime, float time, FiredEvents* fired,
                    float alpha);
void Timeline_dispose(Timeline* self);

enum { CURVE_LINEAR = 0, CURVE_STEPPED = 1, CURVE_BEZIER = 2 };
constexpr int kBezierSegmentSize = 19;  // the curve type and nine sampled points

struct CurveTimeline : Timeline {
    int curvesCount;  // floats: (keyframes - 1) * 19
    float* curves;
};

// A curve on the last keyframe has no segment and is ignored.
void CurveTimeline_setLinear(CurveTimeline* self, int frameIndex);
void CurveTimeline_setStepped(CurveTimeline* self, int frameIndex);
void CurveTimeline_setCurve(CurveTimeline* self, int frameIndex, float cx1, float cy1, float cx2, float cy2);
float CurveTimeline_getCurvePercent(const CurveTimeline* self, int frameIndex, float percent);

// Rotate, translate and scale: one bone.
struct RotateTimeline : CurveTimeline {
    int framesCount;  // floats
    float* frames;    // time, angle
    int boneIndex;
};
struct TranslateTimeline : CurveTimeline {
    int framesCount;
    float* frames;  // time, x, y
    int boneIndex;
};
struct ScaleTimeline : TranslateTimeline {};

struct ColorTimeline : CurveTimeline {
    int framesCount;
    float* frames;  // time, r, g, b, a
    int slotIndex;
};

struct IkConstraintTimeline : CurveTimeline {
    int framesCount;
    float* frames;  // time, mix, bend direction
    int ikConstraintIndex;
};

struct AttachmentTimeline : Timeline {
    int framesCount;
    float* frames;  // time
    int slotIndex;
    char** attachmentNames;
};

struct EventTimeline : Timeline {
    int framesCount;
    float* frames;  // time
    Event** events;
};

struct DrawOrderTimeline : Timeline {
    int framesCount;
    float* frames;     // time
    int** drawOrders;  // per keyframe slotsCount indices, or none for the setup order
    int slotsCount;
};

struct DeformTimeline : CurveTimeline {
    int framesCount;
    float* frames;  // time
    int frameVerticesCount;
    float** frameVertices;
    int slotIndex;
    Attachment* attachment;
};

// Every create gives none for a keyframe count below 1: there is nothing to key.
RotateTimeline* RotateTimeline_create(int framesCount);
void RotateTimeline_setFrame(RotateTimeline* self, int frameIndex, float time, float angle);
TranslateTimeline* TranslateTimeline_create(int framesCount);
void TranslateTimeline_setFrame(TranslateTimeline* self, int frameIndex, float time, float x, float y);
ScaleTimeline* ScaleTimeline_create(int framesCount);
void ScaleTimeline_setFrame(ScaleTimeline* self, int frameIndex, float time, float x, float y);
ColorTimeline* ColorTimeline_create(int framesCount);
void ColorTimeline_setFrame(ColorTimeline* self, int frameIndex, float time, float r, float g, float b, float a);
IkConstraintTimeline* IkConstraintTimeline_create(int framesCount);
void IkConstraintTimeline_setFrame(IkConstraintTimeline* self, int frameIndex, float time, float mix,
                                   int bendDirection);
AttachmentTimeline* AttachmentTimeline_create(int framesCount);
void AttachmentTimeline_setFrame(AttachmentTimeline* self, int frameIndex, float time, const char* attachmentName);
EventTimeline* EventTimeline_create(int framesCount);
// Takes over the event.
void EventTimeline_setFrame(EventTimeline* self, int frameIndex, float time, Event* event);
DrawOrderTimeline* DrawOrderTimeline_create(int framesCount, int slotsCount);
void DrawOrderTimeline_setFrame(DrawOrderTimeline* self, int frameIndex, float time, const int* drawOrder);
DeformTimeline* DeformTimeline_create(int framesCount, int frameVerticesCount);
void DeformTimeline_setFrame(DeformTimeline* self, int frameIndex, float time, const float* vertices);

struct Animation {
    char* name;
    float duration;
    int timelinesCount;
    Timeline** timelines;
    int timelinesCapacity;
};

Animation* Animation_create(const char* name, int timelinesCapacity);
void Animation_dispose(Animation* self);
// Takes over the timeline; false (and the timeline disposed) when the capacity is full.
bool Animation_addTimeline(Animation* self, Timeline* timeline);
void Animation_apply(const Animation* self, Skeleton* skeleton, float lastTime, float time, int loop,
                     FiredEvents* fired);
void Animation_mix(const Animation* self, Skeleton* skeleton, float lastTime, float time, int loop, FiredEvents* fired,
                   float alpha);

// The keyframe search over a frames array: the float index of the first
// keyframe after `target`, counting from keyframe 1.
int binarySearch(const float* values, int valuesLength, float target, int step);

// Brings an angle into -180..180; non-finite angles are returned unchanged.
float wrapDegrees(float degrees);

}  // namespace skeleton
