// The builder classes of module "cc": the animation manager of a read graph
// and the reader, with the reader's "load" and the manager's named callback
// actions added by hand.
#include "actions/ActionInstant.h"
#include "actions/ActionIntervals.h"
#include "builder/CCBReader.h"

#include "binding_templates/Manual.h"

#include "bindings/editor_files/lua_cc_builder_module.h"
#include "bindings/editor_files/lua_cc_editor_values.h"

namespace {
using builder::CCBAnimationManager;
using builder::CCBReader;
}  // namespace

// ---------------------------------------------------------------- cc.CCBAnimationManager

BIND_NEW(CCBAnimationManager, New<>)
BIND(CCBAnimationManager, moveAnimationsFromNode, Member, F<&CCBAnimationManager::moveAnimationsFromNode>)
BIND(CCBAnimationManager, setAutoPlaySequenceId, Member, F<&CCBAnimationManager::setAutoPlaySequenceId>)
BIND(CCBAnimationManager, getDocumentCallbackNames, Member, F<&CCBAnimationManager::getDocumentCallbackNames>)
BIND(CCBAnimationManager, actionForSoundChannel, Member, F<&CCBAnimationManager::actionForSoundChannel>)
BIND(CCBAnimationManager, setBaseValue, Member, F<&CCBAnimationManager::setBaseValue>)
BIND(CCBAnimationManager, getDocumentOutletNodes, Member, F<&CCBAnimationManager::getDocumentOutletNodes>)
BIND(CCBAnimationManager, getLastCompletedSequenceName, Member, F<&CCBAnimationManager::getLastCompletedSequenceName>)
BIND(CCBAnimationManager, setRootNode, Member, F<&CCBAnimationManager::setRootNode>)
BIND(CCBAnimationManager, runAnimationsForSequenceNamedTweenDuration, Member,
     F<&CCBAnimationManager::runAnimationsForSequenceNamedTweenDuration>)
BIND(CCBAnimationManager, addDocumentOutletName, Member, F<&CCBAnimationManager::addDocumentOutletName>)
BIND(CCBAnimationManager, getSequences, Member, F<&CCBAnimationManager::getSequences>)
BIND(CCBAnimationManager, getRootContainerSize, Member, F<&CCBAnimationManager::getRootContainerSize>)
BIND(CCBAnimationManager, setDocumentControllerName, Member, F<&CCBAnimationManager::setDocumentControllerName>)
BIND(CCBAnimationManager, setObject, Member, F<&CCBAnimationManager::setObject>)
BIND(CCBAnimationManager, getContainerSize, Member, F<&CCBAnimationManager::getContainerSize>)
BIND(CCBAnimationManager, actionForCallbackChannel, Member, F<&CCBAnimationManager::actionForCallbackChannel>)
BIND(CCBAnimationManager, getDocumentOutletNames, Member, F<&CCBAnimationManager::getDocumentOutletNames>)
BIND(CCBAnimationManager, addDocumentCallbackControlEvents, Member,
     F<&CCBAnimationManager::addDocumentCallbackControlEvents>)
BIND(CCBAnimationManager, init, Member, F<&CCBAnimationManager::init>)
BIND(CCBAnimationManager, getKeyframeCallbacks, Member, F<&CCBAnimationManager::getKeyframeCallbacks>)
BIND(CCBAnimationManager, getDocumentCallbackControlEvents, Member,
     F<&CCBAnimationManager::getDocumentCallbackControlEvents>)
BIND(CCBAnimationManager, setRootContainerSize, Member, F<&CCBAnimationManager::setRootContainerSize>)
BIND(CCBAnimationManager, runAnimationsForSequenceIdTweenDuration, Member,
     F<&CCBAnimationManager::runAnimationsForSequenceIdTweenDuration>)
BIND(CCBAnimationManager, getRunningSequenceName, Member, F<&CCBAnimationManager::getRunningSequenceName>)
BIND(CCBAnimationManager, getAutoPlaySequenceId, Member, F<&CCBAnimationManager::getAutoPlaySequenceId>)
BIND(CCBAnimationManager, addDocumentCallbackName, Member, F<&CCBAnimationManager::addDocumentCallbackName>)
BIND(CCBAnimationManager, getRootNode, Member, F<&CCBAnimationManager::getRootNode>)
BIND(CCBAnimationManager, addDocumentOutletNode, Member, F<&CCBAnimationManager::addDocumentOutletNode>)
BIND(CCBAnimationManager, getSequenceDuration, Member, F<&CCBAnimationManager::getSequenceDuration>)
BIND(CCBAnimationManager, addDocumentCallbackNode, Member, F<&CCBAnimationManager::addDocumentCallbackNode>)
BIND(CCBAnimationManager, runAnimationsForSequenceNamed, Member, F<&CCBAnimationManager::runAnimationsForSequenceNamed>)
BIND(CCBAnimationManager, getSequenceId, Member, F<&CCBAnimationManager::getSequenceId>)
BIND(CCBAnimationManager, getDocumentCallbackNodes, Member, F<&CCBAnimationManager::getDocumentCallbackNodes>)
BIND(CCBAnimationManager, setSequences, Member, F<&CCBAnimationManager::setSequences>)
BIND(CCBAnimationManager, debug, Member, F<&CCBAnimationManager::debug>)
BIND(CCBAnimationManager, getDocumentControllerName, Member, F<&CCBAnimationManager::getDocumentControllerName>)

