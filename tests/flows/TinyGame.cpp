/*
 * Runs a small game whose steps show in the log: launching puts the title layer on stage, a tap on
 * Play fades to the game layer, and the back key there opens a confirmation layer beside it in the
 * scene. Java reports a picked picture through a registered native function, which queues the work
 * for the engine thread. The queued function finds the caption through a file-wide pointer that
 * the game layer sets on entering and clears on leaving.
 */
#include "TinyGame.h"

#include <cstdlib>
#include <memory>
#include <thread>

#include "base/Log.h"
#include "director/Application.h"
#include "director/Director.h"
#include "director/Scheduler.h"
#include "director/TransitionFade.h"
#include "director/View.h"
#include "event/EventDispatcher.h"
#include "event/EventListenerKeyboard.h"
#include "event/EventListenerTouchOneByOne.h"
#include "java/JniHelper.h"
#include "java/SimJavaVM.h"
#include "platform/AudioEngine.h"
#include "render/Renderer.h"
#include "scene/Scene.h"

using namespace engine;

namespace tiny {

namespace {

// Set at launch, before the first scene runs; albumResult compares its own thread with it.
std::thread::id s_engineThread;
// Not owning, and null while no game layer is on stage.
GameLayer* s_gameOnStage = nullptr;

Scene* sceneWith(Layer* layer) {
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

// Fits only static Java methods that take one boolean and return void. When the lookup fails it
// returns quietly and the game goes on.
void callStatic(const char* className, const char* method, const char* signature, bool arg) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, className, method, signature)) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jboolean>(arg));
    // A local reference otherwise lasts until control returns to Java, so repeated calls from a
    // long-running native thread would pile them up.
    info.env->DeleteLocalRef(info.classID);
}

// Runs on whichever thread Java calls from, so it only copies the path and logs here; nodes are
// touched later, on the engine thread.
void albumResult(JNIEnv* env, jobject, jstring path) {
    const char* chars = env->GetStringUTFChars(path, nullptr);
    std::string chosen = chars;
    env->ReleaseStringUTFChars(path, chars);
    bool javaThread = std::this_thread::get_id() != s_engineThread;
    log("tiny: album reported on the %s thread", javaThread ? "Java" : "engine");
    // "/a/b/pic.png" gives "pic.png". Without a slash, npos + 1 wraps to 0 and the whole string is
    // kept.
    std::string name = chosen.substr(chosen.find_last_of('/') + 1);
    // The name is captured by value because this function may have returned before the queued one
    // runs. The stage pointer is read inside it, so a result that finds no game layer is dropped.
    Director::getInstance()->getScheduler()->performFunctionInEngineThread([name] {
        Node* caption = s_gameOnStage ? s_gameOnStage->getChildByName("caption") : nullptr;
        if (auto* text = dynamic_cast<Caption*>(caption)) text->setText("picked " + name);
    });
}

class TinyApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        director->getOpenGLView()->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
        s_engineThread = std::this_thread::get_id();
        log("tiny: launched");
        director->runWithScene(sceneWith(createInstance<TitleLayer>()));
        return true;
    }
    void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { Director::getInstance()->startAnimation(); }
};

}  // namespace

Button* Button::create(const std::string& label, const Size& size, std::function<void()> pressed) {
    return createInstance<Button>(label, size, std::move(pressed));
}

