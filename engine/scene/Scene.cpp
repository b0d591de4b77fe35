/*
 * Builds the root node, leaving size and placement to initWindowSized().
 */
#include "scene/Scene.h"

namespace engine {

Scene* Scene::create() { return createInstance<Scene>(); }

bool Scene::init() { return initWindowSized(); }

}  // namespace engine