// ---------------------------------------------------------------- cc.CCBReader

namespace {

// Shared by every constructor form below, so each newly made reader is handed to Lua the same way.
// A reader made with new starts with the reference of its creation. Autoreleasing it hands that
// reference to the release pool, so the constructor keeps no count of its own past this call.
void push_reader(lua_State* L, CCBReader* reader) {
    reader->autorelease();
    // The type name is fixed to "cc.CCBReader", whatever reader was built.
    luaconv_push_object<CCBReader>(L, "cc.CCBReader", reader);
}

// Reads an optional companion argument. When the stack ends before index, the slot counts as given
// and *out stays null. For example, new(library) has its only argument at index 2, so the checks
// at 3, 4 and 5 all pass with null. When a value is present, the result is whatever
// luaconv_read_object reports for luaType.
template <class T>
bool companion_at(lua_State* L, int index, const char* luaType, T** out) {
    *out = nullptr;
    return lua_gettop(L) < index || luaconv_read_object<T>(L, index, luaType, out);
}

}  // namespace

// By count: the default reader; a copy of another reader or a reader over a
// node-loader library; a library and its companions.
BIND_MANUAL_AS(CCBReader, constructor, "new") {
    // The arguments start at index 2, as the reads below show, so argc counts only them.
    int argc = binding::arg_count(L);
    if (argc == 0) {
        push_reader(L, new CCBReader());
        return 1;
    }
    // A single argument is tried as a reader first. If it is not one, the code falls through to
    // the library form below, because argc 1 is also inside its range. For example,
    // new(someLibrary) fails this read and is then taken as a library with no companions.
    if (argc == 1) {
        CCBReader* other = nullptr;
        if (luaconv_read_object<CCBReader>(L, 2, "cc.CCBReader", &other)) {
            // Builds the new reader from the other reader by its constructor.
            push_reader(L, new CCBReader(other));
            return 1;
        }
    }
    // From one to four arguments, in the fixed order library, assigner, resolver, listener. Any
    // trailing ones may be left out and are then passed as null.
    if (argc >= 1 && argc <= 4) {
        builder::NodeLoaderLibrary* library = nullptr;
        builder::CCBMemberVariableAssigner* assigner = nullptr;
        builder::CCBSelectorResolver* resolver = nullptr;
        builder::NodeLoaderListener* listener = nullptr;
        // The && chain stops at the first argument that does not read as its type, and the branch
        // is left without building a reader.
        if (companion_at(L, 2, "cc.NodeLoaderLibrary", &library) &&
            companion_at(L, 3, "cc.CCBMemberVariableAssigner", &assigner) &&
            companion_at(L, 4, "cc.CCBSelectorResolver", &resolver) &&
            companion_at(L, 5, "cc.NodeLoaderListener", &listener)) {
            push_reader(L, new CCBReader(library, assigner, resolver, listener));
            return 1;
        }
    }
    // Reached for no argument match. This covers more than four arguments, for example new(a, b,
    // c, d, e) with argc 5. It also covers one to four arguments where some value does not read as
    // its companion type. The message reports argc against an expected 0.
    binding::raise_count(L, {binding::messages::kMemberCount, "cc.CCBReader", "CCBReader"}, argc, 0);
}
// The reader's other methods are bound straight to the engine methods. The animation-manager
// getter and setter among them are exposed to Lua under the names getActionManager and
// setActionManager. setResolutionScale is bound as a static call.
BIND(CCBReader, addOwnerOutletName, Member, F<&CCBReader::addOwnerOutletName>)
BIND(CCBReader, getOwnerCallbackNames, Member, F<&CCBReader::getOwnerCallbackNames>)
BIND(CCBReader, addDocumentCallbackControlEvents, Member, F<&CCBReader::addDocumentCallbackControlEvents>)
BIND(CCBReader, setCCBRootPath, Member, F<&CCBReader::setCCBRootPath>)
BIND(CCBReader, addOwnerOutletNode, Member, F<&CCBReader::addOwnerOutletNode>)
BIND(CCBReader, getOwnerCallbackNodes, Member, F<&CCBReader::getOwnerCallbackNodes>)
BIND(CCBReader, readSoundKeyframesForSeq, Member, F<&CCBReader::readSoundKeyframesForSeq>)
BIND(CCBReader, getCCBRootPath, Member, F<&CCBReader::getCCBRootPath>)
BIND(CCBReader, getOwnerCallbackControlEvents, Member, F<&CCBReader::getOwnerCallbackControlEvents>)
BIND(CCBReader, getOwnerOutletNodes, Member, F<&CCBReader::getOwnerOutletNodes>)
BIND(CCBReader, readUTF8, Member, F<&CCBReader::readUTF8>)
BIND(CCBReader, addOwnerCallbackControlEvents, Member, F<&CCBReader::addOwnerCallbackControlEvents>)
BIND(CCBReader, getOwnerOutletNames, Member, F<&CCBReader::getOwnerOutletNames>)
BIND_AS(CCBReader, setAnimationManager, "setActionManager", Member, F<&CCBReader::setAnimationManager>)
BIND(CCBReader, readCallbackKeyframesForSeq, Member, F<&CCBReader::readCallbackKeyframesForSeq>)
BIND(CCBReader, getAnimationManagersForNodes, Member, F<&CCBReader::getAnimationManagersForNodes>)
BIND(CCBReader, getNodesWithAnimationManagers, Member, F<&CCBReader::getNodesWithAnimationManagers>)
BIND_AS(CCBReader, getAnimationManager, "getActionManager", Member, F<&CCBReader::getAnimationManager>)
BIND(CCBReader, setResolutionScale, Static, F<&CCBReader::setResolutionScale>)

