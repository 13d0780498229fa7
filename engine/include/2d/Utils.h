// Small services over the scene: screen captures and finding nodes by name.
#pragma once
#include <functional>
#include <string>

#include "base/Vector.h"

namespace cc {

class Node;

namespace utils {

// Saves the next drawn frame as a PNG file and then calls afterCaptured once
// with the result and the file written. A relative name lands in the
// writable path; a path outside the writable path is refused (false). Without
// a GL context the capture fails.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);

// The nodes below node that match the name, in the order enumerateChildren
// finds them; empty for a null node.
Vector<Node*> findChildren(const Node* node, const std::string& name);

}  // namespace utils
}  // namespace cc
