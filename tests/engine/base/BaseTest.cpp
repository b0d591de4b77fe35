/*
 * Checks the small building blocks under the engine: reference counts with the autorelease pool,
 * rectangles, vectors, affine inverses, the fake clock, log capture and random seeding. The tests
 * share no objects, but some of them change process-wide state such as the pool, the log echo and
 * the generators' seeds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "base/AffineTransform.h"
#include "base/AutoreleasePool.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Random.h"
#include "base/Ref.h"

using namespace engine;

namespace {

struct Counted : Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};

}  // namespace

TEST(Ref, AutoreleasedObjectLivesUntilThePoolDrainsUnlessRetained) {
    auto* kept = new Counted;
    auto* dropped = new Counted;
    kept->autorelease();
    dropped->autorelease();
    // The count goes from 1 to 2 here, and draining the pool takes one off again, which leaves the
    // 1 checked below.
    kept->retain();
    EXPECT_EQ(Counted::alive, 2);
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(Counted::alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Rect, ContainsItsEdges) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));
    // The far corner is 10 + 30 and 20 + 40, and it still counts as inside.
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.01f, 60}));
    EXPECT_FALSE(r.containsPoint({9.99f, 30}));
}

TEST(AffineTransform, InverseUndoesAndDegenerateHasNone) {
    AffineTransform t{0.5f, 0.8f, -0.8f, 0.5f, 12, -7};
    // The determinant is 0.5 * 0.5 + 0.8 * 0.8 = 0.89; scaling by zero makes it 0, which leaves
    // nothing to invert.
    ASSERT_TRUE(t.isInvertible());
    Vec2 p = t.inverse().apply(t.apply({3, 4}));
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 4, 1e-4);
    EXPECT_FALSE(AffineTransform::scaling(0, 0).isInvertible());
}

TEST(Vec2, AngleBetweenVectorsIsUnsigned) {
    EXPECT_NEAR(Vec2::angle({1, 0}, {0, 1}), 3.14159265f / 2, 1e-5);
    EXPECT_NEAR(Vec2::angle({1, 0}, {0, -1}), 3.14159265f / 2, 1e-5);
    EXPECT_NEAR(Vec2(1, 0).cross({0, 1}), 1, 1e-6);
}

TEST(FakeClock, ManySmallStepsAddUpExactly) {
    FakeClock c({100, 0});
    // 1/60 has no exact binary form, so a plain running sum could end just below 110 and show 109
    // whole seconds.
    for (int i = 0; i < 600; ++i) c.advance(1.0 / 60);
    EXPECT_EQ(c.now().seconds, 110);
    EXPECT_NEAR(c.monotonicSeconds() - 1000.0, 10.0, 1e-9);
}

TEST(Log, CaptureSeesEngineAndTaggedLines) {
    setLogEcho(false);
    LogCapture capture;
    log("changing %d", 3);
    logPrint(LogPriority::Error, "from jni", "%s failed!", "x");
    EXPECT_TRUE(capture.contains("changing 3"));
    EXPECT_TRUE(capture.containsTagged("from jni", LogPriority::Error, "x failed!"));
}

// The game draws from both rand() and lrand48(); one seed must make both repeat.
TEST(Random, OneSeedRepeatsBothGenerators) {
    auto draw = [](unsigned seed) {
        seedRandom(seed);
        std::vector<long> out;
        for (int i = 0; i < 4; ++i) {
            out.push_back(std::rand());
            out.push_back(lrand48());
        }
        return out;
    };
    std::vector<long> first = draw(1767225600);
    EXPECT_EQ(draw(12345), draw(12345));
    EXPECT_EQ(draw(1767225600), first);
    EXPECT_NE(draw(1767225601), first);
    std::vector<long> other = draw(99);
    // The draws alternate, so odd indexes hold the lrand48() values. Comparing whole vectors would
    // pass if only rand() followed the seed.
    for (size_t i = 1; i < first.size(); i += 2) EXPECT_NE(first[i], other[i]) << "lrand48 follows the seed";
}
