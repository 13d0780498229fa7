// The class "cc.CSLoader": the editor node loader, pushed as a plain user
// type (it is not reference counted). A loader made with new belongs to Lua.
#include "2d/Node.h"
#include "studio/ActionTimeline.h"
#include "studio/CSLoader.h"
#include "ui/Widget.h"

#include "binding_templates/Manual.h"

#include "bindings/editor_files/lua_cc_csloader_module.h"

namespace {
using cc::CSLoader;
}  // namespace

// "new": the loader is owned by the userdata, which Lua's collector disposes of.
BIND_MANUAL_AS(CSLoader, constructor, "new") {
    binding::check_count(L, {binding::messages::kMemberCount, "cc.CSLoader", "CSLoader"}, 0);
    return binding::push_owned(L, new CSLoader());
}
BIND(CSLoader, setJsonPath, Member, F<&CSLoader::setJsonPath>)
BIND(CSLoader, createNodeFromJson, Member, F<&CSLoader::createNodeFromJson>)
BIND(CSLoader, createNodeWithFlatBuffersFile, Member, F<&CSLoader::createNodeWithFlatBuffersFile>)
BIND(CSLoader, loadNodeWithFile, Member, F<&CSLoader::loadNodeWithFile>)
BIND(CSLoader, bindCallback, Member, F<&CSLoader::bindCallback>)
BIND(CSLoader, purge, Member, F<&CSLoader::purge>)
BIND(CSLoader, init, Member, F<&CSLoader::init>)
BIND(CSLoader, loadNodeWithContent, Member, F<&CSLoader::loadNodeWithContent>)
BIND(CSLoader, isRecordJsonPath, Member, F<&CSLoader::isRecordJsonPath>)
BIND(CSLoader, getJsonPath, Member, F<&CSLoader::getJsonPath>)
BIND(CSLoader, setRecordJsonPath, Member, F<&CSLoader::setRecordJsonPath>)
BIND(CSLoader, createNodeWithFlatBuffersForSimulator, Member, F<&CSLoader::createNodeWithFlatBuffersForSimulator>)
BIND(CSLoader, destroyInstance, Static, F<&CSLoader::destroyInstance>)
BIND(CSLoader, createNode, Static, F<&CSLoader::createNode>)
BIND(CSLoader, getInstance, Static, F<&CSLoader::getInstance>)

// A file name that does not read gives no result and no error.
BIND_EXTEND(CSLoader, createTimeline) {
    binding::check_count(L, {binding::messages::kStaticCount, "cc.CSLoader", "createTimeline"}, 1);
    std::string file;
    if (!luaconv_read_string(L, 2, &file)) return 0;
    luaconv_push_object<studio::timeline::ActionTimeline>(L, "ccs.ActionTimeline", CSLoader::createTimeline(file));
    return 1;
}
