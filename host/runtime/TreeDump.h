#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace host {

// The scene tree as JSON, one object per node, its children in drawing order:
//   class, name, tag, z, position [x, y], anchor [x, y], contentSize [w, h],
//   worldBox [x, y, w, h], scaleX, scaleY, rotation, opacity, visible (its own flag),
//   running, picture (path or ""), text (or ""), children.
// Bones of a skeletal animation are nodes of the armature's subtree and show up with their
// bone names and their displays as children.
nlohmann::json dumpTree(const engine::Node* root);

}  // namespace host
