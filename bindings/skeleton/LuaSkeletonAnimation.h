// The skeleton animation node that scripts create: it removes its script
// handlers when it goes, and sends skeleton notifications to Lua handlers as
// one event table each.
#pragma once
#include <string>

#include "skeleton/SkeletonAnimation.h"

class LuaSkeletonAnimation : public skeleton::SkeletonAnimation {
public:
    static LuaSkeletonAnimation* createWithFile(const char* skeletonDataFile, const char* atlasFile, float scale);
    static LuaSkeletonAnimation* createForBalls(const char* skeletonDataFile, const char* atlasFile, float scale,
                                                const char* const balls[12]);

    LuaSkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale);
    LuaSkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile, float scale,
                         const std::string& ball0, const std::string& ball31, const std::string& ball4,
                         const std::string& ball51, const std::string& ball21, const std::string& ball81,
                         const std::string& ball11, const std::string& ball32, const std::string& ball52,
                         const std::string& ball82, const std::string& ball22, const std::string& ball12);
    ~LuaSkeletonAnimation() override;
};

// Calls the Lua handler with the event table of one notification: "type",
// "trackIndex", "animation", "loopCount" and, for keyed events, "eventData".
// 0 without a node, a handler or a Lua state.
int sendSkeletonEventToLua(skeleton::SkeletonAnimation* node, int handler, skeleton::TrackEventType type,
                           int trackIndex, int loopCount, skeleton::Event* event);

// Installs the node's listener of the given type (0 start, 1 end, 2 complete,
// 3 event) as a call of the handler; false for another type.
bool installSkeletonScriptListener(skeleton::SkeletonAnimation* node, int handler, int type);
