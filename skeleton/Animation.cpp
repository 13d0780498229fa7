/*
 * Animates a skeleton from keyframes. An Animation owns a fixed-capacity list of timelines, and on
 * each mix it hands every timeline the step from lastTime to time along with a blend weight; when
 * looping, it first wraps both times into its duration. Each timeline kind stores a flat frames
 * array holding, for every keyframe, a time followed by that frame's values, and dispatches apply
 * and dispose through a vtable. Apply uses binarySearch to find the next keyframe, eases the
 * segment through the CurveTimeline sample table, and writes into the bone, slot, IK constraint or
 * draw order it indexes. Attachment and event timelines act only on keys crossed since lastTime
 * and read lastTime > time as a loop wrap.
 */
#include "skeleton/Animation.h"

#include <cmath>
#include <cstring>

#include "skeleton/Bone.h"
#include "skeleton/BoneData.h"
#include "skeleton/Event.h"
#include "skeleton/IkConstraint.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"
#include "skeleton/extension.h"

namespace skeleton {

// --- Animation ---

Animation* Animation_create(const char* name, int timelinesCapacity) {
    Animation* self = SK_NEW(Animation);
    self->name = SK_STRDUP(name);
    // A negative or zero capacity gives an animation whose addTimeline refuses, and disposes,
    // every timeline.
    self->timelinesCapacity = timelinesCapacity > 0 ? timelinesCapacity : 0;
    self->timelines = SK_NEW_ARRAY(Timeline*, self->timelinesCapacity);
    return self;
}

void Animation_dispose(Animation* self) {
    if (!self) return;
    // Only the first timelinesCount entries hold timelines; slots beyond that, up to the capacity,
    // are never read.
    for (int i = 0; i < self->timelinesCount; ++i) Timeline_dispose(self->timelines[i]);
    SK_FREE(self->timelines);
    SK_FREE(self->name);
    SK_FREE(self);
}

// Ownership of a non-null timeline always passes here: it is stored on success and disposed when
// the array is full, so after a false return the caller must not touch it.
bool Animation_addTimeline(Animation* self, Timeline* timeline) {
    if (!timeline) return false;
    if (self->timelinesCount >= self->timelinesCapacity) {
        Timeline_dispose(timeline);
        return false;
    }
    self->timelines[self->timelinesCount++] = timeline;
    return true;
}

void Animation_apply(const Animation* self, Skeleton* skeleton, float lastTime, float time, int loop,
                     FiredEvents* fired) {
    // An alpha of 1 makes colour and deform keys overwrite the pose, and makes bones move the full
    // distance to their keyed values.
    Animation_mix(self, skeleton, lastTime, time, loop, fired, 1);
}

void Animation_mix(const Animation* self, Skeleton* skeleton, float lastTime, float time, int loop, FiredEvents* fired,
                   float alpha) {
    if (!self || !skeleton) return;
    // fmodf keeps the sign of its first argument. With duration 2, lastTime 3.9 and time 4.1
    // become 1.9 and 0.1; that lastTime > time pair is what attachment and event timelines read as
    // a wrap.
    if (loop && self->duration != 0) {
        time = fmodf(time, self->duration);
        lastTime = fmodf(lastTime, self->duration);
    }
    for (int i = 0; i < self->timelinesCount; ++i)
        Timeline_apply(self->timelines[i], skeleton, lastTime, time, fired, alpha);
}

// --- Shared helpers ---

void Timeline_apply(const Timeline* self, Skeleton* skeleton, float lastTime, float time, FiredEvents* fired,
                    float alpha) {
    // A null timeline, or a vtable or entry that is missing, makes the call a no-op rather than a
    // crash.
    if (self && self->vtable && self->vtable->apply) self->vtable->apply(self, skeleton, lastTime, time, fired, alpha);
}

void Timeline_dispose(Timeline* self) {
    if (self && self->vtable && self->vtable->dispose) self->vtable->dispose(self);
}

// values holds frames of step floats, each starting with its time. The result is the float index
// of the first frame after frame 0 whose time exceeds target, and callers must already have
// handled target at or beyond the last key. For times 0,1,2,3 with step 1 and target 1.5, this
// returns 2.
int binarySearch(const float* values, int valuesLength, float target, int step) {
    int low = 0;
    int high = valuesLength / step - 2;
    // With two keyframes or fewer there is nothing to search, so the next keyframe is always frame
    // 1.
    if (high <= 0) return step;
    int current = high >> 1;
    while (true) {
        if (values[(current + 1) * step] <= target)
            low = current + 1;
        else
            high = current;
        if (low == high) return (low + 1) * step;
        current = (low + high) >> 1;
    }
}

float wrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return degrees;
    // The result of fmodf lies in (-360, 360) and is folded into [-180, 180]: 350 becomes -10,
    // -190 becomes 170, and 540 becomes 180.
    float wrapped = fmodf(degrees, 360.0f);
    if (wrapped > 180)
        wrapped -= 360;
    else if (wrapped < -180)
        wrapped += 360;
    return wrapped;
}

