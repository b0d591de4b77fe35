/*
 * Builds the beach scene from layered sprites and plays a timed drinking animation on them. init
 * places everything and copies the static flag into `intro`, which decides between the drawn head
 * and the photo head and whether the share layout is loaded. The animation starts once the screen
 * transition has finished: chained actions swap pictures on the sprites kept as members, and a
 * member is null when its picture did not load or the photo head has no use for it. The intro then
 * leaves for the home screen by itself, while the closing scene waits for its buttons.
 */
#include "photo/AnimaLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "action/ActionInstant.h"
#include "action/ActionInterval.h"
#include "action/Animate.h"
#include "action/Animation.h"
#include "base/Log.h"
#include "director/Director.h"
#include "frame/BaseScene.h"
#include "frame/GameControl.h"
#include "frame/HomeLayer.h"
#include "frame/MyGameScene.h"
#include "frame/NodeHelper.h"
#include "frame/PageData.h"
#include "frame/QkSystemFunction.h"
#include "frame/SingleTon.h"
#include "frame/SoundPlayer.h"
#include "frame/VbVisibleRect.h"
#include "photo/SharePeople.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "steps/ChooseLayer.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/LayoutReader.h"

using namespace engine;
using namespace namespaceVb;

bool AnimaLayer::isFirt = true;

namespace {

const std::string kDir = "image_ld/animation/";

Sprite* uncached(const char* name) { return NodeHelper::spriteCreateWithNoCache(kDir + name); }

// The texture goes through the cache, so pictures that are swapped again and again, such as the
// two eye pictures, are not read from disk at every swap.
SpriteFrame* frameOf(const char* name) {
    Texture2D* texture = TextureCache::getInstance()->addImage(kDir + name);
    return texture ? SpriteFrame::createWithTexture(texture) : nullptr;
}

// Shows the picture from the texture cache on the sprite; nothing when either is missing.
void show(Sprite* sprite, const char* name) {
    if (!sprite) return;
    if (SpriteFrame* frame = frameOf(name)) sprite->setSpriteFrame(frame);
}

// Adds the child when it was made, so a missing picture leaves a gap rather than a crash.
template <class T>
T* put(Node* parent, T* child, int z) {
    if (child) parent->addChild(child, z);
    return child;
}

}  // namespace

AnimaLayer* AnimaLayer::create() { return createInstance<AnimaLayer>(); }

bool AnimaLayer::init() {
    if (!ByBaseStep::init()) return false;
    if (!initBgSprite((kDir + "animation_background.jpg").c_str())) return false;
    // Has to be set before addHead and the layout test below, which both read it. The static flag
    // cannot serve them later, because it changes while the animation runs.
    intro = isFirt;
    glasses = mouth = stand = arm = beachDrink = nullptr;

    if (ParticleSystem* dots = ParticleSystem::create("particle/dot.plist")) {
        VbVisibleRect::setPosition(dots, 320, 530);
        addChild(dots, 0);
    }

    if (Sprite* sun = put(this, uncached("sunshine.png"), 2)) {
        // Pinned to the top and left edges, so the sun stays in the screen corner when the device
        // adds a margin. At 90 degrees in 3 seconds it takes 12 seconds for a full turn.
        VbVisibleRect::setPosition(sun, 0, 960, true, false, true);
        sun->runAction(RepeatForever::create(RotateBy::create(3, 90)));
    }

    scheduleOnce([this](float dt) { createCloud(dt); }, 0, "createCloud");

    if (Sprite* beach = put(this, uncached("animation_beach.png"), 3)) beach->setPosition(VbVisibleRect::getCenterOfScene());

    if (Sprite* leaf = put(this, uncached("leaf1.png"), 3)) {
        VbVisibleRect::setPosition(leaf, 394, 900, true, false, true);
        // The swing starts at the angle where each round ends, so the loop repeats without a jump.
        leaf->setRotation(2.5f);
        leaf->runAction(RepeatForever::create(Sequence::create(RotateTo::create(1, -2.5f), RotateTo::create(1, 2.5f))));
    }

    if (Sprite* crab = put(this, Sprite::create(kDir + "crab0.png"), 3)) {
        VbVisibleRect::setPosition(crab, 620, 300, false, false, false, true);
        SpriteFrame* first = frameOf("crab0.png");
        SpriteFrame* second = frameOf("crab1.png");
        // Without both pictures the crab is still shown but does not move. With them each frame
        // stays for half a second, so a round takes one second.
        if (first && second)
            crab->runAction(RepeatForever::create(Animate::create(Animation::createWithSpriteFrames({first, second}, 0.5f))));
    }

    if (Sprite* body = put(this, uncached("animation_body.png"), 3)) VbVisibleRect::setPosition(body, 278, 240.5f);

    // The head comes before the arm because both have z-order 4, where the later child is drawn on
    // top. The face parts at 5 lie over both, and the stand and the drink at 6 over those.
    addHead();

    arm = put(this, uncached("arm.png"), 4);
    if (arm) VbVisibleRect::setPosition(arm, 338, 345.5f);
    stand = put(this, uncached("stand0.png"), 6);
    if (stand) VbVisibleRect::setPosition(stand, 423.5f, 79);
    beachDrink = put(this, uncached("animation_frothymix.png"), 6);
    if (beachDrink) VbVisibleRect::setPosition(beachDrink, 412, 376);

    // The intro gets no layout, so `layoutRoot` stays null there and later code has to check it.
    if (!intro) {
        layoutRoot = ui::LayoutReader::widgetFromJsonFile("guiRes/share.json");
        if (layoutRoot)
            addChild(layoutRoot, 100);
        else
            log("AnimaLayer: no layout guiRes/share.json");
    }
    return true;
}

