#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace host {

// Finds nodes on stage the way a person looks at the screen: by what they are (class), what
// they are called (name, tag), what picture or text they show. Every term must hold.
//   class=   the most-derived class name         name=  the node's name
//   tag=     the node's tag (decimal or 0x…)     picture=  a suffix of the picture's path
//   text=    the text of a label or text widget, exactly
class NodeQuery {
public:
    struct Term {
        std::string key;
        std::string value;
        int tag = 0;
    };

    // Each item is one "key=value" term (quotes already removed). nullopt and a reason when a
    // term is malformed or names an unknown key.
    static std::optional<NodeQuery> parse(const std::vector<std::string>& terms, std::string& error);
    static bool isTerm(const std::string& word);

    bool matches(const engine::Node* node) const;
    const std::vector<Term>& terms() const { return _terms; }
    // "class=Sprite name=\"a b\"", as it would be written in a script.
    std::string describe() const;

private:
    std::vector<Term> _terms;
};

// A node's children in drawing order (local z, then order of arrival), without touching the
// node. A transition draws its outgoing scene, then its incoming scene, then its own children;
// they are listed that way.
std::vector<engine::Node*> drawingOrder(const engine::Node* node);

// Calls `visit(node, visibleWithAncestors)` for every node under `root` (itself included) in
// drawing order: children of negative z before their parent, the rest after.
template <class Visit>
void forEachInDrawingOrder(engine::Node* root, Visit&& visit, bool parentVisible = true);

// The front-most node matching the query that is visible together with all its ancestors, or
// nullptr.
engine::Node* findFrontMost(engine::Node* root, const NodeQuery& query);

// The node's content rectangle in world points.
engine::Rect worldBox(const engine::Node* node);
// The world box of the node and of all its visible descendants together; the point a finger
// aims at is its centre. A node without content size adds nothing of its own.
engine::Rect visibleWorldBounds(const engine::Node* node);

// The screen a person sees: the running scene's front-most visible layer directly under it.
// The game's screens, its dialogs and its waiting cover are such layers. While a transition
// runs this is the screen of the scene it brings in. nullptr when there is no layer.
engine::Node* frontScreen(engine::Scene* running);

}  // namespace host

#include "runtime/SceneQuery.inl"