namespace {

bool init_curves(CurveTimeline* self, int framesCount) {
    // Each gap between two keyframes gets one segment, so framesCount here counts keyframes, not
    // floats; a single keyframe gets no curve storage.
    self->curvesCount = (framesCount - 1) * kBezierSegmentSize;
    self->curves = SK_NEW_ARRAY(float, self->curvesCount);
    return true;
}

void dispose_curves(CurveTimeline* self) { SK_FREE(self->curves); }

// Percent of the segment that ends at keyframe `frameIndex` (float index with stride).
float segment_percent(const CurveTimeline* self, const float* frames, int frameIndex, int stride, float time) {
    float frameTime = frames[frameIndex];
    // frameIndex is the time slot of the next key and frameIndex - stride is that of the previous
    // key, so this equals (time - prev) / (next - prev). For keys at 1 and 3 with time 1.5, it
    // gives 1 - (-1.5 / -2) = 0.25.
    float percent = 1 - (time - frameTime) / (frames[frameIndex - stride] - frameTime);
    if (percent < 0)
        percent = 0;
    else if (percent > 1)
        percent = 1;
    // The curve segment is numbered by the keyframe that starts it: for stride 3 and frameIndex 6
    // this is segment 1.
    return CurveTimeline_getCurvePercent(self, frameIndex / stride - 1, percent);
}

// Index of the keyframe in effect at `time` for the stride-1 kinds.
int current_keyframe(const float* frames, int framesCount, float time) {
    // Callers check time >= frames[0] first. At or past the last key, the last key is in effect;
    // otherwise it is the key just before the one binarySearch returns.
    if (time >= frames[framesCount - 1]) return framesCount - 1;
    return binarySearch(frames, framesCount, time, 1) - 1;
}

Bone* bone_at(Skeleton* skeleton, int index) {
    return index >= 0 && index < skeleton->bonesCount ? skeleton->bones[index] : nullptr;
}

Slot* slot_at(Skeleton* skeleton, int index) {
    return index >= 0 && index < skeleton->slotsCount ? skeleton->slots[index] : nullptr;
}

template <typename T>
T* create_timeline(TimelineType type, const TimelineVtable* vtable, int framesCount, int floatsPerFrame) {
    // Every apply reads frames[0] and the last key without a count check, so this refusal of empty
    // timelines is what makes those reads valid.
    if (framesCount < 1) return nullptr;
    T* self = SK_NEW(T);
    self->type = type;
    self->vtable = vtable;
    // framesCount becomes the float count (keyframes times floats per frame). Both the setFrame
    // bounds checks and the apply functions index by this count.
    self->framesCount = framesCount * floatsPerFrame;
    self->frames = SK_NEW_ARRAY(float, self->framesCount);
    return self;
}

// --- Rotate ---

void rotate_apply(const Timeline* timeline, Skeleton* skeleton, float lastTime, float time, FiredEvents*, float alpha) {
    auto* self = static_cast<const RotateTimeline*>(timeline);
    const float* frames = self->frames;
    // Written as a negated >= so that a NaN time also returns, leaving the bone untouched before
    // the first key.
    if (!(time >= frames[0])) return;
    Bone* bone = bone_at(skeleton, self->boneIndex);
    if (!bone) return;
    float amount;
    // The layout is [time, angle] per key. The target angle is the setup rotation plus the key's
    // angle, and wrapping the difference from the current rotation makes the bone turn the short
    // way.
    if (time >= frames[self->framesCount - 2]) {
        amount = wrapDegrees(bone->data->rotation + frames[self->framesCount - 1] - bone->rotation);
    } else {
        int frameIndex = binarySearch(frames, self->framesCount, time, 2);
        float prevValue = frames[frameIndex - 1];
        float percent = segment_percent(self, frames, frameIndex, 2, time);
        // Wrapping the key-to-key delta interpolates along the shorter arc: from 170 to -170, the
        // delta is 20 rather than -340, so halfway gives 180.
        float delta = wrapDegrees(frames[frameIndex + 1] - prevValue);
        amount = wrapDegrees(bone->data->rotation + (prevValue + delta * percent) - bone->rotation);
    }
    // A huge or infinite key would otherwise poison the pose.
    if (!std::isfinite(amount)) return;
    // amount is the full remaining turn, so alpha 0.5 moves the bone halfway toward its keyed
    // angle.
    bone->rotation += amount * alpha;
}

void rotate_dispose(Timeline* timeline) {
    auto* self = static_cast<RotateTimeline*>(timeline);
    dispose_curves(self);
    SK_FREE(self->frames);
    SK_FREE(self);
}

const TimelineVtable kRotateVtable = {rotate_apply, rotate_dispose};

// --- Translate and scale ---

void keyed_xy(const TranslateTimeline* self, float time, float* x, float* y) {
    const float* frames = self->frames;
    int n = self->framesCount;
    // The layout is [time, x, y] per key. frames[n - 3] is the last key's time, and relative to
    // the next key's time slot, -2 and -1 are the previous x and y.
    if (time >= frames[n - 3]) {
        *x = frames[n - 2];
        *y = frames[n - 1];
        return;
    }
    int frameIndex = binarySearch(frames, n, time, 3);
    float prevX = frames[frameIndex - 2], prevY = frames[frameIndex - 1];
    float percent = segment_percent(self, frames, frameIndex, 3, time);
    *x = prevX + (frames[frameIndex + 1] - prevX) * percent;
    *y = prevY + (frames[frameIndex + 2] - prevY) * percent;
}

void translate_apply(const Timeline* timeline, Skeleton* skeleton, float, float time, FiredEvents*, float alpha) {
    auto* self = static_cast<const TranslateTimeline*>(timeline);
    if (!(time >= self->frames[0])) return;
    Bone* bone = bone_at(skeleton, self->boneIndex);
    if (!bone) return;
    float x, y;
    keyed_xy(self, time, &x, &y);
    // Keys are offsets from the setup position: the bone moves alpha of the way toward data->x
    // plus the keyed x.
    bone->x += (bone->data->x + x - bone->x) * alpha;
    bone->y += (bone->data->y + y - bone->y) * alpha;
}

void scale_apply(const Timeline* timeline, Skeleton* skeleton, float, float time, FiredEvents*, float alpha) {
    auto* self = static_cast<const TranslateTimeline*>(timeline);
    if (!(time >= self->frames[0])) return;
    Bone* bone = bone_at(skeleton, self->boneIndex);
    if (!bone) return;
    float x, y;
    keyed_xy(self, time, &x, &y);
    // Scale keys multiply the setup scale, so a key of 2 doubles it instead of setting it to 2.
    bone->scaleX += (bone->data->scaleX * x - bone->scaleX) * alpha;
    bone->scaleY += (bone->data->scaleY * y - bone->scaleY) * alpha;
}

void translate_dispose(Timeline* timeline) {
    auto* self = static_cast<TranslateTimeline*>(timeline);
    dispose_curves(self);
    SK_FREE(self->frames);
    SK_FREE(self);
}

const TimelineVtable kTranslateVtable = {translate_apply, translate_dispose};
// Scale shares the translate layout, keyed_xy and disposal; only the apply step differs.
const TimelineVtable kScaleVtable = {scale_apply, translate_dispose};

// --- Colour ---

void color_apply(const Timeline* timeline, Skeleton* skeleton, float, float time, FiredEvents*, float alpha) {
    auto* self = static_cast<const ColorTimeline*>(timeline);
    const float* frames = self->frames;
    int n = self->framesCount;
    if (!(time >= frames[0])) return;
    Slot* slot = slot_at(skeleton, self->slotIndex);
    if (!slot) return;
    float r, g, b, a;
    // The layout is [time, r, g, b, a] per key, so frames[n - 5] is the last key's time.
    if (time >= frames[n - 5]) {
        r = frames[n - 4];
        g = frames[n - 3];
        b = frames[n - 2];
        a = frames[n - 1];
    } else {
        int frameIndex = binarySearch(frames, n, time, 5);
        float prevR = frames[frameIndex - 4], prevG = frames[frameIndex - 3];
        float prevB = frames[frameIndex - 2], prevA = frames[frameIndex - 1];
        float percent = segment_percent(self, frames, frameIndex, 5, time);
        r = prevR + (frames[frameIndex + 1] - prevR) * percent;
        g = prevG + (frames[frameIndex + 2] - prevG) * percent;
        b = prevB + (frames[frameIndex + 3] - prevB) * percent;
        a = prevA + (frames[frameIndex + 4] - prevA) * percent;
    }
    // Below 1, each channel moves alpha of the way toward the keyed value. At 1 or above, the
    // keyed colour is written exactly, so there is no overshoot.
    if (alpha < 1) {
        slot->r += (r - slot->r) * alpha;
        slot->g += (g - slot->g) * alpha;
        slot->b += (b - slot->b) * alpha;
        slot->a += (a - slot->a) * alpha;
    } else {
        slot->r = r;
        slot->g = g;
        slot->b = b;
        slot->a = a;
    }
}

void color_dispose(Timeline* timeline) {
    auto* self = static_cast<ColorTimeline*>(timeline);
    dispose_curves(self);
    SK_FREE(self->frames);
    SK_FREE(self);
}

const TimelineVtable kColorVtable = {color_apply, color_dispose};

// --- IK ---

void ik_apply(const Timeline* timeline, Skeleton* skeleton, float, float time, FiredEvents*, float alpha) {
    auto* self = static_cast<const IkConstraintTimeline*>(timeline);
    const float* frames = self->frames;
    int n = self->framesCount;
    if (!(time >= frames[0])) return;
    if (self->ikConstraintIndex < 0 || self->ikConstraintIndex >= skeleton->ikConstraintsCount) return;
    IkConstraint* ik = skeleton->ikConstraints[self->ikConstraintIndex];
    // The layout is [time, mix, bendDirection] per key. Only mix is blended by alpha; the bend
    // direction is taken as it stands.
    if (time >= frames[n - 3]) {
        ik->mix += (frames[n - 2] - ik->mix) * alpha;
        ik->bendDirection = toIntSaturating(frames[n - 1]);
        return;
    }
    int frameIndex = binarySearch(frames, n, time, 3);
    float prevMix = frames[frameIndex - 2];
    float percent = segment_percent(self, frames, frameIndex, 3, time);
    float mix = prevMix + (frames[frameIndex + 1] - prevMix) * percent;
    ik->mix += (mix - ik->mix) * alpha;
    // The bend direction is never interpolated: between keys it is the previous key's value,
    // stored as a float and turned back into an int by toIntSaturating.
    ik->bendDirection = toIntSaturating(frames[frameIndex - 1]);
}

void ik_dispose(Timeline* timeline) {
    auto* self = static_cast<IkConstraintTimeline*>(timeline);
    dispose_curves(self);
    SK_FREE(self->frames);
    SK_FREE(self);
}

const TimelineVtable kIkVtable = {ik_apply, ik_dispose};

// --- Attachment ---

void attachment_apply(const Timeline* timeline, Skeleton* skeleton, float lastTime, float time, FiredEvents* fired,
                      float alpha) {
    auto* self = static_cast<const AttachmentTimeline*>(timeline);
    const float* frames = self->frames;
    // A NaN lastTime becomes -1, so it is treated as lying before every key.
    if (std::isnan(time)) return;
    if (std::isnan(lastTime)) lastTime = -1;
    // With keys at 0.5 and 1.8, lastTime 1.9 and time 0.1, the re-run uses a time beyond every
    // key. The last key (1.8 < 1.9) was already passed, so nothing changes; with lastTime 1.7 it
    // would be applied.
    if (time < frames[0]) {
        // Looped past the end: the last keyframe may still be due.
        if (lastTime > time) attachment_apply(timeline, skeleton, lastTime, 2147483648.0f, fired, alpha);
        return;
    }
    // A wrap with time already past the first key counts every key from the start.
    if (lastTime > time) lastTime = -1;
    int frameIndex = current_keyframe(frames, self->framesCount, time);
    // The key in effect is applied only if its time is at or after lastTime, meaning it was
    // crossed in this step; otherwise the slot keeps whatever was set later, for example by
    // another timeline.
    if (frames[frameIndex] < lastTime) return;
    Slot* slot = slot_at(skeleton, self->slotIndex);
    if (!slot) return;
    const char* name = self->attachmentNames[frameIndex];
    // A key stored with a null name clears the slot's attachment.
    Slot_setAttachment(slot, name ? Skeleton_getAttachmentForSlotIndex(skeleton, self->slotIndex, name) : nullptr);
}

void attachment_dispose(Timeline* timeline) {
    auto* self = static_cast<AttachmentTimeline*>(timeline);
    for (int i = 0; i < self->framesCount; ++i) SK_FREE(self->attachmentNames[i]);
    SK_FREE(self->attachmentNames);
    SK_FREE(self->frames);
    SK_FREE(self);
}

const TimelineVtable kAttachmentVtable = {attachment_apply, attachment_dispose};

// --- Event ---

void event_apply(const Timeline* timeline, Skeleton* skeleton, float lastTime, float time, FiredEvents* fired,
                 float alpha) {
    auto* self = static_cast<const EventTimeline*>(timeline);
    // count is a pointer to the caller's running total. Events are appended from there, so several
    // timelines can fill one buffer.
    if (!fired || !fired->events || !fired->count) return;
    const float* frames = self->frames;
    int n = self->framesCount;
    if (std::isnan(time)) return;
    if (std::isnan(lastTime)) lastTime = -1;
    // On a wrap, events from lastTime to the end fire first, then lastTime is reset so that the
    // keys from the start of the loop fire in order after them.
    if (lastTime > time) {
        event_apply(timeline, skeleton, lastTime, 2147483648.0f, fired, alpha);
        lastTime = -1;
    } else if (lastTime >= frames[n - 1]) {
        return;
    }
    if (time < frames[0]) return;
    int frameIndex;
    if (lastTime < frames[0]) {
        frameIndex = 0;
    } else {
        // Events fire for keys in (lastTime, time]. With keys 0.2, 0.5, 0.5, 0.9, lastTime 0.3 and
        // time 0.6, the search returns 1 and keys 1 and 2 fire. The backward walk starts from the
        // earliest key sharing the found key's time.
        frameIndex = binarySearch(frames, n, lastTime, 1);
        float frameTime = frames[frameIndex];
        while (frameIndex > 0 && frames[frameIndex - 1] == frameTime) --frameIndex;
    }
    for (; frameIndex < n && time >= frames[frameIndex]; ++frameIndex) {
        // The fired entries are the timeline's own Event pointers, which event_dispose frees; once
        // the capacity is reached, further events are dropped silently.
        if (*fired->count < fired->capacity) fired->events[(*fired->count)++] = self->events[frameIndex];
    }
}

void event_dispose(Timeline* timeline) {
    auto* self = static_cast<EventTimeline*>(timeline);
    for (int i = 0; i < self->framesCount; ++i) Event_dispose(self->events[i]);
    SK_FREE(self->events);
    SK_FREE(self->frames);
    SK_FREE(self);
}

const TimelineVtable kEventVtable = {event_apply, event_dispose};

// --- Draw order ---

void draw_order_apply(const Timeline* timeline, Skeleton* skeleton, float, float time, FiredEvents*, float) {
    auto* self = static_cast<const DrawOrderTimeline*>(timeline);
    if (!(time >= self->frames[0])) return;
    int frameIndex = current_keyframe(self->frames, self->framesCount, time);
    const int* order = self->drawOrders[frameIndex];
    int count = skeleton->slotsCount;
    // A key with no order, or one built for a different slot count, restores the setup order,
    // which is the slots array as it stands.
    if (!order || self->slotsCount != count) {
        if (count > 0) memcpy(skeleton->drawOrder, skeleton->slots, sizeof(Slot*) * count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        int index = order[i];
        // order[i] names the slot drawn at position i; an index out of range keeps the slot at
        // that same position.
        skeleton->drawOrder[i] = index >= 0 && index < count ? skeleton->slots[index] : skeleton->slots[i];
    }
}

void draw_order_dispose(Timeline* timeline) {
    auto* self = static_cast<DrawOrderTimeline*>(timeline);
    for (int i = 0; i < self->framesCount; ++i) SK_FREE(self->drawOrders[i]);
    SK_FREE(self->drawOrders);
    SK_FREE(self->frames);
    SK_FREE(self);
}

const TimelineVtable kDrawOrderVtable = {draw_order_apply, draw_order_dispose};

// --- Deform ---

void deform_apply(const Timeline* timeline, Skeleton* skeleton, float, float time, FiredEvents*, float alpha) {
    auto* self = static_cast<const DeformTimeline*>(timeline);
    Slot* slot = slot_at(skeleton, self->slotIndex);
    // Deform keys apply only while the slot shows the very attachment the timeline was built for.
    if (!slot || slot->attachment != self->attachment || std::isnan(time)) return;
    const float* frames = self->frames;
    int n = self->framesCount;
    // Before the first key, the deform is dropped by setting its count to 0 rather than by
    // blending.
    if (time < frames[0]) {
        slot->deformCount = 0;
        return;
    }
    int vertexCount = self->frameVerticesCount;
    // When the slot's stored vertex count differs, the old values are not a base to blend from, so
    // the keyed vertices are written outright.
    if (slot->deformCount != vertexCount) alpha = 1;
    // The buffer only grows. Its old contents are freed and not copied, and the writes that follow
    // fill all vertexCount floats.
    if (slot->deformCapacity < vertexCount) {
        SK_FREE(slot->deform);
        slot->deform = SK_NEW_ARRAY(float, vertexCount);
        slot->deformCapacity = vertexCount;
    }
    slot->deformCount = vertexCount;
    float* values = slot->deform;
    if (time >= frames[n - 1]) {
        const float* last = self->frameVertices[n - 1];
        for (int i = 0; i < vertexCount; ++i) {
            float v = last ? last[i] : 0;
            values[i] = alpha < 1 ? values[i] + (v - values[i]) * alpha : v;
        }
        return;
    }
    int frameIndex = binarySearch(frames, n, time, 1);
    float percent = segment_percent(self, frames, frameIndex, 1, time);
    const float* prev = self->frameVertices[frameIndex - 1];
    const float* next = self->frameVertices[frameIndex];
    for (int i = 0; i < vertexCount; ++i) {
        // A key set with null vertices reads as all zeros, both at the last key and at either end
        // of a segment.
        float p = prev ? prev[i] : 0, q = next ? next[i] : 0;
        float v = p + (q - p) * percent;
        values[i] = alpha < 1 ? values[i] + (v - values[i]) * alpha : v;
    }
}

void deform_dispose(Timeline* timeline) {
    auto* self = static_cast<DeformTimeline*>(timeline);
    dispose_curves(self);
    for (int i = 0; i < self->framesCount; ++i) SK_FREE(self->frameVertices[i]);
    SK_FREE(self->frameVertices);
    SK_FREE(self->frames);
    SK_FREE(self);
}

const TimelineVtable kDeformVtable = {deform_apply, deform_dispose};

}  // namespace

// --- Curves ---

void CurveTimeline_setLinear(CurveTimeline* self, int frameIndex) {
    // Segments are kBezierSegmentSize floats each: a type marker, then, for Bezier curves, x,y
    // sample pairs. Indices whose segment would overrun curvesCount are ignored.
    if (!self || frameIndex < 0 || (frameIndex + 1) * kBezierSegmentSize > self->curvesCount) return;
    self->curves[frameIndex * kBezierSegmentSize] = CURVE_LINEAR;
}

void CurveTimeline_setStepped(CurveTimeline* self, int frameIndex) {
    if (!self || frameIndex < 0 || (frameIndex + 1) * kBezierSegmentSize > self->curvesCount) return;
    self->curves[frameIndex * kBezierSegmentSize] = CURVE_STEPPED;
}

// The cubic Bezier runs from (0,0) through (cx1,cy1) and (cx2,cy2) to (1,1) and is expanded as
// 3c1·t + 3·tmp1·t² + tmp2·t³. The coefficients are its forward differences for a parameter step
// of 0.1 (0.3 = 3h, 0.03 = 3h², 0.001 = h³).
void CurveTimeline_setCurve(CurveTimeline* self, int frameIndex, float cx1, float cy1, float cx2, float cy2) {
    if (!self || frameIndex < 0 || (frameIndex + 1) * kBezierSegmentSize > self->curvesCount) return;
    float tmp1x = -cx1 * 2 + cx2, tmp1y = -cy1 * 2 + cy2;
    float tmp2x = (cx1 - cx2) * 3 + 1, tmp2y = (cy1 - cy2) * 3 + 1;
    float dfx = cx1 * 0.3f + tmp1x * 0.03f + tmp2x * 0.001f;
    float dfy = cy1 * 0.3f + tmp1y * 0.03f + tmp2y * 0.001f;
    float ddfx = tmp1x * 0.06f + tmp2x * 0.006f, ddfy = tmp1y * 0.06f + tmp2y * 0.006f;
    float dddfx = tmp2x * 0.006f, dddfy = tmp2y * 0.006f;
    float x = dfx, y = dfy;
    int i = frameIndex * kBezierSegmentSize;
    self->curves[i++] = CURVE_BEZIER;
    // Additions alone walk the curve, storing the points at t = 0.1, 0.2, … as x,y pairs, with
    // (kBezierSegmentSize - 1) / 2 samples in all.
    for (int n = i + kBezierSegmentSize - 1; i < n; i += 2) {
        self->curves[i] = x;
        self->curves[i + 1] = y;
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
        x += dfx;
        y += dfy;
    }
}

// Maps a linear percent within segment frameIndex to an eased one. A segment index out of range is
// treated as linear.
float CurveTimeline_getCurvePercent(const CurveTimeline* self, int frameIndex, float percent) {
    if (!self || frameIndex < 0 || (frameIndex + 1) * kBezierSegmentSize > self->curvesCount) return percent;
    int i = frameIndex * kBezierSegmentSize;
    float type = self->curves[i];
    if (type == CURVE_LINEAR) return percent;
    // A stepped segment holds the previous key's value right up to the next key.
    if (type == CURVE_STEPPED) return 0;
    ++i;
    float x = 0;
    for (int start = i, n = i + kBezierSegmentSize - 1; i < n; i += 2) {
        x = self->curves[i];
        if (x >= percent) {
            float prevX, prevY;
            if (i == start) {
                prevX = 0;
                prevY = 0;
            } else {
                prevX = self->curves[i - 2];
                prevY = self->curves[i - 1];
            }
            // The eased value comes from straight-line interpolation between neighbouring samples,
            // with the origin standing in before the first. For samples (0.1, 0.05) and (0.2,
            // 0.15), a percent of 0.15 gives 0.1.
            return prevY + (self->curves[i + 1] - prevY) * (percent - prevX) / (x - prevX);
        }
    }
    // Past the last sample, the value is interpolated from that sample to the curve's end at
    // (1,1).
    float y = self->curves[i - 1];
    return y + (1 - y) * (percent - x) / (1 - x);
}

// --- Creation and keyframes ---

RotateTimeline* RotateTimeline_create(int framesCount) {
    auto* self = create_timeline<RotateTimeline>(TIMELINE_ROTATE, &kRotateVtable, framesCount, 2);
    // init_curves takes the keyframe count, not the float count stored in framesCount.
    if (self) init_curves(self, framesCount);
    return self;
}

void RotateTimeline_setFrame(RotateTimeline* self, int frameIndex, float time, float angle) {
    // The check bounds the float index: a timeline with 3 keyframes holds 6 floats and accepts
    // frameIndex 0 to 2.
    if (!self || frameIndex < 0 || frameIndex * 2 + 1 >= self->framesCount) return;
    self->frames[frameIndex * 2] = time;
    self->frames[frameIndex * 2 + 1] = angle;
}

TranslateTimeline* TranslateTimeline_create(int framesCount) {
    auto* self = create_timeline<TranslateTimeline>(TIMELINE_TRANSLATE, &kTranslateVtable, framesCount, 3);
    if (self) init_curves(self, framesCount);
    return self;
}

void TranslateTimeline_setFrame(TranslateTimeline* self, int frameIndex, float time, float x, float y) {
    if (!self || frameIndex < 0 || frameIndex * 3 + 2 >= self->framesCount) return;
    self->frames[frameIndex * 3] = time;
    self->frames[frameIndex * 3 + 1] = x;
    self->frames[frameIndex * 3 + 2] = y;
}

ScaleTimeline* ScaleTimeline_create(int framesCount) {
    auto* self = create_timeline<ScaleTimeline>(TIMELINE_SCALE, &kScaleVtable, framesCount, 3);
    if (self) init_curves(self, framesCount);
    return self;
}

void ScaleTimeline_setFrame(ScaleTimeline* self, int frameIndex, float time, float x, float y) {
    // Scale keys share the translate layout, so the same writer and bounds check serve both.
    TranslateTimeline_setFrame(self, frameIndex, time, x, y);
}

ColorTimeline* ColorTimeline_create(int framesCount) {
    auto* self = create_timeline<ColorTimeline>(TIMELINE_COLOR, &kColorVtable, framesCount, 5);
    if (self) init_curves(self, framesCount);
    return self;
}

void ColorTimeline_setFrame(ColorTimeline* self, int frameIndex, float time, float r, float g, float b, float a) {
    if (!self || frameIndex < 0 || frameIndex * 5 + 4 >= self->framesCount) return;
    float* frame = self->frames + frameIndex * 5;
    frame[0] = time;
    frame[1] = r;
    frame[2] = g;
    frame[3] = b;
    frame[4] = a;
}

IkConstraintTimeline* IkConstraintTimeline_create(int framesCount) {
    auto* self = create_timeline<IkConstraintTimeline>(TIMELINE_IK, &kIkVtable, framesCount, 3);
    if (self) init_curves(self, framesCount);
    return self;
}

void IkConstraintTimeline_setFrame(IkConstraintTimeline* self, int frameIndex, float time, float mix,
                                   int bendDirection) {
    if (!self || frameIndex < 0 || frameIndex * 3 + 2 >= self->framesCount) return;
    self->frames[frameIndex * 3] = time;
    self->frames[frameIndex * 3 + 1] = mix;
    self->frames[frameIndex * 3 + 2] = static_cast<float>(bendDirection);
}

AttachmentTimeline* AttachmentTimeline_create(int framesCount) {
    auto* self = create_timeline<AttachmentTimeline>(TIMELINE_ATTACHMENT, &kAttachmentVtable, framesCount, 1);
    // Attachment and event timelines have no curves: their keys switch state or fire and are never
    // interpolated.
    if (self) self->attachmentNames = SK_NEW_ARRAY(char*, framesCount);
    return self;
}

void AttachmentTimeline_setFrame(AttachmentTimeline* self, int frameIndex, float time, const char* attachmentName) {
    if (!self || frameIndex < 0 || frameIndex >= self->framesCount) return;
    self->frames[frameIndex] = time;
    // The new name is copied before the old one is freed, so passing the string already stored at
    // this index stays valid.
    char* copy = SK_STRDUP(attachmentName);
    SK_FREE(self->attachmentNames[frameIndex]);
    self->attachmentNames[frameIndex] = copy;
}

EventTimeline* EventTimeline_create(int framesCount) {
    auto* self = create_timeline<EventTimeline>(TIMELINE_EVENT, &kEventVtable, framesCount, 1);
    if (self) self->events = SK_NEW_ARRAY(Event*, framesCount);
    return self;
}

void EventTimeline_setFrame(EventTimeline* self, int frameIndex, float time, Event* event) {
    // The event is owned from here on: it is disposed on a bad index, and it replaces, and
    // disposes, whatever event was stored at this index before.
    if (!self || frameIndex < 0 || frameIndex >= self->framesCount) {
        Event_dispose(event);
        return;
    }
    self->frames[frameIndex] = time;
    Event_dispose(self->events[frameIndex]);
    self->events[frameIndex] = event;
}

DrawOrderTimeline* DrawOrderTimeline_create(int framesCount, int slotsCount) {
    auto* self = create_timeline<DrawOrderTimeline>(TIMELINE_DRAWORDER, &kDrawOrderVtable, framesCount, 1);
    if (self) {
        self->drawOrders = SK_NEW_ARRAY(int*, framesCount);
        // A negative slot count becomes 0; every key array is copied at this length, and apply
        // uses it only when it matches the skeleton's slot count.
        self->slotsCount = slotsCount > 0 ? slotsCount : 0;
    }
    return self;
}

void DrawOrderTimeline_setFrame(DrawOrderTimeline* self, int frameIndex, float time, const int* drawOrder) {
    if (!self || frameIndex < 0 || frameIndex >= self->framesCount) return;
    self->frames[frameIndex] = time;
    SK_FREE(self->drawOrders[frameIndex]);
    // A null drawOrder is stored as null, which draw_order_apply treats as the setup order.
    self->drawOrders[frameIndex] = nullptr;
    if (drawOrder) {
        int* copy = SK_NEW_ARRAY(int, self->slotsCount);
        if (self->slotsCount > 0) memcpy(copy, drawOrder, sizeof(int) * self->slotsCount);
        self->drawOrders[frameIndex] = copy;
    }
}

DeformTimeline* DeformTimeline_create(int framesCount, int frameVerticesCount) {
    auto* self = create_timeline<DeformTimeline>(TIMELINE_DEFORM, &kDeformVtable, framesCount, 1);
    if (self) {
        init_curves(self, framesCount);
        self->frameVertices = SK_NEW_ARRAY(float*, framesCount);
        self->frameVerticesCount = frameVerticesCount > 0 ? frameVerticesCount : 0;
    }
    return self;
}

void DeformTimeline_setFrame(DeformTimeline* self, int frameIndex, float time, const float* vertices) {
    if (!self || frameIndex < 0 || frameIndex >= self->framesCount) return;
    self->frames[frameIndex] = time;
    SK_FREE(self->frameVertices[frameIndex]);
    self->frameVertices[frameIndex] = nullptr;
    // The vertices are copied at frameVerticesCount floats, so the caller keeps its array; null is
    // stored as null and read as zeros.
    if (vertices) {
        float* copy = SK_NEW_ARRAY(float, self->frameVerticesCount);
        if (self->frameVerticesCount > 0) memcpy(copy, vertices, sizeof(float) * self->frameVerticesCount);
        self->frameVertices[frameIndex] = copy;
    }
}

}  // namespace skeleton
