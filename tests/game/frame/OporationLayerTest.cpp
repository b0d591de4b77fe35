/*
 * Checks the host layer that shows one step at a time and swaps in a queued one when its Next
 * button is pressed. Each ProbeStep writes its hooks and its destruction into a list shared with
 * the fixture, so a test can compare the exact order of events; takeCalls empties that list
 * between phases. runHost supplies a host inside a running GameScene. Some objects are let go only
 * when a frame passes, so h.step() often stands between an action and the check that something was
 * freed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ControlTestSupport.h"
#include "frame/GameScene.h"
#include "frame/OporationLayer.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"
#include "widgets/EventSprite.h"

using namespace engine;
using namespace flowtest;

namespace {

constexpr const char* kNextPicture = "guiRes/studio_ui/public/btn_next.png";
constexpr const char* kBgA = "bgload2.png";
constexpr const char* kBgB = "favorite_bg.png";

// A step that writes every hook the host calls, and its own end, into a shared list.
class ProbeStep : public BaseStepLayer {
public:
    static ProbeStep* make(const std::string& name, std::shared_ptr<std::vector<std::string>> calls) {
        ProbeStep* step = createInstance<ProbeStep>();
        step->name = name;
        // The hooks and the destructor write through this pointer without a null check, so a step
        // has to come from make, which sets it before anyone else sees the step.
        step->calls = calls;
        return step;
    }
    // This record tells a step that was really let go from one that is off the stage but still
    // held.
    ~ProbeStep() override { calls->push_back("freed " + name); }
    void stepEnd() override { calls->push_back("stepEnd " + name); }
    void onResume() override { calls->push_back("onResume " + name); }
    void onDestroy() override { calls->push_back("onDestroy " + name); }

    std::string name;
    // Shared: a step may outlive the test body until the engine is torn down.
    std::shared_ptr<std::vector<std::string>> calls;
};

class StepHost : public FlowFixture {
protected:
    // A running GameScene with a host that has its Next button at (320, 100).
    OporationLayer* runHost() {
        scene = GameScene::create();
        OporationLayer* host = OporationLayer::create();
        scene->setOper(host);
        host->setNextBtn(kNextPicture, Vec2(320, 100));
        h.run(scene);
        return host;
    }
    ProbeStep* step(const std::string& name) { return ProbeStep::make(name, calls); }
    // Takes the records out but leaves the same vector object in place, so living steps go on
    // writing to it and the next check sees just what happened since.
    std::vector<std::string> takeCalls() { return std::exchange(*calls, {}); }

    // Null until runHost or the test itself creates a scene. It is a plain pointer and does not
    // keep the scene alive.
    GameScene* scene = nullptr;
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
};

TEST_F(StepHost, NextButtonIsMadeOnceAndShowsOnlyWhileAStepIsQueued) {
    OporationLayer* host = runHost();
    EventSprite* button = host->getNextBtn();
    ASSERT_NE(button, nullptr);
    // The second call brings another picture and place, yet the button and its position stay those
    // of the first call.
    host->setNextBtn("guiRes/studio_ui/popup/popup_bg.png", Vec2(10, 10));
    EXPECT_EQ(host->getNextBtn(), button);
    EXPECT_EQ(button->getTag(), 9999);
    EXPECT_EQ(button->getLocalZOrder(), 600);
    EXPECT_EQ(button->getPosition(), Vec2(320, 100));
    EXPECT_FALSE(button->isVisible());

    h.tap(Vec2(320, 100));  // hidden and disabled: nothing queued, nothing happens
    EXPECT_EQ(host->getCurrentStep(), nullptr);

    ProbeStep* first = step("A");
    host->setNextStep(first);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnable());
    h.tap(Vec2(320, 100));
    EXPECT_EQ(host->getCurrentStep(), first);
    EXPECT_EQ(first->getParent(), host);
    // The queued step has become the current one, so the queue is empty again and the button
    // hides.
    EXPECT_FALSE(button->isVisible());
    // The press that made the swap reaches nothing else; input is back at the next action update.
    EXPECT_FALSE(inputOn());
    h.step();
    EXPECT_TRUE(inputOn());
}

TEST_F(StepHost, SwapEndsTheOldStepBeforeResumingTheNewOneAndDropsUnusedTextures) {
    OporationLayer* host = runHost();
    host->doFirstStep(step("A"));
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"onResume A"}));
    h.step(2);

    // A step queued over another: the earlier one is destroyed and let go.
    host->setNextStep(step("B"));
    ProbeStep* c = step("C");
    host->setNextStep(c);
    h.step();
    // B was queued but never shown, so it gets onDestroy without onResume or stepEnd before it.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"onDestroy B", "freed B"}));
    // The queued, the current and null change nothing.
    for (BaseStepLayer* same : {static_cast<BaseStepLayer*>(c), host->getCurrentStep(),
                                static_cast<BaseStepLayer*>(nullptr)})
        host->setNextStep(same);
    EXPECT_EQ(host->getNextStep(), c);
    EXPECT_TRUE(calls->empty());

    TextureCache::getInstance()->addImage(kBgB);  // in the cache, used by nobody
    ASSERT_NE(TextureCache::getInstance()->getTextureForKey(kBgB), nullptr);
    // 9999 is the Next button's tag. Calling the handler directly makes the swap happen without a
    // tap, and null serves for the other two arguments.
    host->touchEnd(nullptr, 9999, nullptr);
    // The old step is ended, destroyed and freed before the new one resumes, all within the one
    // call, so the two are never active together.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"stepEnd A", "onDestroy A", "freed A", "onResume C"}));
    // The swap empties the cache of pictures nobody holds, so one loaded ahead for a later step
    // must be held by something to survive it.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(kBgB), nullptr);
    EXPECT_EQ(host->getCurrentStep(), c);
    EXPECT_EQ(host->getNextStep(), nullptr);

    host->touchEnd(nullptr, 9999, nullptr);  // nothing queued
    EXPECT_TRUE(calls->empty());
    EXPECT_EQ(host->getCurrentStep(), c);
}

TEST_F(StepHost, EatingStepStandsInForTheCurrentStepAndGoesAwayOnBack) {
    OporationLayer* host = runHost();
    ProbeStep* current = step("A");
    host->doFirstStep(current);
    h.step(2);
    // Drops the "onResume A" record, so that the next check sees only what the eating step causes.
    takeCalls();

    ProbeStep* eating = step("E");
    host->endToEatLayer(eating);
    // The current step gets neither stepEnd nor onDestroy here: it just leaves the tree, and the
    // host's reference keeps it alive for the way back.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"onResume E"}));
    EXPECT_EQ(current->getParent(), nullptr);
    EXPECT_EQ(eating->getParent(), host);
    EXPECT_EQ(host->getCurrentStep(), current);  // still held

    host->backToDecorationLayer();
    h.step();
    // An eating step is freed without stepEnd or onDestroy, unlike a step that is swapped out, and
    // the returning step gets no second onResume.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"freed E"}));
    EXPECT_EQ(host->getEatingStep(), nullptr);
    EXPECT_EQ(current->getParent(), host);
    EXPECT_EQ(effectsPlayed("sound/previous page.mp3"), 1u);

    // Back with no eating step leaves the current step where it is.
    h.log().clear();
    host->backToDecorationLayer();
    EXPECT_EQ(current->getParent(), host);
    // This message stands for a node added while it already has a parent, so a count of 0 shows
    // that the current step was not added again.
    EXPECT_EQ(h.log().count("addChild: the child already has a parent"), 0u);
}

TEST_F(StepHost, BackgroundIsMadeOnceThenOnlyItsPictureChanges) {
    OporationLayer* host = runHost();
    host->setBgPath(kBgA);
    Sprite* bg = host->getBackground();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getParent(), host);
    // An order of -1 puts the picture behind children of order 0 and above, such as the Next
    // button at 600.
    EXPECT_EQ(bg->getLocalZOrder(), -1);
    EXPECT_EQ(bg->getPosition(), namespaceVb::VbVisibleRect::getCenterOfScene());
    EXPECT_FLOAT_EQ(bg->getScale(), namespaceVb::VbVisibleRect::getRealDesignScale());
    EXPECT_EQ(bg->getContentSize(), Size(720, 1136));

    // The same sprite takes the new texture, and its size follows the picture: 720 x 1136 becomes
    // 200 x 200.
    host->setBgTex(TextureCache::getInstance()->addImage(kBgB));
    EXPECT_EQ(host->getBackground(), bg);
    EXPECT_EQ(bg->getContentSize(), Size(200, 200));

    // A picture that cannot be read keeps the background as it was.
    host->setBgPath("no/such/picture.png");
    host->setBgTex(nullptr);
    EXPECT_EQ(host->getBackground(), bg);
    EXPECT_EQ(bg->getContentSize(), Size(200, 200));
}

TEST_F(StepHost, SceneHoldsOneHostAndLetsTheOldOneGo) {
    scene = GameScene::create();
    OporationLayer* first = OporationLayer::create();
    scene->setOper(first);
    // Setting the host that is already there must neither add it twice nor take it away.
    scene->setOper(first);
    EXPECT_EQ(scene->getChildren().size(), 1u);
    h.run(scene);

    OporationLayer* second = OporationLayer::create();
    scene->setOper(second);
    h.step();
    EXPECT_EQ(h.log().count("oporate delete"), 1u);  // the first host left the scene and is gone
    EXPECT_EQ(scene->getCurentLayer(), second);
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_EQ(scene->getChildren()[0], second);

    scene->setOper(nullptr);
    h.step();
    // The log is not cleared in between, so the count adds up: one for the first host, two once
    // the second has gone as well.
    EXPECT_EQ(h.log().count("oporate delete"), 2u);
    EXPECT_TRUE(scene->getChildren().empty());

    // Another scene takes the game scene's place, and the game scene is freed within the next two
    // frames. The fixture's scene pointer must not be used after that.
    h.run(BaseScene::create(nullptr));
    h.step(2);
    EXPECT_EQ(h.log().count("delete gameScene"), 1u);
}

TEST_F(StepHost, ControllerReachesTheHostOnlyWhenAGameSceneRuns) {
    startWith(ProbeScreen::make());
    EXPECT_EQ(control->isOperateLayer(), nullptr);
    ProbeStep* unused = step("X");
    control->endStep(unused);  // no host: the step is not kept
    control->setOperateBg(kBgA);
    h.step();
    // X never reached a host, so no hook was called and only its destructor left a record.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"freed X"}));

    OporationLayer* host = runHost();
    EXPECT_EQ(control->isOperateLayer(), host);
    ProbeStep* queued = step("Q");
    control->endStep(queued);
    EXPECT_EQ(host->getNextStep(), queued);
    control->setOperateBg(kBgA);
    ASSERT_NE(host->getBackground(), nullptr);
    // The controller accepts a path or a texture, and both end up in the host's one background
    // sprite.
    control->setOperateBg(TextureCache::getInstance()->addImage(kBgB));
    EXPECT_EQ(host->getBackground()->getContentSize(), Size(200, 200));
}

TEST_F(StepHost, AHostTakenAwayBeforeItsNextUpdateGivesInputBack) {
    OporationLayer* host = runHost();
    host->doFirstStep(step("A"));
    // doFirstStep switches input off and leaves switching it on to a later action. An action of a
    // host that has left the scene would not run, so input would stay off for good if leaving did
    // not restore it.
    EXPECT_FALSE(inputOn());
    scene->setOper(nullptr);  // gone before the action that switches input on again could run
    EXPECT_TRUE(inputOn());
    h.step();
    // A goes together with its host, without stepEnd or onDestroy.
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"onResume A", "freed A"}));
    EXPECT_EQ(h.log().count("oporate delete"), 1u);
}

}  // namespace
