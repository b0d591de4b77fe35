// The five skeletons and the seven particle lists, read by the engine's own loaders: the
// armature names, movements and bones the screens play and touch, and emitters that run as long
// as the screens expect.
#include <algorithm>
#include <cmath>

#include "PackTest.h"
#include "armature/Armature.h"
#include "armature/Bone.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"

namespace packtest {
namespace {

using engine::ArmatureData;
using engine::ArmatureDataManager;

// One row per skeleton: the file to load, the armature name it must define, and what must be found
// in it. An empty movement list switches the test to checking movement 0 instead; an empty bone
// list asks for nothing.
struct SkeletonCase {
    const char* file;
    const char* armature;
    std::vector<const char*> movements;  // each must loop: the screens wait for its loop completion
    std::vector<const char*> bones;      // bones whose displays the game changes
};

const SkeletonCase kSkeletons[] = {
    {"npc1/NewAnimation1.ExportJson", "NewAnimation1", {"1_s", "2", "3", "4", "5"}, {"face_1", "btn"}},
    {"npc2/NewAnimation2.ExportJson", "NewAnimation2", {"1_s", "2", "3", "4", "5"}, {"face_1", "btn"}},
    {"npc3/NewAnimation3.ExportJson", "NewAnimation3", {"1_s", "2", "3", "4", "5"}, {"face_1", "btn"}},
    {"homAnimal/PLUMO1043.ExportJson", "PLUMO1043", {"in", "stand by", "out"}, {"play"}},
    {"guiRes/plumo/plumo.ExportJson", "plumo", {}, {}},
};

// Indexes of the bone and every bone below it.
std::vector<int> subtree(const ArmatureData& data, int bone) {
    // The list is both result and work queue. With parents {-1, 0, 0, 1}, bone 0 gives {0}, then
    // {0, 1, 2}, then {0, 1, 2, 3}. The bone itself stays first, which the face test relies on
    // when it erases the first entry.
    std::vector<int> out{bone};
    // The size is read again on every pass because the list grows inside the loop, and indexes are
    // used because push_back can invalidate iterators. The parent links must not form a loop, or
    // the list would grow without end.
    for (size_t i = 0; i < out.size(); ++i) {
        for (size_t b = 0; b < data.bones.size(); ++b) {
            if (data.bones[b].parent == out[i]) out.push_back(static_cast<int>(b));
        }
    }
    return out;
}

// Shared steps for the skeleton tests: registering a file and checking that its keyframes leave
// given bones alone.
class PackSkeletons : public PackTest {
protected:
    // Returns null after recording a failure, so callers must test the result before using it. The
    // checks are EXPECT ones because a fatal assertion can only be used in a function returning
    // void.
    std::shared_ptr<const ArmatureData> registered(const SkeletonCase& c) {
        // The streamed takeLog() is evaluated only when the expectation fails.
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo(c.file)) << takeLog();
        auto data = ArmatureDataManager::getInstance()->getArmatureData(c.armature);
        EXPECT_NE(data, nullptr) << c.file << " does not define the armature \"" << c.armature << "\"";
        return data;
    }

