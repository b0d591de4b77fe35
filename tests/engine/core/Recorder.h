#pragma once

#include <functional>
#include <string>
#include <vector>

#include "director/TransitionFade.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine::test {

// The lifecycle hooks of the recorders below, in the order they ran: "name.hook".
using Journal = std::vector<std::string>;

// A node of type Base that writes every lifecycle hook (and its own destruction) to a journal;
// `onHook` runs after the base hook, to let a test act from inside it.
template <class Base>
class Recorded : public Base {
public:
    static Recorded* create(Journal* journal, std::string name) {
        auto* node = new Recorded();
        node->_journal = journal;
        node->_label = std::move(name);
        if (!node->init()) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        return node;
    }
    ~Recorded() override {
        if (_journal) _journal->push_back(_label + ".freed");
    }

    void onEnter() override {
        Base::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        Base::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        Base::onExit();
        note("exit");
    }
    void cleanup() override {
        Base::cleanup();
        note("cleanup");
    }

    std::function<void(const std::string& hook)> onHook;

private:
    void note(const std::string& hook) {
        if (_journal) _journal->push_back(_label + "." + hook);
        if (onHook) onHook(hook);
    }

    Journal* _journal = nullptr;
    std::string _label;
};

using RecordedNode = Recorded<Node>;
using RecordedScene = Recorded<Scene>;

// Only the entries that start with `prefix` ("a." or "") for readable expectations.
inline Journal only(const Journal& journal, const std::string& prefix) {
    Journal out;
    for (const auto& entry : journal) {
        if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
    }
    return out;
}

}  // namespace engine::test
