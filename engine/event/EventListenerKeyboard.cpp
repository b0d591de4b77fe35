/*
 * Creates keyboard listeners with both callbacks empty, for the caller to fill in.
 */
#include "event/EventListenerKeyboard.h"

#include "scene/Node.h"

namespace engine {

EventListenerKeyboard* EventListenerKeyboard::create() { return createInstance<EventListenerKeyboard>(); }

}  // namespace engine