void AnimaLayer::addHead() {
    char name[32];
    std::snprintf(name, sizeof name, "myHead%d.png", 1);
    // Read past the cache, since the fitting popup writes a new face under the same file name and
    // a cached texture would still show the old one.
    Sprite* head = NodeHelper::spriteCreateWithNoCache(FileUtils::getInstance()->getWritablePath() + name);
    // The photo face needs both a readable file and a closing scene; otherwise the drawn head is
    // used with separate eyes, mouth and glasses. With the photo, `mouth` and `glasses` stay null
    // and the drinking animation skips them.
    if (head && !intro) {
        head->setRotation(30);
    } else {
        head = uncached("head.png");
        if (Sprite* eyes = put(this, Sprite::create(kDir + "eyes0.png"), 5)) {
            VbVisibleRect::setPosition(eyes, 422, 529.5f);
            // A blink: eyes1.png shows for 0.1 seconds in each round of 1.8. Capturing the bare
            // pointer works because the action runs on that very sprite and ends with it.
            eyes->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(1.7f), CallFunc::create([eyes] { show(eyes, "eyes1.png"); }), DelayTime::create(0.1f),
                CallFunc::create([eyes] { show(eyes, "eyes0.png"); }))));
        }
        mouth = put(this, uncached("mouth0.png"), 5);
        if (mouth) VbVisibleRect::setPosition(mouth, 385.5f, 474.5f);
        glasses = put(this, uncached("glass.png"), 5);
        if (glasses) VbVisibleRect::setPosition(glasses, 431.5f, 528);
    }
    if (put(this, head, 4)) VbVisibleRect::setPosition(head, 476, 545);
}

void AnimaLayer::createCloud(float) {
    // One random number feeds the picture, height, pause and speed. With r = 37 the cloud uses
    // cloud1.png at height 817, the next one follows after 2.7 seconds, and this one flies for 5.7
    // seconds.
    int r = std::rand();
    log("%d======", r);
    char name[64];
    std::snprintf(name, sizeof name, "image_ld/animation/cloud%d.png", r % 2);
    const float y = 780 + r % 100;
    const float pause = 1.0f + (r % 20) * 0.1f;
    // The next cloud is scheduled before this one is made, so a missing picture does not break the
    // chain. The action belongs to the layer and stops with it. Pauses run from 1.0 to 2.9 seconds
    // and flights from 4.0 to 5.9, so several clouds can be in the air at once.
    runAction(Sequence::create(DelayTime::create(pause), CallFunc::create([this] { createCloud(0); })));
    if (Sprite* cloud = put(this, Sprite::create(name), 2)) {
        VbVisibleRect::setPosition(cloud, 720, y, true, false, false, true);
        // Start and end are both pinned to the top, which keeps the flight level, while the right
        // and left pins put them outside the screen at any width. The sprite removes itself on
        // arrival, so clouds do not pile up.
        cloud->runAction(Sequence::create(MoveTo::create(4.0f + (r % 20) * 0.1f, VbVisibleRect::getRealPoint(-70, y, true, false, true)),
                                          RemoveSelf::create()));
    }
}

void AnimaLayer::onEnterTransitionDidFinish() {
    ByBaseStep::onEnterTransitionDidFinish();
    SingleTon<SoundPlayer>::getInstance()->playBackGroundMusic("sound/loading animation.mp3");

    if (arm) {
        const Size& size = arm->getContentSize();
        // The arm is to turn about the picture point (190, 165). Its world position is taken
        // before the anchor moves there, and the arm is then placed on that position, so it does
        // not jump.
        Vec2 pivot = arm->convertToWorldSpace(Vec2(190, 165));
        if (size.width > 0 && size.height > 0) arm->setAnchorPoint(Vec2(190 / size.width, 165 / size.height));
        arm->setPosition(arm->getParent()->convertToNodeSpace(pivot));
    }

    if (auto* share = dynamic_cast<ui::Button*>(layoutRoot ? ui::Helper::seekWidgetByName(layoutRoot, "public_btn_share") : nullptr)) {
        // The button's own press effect also changes its scale and would disturb the endless pulse
        // between 0.9 and 1.1.
        share->setPressedActionEnabled(false);
        share->setScale(0.9f);
        share->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.8f, 1.1f), ScaleTo::create(0.8f, 0.9f))));
    }
    startDrinking();
}

