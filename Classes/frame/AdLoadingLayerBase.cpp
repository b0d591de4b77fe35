/*
 * Covers the stage and swallows touches while a full-screen ad loads, then runs
 * loadingDoneCallback and removes itself. requestCover queues a one-shot action that makes the
 * cover, adds it to a scene and calls loadAd, which hooks the four AdsManager callbacks and asks
 * for the ad. Those callbacks record the ad's state in flags, and a scheduled check weighs the
 * flags against the elapsed time. Ending goes through _taskDone, which works once per cover. The
 * continuation, the current cover and the queued action are static, so covers share them.
 */
#include "frame/AdLoadingLayerBase.h"

#include <cmath>
#include <utility>

#include "action/ActionInstant.h"
#include "action/ActionManager.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "director/Director.h"
#include "director/TransitionScene.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerTouchOneByOne.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"

using namespace engine;

// One slot for all covers. It is emptied before it is called, so a continuation runs at most once;
// a cover that leaves the stage unfinished drops it.
std::function<void()> AdLoadingLayerBase::loadingDoneCallback;
// Set in init and cleared in the destructor; while it is set, a queued request makes no second
// cover.
AdLoadingLayerBase* AdLoadingLayerBase::s_currentInstance = nullptr;
// Retained while stored, so its target can still be asked for after the action has ended
// elsewhere.
Action* AdLoadingLayerBase::s_adShowAction = nullptr;

namespace {

constexpr const char* kCheckKey = "_timeCheckSchedule";

// The scene a cover goes on. A running fade is freed when it hands over, taking anything added
// to it along, so during a fade the cover goes on the scene the fade leads to.
Node* hostScene() {
    Scene* running = Director::getInstance()->getRunningScene();
    if (auto* fade = dynamic_cast<TransitionScene*>(running)) {
        if (BaseScene* current = GameControl::getInstance()->getCurentScene()) return current;
        return fade->getInScene();
    }
    return running;
}

// A stored action without a target does not count as pending and so does not block the next
// request.
bool showActionPending() {
    return AdLoadingLayerBase::s_adShowAction && AdLoadingLayerBase::s_adShowAction->getTarget();
}

void forgetShowAction() { safeRelease(AdLoadingLayerBase::s_adShowAction); }

}  // namespace

void AdLoadingLayerBase::requestCover(bool crossPromo, Node* parent, int z,
                                      std::function<AdLoadingLayerBase*()> make) {
    Node* host = hostScene();
    if (AdsManager::getInstance()->isFullScreenShowing()) {
        // No cover over an open ad; the caller's continuation still runs, on the next frame the
        // engine steps (after the ad has closed), unless a cover is up, which runs it itself.
        if (host)
            host->runAction(CallFunc::create([] {
                if (s_currentInstance) return;
                if (std::function<void()> done = std::exchange(loadingDoneCallback, nullptr)) done();
            }));
        return;
    }
    // While one request waits, further ones are dropped along with their make function.
    if (!host || showActionPending()) return;
    // Keeps the parent alive until the action runs, even if it is taken off the stage meanwhile.
    RefPtr<Node> keptParent(parent);
    Action* action = CallFunc::create([keptParent, z, crossPromo, make = std::move(make)] {
        forgetShowAction();
        // A cover may have come up between the request and this step.
        if (s_currentInstance) return;
        Node* target = keptParent.get();
        // The host is chosen again here, since the running scene may have changed since the
        // request.
        if (!target || dynamic_cast<TransitionScene*>(target)) target = hostScene();
        if (!target) return;
        AdLoadingLayerBase* cover = make();
        if (!cover) return;
        // The cover must join the scene before loadAd, which asks for an ad only if the cover is
        // running.
        target->addChild(cover, z);
        cover->loadAd(crossPromo);
    });
    forgetShowAction();
    s_adShowAction = action;
    s_adShowAction->retain();
    host->runAction(action);
}

// The hooks set in loadAd capture this, so they must not outlive the cover.
AdLoadingLayerBase::~AdLoadingLayerBase() {
    AdsManager* ads = AdsManager::getInstance();
    ads->adsLoaded = nullptr;
    ads->adsLoadFailed = nullptr;
    ads->adsOpened = nullptr;
    ads->adsClosed = nullptr;
    loadingDoneCallback = nullptr;
    if (s_currentInstance == this) s_currentInstance = nullptr;
    if (_touchListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener);
        safeRelease(_touchListener);
    }
}

bool AdLoadingLayerBase::init() {
    if (!Layer::init()) return false;
    // Seconds: the wait ends after 5 at the latest unless an ad is open, and with a minimum of 0
    // an ad that is over ends it at the next check.
    _maxTime = 5.0f;
    _minTime = 0.0f;
    _startTime = engine::clock().monotonicSeconds();
    s_currentInstance = this;
    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->retain();
    _touchListener->setSwallowTouches(true);
    // Claiming each touch, with swallowing on, keeps touches from the nodes below the cover.
    _touchListener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return true;
}

