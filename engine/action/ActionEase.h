#pragma once

#include "action/ActionInterval.h"

namespace engine {

// Runs another interval action on a reshaped clock: same duration, same end points.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    ~ActionEase() override;
    ActionEase* clone() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner; }

protected:
    // Maps linear progress to eased progress; 0 -> 0 and 1 -> 1.
    virtual float ease(float t) const = 0;

    ActionInterval* _inner = nullptr;  // retained
};

// Starts slowly and speeds up exponentially.
class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    EaseExponentialIn* clone() const override;

protected:
    float ease(float t) const override;
};

// Starts fast and settles exponentially into the end.
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
