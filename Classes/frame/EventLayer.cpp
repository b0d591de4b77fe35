/*
 * Makes one swallowing touch listener at the first finished entrance, registers it again at later
 * ones and takes it off the dispatcher when an exit starts.
 */
#include "frame/EventLayer.h"

#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"

using namespace engine;

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
}  // namespace

EventLayer* EventLayer::create() { return createInstance<EventLayer>(); }

bool EventLayer::init() { return initWithColor(Color4B(0, 0, 0, 125)); }

EventLayer::~EventLayer() {
    if (_touchListener) {
        dispatcher()->removeEventListener(_touchListener);
        safeRelease(_touchListener);
    }
}

void EventLayer::onEnterTransitionDidFinish() {
    LayerColor::onEnterTransitionDidFinish();
    if (!_touchListener) {
        _touchListener = EventListenerTouchOneByOne::create();
        _touchListener->setSwallowTouches(true);
        // Swallowing affects only touches claimed here, so a hidden layer lets them pass to what
        // lies below.
        _touchListener->onTouchBegan = [this](Touch*, Event*) { return isVisible(); };
        // The layer's own reference keeps the listener alive between an exit and the next
        // entrance.
        _touchListener->retain();
    }
    dispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void EventLayer::onExitTransitionDidStart() {
    if (_touchListener) dispatcher()->removeEventListener(_touchListener);
    LayerColor::onExitTransitionDidStart();
}
