/*
 * Builds the kitchen screen of a making step and runs the tool chooser on top of it. init lays out
 * the background, characters, overlays and tool button; when the enter transition ends, the main
 * character runs in and the chooser opens. toolBusy is set for the length of each chooser slide,
 * so opening and closing cannot overlap. Looping sounds started through playLoop are listed in
 * loops, so that leaving the screen can end them. endAllStep closes the step by bringing in the
 * two friends and offering the next button.
 */
#include "steps/GameLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "action/ActionEase.h"
#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "frame/ActionHelper.h"
#include "frame/AdsManager.h"
#include "frame/EventLayer.h"
#include "frame/Jd_Model.h"
#include "frame/NodeHelper.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "platform/FileUtils.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "ui/Helper.h"
#include "ui/Widget.h"
#include "widgets/ScaleButton.h"

using namespace engine;
using namespace namespaceVb;

namespace {

constexpr const char* kToolBackground = "UI/make/icon_bg_b.png";
constexpr const char* kToolParticle = "particle/knifeParticl.plist";
constexpr const char* kCloseSound = "sound/new/select(1).mp3";
constexpr float kKitchenHeight = 1136;

// The format must hold exactly one int conversion; a result longer than 63 characters is cut off.
std::string numbered(const char* format, int number) {
    char text[64];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// The parent takes the sprite as a child. The result is null when the picture cannot be loaded,
// and nothing is added then.
Sprite* pictureAt(Node* parent, const std::string& path, const Vec2& position, int z) {
    Sprite* sprite = Sprite::create(path);
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

// The special tool on its round button: wiggling, with sparkles at the same place.
void decorateToolButton(ScaleButton* button, const std::string& toolImage) {
    const Size& size = button->getContentSize();
    // Children are placed in the button's own coordinates, so its middle is half its content size,
    // and they shrink and grow with the button.
    const Vec2 centre(size.width / 2, size.height / 2);
    if (Sprite* tool = pictureAt(button, toolImage, centre, 0)) tool->runAction(ActionHelper::createRotePrompt());
    if (ParticleSystem* sparkles = ParticleSystem::create(kToolParticle)) {
        sparkles->setPosition(centre);
        button->addChild(sparkles);
    }
}

// Switches the dispatcher shared by the whole game, not just this layer; whatever turns it off
// needs a matching call that turns it on.
void setInput(bool on) { Director::getInstance()->getEventDispatcher()->setEnabled(on); }

}  // namespace

GameLayer::GameLayer() : mainPoint(VbVisibleRect::getCenterOfScene() + Vec2(0, 20)) {}

GameLayer::~GameLayer() {
    // Covers a layer destroyed without an exit transition. After one, the list is already empty
    // and this does nothing.
    stopLoops();
    safeRelease(toolPopup);
}

// Null for an index out of range and also for a character that could not be created, so callers
// have to check.
Jd_Model* GameLayer::getModel(int index) const {
    return index >= 0 && index < kModelCount ? models[index] : nullptr;
}

bool GameLayer::init() {
    if (!ByBaseStep::init()) return false;
    addKitchen();
    addModels();
    addOverlays();
    // When toolBusy is already set at this point, the step gets no tool button, and showKnifeLayer
    // returns at once for as long as it stays set.
    if (!toolBusy) addToolButton();
    setNextVisible(false);
    return true;
}

void GameLayer::addKitchen() {
    if (Sprite* background = pictureAt(this, "image_ld/game_background.jpg", VbVisibleRect::getCenterOfScene(), 0)) {
        // Scales by height and keeps the proportions: a picture 960 high is enlarged by 1136 /
        // 960, about 1.18.
        background->setScale(kKitchenHeight / background->getContentSize().height);
        bgSprite = background;
    }
    pictureAt(this, "image_ld/game_bkwindow.png", VbVisibleRect::getCenterOfScene(), 0);
}

void GameLayer::addModels() {
    FileUtils* files = FileUtils::getInstance();
    for (int i = 0; i < kModelCount; ++i) {
        // Indexes start at 0 but the resource names at 1: models[0] is "NewAnimation1" and uses
        // the photo "myHead1.png".
        const std::string armature = numbered("NewAnimation%d", i + 1);
        Jd_Model* model = Jd_Model::createModel(armature);
        models[i] = model;
        // A missing character leaves a null entry and the screen goes on without it, which is why
        // every use of models is guarded.
        if (!model) {
            log("GameLayer: no character %s", armature.c_str());
            continue;
        }
        // The photo the player fitted replaces the drawn face.
        const std::string photo = files->getWritablePath() + numbered("myHead%d.png", i + 1);
        if (files->isFileExist(photo)) {
            if (Sprite* face = NodeHelper::spriteCreateWithNoCache(photo)) {
                // The drawn face is hidden only after the photo has loaded, so an unreadable photo
                // does not leave the character without a face.
                model->hideFace();
                model->changeFace(face->getSpriteFrame());
            }
        }
        // The main character is larger and stands in front; the two friends behind it take no
        // touches.
        if (i == 0) {
            addChild(model, 2);
            model->setScale(0.68f);
        } else {
            addChild(model, 1);
            model->setScale(0.6f);
            model->setEnable(false);
        }
        // All three start hidden: the main character appears when the enter transition has
        // finished, the friends in endAllStep.
        model->setVisible(false);
    }
}

void GameLayer::addOverlays() {
    struct Overlay {
        float x, y;
        int z;
    };
    // At equal z the later child draws on top: the first two stand in front of the friends and
    // behind the main character, the third behind every character.
    const Overlay overlays[] = {{78, 524, 1}, {576, 577.5f, 1}, {154, 680.5f, 0}};
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::create(numbered("image_ld/game_layer%d.png", i + 1));
        if (!sprite) continue;
        VbVisibleRect::setPosition(sprite, overlays[i].x, overlays[i].y);
        addChild(sprite, overlays[i].z);
    }
}

void GameLayer::addToolButton() {
    toolButton = ScaleButton::create(kToolBackground);
    if (!toolButton) return;
    // Reads specialToolImage, so that must hold its final value before init runs.
    decorateToolButton(toolButton, specialToolImage);
    VbVisibleRect::setPosition(toolButton, 573, 786, true, false, false, true);
    toolButton->setSwallowTouches(true);
    toolButton->setOrnScale(0.45f);
    toolButton->setTouchScale(0.5f);
    toolButton->setScale(0.45f);
    toolButton->endedCallback = [this](EventSprite*, int, Touch*) { showKnifeLayer(); };
    addChild(toolButton, kToolZOrder);
}

void GameLayer::setNextVisible(bool visible) {
    // Without a loaded layout there is no button to switch, and the call does nothing.
    if (!layoutRoot) return;
    if (ui::Widget* next = ui::Helper::seekWidgetByName(layoutRoot, "public_btn_next")) next->setVisible(visible);
}

void GameLayer::onEnterTransitionDidFinish() {
    ByBaseStep::onEnterTransitionDidFinish();
    AdsManager::getInstance()->showAds(kTypeBannerAds);
    Jd_Model* main = models[0];
    // The screen can be entered again, for instance after another scene was shown over it. The
    // main character is visible by then, so it does not run in twice and the chooser does not open
    // by itself.
    if (main && main->isVisible()) return;
    if (main) {
        // All input stays off until the main character has arrived.
        main->showFromOut(mainPoint, kRunInSeconds);
        main->setVisible(true);
    }
    showKnifeLayer();
}

void GameLayer::onExitTransitionDidStart() {
    stopLoops();
    ByBaseStep::onExitTransitionDidStart();
}

int GameLayer::playLoop(const std::string& path) {
    const int id = SingleTon<SoundPlayer>::getInstance()->playEffectLoop(path);
    // The id stays listed until stopLoop removes it; a loop started past this method would not end
    // with the screen.
    loops.push_back(id);
    return id;
}

// Only an id still in the list reaches the sound player. Any other is set to -1 in the caller's
// variable, so stopping twice is harmless.
void GameLayer::stopLoop(int& id) {
    auto it = std::find(loops.begin(), loops.end(), id);
    if (it == loops.end()) {
        id = -1;  // stopped already, when the screen left
        return;
    }
    loops.erase(it);
    SingleTon<SoundPlayer>::getInstance()->stopEffectLoop(id);
}

// Walks over a copy, because stopLoop erases from loops and would invalidate an iteration over the
// list itself.
void GameLayer::stopLoops() {
    // A sound that loops on after its screen has gone would never stop.
    for (int id : std::vector<int>(loops)) stopLoop(id);
}

void GameLayer::buildToolPopup() {
    toolPopup = EventLayer::create();
    if (!toolPopup) return;
    // This extra reference keeps the pointer valid whether or not the popup still has a parent;
    // the destructor gives it back.
    toolPopup->retain();
    toolPopup->setContentSize(Director::getInstance()->getVisibleSize());
    toolPopup->setIgnoreAnchorPointForPosition(false);
    toolPopup->setOpacity(0);
    const Size& size = toolPopup->getContentSize();
    // Both tools share this handler. The tag says which was tapped, 0 for the normal tool and 1
    // for the special one.
    const auto onChosen = [this](EventSprite* sprite, int tag, Touch* touch) { touchKnifeEnd(sprite, tag, touch); };

    if (ScaleButton* normal = ScaleButton::create(normalToolImage)) {
        normal->setPosition(size.width / 2 - 140, size.height / 2);
        normal->setTag(0);
        normal->endedCallback = onChosen;
        toolPopup->addChild(normal, 2);
    }
    specialToolButton = ScaleButton::create(kToolBackground);
    if (specialToolButton) {
        decorateToolButton(specialToolButton, specialToolImage);
        specialToolButton->setPosition(size.width / 2 + 140, size.height / 2);
        specialToolButton->setTag(1);
        specialToolButton->endedCallback = onChosen;
        toolPopup->addChild(specialToolButton, 2);
    }
    VbVisibleRect::setPosition(toolPopup, 580, 860, false, true, false, true);
    // The first opening grows from this small size near the top of the screen; later ones start
    // from where hideKnifeLayer left the popup, at scale 0.
    toolPopup->setScale(0.2f);
    addChild(toolPopup, kToolZOrder);
}

void GameLayer::showKnifeLayer() {
    // Ignores a tap during a slide; a second set of actions would compete with the running one for
    // position and scale.
    if (toolBusy) return;
    if (!toolPopup) buildToolPopup();
    if (!toolPopup) return;
    toolBusy = true;
    if (toolButton) toolButton->setVisible(false);
    toolPopup->setVisible(true);
    toolPopup->runAction(Sequence::create(
        Spawn::create(EaseExponentialOut::create(MoveTo::create(kChooserSeconds, VbVisibleRect::getCenterOfScene())),
                      EaseExponentialOut::create(ScaleTo::create(kChooserSeconds, 1))),
        CallFunc::create([this] {
            // The backdrop darkens only once the popup has arrived, and only then can the chooser
            // be closed.
            toolPopup->setOpacity(kChooserOpenOpacity);
            toolBusy = false;
        })));
}

void GameLayer::hideKnifeLayer() {
    if (toolBusy || !toolPopup) return;
    // The backdrop clears at once, before the popup starts to shrink.
    toolPopup->setOpacity(0);
    SingleTon<SoundPlayer>::getInstance()->playEffect(kCloseSound);
    toolBusy = true;
    const Vec2 closed = VbVisibleRect::getRealPoint(540, 860, false, true, false, true);
    toolPopup->runAction(Sequence::create(
        Spawn::create(EaseExponentialIn::create(MoveTo::create(kChooserSeconds, closed)),
                      EaseExponentialIn::create(ScaleTo::create(kChooserSeconds, 0))),
        CallFunc::create([this] {
            // The tool button comes back only after the slide, so button and chooser are not shown
            // together.
            if (toolButton) toolButton->setVisible(true);
            toolPopup->setVisible(false);
            toolBusy = false;
        })));
}

// Either choice just closes the chooser; the sprite and the tag are not used here.
void GameLayer::touchKnifeEnd(EventSprite*, int, Touch*) { hideKnifeLayer(); }

void GameLayer::endAllStep() {
    // Picks at random which friend comes from which side: 0 puts models[1] on the right and
    // models[2] on the left, 1 the other way round.
    const int k = std::rand() % 2;
    log("index ==%d", k + 1);
    const Vec2 centre = VbVisibleRect::getCenterOfScene();
    if (Jd_Model* right = models[1 + k]) {
        right->showEndWithHappy(centre + Vec2(150, 150), 0.5f, ActionHelper::kShowRight);
        right->setScale(0.6f);
        right->setVisible(true);
    }
    // The friend not picked above: 0 gives 1 and 1 gives 0, so the same one is never used twice.
    const int m = (k + 1) % 2;
    log("index2 ==%d", m + 1);
    Jd_Model* left = models[1 + m];
    if (left) left->showEndWithHappy(centre + Vec2(-150, 150), 0.7f, ActionHelper::kShowLeft);
    if (models[0]) models[0]->playPround();
    if (left) {
        left->setScale(-0.6f, 0.6f);  // faces the middle
        left->setVisible(true);
    }
    // Input comes on together with the next button, so the player can leave even if something had
    // switched it off before.
    setInput(true);
    setNextVisible(true);
}

void GameLayer::passCaption(ui::Widget* caption) {
    constexpr float kStaySeconds = 0.8f;
    // On a screen 640 wide, a caption 200 wide moves by -320 - 100 = -420. Starting centred at x =
    // 320 it stops at -100, with its right edge exactly on the screen's left edge.
    constexpr float kLeaveSeconds = 0.8f;
    // A caption centred on the screen ends just beyond the left edge.
    const float away = -namespaceVb::VbVisibleRect::getCenterOfScene().x - caption->getContentSize().width / 2;
    // The caption's present position is where it comes to rest. It is neither removed nor put back
    // after leaving, so to show it again the caller must first reposition it. The callback holds a
    // plain pointer, so the caption must outlive the entrance.
    ActionHelper::show(caption, caption->getPosition(), ActionHelper::kShowRight, [caption, away] {
        caption->runAction(Sequence::create(DelayTime::create(kStaySeconds),
                                            EaseExponentialIn::create(MoveBy::create(kLeaveSeconds, Vec2(away, 0)))));
    });
    caption->setVisible(true);
}
