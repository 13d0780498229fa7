// The registration of module "cc": one registration function per class of the
// module's list, and lua_cc_register_all, which runs them in list order (each
// class after its base) inside the module table "cc".
#include "2d/Animation.h"
#include "2d/AtlasNode.h"
#include "2d/Camera.h"
#include "2d/ClippingNode.h"
#include "2d/Component.h"
#include "2d/DrawNode.h"
#include "2d/Grid.h"
#include "2d/HugeAnim.h"
#include "2d/Layer.h"
#include "2d/Menu.h"
#include "2d/MenuItem.h"
#include "2d/MenuItems.h"
#include "2d/MotionStreak.h"
#include "2d/Node.h"
#include "2d/ParallaxNode.h"
#include "2d/Particle.h"
#include "2d/ProgressTimer.h"
#include "2d/ProtectedNode.h"
#include "2d/RenderTexture.h"
#include "2d/Scene.h"
#include "2d/SpecialNodes.h"
#include "2d/Sprite.h"
#include "2d/Transition.h"
#include "actions/Action.h"
#include "actions/ActionEase.h"
#include "actions/ActionGrid.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInstants.h"
#include "actions/ActionInterval.h"
#include "actions/ActionIntervals.h"
#include "actions/ActionManager.h"
#include "base/Console.h"
#include "base/Ref.h"
#include "base/Scheduler.h"
#include "director/Director.h"
#include "events/Event.h"
#include "events/EventDispatcher.h"
#include "events/EventListener.h"
#include "events/Touch.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/GLProgram.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureAtlas.h"
#include "renderer/TextureCache.h"
#include "storage/LocalStorage.h"
#include "storage/UserDefault.h"
#include "text/FontAtlas.h"
#include "text/FontTypes.h"
#include "text/Label.h"
#include "tilemap/TMX.h"
#include "tilemap/TileMapAtlas.h"

#include "bindings/cc/lua_cc_module.h"

// An expansion's includes stay in their order: the opener, the list, end.h.
// clang-format off
#include "binding_templates/expand/registrations.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
// clang-format on

namespace {
// clang-format off
const lua_CFunction kClasses[] = {
#include "binding_templates/expand/order.h"
#include "bindings/cc/lua_cc_classes.inc"
#include "binding_templates/expand/end.h"
};
// clang-format on
}  // namespace

BIND_REGISTER_ALL("cc", kClasses)
