/*
 * Creates script-owned skeleton animation nodes and passes skeleton notifications on to Lua. The
 * two creators turn null C strings into empty strings, construct the node and autorelease it. The
 * destructor asks the handler manager to drop all handlers held for the node.
 * installSkeletonScriptListener sets one of the node's four listeners to a lambda that captures
 * the node pointer and handler id. Each lambda forwards to sendSkeletonEventToLua, which builds a
 * tagged-value table and calls the handler through the engine's Lua stack.
 */
#include "bindings/skeleton/LuaSkeletonAnimation.h"

#include "skeleton/Animation.h"
#include "skeleton/Event.h"
#include "skeleton/EventData.h"

#include "script_runtime/LuaEngine.h"
#include "script_runtime/LuaStack.h"
#include "script_runtime/LuaTaggedValue.h"
#include "script_runtime/ScriptHandlerMgr.h"

LuaSkeletonAnimation* LuaSkeletonAnimation::createWithFile(const char* skeletonDataFile, const char* atlasFile,
                                                           float scale) {
    // Null paths become empty strings, because a std::string cannot be built from a null pointer.
    auto* node = new LuaSkeletonAnimation(skeletonDataFile ? skeletonDataFile : "", atlasFile ? atlasFile : "", scale);
    node->autorelease();
    return node;
}

LuaSkeletonAnimation* LuaSkeletonAnimation::createForBalls(const char* skeletonDataFile, const char* atlasFile,
                                                           float scale, const char* const balls[12]) {
    std::string b[12];
    // Each of the twelve names falls back to an empty string when the array or its entry is null,
    // so a null balls array gives twelve empty names.
    for (int i = 0; i < 12; ++i) b[i] = balls && balls[i] ? balls[i] : "";
    // The names go in array order, so b[1] lands in the parameter named ball31, b[2] in ball4, and
    // so on to b[11] in ball12.
    auto* node = new LuaSkeletonAnimation(skeletonDataFile ? skeletonDataFile : "", atlasFile ? atlasFile : "", scale,
                                          b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11]);
    node->autorelease();
    return node;
}

LuaSkeletonAnimation::LuaSkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile,
                                           float scale)
    : SkeletonAnimation(skeletonDataFile, atlasFile, scale) {}

LuaSkeletonAnimation::LuaSkeletonAnimation(const std::string& skeletonDataFile, const std::string& atlasFile,
                                           float scale, const std::string& ball0, const std::string& ball31,
                                           const std::string& ball4, const std::string& ball51,
                                           const std::string& ball21, const std::string& ball81,
                                           const std::string& ball11, const std::string& ball32,
                                           const std::string& ball52, const std::string& ball82,
                                           const std::string& ball22, const std::string& ball12)
    : SkeletonAnimation(skeletonDataFile, atlasFile, scale, ball0, ball31, ball4, ball51, ball21, ball81, ball11,
                        ball32, ball52, ball82, ball22, ball12) {}

// Handlers registered from Lua are recorded against this node in the manager. Removing them here
// means the manager keeps no entries for a destroyed node.
LuaSkeletonAnimation::~LuaSkeletonAnimation() { cc::ScriptHandlerMgr::getInstance()->removeObjectAllHandlers(this); }

namespace {

// Maps the four track event types to the "type" string that Lua sees. Any other value gives an
// empty string.
const char* typeName(skeleton::TrackEventType type) {
    switch (type) {
        case skeleton::ANIMATION_START: return "start";
        case skeleton::ANIMATION_END: return "end";
        case skeleton::ANIMATION_COMPLETE: return "complete";
        case skeleton::ANIMATION_EVENT: return "event";
    }
    return "";
}

}  // namespace

int sendSkeletonEventToLua(skeleton::SkeletonAnimation* node, int handler, skeleton::TrackEventType type,
                           int trackIndex, int loopCount, skeleton::Event* event) {
    // A handler id of 0 counts as no handler, and nothing is called.
    if (!node || !handler) return 0;
    cc::LuaStack* stack = cc::LuaEngine::getInstance()->getLuaStack();
    if (!stack || !stack->getLuaState()) return 0;

    skeleton::TrackEntry* entry = node->getNotifiedEntry(trackIndex);
    // Every pointer on the path to the animation name may be null. A null at any step gives an
    // empty name instead of a crash.
    const char* animation = entry && entry->animation && entry->animation->name ? entry->animation->name : "";

    LuaTaggedValueDict table;
    table.emplace("type", LuaTaggedValue::stringValue(typeName(type)));
    table.emplace("trackIndex", LuaTaggedValue::intValue(trackIndex));
    table.emplace("animation", LuaTaggedValue::stringValue(animation));
    table.emplace("loopCount", LuaTaggedValue::intValue(loopCount));
    // Only the event listener passes a non-null event, so only keyed events carry "eventData". Its
    // name and string value fall back to "" in the same way.
    if (event) {
        LuaTaggedValueDict data;
        const char* name = event->data && event->data->name ? event->data->name : "";
        data.emplace("name", LuaTaggedValue::stringValue(name));
        data.emplace("intValue", LuaTaggedValue::intValue(event->intValue));
        data.emplace("floatValue", LuaTaggedValue::floatValue(event->floatValue));
        data.emplace("stringValue", LuaTaggedValue::stringValue(event->stringValue ? event->stringValue : ""));
        table.emplace("eventData", LuaTaggedValue::dictValue(data));
    }
    return stack->callHandler(handler, table);
}

// The lambdas capture the raw node pointer and the handler id by value and are stored on the node.
// Start and end report loop count 0, and only complete passes the real loop count. A type outside
// 0 to 3 installs nothing and returns false.
bool installSkeletonScriptListener(skeleton::SkeletonAnimation* node, int handler, int type) {
    if (!node) return false;
    switch (type) {
        case skeleton::ANIMATION_START:
            node->setStartListener([node, handler](int track) {
                sendSkeletonEventToLua(node, handler, skeleton::ANIMATION_START, track, 0, nullptr);
            });
            return true;
        case skeleton::ANIMATION_END:
            node->setEndListener([node, handler](int track) {
                sendSkeletonEventToLua(node, handler, skeleton::ANIMATION_END, track, 0, nullptr);
            });
            return true;
        case skeleton::ANIMATION_COMPLETE:
            node->setCompleteListener([node, handler](int track, int loops) {
                sendSkeletonEventToLua(node, handler, skeleton::ANIMATION_COMPLETE, track, loops, nullptr);
            });
            return true;
        case skeleton::ANIMATION_EVENT:
            node->setEventListener([node, handler](int track, skeleton::Event* event) {
                sendSkeletonEventToLua(node, handler, skeleton::ANIMATION_EVENT, track, 0, event);
            });
            return true;
        default: return false;
    }
}
