#pragma once

#include "scene/Node.h"

namespace host {

template <class Visit>
void forEachInDrawingOrder(engine::Node* root, Visit&& visit, bool parentVisible) {
    bool visible = parentVisible && root->isVisible();
    std::vector<engine::Node*> children = drawingOrder(root);
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0 && children[i]->getParent() == root; ++i)
        forEachInDrawingOrder(children[i], visit, visible);
    visit(root, visible);
    for (; i < children.size(); ++i) forEachInDrawingOrder(children[i], visit, visible);
}

}  // namespace host