void AdLoadingLayerBase::onEnter() {
    Layer::onEnter();
    startCheck();
}

void AdLoadingLayerBase::onExit() {
    stopCheck();
    loadingDoneCallback = nullptr;
    // A request still waiting is cancelled too, so it cannot bring up a cover after this one has
    // left.
    if (s_adShowAction) {
        Director::getInstance()->getActionManager()->removeAction(s_adShowAction);
        forgetShowAction();
    }
    Layer::onExit();
}

void AdLoadingLayerBase::startCheck() {
    // A cover that is already ending does not start checking again when it re-enters the stage.
    if (!_finishing) schedule([this](float dt) { _timeCheckSchedule(dt); }, kCheckKey);
}

void AdLoadingLayerBase::stopCheck() { unschedule(kCheckKey); }

void AdLoadingLayerBase::loadAd(bool crossPromo) { loadAd(crossPromo ? kTypeCrosspromoAds : kTypeInterstitialAds); }

void AdLoadingLayerBase::loadAd(ADS_TYPE kind) {
    log("loadAd");
    _adType = kind;
    // Clears what an earlier load left behind; _finishing stays, so a cover that has ended is not
    // revived.
    _adShowing = _showWhenLoaded = _finishPending = _adOver = false;
    _startTime = engine::clock().monotonicSeconds();
    AdsManager* ads = AdsManager::getInstance();
    ads->adsLoaded = [this](ADS_TYPE k) { onAdsLoaded(k); };
    ads->adsLoadFailed = [this](ADS_TYPE k, const std::string& error) { onAdsLoadFailed(k, error); };
    ads->adsOpened = [this](ADS_TYPE k) { onAdsExpanded(k); };
    ads->adsClosed = [this](ADS_TYPE k) { onAdsCollapsed(k); };
    if (isRunning()) {
        startCheck();
        // If the ad cannot be shown at once, the flag makes onAdsLoaded try again when it arrives.
        _showWhenLoaded = !ads->showAds(kind);
    }
}

void AdLoadingLayerBase::onAdsLoaded(ADS_TYPE kind) {
    // The hooks hear about all kinds, so events of other ads are ignored here and in the handlers
    // below.
    if (kind != _adType || !_showWhenLoaded || _finishing) return;
    _showWhenLoaded = !AdsManager::getInstance()->showAds(kind);
}

void AdLoadingLayerBase::onAdsLoadFailed(ADS_TYPE kind, const std::string&) {
    // A failed load ends the wait early: the next check finishes the cover without waiting for
    // _maxTime.
    if (kind == _adType) _adOver = true;
}

void AdLoadingLayerBase::onAdsExpanded(ADS_TYPE kind) {
    if (kind != _adType) return;
    // The ad has the screen: the game stands still until it closes.
    Director* director = Director::getInstance();
    director->stopAnimation();
    director->pause();
    // _adOver lets the check ask for the end, while _adShowing holds that end back until the ad
    // closes.
    _adOver = _adShowing = true;
}

void AdLoadingLayerBase::onAdsCollapsed(ADS_TYPE kind) {
    if (kind != _adType) return;
    Director* director = Director::getInstance();
    director->startAnimation();
    director->resume();
    // If the check has already asked to finish, this does it now; otherwise the next check finds
    // _adOver set and no ad showing, and finishes.
    if (_finishPending) _taskDone();
    else _adShowing = false;
}

void AdLoadingLayerBase::_timeCheckSchedule(float) {
    if (_finishing) return;
    // Whole seconds, on the clock that never jumps back: setting the device time back must not
    // leave the cover up.
    double elapsed = std::floor(engine::clock().monotonicSeconds() - _startTime);
    // With limits 0 and 5, a failure at 1.4 s counts as 1 and ends the cover at once; without any
    // event, 4.9 s counts as 4 and still waits, and 5.0 s ends it.
    if (_adOver && elapsed >= _minTime) _adLoadInTime();
    else if (elapsed >= _maxTime) _adLoadTimeOut();
}

void AdLoadingLayerBase::_adLoadInTime() {
    // The ad is still open, so the end is left to onAdsCollapsed.
    if (_adShowing) _finishPending = true;
    else _taskDone();
}

void AdLoadingLayerBase::_adLoadTimeOut() {
    if (_adShowing) _finishPending = true;
    else _taskDone();
}

void AdLoadingLayerBase::_taskDone() {
    // Several paths can lead here; the first one wins, so the continuation is not started twice.
    if (_finishing) return;
    _finishing = true;
    stopCheck();
    // Queued as an action, so the cover is not removed in the middle of an ad callback or its own
    // check. The continuation must run before removeFromParent, because onExit empties
    // loadingDoneCallback.
    runAction(CallFunc::create([this] {
        if (std::function<void()> done = std::exchange(loadingDoneCallback, nullptr)) done();
        removeFromParent();
    }));
}
