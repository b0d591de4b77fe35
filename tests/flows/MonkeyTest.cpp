#include "Monkey.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "../support/TestFolder.h"
#include "FlowSupport.h"

namespace {

struct MonkeyRun {
    int code = -1;
    std::string report;
};

// The monkey against the tiny game, whose title ends the process at the back key as an exit
// dialog's yes does. Each game is a child process of the test.
MonkeyRun playTiny(const engine::test::TestFolder& folder, long events, double hangSeconds = 30,
                   double stuckSeconds = 60) {
    host::MonkeyOptions options;
    options.events = events;
    options.seed = 3;
    options.streams = 2;
    options.hangSeconds = hangSeconds;
    options.stuckSeconds = stuckSeconds;
    options.session.outDir = folder.path("out");
    options.session.assetDir = folder.path();
    options.session.frameSize = engine::Size(160, 240);
    options.session.appInit = tiny::appInit;
    std::ostringstream report;
    MonkeyRun run;
    run.code = host::runMonkey(options, report);
    run.report = report.str();
    return run;
}

// Every event is sent, shared out between the streams; the summary counts the screens by name.
TEST(Monkey, SendsEveryEventAcrossTheGamesThatEndThemselves) {
    engine::test::TestFolder folder;
    MonkeyRun run = playTiny(folder, 400);
    EXPECT_EQ(run.code, 0) << run.report;
    EXPECT_NE(run.report.find("events sent: 400 in "), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("  TitleLayer\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("  GameLayer\n"), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("findings: 0 crashes, 0 sanitizer reports, 0 hangs, 0 stuck"), std::string::npos)
        << run.report;
}

// With a limit no frame can keep, each game is a hang: reported with its stream's seed, the
// event, the screen and the command that replays it; the next game goes on from the following
// event, and the monkey fails.
TEST(Monkey, AFrameThatDoesNotComeBackInTimeIsAHang) {
    engine::test::TestFolder folder;
    MonkeyRun run = playTiny(folder, 4, 1e-9);
    EXPECT_EQ(run.code, 1) << run.report;
    EXPECT_NE(run.report.find("finding 1: hang at seed "), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("(replay: frothymix monkey --seed "), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("events sent: 4 in "), std::string::npos) << run.report;
    EXPECT_EQ(run.report.find(" 0 hangs"), std::string::npos) << run.report;
}

// A screen that shows nothing new while input goes on is stuck; the tree and a picture of it
// are kept with the finding.
TEST(Monkey, NoVisibleChangeForTooLongIsAStuckGame) {
    engine::test::TestFolder folder;
    MonkeyRun run = playTiny(folder, 200, 30, 0.01);
    EXPECT_EQ(run.code, 1) << run.report;
    EXPECT_NE(run.report.find(": stuck at seed "), std::string::npos) << run.report;
    EXPECT_NE(run.report.find("no visible change for"), std::string::npos) << run.report;
    EXPECT_TRUE(std::filesystem::exists(folder.path("out/findings/01-stuck-stuck.json"))) << run.report;
}

}  // namespace
