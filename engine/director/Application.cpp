/*
 * Registers the application under construction as the process-wide instance and unregisters it on
 * destruction.
 */
#include "director/Application.h"

#include "base/Log.h"

namespace engine {

namespace {
Application* s_instance = nullptr;
}  // namespace

Application* Application::getInstance() { return s_instance; }

Application::Application() {
    if (s_instance) log("Application: a second application replaces the first");
    s_instance = this;
}

Application::~Application() {
    // A replaced application destroyed later must not unregister its successor.
    if (s_instance == this) s_instance = nullptr;
}

bool Application::run() { return applicationDidFinishLaunching(); }

}  // namespace engine