void AnimaLayer::startDrinking() {
    // The glasses slide up while the screen waits; with the photo face it only waits.
    if (glasses) glasses->runAction(MoveTo::create(1.2f, VbVisibleRect::getRealPoint(515.5f, 647)));
    // Times add up from the start: at 1.2 seconds the arm vanishes and the drink changes to its
    // held picture, at 1.9 the arm returns with the cup at -30 degrees, and at 2.3 it reaches the
    // mouth, which changes, and begins to rock by 10 degrees.
    runAction(Sequence::create(
        DelayTime::create(1.2f), CallFunc::create([this] {
            if (arm) arm->setVisible(false);
            show(beachDrink, "animation_frothymix_hold.png");
        }),
        DelayTime::create(0.7f), CallFunc::create([this] {
            if (arm) {
                show(arm, "arm_frothymix.png");
                arm->setRotation(-30);
                arm->setVisible(true);
                arm->runAction(Sequence::create(
                    RotateTo::create(0.4f, 0), CallFunc::create([this] {
                        show(mouth, "mouth1.png");
                        arm->runAction(RepeatForever::create(
                            Sequence::create(RotateTo::create(0.5f, -10), RotateTo::create(0.5f, 0))));
                    })));
            }
            if (beachDrink) beachDrink->setVisible(false);
            show(stand, "stand1.png");
            // The flag falls 1.9 seconds into the animation, not at creation, so a screen created
            // before that moment also counts as an intro. The home screen follows 3 seconds later,
            // at 4.9 seconds.
            if (isFirt) {
                isFirt = false;
                runAction(Sequence::create(DelayTime::create(3), CallFunc::create([this] { leaveIntro(); })));
            }
        })));
}

void AnimaLayer::leaveIntro() {
    QkSystemFunction::showNewsBlast(0);
    GameControl::getInstance()->setNextScene(BaseScene::create(HomeLayer::create()));
    GameControl::getInstance()->change(false, true);
}

void AnimaLayer::touchEnd(ui::Widget* widget) {
    if (widget && widget->getName() == "public_btn_share") shareSnapshot();
}

void AnimaLayer::shareSnapshot() {
    Size visible = Director::getInstance()->getVisibleSize();
    // The larger ratio makes the picture at least about 501 wide and 540 high while keeping the
    // screen's shape. A visible size of 640 × 960 gives a scale of about 0.783 and a picture of
    // roughly 501 × 751.
    const float s = std::max(501 / visible.width, 540 / visible.height);
    const int w = int(visible.width * s);
    const int h = int(visible.height * s);

    // An older picture in the file (the group picture of the character screen) must not stand in
    // for the beach should this snapshot fail to be written.
    const std::string path = sharing::sharePicturePath();
    FileUtils::getInstance()->removeFile(path);

    // Hidden for the drawing only, so the buttons do not appear in the shared picture.
    if (layoutRoot) layoutRoot->setVisible(false);
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (RenderTexture* target = RenderTexture::create(w, h, PixelFormat::RGBA8888, RenderTexture::DepthStencil::Depth24Stencil8)) {
        setAnchorPoint(Vec2::ZERO());
        setScale(s);
        target->begin();
        target->visit(this);
        target->end();
        // Visiting only queues the drawing; the renderer has to run before newImage reads the
        // pixels.
        renderer->render();
        if (Image* image = target->newImage(true)) {
            image->saveToFile(path, false);
            // The image from newImage belongs to the caller and has to be released here.
            image->release();
        }
        renderer->render();
    }
    setScale(1);
    if (layoutRoot) layoutRoot->setVisible(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));

    // Added after the snapshot and after the scale is back at 1, so the popup is neither in the
    // picture nor shrunk. Its z-order of 200 puts it above the share layout at 100.
    if (SharePeople* popup = SharePeople::create()) addChild(popup, 200);
}

void AnimaLayer::nextClick() {
    // The store is emptied before the flavour screen is created, so that screen already finds it
    // empty.
    PageData::clear();
    GameControl::getInstance()->setNextScene(MyGameScene::create(ChooseLayer::create()));
    ByBaseStep::nextClick();
}
