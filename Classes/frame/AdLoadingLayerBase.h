#pragma once

#include <functional>
#include <string>

#include "frame/AdsManager.h"
#include "scene/Layer.h"

namespace engine {
class Action;
class EventListenerTouchOneByOne;
}  // namespace engine

// A cover over the running scene while the game waits for one full-screen ad. It takes every
// touch, asks for the ad and finishes (runs the caller's continuation and removes itself) when
// the ad is over, failed or never came in time. While the ad is open the engine stands still.
//
// The wait, checked every frame in whole seconds on a clock that never jumps back: done once
// the ad is over (it failed, or it opened) and the minimum has passed, or when the maximum has
// passed; an ad still open then finishes the cover when it closes.
class AdLoadingLayerBase : public engine::Layer {
public:
    // Shows the cover T (made by T::create) with the cross-promotion ad, or the interstitial.
    // The cover is made by an action on the next frame, so a caller sets loadingDoneCallback
    // in the same frame, before or after this call. While a full-screen ad is open no cover is
    // made; the continuation then runs on the next frame the engine steps. A second call before
    // the cover is up makes no second cover.
    template <class T>
    static void showLoading(bool crossPromo, engine::Node* parent = nullptr, int z = 0) {
        requestCover(crossPromo, parent, z, []() -> AdLoadingLayerBase* { return T::create(); });
    }

    // The continuation: run once, from an engine action, when the wait is over.
    static std::function<void()> loadingDoneCallback;
    // The cover now up, or null.
    static AdLoadingLayerBase* s_currentInstance;
    // The pending action that will make the cover, or null (one reference held).
    static engine::Action* s_adShowAction;

    AdLoadingLayerBase() = default;
    ~AdLoadingLayerBase() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Asks for the cross-promotion ad when true, else the interstitial.
    void loadAd(bool crossPromo);
    void loadAd(ADS_TYPE kind);

    virtual void onAdsLoaded(ADS_TYPE kind);
    virtual void onAdsLoadFailed(ADS_TYPE kind, const std::string& error);
    virtual void onAdsExpanded(ADS_TYPE kind);
    virtual void onAdsCollapsed(ADS_TYPE kind);
    virtual void _timeCheckSchedule(float dt);
    virtual void _adLoadInTime();
    virtual void _adLoadTimeOut();
    virtual void _taskDone();
    virtual float getLoadingMaxTime() const { return _maxTime; }
    virtual void setLoadingMaxTime(float seconds) { _maxTime = seconds; }
    virtual float getLoadingMinTime() const { return _minTime; }
    virtual void setLoadingMinTime(float seconds) { _minTime = seconds; }

    ADS_TYPE getAdType() const { return _adType; }
    bool isAdShowing() const { return _adShowing; }
    bool isFinishPending() const { return _finishPending; }
    bool isAdOver() const { return _adOver; }

private:
    static void requestCover(bool crossPromo, engine::Node* parent, int z, std::function<AdLoadingLayerBase*()> make);
    void startCheck();
    void stopCheck();

    float _maxTime = 5.0f;
    float _minTime = 0.0f;
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;  // one reference held
    double _startTime = 0;  // monotonic seconds
    ADS_TYPE _adType = kTypeInterstitialAds;
    bool _adShowing = false;
    bool _showWhenLoaded = false;
    bool _finishPending = false;
    bool _adOver = false;
    bool _finishing = false;  // the finishing action runs: nothing more is started
};