// ---------------------------------------------------------------- hand-written additions

// The file's graph with an optional owner and parent size; a name or size
// that does not read gives no result.
BIND_EXTEND(CCBReader, load) {
    // The receiver at index 1 must be a cc.CCBReader. The string "cc.CCBReader:load" names the
    // call in the messages this helper produces.
    auto* reader = binding::self_as<CCBReader>(L, "cc.CCBReader", "cc.CCBReader:load");
    // Accepts one to three arguments and returns how many were given. This count chooses the
    // reader overload below.
    int argc = binding::check_count(L, {binding::messages::kManualCount, "cc.CCBReader:load"}, binding::Counts(1, 3));
    std::string file;
    // A file name that does not read as a string ends the call with zero results and no error, so
    // the caller sees nothing loaded.
    if (!luaconv_read_string(L, 2, &file)) return 0;
    cc::Node* root = nullptr;
    // Only the file is given: no owner and no parent size.
    if (argc == 1) {
        root = reader->readNodeGraphFromFile(file.c_str());
    } else {
        // Only an engine object is taken as the owner; any other value is none.
        cc::Ref* owner = luaconv_object_of_class(L, 3, "cc.Ref");
        // Two arguments: the file and an owner. Three arguments add the parent size at index 4.
        if (argc == 2) {
            root = reader->readNodeGraphFromFile(file.c_str(), owner);
        } else {
            cc::Size size;
            // A size that does not read gives zero results, the same as an unreadable file name.
            // The owner read just above does nothing else, so nothing is loaded.
            if (!luaconv_read_size(L, 4, &size)) return 0;
            root = reader->readNodeGraphFromFile(file.c_str(), owner, size);
        }
    }
    // One result in every path that reaches here: the root of the read graph, pushed with the type
    // name "cc.Node".
    luaconv_push_object<cc::Node>(L, "cc.Node", root);
    return 1;
}

namespace {
// manager:setCallFuncForLuaCallbackNamed(action, name): only a call-func
// action is taken; any other value is none.
void setCallFuncNamed(CCBAnimationManager* manager, binding::LuaValue action, binding::AnyText name) {
    // luaconv_object_of_class gives a cc::Ref*, and the dynamic_cast narrows it to the CallFunc*
    // that setCallFunc takes. A Ref that is not a CallFunc becomes null here. The name is passed
    // through as the text that AnyText read.
    manager->setCallFunc(dynamic_cast<cc::CallFunc*>(luaconv_object_of_class(action.L, action.index, "cc.CallFunc")),
                         name.value);
}
}  // namespace

// The helper's parameters run manager, action, name. The manager is taken from the receiver, and
// the action and the name come from the two Lua arguments in that order.
BIND_EXTEND_FORMS(CCBAnimationManager, setCallFuncForLuaCallbackNamed, Self, FullName, F<&setCallFuncNamed>)
