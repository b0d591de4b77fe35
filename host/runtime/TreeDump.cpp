/*
 * Writes a node and its subtree as nested JSON by recursion. Float values go through tidy, while
 * the world box and the order of the children come from SceneQuery. Hidden nodes are written too,
 * with their own flag, so the dump shows the whole tree and not just what is on screen.
 */
#include "runtime/TreeDump.h"

#include <cmath>

#include "runtime/SceneQuery.h"
#include "scene/Node.h"

using namespace engine;

namespace host {

namespace {

// Rounded to 1/1000 point so that dumps of equal scenes compare equal as text.
double tidy(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

}  // namespace

nlohmann::json dumpTree(const Node* node) {
    nlohmann::json out;
    // nlohmann::json keeps object keys sorted by name, so the order of these assignments does not
    // show in the text.
    out["class"] = node->getClassName();
    out["name"] = node->getName();
    out["tag"] = node->getTag();
    out["z"] = node->getLocalZOrder();
    out["position"] = {tidy(node->getPositionX()), tidy(node->getPositionY())};
    out["anchor"] = {tidy(node->getAnchorPoint().x), tidy(node->getAnchorPoint().y)};
    out["contentSize"] = {tidy(node->getContentSize().width), tidy(node->getContentSize().height)};
    Rect box = worldBox(node);
    out["worldBox"] = {tidy(box.origin.x), tidy(box.origin.y), tidy(box.size.width), tidy(box.size.height)};
    out["scaleX"] = tidy(node->getScaleX());
    out["scaleY"] = tidy(node->getScaleY());
    out["rotation"] = tidy(node->getRotation());
    out["opacity"] = node->getOpacity();
    out["visible"] = node->isVisible();
    out["running"] = node->isRunning();
    out["picture"] = node->getDescriptionPicture();
    out["text"] = node->getDescriptionText();
    // Created as an array explicitly, so a leaf gets [] where a default value would be written as
    // null.
    nlohmann::json children = nlohmann::json::array();
    for (const Node* child : drawingOrder(node)) children.push_back(dumpTree(child));
    out["children"] = std::move(children);
    return out;
}

}  // namespace host
