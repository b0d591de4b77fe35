#include "frame/GameApp.h"

#include "armature/ArmatureDataManager.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Device.h"
#include "director/Director.h"
#include "director/View.h"
#include "frame/AdLoadingLayerBase.h"
#include "frame/AdsLoadingScene.h"
#include "frame/AdsManager.h"
#include "frame/GameControl.h"
#include "frame/LoadingLayer.h"
#include "frame/MyGameScene.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "platform/AudioEngine.h"
#include "render/RenderTarget.h"

using namespace engine;

namespace {

constexpr double kFrameInterval = 1.0 / 60;
constexpr double kAccelerometerInterval = 0.1;

// The skeletons several screens share: the three characters and the home screen's title logo.
constexpr const char* kSharedArmatures[] = {
    "npc1/NewAnimation1.ExportJson",
    "npc2/NewAnimation2.ExportJson",
    "npc3/NewAnimation3.ExportJson",
    "homAnimal/PLUMO1043.ExportJson",
};

// The first screen, shown without a fade: the loading screen wrapped in a MyGameScene, queued,
// then changed to.
void showLoadingScreen() {
    GameControl::getInstance()->setNextScene(MyGameScene::create(LoadingLayer::create()));
    GameControl::getInstance()->change(false, false);
}

}  // namespace

GameApp::GameApp() {}

// On a device the application lives as long as the process; a host that ends a run sooner
// lets the scene controller and the ads manager start the next run from nothing.
GameApp::~GameApp() {
    GameControl::getInstance()->reset();
    AdsManager::getInstance()->reset();
}

bool GameApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    View* view = director->getOpenGLView();
    if (!view) {
        view = View::create("My Game");
        director->setOpenGLView(view);
    }
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
    seedRandom(static_cast<unsigned>(engine::clock().now().seconds));

    for (const char* file : kSharedArmatures) ArmatureDataManager::getInstance()->addArmatureFileInfo(file);

    namespaceVb::VbVisibleRect::setupVisibleRect(view->getFrameSize(), Size(640, 960));
    SingleTon<SoundPlayer>::getInstance()->initVolume();

    showLoadingScreen();

    if (RenderTarget* screen = view->getRenderTarget()) screen->clear(Color4F(0, 0, 0, 0));
    Device::setAccelerometerEnabled(true);
    Device::setAccelerometerInterval(kAccelerometerInterval);
    AdsManager::getInstance()->preloadAllAds();
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    if (AudioEngine* audio = AudioEngine::getInstance()) audio->pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    if (AudioEngine* audio = AudioEngine::getInstance()) audio->resumeBackgroundMusic();
    // An interstitial over whatever is running; when it is over the player carries on there.
    AdLoadingLayerBase::showLoading<AdsLoadingScene>(false, nullptr, 0);
}