    // No keyframe of any movement switches the display of these bones: the game's changes stick.
    void expectNoDisplayKeys(const ArmatureData& data, const std::vector<int>& bones) {
        for (const engine::MovementData& m : data.movements) {
            for (int b : bones) {
                // Tracks are indexed by bone. A movement may hold fewer tracks than there are
                // bones, and a bone past the end has no keyframes to check.
                if (b >= static_cast<int>(m.tracks.size())) continue;
                for (const engine::KeyFrame& k : m.tracks[b]) {
                    EXPECT_FALSE(k.hasDisplay) << "movement \"" << m.name << "\" switches the display of \""
                                               << data.bones[b].name << "\" at frame " << k.frame;
                }
            }
        }
    }
};

// Checks the data first and then builds a real armature from it. A missing movement or bone is
// recorded and skipped, so one run reports as many gaps as possible.
TEST_F(PackSkeletons, DefineTheArmaturesWithLoopingMovementsAndTheBonesTheGameTouches) {
    for (const SkeletonCase& c : kSkeletons) {
        SCOPED_TRACE(c.file);
        auto data = registered(c);
        if (!data) continue;
        // Fatal because movements[0] is read just below; a failure here ends the test for the
        // remaining skeletons too.
        ASSERT_FALSE(data->movements.empty());
        // No movement is named for this skeleton, so the first one stands in for the list and must
        // loop.
        if (c.movements.empty()) {
            EXPECT_TRUE(data->movements[0].loop) << "the loading screen plays movement 0 with its own loop setting";
        }
        for (const char* name : c.movements) {
            const engine::MovementData* m = data->findMovement(name);
            if (!m) {
                ADD_FAILURE() << "no movement \"" << name << "\"";
                continue;
            }
            EXPECT_TRUE(m->loop) << "\"" << name << "\" must report a loop completion";
        }
        for (const char* name : c.bones) {
            int b = data->boneIndex(name);
            if (b < 0) {
                ADD_FAILURE() << "no bone \"" << name << "\"";
                continue;
            }
            // The bone must have something to show and start on entry 0 of its display list.
            const engine::BoneData& bone = data->bones[b];
            EXPECT_FALSE(bone.displays.empty()) << "\"" << name << "\" shows a picture the game swaps or hides";
            EXPECT_EQ(bone.displayIndex, 0) << "\"" << name << "\" starts on its picture";
            // Passes this bone alone; the bones below the face are covered by the next test.
            expectNoDisplayKeys(*data, {b});
        }

        // The armature is created by name, so its file has to be registered first, which
        // registered() did above.
        engine::RefPtr<engine::Armature> armature = engine::Armature::create(c.armature);
        ASSERT_TRUE(armature);
        EXPECT_EQ(takeLog(), "") << "a picture of the skeleton did not load";
        EXPECT_GT(armature->getContentSize().width, 0);
        EXPECT_GT(armature->getContentSize().height, 0) << "body taps and run-offs use the content size";
    }
}

// Covers the character skeletons only. The face picture must have exactly the size of the photo
// that replaces it, and the bones below the face must be able to be hidden and shown with it.
TEST_F(PackSkeletons, CharactersHaveAFaceOfTheFacePhotosSizeWithFeaturesBelowIt) {
    Picture face("takePhoto/photo/face.png");
    ASSERT_TRUE(face.ok());
    for (const SkeletonCase& c : kSkeletons) {
        // rfind with position 0 is a prefix test: "NewAnimation2" passes, "PLUMO1043" and "plumo"
        // are skipped.
        if (std::string(c.armature).rfind("NewAnimation", 0) != 0) continue;
        SCOPED_TRACE(c.file);
        auto data = registered(c);
        if (!data) continue;
        int faceBone = data->boneIndex("face_1"), button = data->boneIndex("btn");
        // Fatal, since a negative index would be used to read the bone list.
        ASSERT_GE(faceBone, 0);
        ASSERT_GE(button, 0);

        const engine::BoneData& f = data->bones[faceBone];
        ASSERT_FALSE(f.displays.empty());
        Picture drawn(f.displays[0]);
        ASSERT_TRUE(drawn.ok()) << f.displays[0];
        EXPECT_TRUE(drawn.width() == face.width() && drawn.height() == face.height())
            << "\"face_1\" shows " << drawn.width() << " x " << drawn.height() << ": face photos of " << face.width()
            << " x " << face.height() << " replace it";

        std::vector<int> features = subtree(*data, faceBone);
        // Drops the face bone, which subtree puts first, so that only the bones below it remain.
        features.erase(features.begin());
        int children = 0;
        for (int b : features) {
            // The comparison adds 1 or 0, so only direct children are counted. If bone 4 hangs on
            // the face and bone 5 on bone 4, both are checked for displays but the count is 1.
            children += data->bones[b].parent == faceBone;
            EXPECT_FALSE(data->bones[b].displays.empty())
                << "hiding and showing the face sets \"" << data->bones[b].name
                << "\" and the bones below it to display -1 and 0: display 0 is the feature";
        }
        EXPECT_GT(children, 0) << "the drawn features are bones below \"face_1\"";
        EXPECT_EQ(std::count(features.begin(), features.end(), button), 0) << "hiding the face must leave the button";
        // Takes the subtree afresh because `features` no longer holds the face, whose display must
        // stay free of keyframes as well.
        expectNoDisplayKeys(*data, subtree(*data, faceBone));
    }
}

class PackEmitters : public PackTest {};

// Each emitter must load without a log message, have a texture and a particle count, and then show
// the kind of duration its row asks for.
TEST_F(PackEmitters, LoadWithTheirTexturesAndRunAsLongAsTheScreensNeed) {
    // Forever requires the engine's infinity constant, Briefly any positive duration, and Either
    // leaves the duration unchecked.
    enum class Runs { Forever, Briefly, Either };
    struct Case {
        const char* file;
        Runs runs;
    };
    const Case cases[] = {
        {"particle/knifeParticl.plist", Runs::Forever},  // round the tool buttons, never removed
        {"particle/washEnd.plist", Runs::Briefly},       // a burst after each special cut
        {"particle/milkParticle.plist", Runs::Forever},  // removed by the code when the jar has filled
        {"particle/milkParticle2.plist", Runs::Forever}, // removed at the end of the pour
        {"particle/sugarParticle.plist", Runs::Briefly}, // one per spoonful and never removed
        {"particle/iceParticle.plist", Runs::Either},
        {"particle/dot.plist", Runs::Forever},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::RefPtr<engine::ParticleSystem> emitter = engine::ParticleSystem::create(c.file);
        // Fatal because the emitter is dereferenced below, so the rows after a failed one are not
        // tried.
        ASSERT_TRUE(emitter) << takeLog();
        EXPECT_EQ(takeLog(), "");
        EXPECT_NE(emitter->getTexture(), nullptr) << "its particle picture did not load";
        EXPECT_GT(emitter->getTotalParticles(), 0);
        if (c.runs == Runs::Forever) {
            EXPECT_EQ(emitter->getDuration(), engine::ParticleSystem::DURATION_INFINITY);
        } else if (c.runs == Runs::Briefly) {
            EXPECT_GT(emitter->getDuration(), 0) << "a burst that ends by itself";
        }
    }
}

// The jar tipped over the cup (at (450, 800), turned to -100 degrees) pours from its own point
// (45, 130); the cup stands at (200, 382.75). Every drop ends its life inside the cup's bowl,
// where the cup's level mask is opaque, whatever its life, speed and angle within the emitter's
// variances.
TEST_F(PackEmitters, TheJarsStreamFallsIntoTheCup) {
    engine::RefPtr<engine::Sprite> jar = engine::Sprite::create("image_ld/blender/blender_cup0.png");
    engine::RefPtr<engine::ParticleSystem> stream = engine::ParticleSystem::create("particle/milkParticle2.plist");
    Picture bowl("image_ld/cup_mask.png");
    // All three are used without further checks below, hence one fatal test for them together.
    ASSERT_TRUE(jar && stream && bowl.ok());
    jar->setPosition(450, 800);
    jar->setRotation(-100);
    // The position and rotation must be set before this call, since they decide where the jar's
    // own point lands. The jar has no parent, so its position is already in world points.
    const engine::Vec2 spout = jar->convertToWorldSpace({45, 130});
    // The mask is centred on the cup, so half its size is taken off to get the corner from which
    // its pixels are counted. A mask 100 wide would start at x = 150.
    const engine::Vec2 cupCorner = engine::Vec2(200, 382.75f) - engine::Vec2(bowl.width() / 2.0f, bowl.height() / 2.0f);
    // Only the ends of each range are tried: two lives, two speeds and two angles make eight
    // drops. Values between the ends are not sampled.
    for (float life : {stream->getLife() - stream->getLifeVariance(), stream->getLife() + stream->getLifeVariance()})
        for (float speed : {stream->getSpeed() - stream->getSpeedVariance(), stream->getSpeed() + stream->getSpeedVariance()})
            for (float angle : {stream->getAngle() - stream->getAngleVariance(), stream->getAngle() + stream->getAngleVariance()}) {
                // The angle is given in degrees, and std::cos and std::sin take radians.
                const float radians = angle * float(M_PI) / 180;
                // Motion under constant acceleration: start + velocity * t + gravity * t * t / 2.
                // At speed 100, angle -90, life 1 and gravity (0, -200), the drop ends 100 + 100 =
                // 200 points below the spout.
                const engine::Vec2 end = spout + engine::Vec2(std::cos(radians), std::sin(radians)) * (speed * life) +
                                         stream->getGravity() * (life * life / 2);
                const engine::Vec2 in = end - cupCorner;
                // The bounds are tested first and && stops there, so the mask is only asked for
                // pixels it has. The alpha must then be above 13, so a drop inside the picture but
                // on a clear pixel still fails.
                const bool inside = in.x >= 0 && in.y >= 0 && in.x < bowl.width() && in.y < bowl.height() &&
                                    bowl.alpha(int(in.x), int(in.y)) > 13;
                EXPECT_TRUE(inside) << "a drop of life " << life << " s, speed " << speed << ", angle " << angle
                                    << " from the spout at (" << spout.x << ", " << spout.y << ") ends at (" << end.x
                                    << ", " << end.y << "), outside the cup's bowl";
            }
}

}  // namespace
}  // namespace packtest
