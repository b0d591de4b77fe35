/*
 * Builds the character page around two pieces of shared state in GameData: the character order,
 * which decides who stands where, and ajustPeopleIndex, which names the character whose face is
 * being fitted. init makes the characters hidden, and the end of the enter transition places them
 * by the order and loads their face files. The camera, album and add-button paths set
 * ajustPeopleIndex before the host opens the next popup. upDateCurent reads it back later to
 * refresh that one character.
 */
#include "photo/PeopleLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/Log.h"
#include "bridge/AlumnAdapter.h"
#include "frame/AdsManager.h"
#include "frame/GameControl.h"
#include "frame/GameData.h"
#include "frame/Jd_Model.h"
#include "frame/MyGameScene.h"
#include "frame/NodeHelper.h"
#include "frame/VbVisibleRect.h"
#include "photo/ContorlLayer.h"
#include "platform/FileUtils.h"
#include "render/Texture2D.h"
#include "scene/Sprite.h"
#include "steps/ChooseLayer.h"
#include "ui/LayoutReader.h"
#include "widgets/MultiSprite.h"

using namespace engine;
using namespace namespaceVb;

namespace {

// The format must hold a single int conversion: "myHead%d.png" with 2 gives "myHead2.png". Results
// longer than 63 characters are cut.
std::string numbered(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

}  // namespace

PeopleLayer* PeopleLayer::create() { return createInstance<PeopleLayer>(); }

bool PeopleLayer::init() {
    if (!ByBaseStep::init()) return false;

    if (Sprite* background = Sprite::create(kBackground)) {
        background->setPosition(VbVisibleRect::getCenterOfScene());
        addChild(background, 0);
        bgSprite = background;
    }

    layoutRoot = ui::LayoutReader::widgetFromJsonFile(kLayoutFile);
    if (layoutRoot)
        addChild(layoutRoot, kLayoutZOrder);
    else
        log("PeopleLayer: no layout %s", kLayoutFile);

    for (int n = 1; n <= kModelCount; ++n) {
        Jd_Model* model = Jd_Model::createModel(numbered("NewAnimation%d", n));
        // A character that could not be made leaves nullptr in its slot, so a number from 1 to 3
        // can still give nullptr from getModel.
        models[n - 1] = model;
        if (!model) {
            log("PeopleLayer: no character NewAnimation%d", n);
            continue;
        }
        model->setVisible(false);
        // The tag is the way back from a node to its character number: loadFace builds the file
        // name from it, and the tap handlers look it up in the order.
        model->setTag(n);
        addChild(model, 6 - n);
        model->hideFace();
        model->modelTouchEndedCallback = [this](Jd_Model* m, Touch* touch) { touchBoneEnd(m, touch); };
        model->addButtonCallback = [this](Jd_Model* m) { addBoneClick(m); };
    }
    return true;
}

Jd_Model* PeopleLayer::getModel(int number) const {
    return number >= 1 && number <= kModelCount ? models[number - 1] : nullptr;
}

// Comparing a sorted copy accepts any arrangement of the three numbers and rejects the rest: {3,
// 1, 2} is kept, while {2, 2, 3} or an empty list is replaced. Callers can therefore index
// positions 0 to 2 without checking the size.
std::vector<int> PeopleLayer::currentOrder() {
    std::vector<int> order = GameData::getPeopleIndex();
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (sorted != std::vector<int>{1, 2, 3}) {
        order = {1, 2, 3};
        GameData::setPeopleIndex(order);
    }
    return order;
}

ContorlLayer* PeopleLayer::host() const {
    Node* clip = getParent();
    return clip ? dynamic_cast<ContorlLayer*>(clip->getParent()) : nullptr;
}

void PeopleLayer::onEnterTransitionDidFinish() {
    ByBaseStep::onEnterTransitionDidFinish();
    AdsManager::getInstance()->showAds(kTypeBannerAds);

    const std::vector<int> order = currentOrder();
    // Here i is the place and order[i] the character. With the order {2, 1, 3}, character 2 takes
    // place 0 at z 6, and characters 1 and 3 stand behind it at z 5 and 4.
    for (int i = 0; i < kModelCount; ++i) {
        Jd_Model* model = getModel(order[i]);
        if (!model) continue;
        // Each run switches input off at its start and on at its end: input is back when the
        // front character arrives, while the two others are still on their way.
        model->showFromOut(VbVisibleRect::getRealPoint(kPlaces[i].x, kPlaces[i].y), kPlaces[i].seconds);
        if (i > 0) model->setScale(kBackScale);
        loadFace(model);
        model->setVisible(true);
        reorderChild(model, 6 - i);
    }
}

void PeopleLayer::onExitTransitionDidStart() {
    ByBaseStep::onExitTransitionDidStart();
    // A picture chosen after the page has gone reaches nobody.
    AlumnAdapter::getInstance()->albumCallback = nullptr;
}

void PeopleLayer::loadFace(Jd_Model* model) {
    const std::string path = FileUtils::getInstance()->getWritablePath() + numbered("myHead%d.png", model->getTag());
    // The file name stays the same when a new face is written for a character, so a cached texture
    // could show the old face.
    if (Sprite* photo = NodeHelper::spriteCreateWithNoCache(path)) {
        model->changeFace(photo->getSpriteFrame());
        model->showBtn();
        return;
    }
    if (Sprite* blank = Sprite::create(kBlankFace)) model->changeFace(blank->getSpriteFrame());
    model->showAdd();
}

void PeopleLayer::touchEnd(ui::Widget* widget) {
    if (!widget) return;
    switch (widget->getTag()) {
        case kCameraTag:
            GameData::ajustPeopleIndex = currentOrder()[0];
            if (ContorlLayer* screen = host()) screen->goToPhoToLayer();
            break;
        case kAlbumTag:
            // Set before the album opens, so the answer finds its receiver. The callback holds a
            // bare pointer to the page, which is why leaving the page clears it.
            AlumnAdapter::getInstance()->albumCallback = [this](Texture2D* texture) { albumChosen(texture); };
            AlumnAdapter::getInstance()->openAlumn();
            break;
        case kShareTag:
            if (ContorlLayer* screen = host()) screen->goToShare();
            break;
        default:
            break;
    }
}

void PeopleLayer::nextClick() {
    // The next scene has to be in place before the base class starts the fade to it.
    GameControl::getInstance()->setNextScene(MyGameScene::create(ChooseLayer::create()));
    ByBaseStep::nextClick();
}

// A swap, not a rotation: with the order {1, 2, 3}, a tap on 3 gives {3, 2, 1} and 2 keeps its
// place. Tapping the front character leaves the order as it was. changeFocure gets the old front
// character, so it is looked up before the swap.
void PeopleLayer::touchBoneEnd(Jd_Model* model, Touch*) {
    if (!model) return;
    std::vector<int> order = currentOrder();
    model->changeFocure(getModel(order[0]));
    auto tapped = std::find(order.begin(), order.end(), model->getTag());
    if (tapped != order.end()) std::iter_swap(order.begin(), tapped);
    GameData::setPeopleIndex(order);
}

void PeopleLayer::addBoneClick(Jd_Model* model) {
    if (!model) return;
    GameData::ajustPeopleIndex = model->getTag();
    if (ContorlLayer* screen = host()) screen->goToPhoToLayer();
}

void PeopleLayer::albumChosen(Texture2D* texture) {
    // Emptied first, so that without a usable texture the fitting popup finds no photo instead of
    // the previous one.
    GameData::adjustSprite.clear();
    GameData::ajustPeopleIndex = currentOrder()[0];
    if (MultiSprite* photo = texture ? MultiSprite::createWithTex(texture) : nullptr)
        GameData::adjustSprite.emplace_back(photo);
    if (ContorlLayer* screen = host()) screen->goToAdjustLayer();
}

void PeopleLayer::upDateCurent() {
    Jd_Model* model = getModel(GameData::ajustPeopleIndex);
    if (!model) return;
    // A copy: the run first puts the character outside, which moves the position it reads.
    const Vec2 standing = model->getPosition();
    model->showFromOut(standing, kUpdateSeconds);
    loadFace(model);
}
