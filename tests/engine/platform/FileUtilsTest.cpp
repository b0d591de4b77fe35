/*
 * Checks FileUtils against real files in a temporary folder: how names resolve along the search
 * paths, how missing files are reported, and how writes and removals leave the folder. Each test
 * gets a new singleton, since search paths, writable path and simulated faults are state of that
 * instance. Many tests end by comparing the folder's whole listing, so a stray temporary file
 * fails them as surely as wrong content does.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "platform/FileUtils.h"
#include "support/TestFolder.h"

using namespace engine;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogEcho(false);
        // Destroying before getInstance gives a new object; the pointer kept in files is valid
        // only until TearDown.
        FileUtils::destroyInstance();
        files = FileUtils::getInstance();
    }
    void TearDown() override { FileUtils::destroyInstance(); }

    test::TestFolder dir;
    FileUtils* files = nullptr;
};

}  // namespace

TEST_F(FileUtilsTest, ResolvesAlongTheSearchPathsInOrder) {
    // The same name exists in both folders with different content, so the text read back tells
    // which folder won.
    dir.write("pack/sound/next.mp3", "pack");
    dir.write("override/sound/next.mp3", "override");
    dir.write("pack/bgload2.png", "bg");
    files->setSearchPaths({dir.path("pack")});
    // Put in front, the later folder takes precedence: next.mp3 now comes from override, while
    // bgload2.png, which only pack has, is still found there.
    files->addSearchPath(dir.path("override"), /*front=*/true);
    files->addSearchPath(dir.path("pack"));  // already there: not added twice

    // Paths are stored with a closing slash although they were given without one, and the
    // duplicate is recognised despite that difference.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{dir.path("override/"), dir.path("pack/")}));
    EXPECT_EQ(files->fullPathForFilename("sound/next.mp3"), dir.path("override/sound/next.mp3"));
    EXPECT_EQ(files->fullPathForFilename("bgload2.png"), dir.path("pack/bgload2.png"));
    EXPECT_EQ(files->getStringFromFile("sound/next.mp3"), "override");
    EXPECT_TRUE(files->isFileExist("bgload2.png"));
    EXPECT_FALSE(files->isFileExist("sound"));  // a folder is no file
}

TEST_F(FileUtilsTest, RelativeSearchPathsBecomeAbsolute) {
    files->setSearchPaths({"assets"});
    auto paths = files->getSearchPaths();
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(files->isAbsolutePath(paths[0]));
    // The working directory of the test process is the base, so the expected value is computed
    // from it and not written out.
    EXPECT_EQ(paths[0], (std::filesystem::current_path() / "assets").string() + "/");
}

TEST_F(FileUtilsTest, AMissingNameGivesEmptyResultsAndOneLogLine) {
    files->setSearchPaths({dir.path()});
    LogCapture logs;
    EXPECT_EQ(files->fullPathForFilename("UI/none.png"), "");
    EXPECT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.texts().at(0).find("UI/none.png"), std::string::npos);

    // Without this the line from the failed lookup would still be counted below.
    logs.clear();
    EXPECT_FALSE(files->isFileExist("UI/none.png"));
    EXPECT_TRUE(logs.lines().empty());  // asking is not an error

    // An empty result stands for failure both with a relative name and with an absolute path.
    EXPECT_TRUE(files->getDataFromFile("UI/none.png").empty());
    EXPECT_EQ(files->getStringFromFile(dir.path("none.png")), "");
    EXPECT_EQ(files->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, AbsolutePathsAreTakenAsTheyAre) {
    // The explicit length of 6 is needed because the data contains a zero byte, at which a plain C
    // string would end.
    std::string abs = dir.write("photo/myHead1.png", std::string("\x89PNG\0\x01", 6));
    // The search path points away from the file, so finding it proves that the absolute path was
    // used directly.
    files->setSearchPaths({dir.path("elsewhere")});
    EXPECT_TRUE(files->isAbsolutePath(abs));
    EXPECT_FALSE(files->isAbsolutePath("photo/myHead1.png"));
    EXPECT_EQ(files->fullPathForFilename(abs), abs);
    EXPECT_EQ(files->getDataFromFile(abs), (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 1}));
    // An absolute path is still checked: one that names no file gives an empty string and not the
    // path itself.
    EXPECT_EQ(files->fullPathForFilename(dir.path("photo/myHead2.png")), "");
}