bool Button::init(const std::string& label, const Size& size, std::function<void()> pressed) {
    if (!Node::init()) return false;
    _label = label;
    _pressed = std::move(pressed);
    setContentSize(size);
    // Positions name the centre: Play, 200 by 100 at (320, 480), spans 220 to 420 across and 430
    // to 530 up. Node space still starts at the corner, hence the hit tests from (0, 0).
    setAnchorPoint(Vec2(0.5f, 0.5f));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        Vec2 p = convertToNodeSpace(touch->getLocation());
        // Returning false leaves the touch to other listeners, so a hidden button neither reacts
        // nor swallows.
        return isVisible() && Rect(Vec2(), getContentSize()).containsPoint(p);
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        Vec2 p = convertToNodeSpace(touch->getLocation());
        // A finger that slides off before lifting presses nothing. The check on _pressed matters
        // because calling an empty std::function throws.
        if (Rect(Vec2(), getContentSize()).containsPoint(p) && _pressed) _pressed();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Button::draw(Renderer* renderer, const AffineTransform& nodeToTarget) {
    renderer->fillRect(Rect(Vec2(), getContentSize()), nodeToTarget, Color4B(240, 120, 40, 255));
}

Caption* Caption::create(const std::string& text) { return createInstance<Caption>(text); }

// Caption has no drawing of its own; its text is read through getDescriptionText.
bool Caption::init(const std::string& text) {
    _text = text;
    return Node::init();
}

bool TitleLayer::init() {
    if (!Layer::init()) return false;
    setName("title");
    // Added before the button but drawn above it: drawing order is by z.
    Caption* note = Caption::create("Frothy test");
    note->setName("note");
    note->setPosition(320, 800);
    addChild(note, 1);
    Button* play = Button::create("Play", Size(200, 100), [] {
        AudioEngine::getInstance()->playEffect("sfx/tap.mp3");
        log("tiny: play tapped");
        Scene* next = sceneWith(createInstance<GameLayer>());
        Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    });
    play->setName("play");
    play->setTag(7);
    play->setPosition(320, 480);
    addChild(play, 0);
    // A knob that follows the finger and tells how many moves it got.
    Node* knob = Node::create();
    knob->setName("knob");
    knob->setContentSize(Size(60, 60));
    knob->setAnchorPoint(Vec2(0.5f, 0.5f));
    knob->setPosition(100, 150);
    addChild(knob);
    auto* drag = EventListenerTouchOneByOne::create();
    // Shared by the handlers, which outlive init; a captured plain int would give each handler its
    // own count.
    auto moves = std::make_shared<int>(0);
    drag->onTouchBegan = [knob, moves](Touch* touch, Event*) {
        *moves = 0;
        // The box is in the layer's coordinates, 70 to 130 across and 120 to 180 up at the start.
        return knob->getBoundingBox().containsPoint(touch->getLocation());
    };
    drag->onTouchMoved = [knob, moves](Touch* touch, Event*) {
        ++*moves;
        knob->setPosition(touch->getLocation());
    };
    drag->onTouchEnded = [moves](Touch*, Event*) { log("tiny: knob released after %d moves", *moves); };
    drag->onTouchCancelled = [](Touch*, Event*) { log("tiny: knob let go"); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(drag, knob);
    // The back key on the title ends the game, as an exit dialog's yes does.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::Back) return;
        log("tiny: bye");
        std::exit(0);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // Same label as the visible Play but higher in z, so a search by label that ignored visibility
    // could pick this one.
    Button* hidden = Button::create("Play", Size(40, 40), [] { log("tiny: the hidden button was pressed"); });
    hidden->setVisible(false);
    addChild(hidden, 5);
    return true;
}

bool GameLayer::init() {
    if (!Layer::init()) return false;
    setName("game");
    Caption* caption = Caption::create("waiting for a picture");
    caption->setName("caption");
    addChild(caption);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        if (code != EventKeyboard::KeyCode::Back || !getParent()) return;
        // The name check keeps a second back press from stacking another layer; it relies on the
        // name ConfirmLayer::init sets.
        if (!getParent()->getChildByName("confirm")) getParent()->addChild(createInstance<ConfirmLayer>());
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void GameLayer::onExit() {
    // Clears only its own entry, so a game layer that entered meanwhile stays registered.
    if (s_gameOnStage == this) s_gameOnStage = nullptr;
    Layer::onExit();
}

void GameLayer::onEnter() {
    Layer::onEnter();
    s_gameOnStage = this;
    callStatic("com/common/jdview/Jd_glView", "setMultTouch", "(Z)V", true);
}

bool ConfirmLayer::init() {
    if (!Layer::init()) return false;
    setName("confirm");
    Button* yes = Button::create("Yes", Size(160, 80), [this] {
        log("tiny: confirmed");
        // Comes last because removal may free this layer, button included.
        removeFromParent();
    });
    yes->setPosition(320, 400);
    addChild(yes);
    return true;
}

void appInit(JNIEnv* env, jobject) {
    SimJavaVM::from(env)->registerNative("Java_com_common_alumn_AlumnAdapter_resultPath",
                                         reinterpret_cast<void*>(&albumResult));
    new TinyApp();
}

}  // namespace tiny
