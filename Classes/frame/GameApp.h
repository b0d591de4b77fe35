#pragma once

#include "director/Application.h"

// The game's application: the engine calls it when the app has finished launching, when it
// goes to the background and when it comes back. Made once by the native start hook.
class GameApp : public engine::Application {
public:
    GameApp();
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