TEST_F(FileUtilsTest, WritesReplaceTheFileAtomicallyAndLeaveNoTemporaryFile) {
    std::string target = dir.path("myHead1.png");
    ASSERT_TRUE(files->writeStringToFile("first", target));
    // The zero byte in the middle shows that the length comes from the data and not from a
    // terminator.
    ASSERT_TRUE(files->writeDataToFile({'s', 0, 'c'}, target));
    EXPECT_EQ(files->getDataFromFile(target), (std::vector<uint8_t>{'s', 0, 'c'}));
    // Writing an empty string is a valid write that leaves a file of length zero; it does not
    // remove the file.
    ASSERT_TRUE(files->writeStringToFile("", target));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_EQ(dir.list(), std::vector<std::string>{"myHead1.png"});
}

// A writer killed between its write and its rename leaves its temporary file; the next write
// into that folder removes it. Temporaries of a process still running (this one, or one whose
// write is under way) and files of other names stay.
TEST_F(FileUtilsTest, AWriteRemovesTheTemporaryFilesOfWritersThatAreGone) {
    // A temporary's name is the target's name, ".tmp", the writer's process number, a dash and a
    // further number, for example "myHead1.png.tmp1073741823-4".
    const std::string ours = std::to_string(::getpid());
    const std::string gone = "1073741823";  // above any process number the system gives out
    // Two of these seven must go, both from the process that is gone, and one of them belongs to
    // another target than the file written below. Process 1 is always running on a Unix system, so
    // its temporary stays; "photo.tmp" with a number but no dash does not fit the pattern and
    // stays too.
    for (const std::string& name :
         std::vector<std::string>{"myHead1.png.tmp" + gone + "-4", "shareBgCache.png.tmp" + gone + "-12",
                                  "myHead2.png.tmp" + ours + "-9", "myHead3.png.tmp1-1", "notes.tmp",
                                  "photo.tmp" + gone, "plain.txt"})
        std::ofstream(dir.path(name)) << "x";
    ASSERT_TRUE(files->writeStringToFile("y", dir.path("myHead1.png")));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"myHead1.png", "myHead2.png.tmp" + ours + "-9",
                                                    "myHead3.png.tmp1-1", "notes.tmp", "photo.tmp" + gone,
                                                    "plain.txt"}));
}

// A folder that is read-only or full fails the write and keeps the earlier file whole.
TEST_F(FileUtilsTest, AFolderThatRefusesWritesKeepsTheEarlierFile) {
    const std::string target = dir.path("myHead1.png");
    ASSERT_TRUE(files->writeStringToFile("earlier", target));
    for (auto fault : {FileUtils::WriteFault::ReadOnly, FileUtils::WriteFault::Full}) {
        // A new capture for each fault, so the message of the first round cannot satisfy the check
        // in the second.
        LogCapture logs;
        files->simulateWriteFault(dir.path(), fault);
        EXPECT_FALSE(files->writeStringToFile("later", target));
        // Together with the listing below this shows that a failed write neither touches the
        // target nor leaves a partial file beside it.
        EXPECT_EQ(files->getStringFromFile(target), "earlier");
        EXPECT_EQ(dir.list(), std::vector<std::string>{"myHead1.png"});
        EXPECT_TRUE(logs.contains("FileUtils: cannot write \"" + target + "\""));
    }
    // The fault stays in force until it is lifted; the write that follows proves that nothing else
    // was blocking the folder.
    files->simulateWriteFault(dir.path(), FileUtils::WriteFault::None);
    EXPECT_TRUE(files->writeStringToFile("later", target));
}

TEST_F(FileUtilsTest, AWriteIntoAMissingFolderFailsWithoutLeavingAnything) {
    LogCapture logs;
    EXPECT_FALSE(files->writeStringToFile("x", dir.path("no/such/file.txt")));
    EXPECT_FALSE(files->writeStringToFile("x", ""));
    EXPECT_TRUE(dir.list().empty());
    // The two failed writes together give one line, not one each.
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(FileUtilsTest, RemovingAMissingFileIsNoError) {
    std::string face = dir.write("myHead3.png", "face");
    EXPECT_TRUE(files->removeFile(face));
    EXPECT_FALSE(std::filesystem::exists(face));
    // The result says whether the file is absent afterwards, not whether this call deleted it, so
    // a second removal succeeds as well.
    EXPECT_TRUE(files->removeFile(face));
    EXPECT_TRUE(files->removeFile(dir.path("never/there.png")));
    EXPECT_FALSE(files->removeFile(dir.path()));  // folders are not removed
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndExists) {
    EXPECT_EQ(files->getWritablePath().back(), '/');
    files->setWritablePath(dir.path("store"));
    std::string path = files->getWritablePath();
    EXPECT_EQ(path, dir.path("store/"));
    // The test never creates "store" itself, so the folder must come from FileUtils.
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // Plain concatenation works only because the path ends with a slash.
    EXPECT_TRUE(files->writeStringToFile("face", path + "myHead1.png"));
}
