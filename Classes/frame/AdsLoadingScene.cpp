/*
 * Puts the picture on the waiting cover and wraps the base's enter and exit with hiding and
 * showing the banner through AdsManager.
 */
#include "frame/AdsLoadingScene.h"

#include "director/Director.h"
#include "scene/Sprite.h"

using namespace engine;

AdsLoadingScene* AdsLoadingScene::create() { return createInstance<AdsLoadingScene>(); }

bool AdsLoadingScene::init() {
    if (!AdLoadingLayerBase::init()) return false;
    loading();
    return true;
}

void AdsLoadingScene::onEnter() {
    AdLoadingLayerBase::onEnter();
    AdsManager::getInstance()->setVisiable(kTypeBannerAds, false);
}

void AdsLoadingScene::onExit() {
    AdsManager::getInstance()->setVisiable(kTypeBannerAds, true);
    AdLoadingLayerBase::onExit();
}

void AdsLoadingScene::loading() {
    Sprite* picture = Sprite::create("loadingBG.png");
    // A picture that cannot be made is skipped: init still returns true and the cover goes up
    // without it.
    if (!picture) return;
    Size visible = Director::getInstance()->getVisibleSize();
    picture->setPosition(Vec2(visible.width / 2, visible.height / 2));
    addChild(picture, 0);
}
