/*
 * Keeps cross-fade durations in a two-level table: one list entry per source animation, each
 * holding a list of entries per target animation. setMix finds or prepends an entry at both levels
 * and then writes the duration, so each pair appears once. setMixByName resolves both names
 * through the skeleton data first. getMix walks the same lists and falls back to defaultMix when
 * the pair is absent, and dispose frees both levels and then the table.
 */
#include "skeleton/AnimationStateData.h"

#include "skeleton/SkeletonData.h"
#include "skeleton/extension.h"

namespace skeleton {

AnimationStateData* AnimationStateData_create(SkeletonData* skeletonData) {
    AnimationStateData* self = SK_NEW(AnimationStateData);
    self->skeletonData = skeletonData;
    return self;
}

void AnimationStateData_dispose(AnimationStateData* self) {
    if (!self) return;
    // Each inner list is freed before its source entry, because the source entry holds the only
    // link to it.
    MixFromEntry* from = self->fromEntries;
    while (from) {
        MixToEntry* to = from->toEntries;
        while (to) {
            MixToEntry* nextTo = to->next;
            SK_FREE(to);
            to = nextTo;
        }
        MixFromEntry* nextFrom = from->next;
        SK_FREE(from);
        from = nextFrom;
    }
    SK_FREE(self);
}

void setMix(AnimationStateData* self, Animation* from, Animation* to, float duration) {
    if (!self) return;
    MixFromEntry* fromEntry = self->fromEntries;
    while (fromEntry && fromEntry->animation != from) fromEntry = fromEntry->next;
    // A new source entry is prepended to the list; the order of entries carries no meaning.
    if (!fromEntry) {
        fromEntry = SK_NEW(MixFromEntry);
        fromEntry->animation = from;
        fromEntry->next = self->fromEntries;
        self->fromEntries = fromEntry;
    }
    MixToEntry* toEntry = fromEntry->toEntries;
    while (toEntry && toEntry->animation != to) toEntry = toEntry->next;
    if (!toEntry) {
        toEntry = SK_NEW(MixToEntry);
        toEntry->animation = to;
        toEntry->next = fromEntry->toEntries;
        fromEntry->toEntries = toEntry;
    }
    // Setting a pair that already exists replaces its duration rather than adding a second entry.
    toEntry->duration = duration;
}

void AnimationStateData_setMixByName(AnimationStateData* self, const char* fromName, const char* toName,
                                     float duration) {
    if (!self) return;
    Animation* from = SkeletonData_findAnimation(self->skeletonData, fromName);
    if (!from) return;
    Animation* to = SkeletonData_findAnimation(self->skeletonData, toName);
    if (!to) return;
    setMix(self, from, to, duration);
}

float AnimationStateData_getMix(const AnimationStateData* self, const Animation* from, const Animation* to) {
    if (!self) return 0;
    for (const MixFromEntry* fromEntry = self->fromEntries; fromEntry; fromEntry = fromEntry->next) {
        if (fromEntry->animation != from) continue;
        for (const MixToEntry* toEntry = fromEntry->toEntries; toEntry; toEntry = toEntry->next)
            if (toEntry->animation == to) return toEntry->duration;
        // Only the first matching source entry is searched. setMix never creates two entries for
        // one source, so stopping here misses nothing.
        break;
    }
    return self->defaultMix;
}

}  // namespace skeleton
