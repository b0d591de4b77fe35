#pragma once

namespace engine {

// The game's application object: one instance, made by the game; the engine calls its three
// lifecycle hooks on the engine thread.
class Application {
public:
    // The live instance; nullptr when none exists.
    static Application* getInstance();

    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Sets up the view and shows the first scene; false stops the start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    // The frame loop should stop and sound pause.
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Starts the application: runs applicationDidFinishLaunching and reports whether it
    // succeeded. The host then drives frames with Director::mainLoop and passes the background
    // and foreground calls on.
    bool run();

protected:
    Application();
};

}  // namespace engine
