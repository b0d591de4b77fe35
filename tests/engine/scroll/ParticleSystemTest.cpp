/*
 * Runs particle emitters read from plist files on a small screen and checks how many particles
 * live, where they are drawn and when the emitter goes away. Each test writes its emitter file
 * into a fresh folder, creates the system from it, puts it in the scene and lets time pass through
 * the harness. Results are read from the system's getters, from the log or from the pixels on
 * screen. The last test reads the game's own emitter files instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Random.h"
#include "director/Director.h"
#include "director/View.h"
#include "platform/FileUtils.h"
#include "render/Image.h"
#include "render/RenderTarget.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "support/Harness.h"
#include "support/Pixels.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;  // key, value element

// A 64 × 96 screen of one pixel per point, a scene on stage and a fresh asset folder holding
// "red.png" and "green.png" (4 × 4, opaque).
class Particles : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        writePicture("red.png", 255, 0, 0);
        writePicture("green.png", 0, 255, 0);
        scene = Scene::create();
        harness.run(scene);
    }
    // Each test writes its own "red.png", so a texture left in the shared cache would carry over
    // into tests with another folder.
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::destroyInstance();
    }

    void writePicture(const std::string& file, uint8_t r, uint8_t g, uint8_t b) {
        ASSERT_TRUE(test::solidImage(4, 4, {r, g, b, 255})->saveToFile(dir.path(file)));
    }

    // An emitter file with these keys; the texture is "red.png" unless given.
    std::string writeEmitter(const std::string& file, Keys keys) {
        // The list is taken by value, so adding the default texture does not change the caller's
        // keys. The values go into the file as they are, and must therefore be complete plist
        // elements.
        bool hasTexture = false;
        for (auto& [k, v] : keys) hasTexture = hasTexture || k == "texture";
        if (!hasTexture) keys.emplace_back("texture", "<string>red.png</string>");
        std::ofstream out(dir.path(file));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (auto& [k, v] : keys) out << "  <key>" << k << "</key>" << v << "\n";
        out << "</dict>\n</plist>\n";
        return file;
    }

    // Straight RGBA of the screen pixel that covers the point (x, y).
    static std::vector<uint8_t> screenPixel(const Image* image, int x, int y) {
        // Points count y upwards and image rows count downwards: on the 96-row screen, y = 30 is
        // row 65. This holds only while one point is one pixel.
        const uint8_t* p = image->getData() + (size_t(image->getHeight() - 1 - y) * image->getWidth() + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    static Image* screen() { return Director::getInstance()->getOpenGLView()->getRenderTarget()->readImage(); }

    test::Harness harness{{64, 96}, {64, 96}};
    test::TestFolder dir;
    Scene* scene = nullptr;
};

// to_string writes plain decimals with six places and no exponent, so 0.2 becomes 0.200000 and a
// huge value is written out digit by digit.
std::string real(double v) { return "<real>" + std::to_string(v) + "</real>"; }
std::string integer(int v) { return "<integer>" + std::to_string(v) + "</integer>"; }
std::string colour(double r, double g, double b, double a) {
    return "<array>" + real(r) + real(g) + real(b) + real(a) + "</array>";
}

// One still, opaque particle of 4 points at the emitter's origin that lives for ever.
Keys stillParticle() {
    // At 100 a second the single particle is due after 0.01 s, and a life of 1000 s outlasts any
    // test. "maxParticles" has to stay the first entry, because FollowTheGameSeed replaces it by
    // position.
    return {{"maxParticles", integer(1)}, {"emissionRate", real(100)},        {"life", real(1000)},
            {"startSize", real(4)},       {"startColor", colour(1, 1, 1, 1)}, {"endColor", colour(1, 1, 1, 1)}};
}

}  // namespace

TEST_F(Particles, EmitByThemselvesAtTheirRateUpToTheirMaximumOnceOnStage) {
    auto* system = ParticleSystem::create(writeEmitter(
        "steady.plist", {{"maxParticles", integer(5)}, {"emissionRate", real(10)}, {"life", real(10)}}));
    ASSERT_NE(system, nullptr);
    // Keeps the system alive through the frames that run before the scene takes a reference to it.
    RefPtr<ParticleSystem> keep(system);
    EXPECT_TRUE(system->isActive());

    harness.step(30);  // not on stage yet: nothing runs
    EXPECT_EQ(system->getParticleCount(), 0u);

    scene->addChild(system);
    harness.advance(0.25);
    // A quarter of a second at 10 a second makes 2.5, and only whole particles are born. One more
    // second would bring the total to 12, so the maximum of 5 takes over.
    EXPECT_EQ(system->getParticleCount(), 2u);
    harness.advance(1);
    EXPECT_EQ(system->getParticleCount(), 5u);

    system->stopSystem();
    harness.advance(1);
    EXPECT_FALSE(system->isActive());
    // The oldest particle is a little over 2 seconds old here and lives for 10, so none may have
    // gone by age.
    EXPECT_EQ(system->getParticleCount(), 5u) << "stopping lets the living particles live on";

    system->resetSystem();
    // Resetting clears the particles at once, without waiting for a frame, and starts the emission
    // again after the stop.
    EXPECT_EQ(system->getParticleCount(), 0u);
    harness.advance(0.25);
    EXPECT_EQ(system->getParticleCount(), 2u);
}

TEST_F(Particles, EndAfterTheirDurationAndRemoveThemselvesWhenTheFileSaysSo) {
    for (bool removeWhenDone : {true, false}) {
        SCOPED_TRACE(removeWhenDone ? "removes itself" : "stays");
        auto* system = ParticleSystem::create(writeEmitter(
            "burst.plist", {{"maxParticles", integer(50)},
                            {"emissionRate", real(20)},
                            {"duration", real(0.2)},
                            {"life", real(0.3)},
                            {"removeWhenDone", removeWhenDone ? "<true/>" : "<false/>"}}));
        ASSERT_NE(system, nullptr);
        // When the system removes itself, the scene's reference goes with it. This one lets the
        // test go on asking it for its count and parent.
        RefPtr<ParticleSystem> keep(system);
        scene->addChild(system);

        // Emission ends at 0.2 s, but a particle born at 0.1 s lives until 0.4 s, so some are
        // still alive here. A finished emitter has to stay in the scene until they are gone.
        harness.advance(0.3);
        EXPECT_FALSE(system->isActive());
        EXPECT_GT(system->getParticleCount(), 0u);
        EXPECT_EQ(system->getParent(), scene);

        // The last birth is at about 0.2 s and its life ends at about 0.5 s, well before the 0.7 s
        // reached here.
        harness.advance(0.4);
        EXPECT_EQ(system->getParticleCount(), 0u);
        EXPECT_EQ(system->getParent(), removeWhenDone ? nullptr : scene);
        // Needed for the system that stays, so that it does not linger in the scene. The other one
        // has no parent any more, and the call must then do nothing.
        system->removeFromParent();
    }
}

TEST_F(Particles, CanBeRemovedInTheMiddleOfEmitting) {
    // With 60 born a second and a life of 0.9 s, about 54 are alive at a time. That is far below
    // the maximum of 150, so the emitter is still producing when it is removed.
    const std::string file = writeEmitter("stream.plist", {{"maxParticles", integer(150)},
                                                           {"emissionRate", real(60)},
                                                           {"life", real(0.9)},
                                                           {"speed", real(60)},
                                                           {"angle", real(270)},
                                                           {"gravityY", real(-600)},
                                                           {"startSize", real(6)}});
    for (bool fromATimer : {false, true}) {
        SCOPED_TRACE(fromATimer ? "from a timer inside a frame" : "between frames");
        auto* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        system->setPosition(32, 80);
        scene->addChild(system, 5);  // the scene holds the only reference
        harness.step(20);
        ASSERT_GT(system->getParticleCount(), 0u);
        if (fromATimer) {
            // The timer belongs to the scene, so it does not depend on the system it removes. The
            // captured plain pointer is used once, and removal may destroy the system in the
            // middle of a frame.
            scene->scheduleOnce([system](float) { system->removeFromParent(); }, 0, "end of pour");
        } else {
            system->removeFromParent();
        }
        // Further frames would reveal an update or a draw that still reaches for the removed
        // system.
        harness.step(30);
        EXPECT_TRUE(scene->getChildren().empty());
    }
}

TEST_F(Particles, DrawTheirPictureWhereTheyLive) {
    struct Case {
        ParticleSystem::PositionType type;
        int xAfterTheEmitterMoves;
    };
    // After the move from x = 20 to x = 40, a relative particle goes along to 40 while a free one
    // stays at 20.
    const Case cases[] = {{ParticleSystem::PositionType::RELATIVE, 40}, {ParticleSystem::PositionType::FREE, 20}};
    const std::string file = writeEmitter("still.plist", stillParticle());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == ParticleSystem::PositionType::FREE ? "free" : "relative");
        auto* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::RELATIVE) << "what the files mean";
        system->setPositionType(c.type);
        system->setPosition(20, 30);
        scene->addChild(system);
        harness.step(2);
        Image* image = screen();
        EXPECT_EQ(screenPixel(image, 19, 29), (std::vector<uint8_t>{255, 0, 0, 255}));
        // Centred on x = 20, the particle covers columns 18 to 21, so 19 is inside and 23 is
        // outside.
        EXPECT_EQ(screenPixel(image, 23, 29)[3], 0) << "4 points wide, centred on the emitter";

        system->setPosition(40, 30);
        // The particle was born with the red picture. Seeing green below shows that a new texture
        // also applies to particles already alive.
        system->setTexture(TextureCache::getInstance()->addImage("green.png"));
        harness.step();
        image = screen();
        EXPECT_EQ(screenPixel(image, c.xAfterTheEmitterMoves, 30), (std::vector<uint8_t>{0, 255, 0, 255}));
        // 60 - x turns 40 into 20 and 20 into 40, which is the place where the particle must not
        // be.
        EXPECT_EQ(screenPixel(image, 60 - c.xAfterTheEmitterMoves, 30)[3], 0);
        system->removeFromParent();
    }
}

TEST_F(Particles, FollowTheGameSeed) {
    Keys sparkle = stillParticle();
    // One particle per picture could look alike for two seeds; thirty, scattered by the variances,
    // make that very unlikely.
    sparkle[0] = {"maxParticles", integer(30)};
    sparkle.emplace_back("positionVarianceX", real(28));
    sparkle.emplace_back("positionVarianceY", real(40));
    const std::string file = writeEmitter("sparkle.plist", sparkle);
    auto picture = [&](unsigned seed) {
        // Seeding comes before the system is created, so every random number it draws follows from
        // the seed.
        seedRandom(seed);
        auto* system = ParticleSystem::create(file);
        system->setPosition(32, 48);
        scene->addChild(system);
        harness.step(30);
        Image* image = screen();
        std::vector<uint8_t> pixels(image->getData(), image->getData() + image->getDataLen());
        // A system left in the scene would also show up in the next picture and make equal seeds
        // look different.
        system->removeFromParent();
        return pixels;
    };
    const auto first = picture(11);
    EXPECT_EQ(picture(11), first);
    EXPECT_NE(picture(12), first);
}

TEST_F(Particles, RefuseFilesThatAreNoEmitter) {
    // A well-formed plist whose root is an array, so it has no keys to read. writeEmitter cannot
    // be used for it, as it always writes a dict.
    std::ofstream(dir.path("list.plist")) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>";
    writeEmitter("bare.plist", {{"texture", "<string></string>"}, {"life", real(1)}});
    for (const char* file : {"missing.plist", "list.plist", "bare.plist"}) {
        SCOPED_TRACE(file);
        harness.log().clear();
        EXPECT_EQ(ParticleSystem::create(file), nullptr);
        bool named = false;
        // Any line that mentions the file will do, so the loader is free to log more than one.
        for (const std::string& line : harness.log().texts()) named = named || line.find(file) != std::string::npos;
        EXPECT_TRUE(named) << "a log line names the file";
    }
}

// Counts and sizes far beyond any emitter's are clamped, and what is no number takes the default,
// each with one line naming the file and the key; the rest of the file is read as it is.
TEST_F(Particles, ClampNumbersOutOfRangeWithALogLineEach) {
    harness.log().clear();
    auto* system = ParticleSystem::create(
        writeEmitter("wild.plist", {{"maxParticles", integer(1000000000)},
                                    {"speed", "<real>nan</real>"},
                                    {"gravityY", real(-1e30)},
                                    {"startSize", real(5000)},
                                    {"startColor", "<array><real>1</real><real>5</real></array>"},
                                    {"life", real(2)}}));
    ASSERT_NE(system, nullptr);
    RefPtr<ParticleSystem> keep(system);
    EXPECT_EQ(system->getTotalParticles(), 500);
    EXPECT_EQ(system->getSpeed(), 0);
    EXPECT_EQ(system->getGravity().y, -1e6f);
    EXPECT_EQ(system->getStartSize(), 256);
    // The array gives green as 5, which is clamped to 1, and stops after two components. Together
    // this may cost only one log line, since five are expected for five keys.
    EXPECT_EQ(system->getStartColor().g, 1);
    EXPECT_EQ(system->getLife(), 2);
    const std::vector<std::string> lines = harness.log().texts();
    ASSERT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
    const char* keys[] = {"\"maxParticles\"", "\"speed\"", "\"gravityY\"", "\"startSize\"", "\"startColor\""};
    // Lines and keys are matched by position, so the order in which the keys are reported is
    // checked too.
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("wild.plist"), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find(keys[i]), std::string::npos) << lines[i];
    }
}

TEST_F(Particles, ReadEveryEmitterOfTheGame) {
    // Replaces the fixture's folder, so the emitters and the pictures they use must all be found
    // among the game's assets.
    FileUtils::getInstance()->setSearchPaths({std::string(FROTHY_SOURCE_DIR) + "/assets/pack"});
    struct Case {
        const char* file;
        float duration;
        bool removeWhenDone;
        bool additive;
    };
    const Case cases[] = {
        {"particle/knifeParticl.plist", -1, false, true}, {"particle/washEnd.plist", 0.3f, true, true},
        {"particle/milkParticle.plist", -1, false, false}, {"particle/milkParticle2.plist", -1, false, false},
        {"particle/sugarParticle.plist", 0.8f, true, false}, {"particle/iceParticle.plist", 1, true, true},
        {"particle/dot.plist", -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto* system = ParticleSystem::create(c.file);
        ASSERT_NE(system, nullptr);
        // Values such as 0.3 and 0.8 have no exact binary form, so the comparison allows for float
        // rounding.
        EXPECT_FLOAT_EQ(system->getDuration(), c.duration);
        EXPECT_EQ(system->isAutoRemoveOnFinish(), c.removeWhenDone);
        EXPECT_EQ(system->isBlendAdditive(), c.additive);
        EXPECT_TRUE(system->isActive());
    }
}
