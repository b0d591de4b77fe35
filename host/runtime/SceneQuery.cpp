/*
 * Turns key=value words into a node query and reads the scene tree in drawing order to find nodes,
 * measure them and pick the front screen. drawingOrder is the common base: whatever comes later in
 * it is painted on top, so the searches run to the end and let the last match win. Bounds are
 * gathered by the same recursion over visible children. The functions return plain pointers into
 * the tree and take no ownership.
 */
#include "runtime/SceneQuery.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "director/TransitionScene.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

using namespace engine;

namespace host {

namespace {

const char* const kKeys[] = {"class", "name", "tag", "picture", "text"};

// The size test must come first: with a longer suffix the unsigned subtraction would wrap round to
// a huge offset.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Base 0 lets the prefix choose the notation: "16" and "0x10" are both 16, but a leading zero
// means octal, so "010" is 8. On failure `tag` is left as it was.
bool parseTag(const std::string& text, int& tag) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 0);
    // Trailing characters are refused ("12px"), and the range spans both signed and unsigned
    // 32-bit values. 0xFADEFADE is 4208917214, which fits as unsigned and becomes -86050082, so
    // both spellings find the same node.
    if (errno != 0 || *end != '\0' || value < INT32_MIN || value > static_cast<long long>(UINT32_MAX)) return false;
    // Tags written in hex (0xFADEFADE) name the same bits as the int the game stores.
    tag = static_cast<int>(static_cast<uint32_t>(value));
    return true;
}

// Quotes an empty value or one with a space, tab or quote, and escapes quotes and backslashes
// inside: a "b" becomes "a \"b\"". A value with a backslash but none of those characters goes out
// unchanged.
std::string quoteIfNeeded(const std::string& value) {
    if (!value.empty() && value.find_first_of(" \t\"") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

// Looks at the key alone, so "tag=abc" counts as a term here although parse refuses it.
bool NodeQuery::isTerm(const std::string& word) {
    size_t eq = word.find('=');
    if (eq == std::string::npos) return false;
    std::string key = word.substr(0, eq);
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

std::optional<NodeQuery> NodeQuery::parse(const std::vector<std::string>& terms, std::string& error) {
    if (terms.empty()) {
        error = "no query terms";
        return std::nullopt;
    }
    NodeQuery query;
    for (const std::string& word : terms) {
        // Splits at the first equals sign, so a value may contain more of them: "text=a=b" looks
        // for the text "a=b".
        size_t eq = word.find('=');
        if (eq == std::string::npos) {
            error = "\"" + word + "\" is not a key=value term";
            return std::nullopt;
        }
        Term term{word.substr(0, eq), word.substr(eq + 1)};
        if (std::find(std::begin(kKeys), std::end(kKeys), term.key) == std::end(kKeys)) {
            error = "unknown query key \"" + term.key + "\"";
            return std::nullopt;
        }
        // The number is converted once here, and matches then compares integers instead of text.
        if (term.key == "tag" && !parseTag(term.value, term.tag)) {
            error = "tag \"" + term.value + "\" is not a number";
            return std::nullopt;
        }
        query._terms.push_back(std::move(term));
    }
    return query;
}

// Stops at the first term that does not hold. A query with no terms would match every node, but
// parse refuses an empty list.
bool NodeQuery::matches(const Node* node) const {
    for (const Term& term : _terms) {
        bool ok = false;
        // An empty picture value matches nothing, because an empty suffix would fit every path. An
        // empty text value does match nodes whose text is empty.
        if (term.key == "class") ok = node->getClassName() == term.value;
        else if (term.key == "name") ok = node->getName() == term.value;
        else if (term.key == "tag") ok = node->getTag() == term.tag;
        else if (term.key == "picture") ok = !term.value.empty() && endsWith(node->getDescriptionPicture(), term.value);
        else if (term.key == "text") ok = node->getDescriptionText() == term.value;
        if (!ok) return false;
    }
    return true;
}

std::string NodeQuery::describe() const {
    std::string out;
    for (const Term& term : _terms) {
        if (!out.empty()) out += ' ';
        out += term.key + "=" + quoteIfNeeded(term.value);
    }
    return out;
}

std::vector<Node*> drawingOrder(const Node* node) {
    std::vector<Node*> order;
    if (auto* transition = dynamic_cast<const TransitionScene*>(node)) {
        if (transition->getOutScene()) order.push_back(transition->getOutScene());
        if (transition->getInScene()) order.push_back(transition->getInScene());
    }
    std::vector<Node*> children = node->getChildren();
    // Sorts a copy of the child list. Children equal in both z and arrival keep their list order,
    // so the result is repeatable.
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    order.insert(order.end(), children.begin(), children.end());
    return order;
}

Node* findFrontMost(Node* root, const NodeQuery& query) {
    Node* found = nullptr;
    if (!root) return nullptr;
    // There is no early exit: each later match is drawn over the earlier one and replaces it.
    forEachInDrawingOrder(root, [&](Node* node, bool visible) {
        if (visible && query.matches(node)) found = node;
    });
    return found;
}

Rect worldBox(const Node* node) {
    const Size& size = node->getContentSize();
    return node->getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
}

namespace {

// `any` tells an unset box from a real one; without it the default rectangle would be united as if
// it were content. Uniting (10, 10, 20, 20) with (50, 0, 10, 5) gives (10, 0, 50, 30).
void unite(Rect& into, bool& any, const Rect& r) {
    if (!any) {
        into = r;
        any = true;
        return;
    }
    float minX = std::min(into.getMinX(), r.getMinX()), minY = std::min(into.getMinY(), r.getMinY());
    float maxX = std::max(into.getMaxX(), r.getMaxX()), maxY = std::max(into.getMaxY(), r.getMaxY());
    into = Rect(minX, minY, maxX - minX, maxY - minY);
}

// The starting node's own visible flag is not consulted; a hidden child drops out with its whole
// subtree.
void gatherBounds(const Node* node, Rect& into, bool& any) {
    const Size& size = node->getContentSize();
    // One positive side is enough, so a line with width but no height still counts.
    if (size.width > 0 || size.height > 0) unite(into, any, worldBox(node));
    for (Node* child : drawingOrder(node))
        if (child->isVisible()) gatherBounds(child, into, any);
}

}  // namespace

Rect visibleWorldBounds(const Node* node) {
    Rect bounds;
    bool any = false;
    gatherBounds(node, bounds, any);
    // With no sized node anywhere the result is an empty rectangle at the node's origin, which
    // still gives a point to aim at.
    if (!any) return Rect(node->convertToWorldSpace(Vec2()), Size());
    return bounds;
}

Node* frontScreen(Scene* running) {
    Scene* scene = running;
    // A null running scene fails the cast and, like a transition without an incoming scene, ends
    // in nullptr below.
    if (auto* transition = dynamic_cast<TransitionScene*>(running)) scene = transition->getInScene();
    if (!scene) return nullptr;
    Node* front = nullptr;
    // drawingOrder can list scenes besides the plain children, so the parent is checked as well as
    // the type.
    for (Node* child : drawingOrder(scene))
        if (child->isVisible() && dynamic_cast<Layer*>(child) && child->getParent() == scene) front = child;
    return front;
}

}  // namespace host
