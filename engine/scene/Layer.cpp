/*
 * Sizes a plain node to the window through initWindowSized().
 */
#include "scene/Layer.h"

namespace engine {

Layer* Layer::create() { return createInstance<Layer>(); }

bool Layer::init() { return initWindowSized(); }

}  // namespace engine
