// The mix table: cross-fade durations between pairs of animations.
#pragma once

namespace skeleton {

struct SkeletonData;
struct Animation;

struct MixToEntry {
    Animation* animation;
    float duration;
    MixToEntry* next;
};

struct MixFromEntry {
    Animation* animation;
    MixToEntry* toEntries;
    MixFromEntry* next;
};

struct AnimationStateData {
    SkeletonData* skeletonData;  // not owned
    float defaultMix;
    MixFromEntry* fromEntries;
};

AnimationStateData* AnimationStateData_create(SkeletonData* skeletonData);
void AnimationStateData_dispose(AnimationStateData* self);
void setMix(AnimationStateData* self, Animation* from, Animation* to, float duration);
// Both names must name animations of the skeleton data; otherwise nothing happens.
void AnimationStateData_setMixByName(AnimationStateData* self, const char* fromName, const char* toName,
                                     float duration);
float AnimationStateData_getMix(const AnimationStateData* self, const Animation* from, const Animation* to);

}  // namespace skeleton
