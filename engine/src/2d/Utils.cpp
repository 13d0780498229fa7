/*
 * Captures the next drawn frame into a file under the writable path and reports success and the
 * path used to a callback, and gathers into a Vector the children that a node's name enumeration
 * hands over.
 */
#include "2d/Utils.h"

#include "2d/Node.h"
#include "base/FrameLoop.h"
#include "base/Log.h"
#include "base/Services.h"
#include "platform/FileUtils.h"
#include "renderer/GLContext.h"

namespace cc {
namespace utils {

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = filename;
    // Empty or relative names are placed under the writable path, so "shot.png" becomes the
    // writable path followed by "shot.png".
    if (path.empty() || path[0] != '/') path = files->getWritablePath() + path;
    Services::getLoop()->runAfterNextDraw([afterCaptured, path] {
        std::string confined = FileUtils::getInstance()->confineToWritablePath(path, "captureScreen", true);
        bool ok = !confined.empty() && GLContext::saveFrame(confined);
        if (afterCaptured) afterCaptured(ok, confined.empty() ? path : confined);
    });
}

Vector<Node*> findChildren(const Node* node, const std::string& name) {
    Vector<Node*> found;
    if (!node) return found;
    node->enumerateChildren(name, [&found](Node* child) {
        found.pushBack(child);
        return false;
    });
    return found;
}

}  // namespace utils
}  // namespace cc
