#include "app/quendrix_app.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/messages.h"
#include "output/image_file.h"
#include "testing/bmp_builder.h"
#include "testing/fake_platform.h"

namespace quendrix {
namespace {

const RecordedMessage kNoControl = {MessageIcon::kError, std::string(kNoControlFile), ""};
const RecordedMessage kNoLink = {MessageIcon::kError, std::string(kNoLinkDefinition), ""};

class QuendrixAppTest : public ::testing::Test {
 protected:
  void Run() {
    CQuendrixApp app(platform_);
    EXPECT_TRUE(app.RunConversion());
    EXPECT_EQ(app.Run(), 0);
  }
  FakePlatform platform_;
};

TEST_F(QuendrixAppTest, WithoutTavikCmdTheOldOutputIsGoneAndTheJobEnds) {
  platform_.AddFile("Image.img", "old");
  Run();
  EXPECT_FALSE(platform_.HasFile("Image.img"));
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{kNoControl});
}

TEST_F(QuendrixAppTest, ControlFilesThatNameNoDefinitionFile) {
  const char* controls[] = {
      "",                                   // no Convert section
      "[Other]\nCtrlFile=link.txt\n",       // the key elsewhere
      "[Convert]\nNoHeader=1\n",            // no CtrlFile
      "[Convert]\nCtrlFile=\n",             // empty
      "[Convert]\nCtrlFile=missing.txt\n",  // names nothing
  };
  platform_.AddFile("link.txt", "");
  for (const char* control : controls) {
    platform_.messages.clear();
    platform_.AddFile("Tavik.cmd", control);
    platform_.AddFile("Image.img", "old");
    Run();
    EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{kNoLink}) << control;
    EXPECT_FALSE(platform_.HasFile("Image.img")) << control;
  }
}

TEST_F(QuendrixAppTest, ADefinitionFileThatIsADirectoryEndsTheJob) {
  platform_.AddFile("Tavik.cmd", "[Convert]\nCtrlFile=jobs\n");
  platform_.AddDirectory("jobs");
  Run();
  EXPECT_EQ(platform_.messages,
            (std::vector<RecordedMessage>{{MessageIcon::kError, std::string(kDefinitionOpen), "jobs"}}));
  EXPECT_FALSE(platform_.HasFile("Image.img"));
}

TEST_F(QuendrixAppTest, TheSeparatorIsAppendedEvenAtTheRoot) {
  platform_.currentDirectory = "/";
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{kNoControl});
  platform_.AddFile("//Tavik.cmd", "[Convert]\nCtrlFile=/link.txt\n");
  platform_.AddFile("/link.txt", "");
  platform_.messages.clear();
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{});
  EXPECT_TRUE(platform_.HasFile("//Image.img"));
}

TEST_F(QuendrixAppTest, AWholeJobGivesTheExactBytes) {
  // A 1-bit picture 9 x 2 (LOD2), then an 8-bit one 3 x 1 on a relative path
  // in a subdirectory; the definition file has a comment and CR LF lines.
  BmpBuilder one;
  one.width = 9;
  one.height = 2;
  one.Paint([](int x, int y) { return (x + y) % 2 == 0 ? 1u : 0u; });  // 1 = black
  BmpBuilder eight;
  eight.width = 3;
  eight.bitCount = 8;
  eight.colors.assign(256, kWhite);
  eight.colors[7] = {255, 255, 254, 0};
  eight.Paint([](int x, int) { return x == 1 ? 7u : 0u; });
  platform_.AddFile("Tavik.cmd", "[Convert]\r\nCtrlFile = \"link.txt\"\r\nNoHeader=0x10000\r\n");
  platform_.AddFile("link.txt", "# demo\r\nLOD2 one.bmp\r\nload pics/eight.bmp\r\n");
  platform_.AddFile("one.bmp", one.Build());
  platform_.AddFile("pics/eight.bmp", eight.Build());
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{});
  std::vector<uint8_t> expected = {
      0x00, 0x02, 0x00, 0x09, 0x00, 0x01, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0,
      0xAA, 0x55, 0x80, 0x00,  // band 0 rows 0-1, band 1 rows 0-1
      0x00, 0x01, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,
      0x40,
  };
  expected.resize(256, 0);
  const std::string& bytes = platform_.FileBytes("Image.img");
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
  EXPECT_TRUE(platform_.FilesStartingWith(TemporaryOutputPath("/job/Image.img")).empty());
}

TEST_F(QuendrixAppTest, WithoutACurrentDirectoryNothingIsTouched) {
  // A deleted directory must not turn into another one, such as the root.
  platform_.currentDirectory = "";
  platform_.AddFile("/Image.img", "someone's");
  platform_.AddFile("/Tavik.cmd", "[Convert]\nCtrlFile=/link.txt\n");
  platform_.AddFile("/link.txt", "");
  Run();
  EXPECT_EQ(platform_.messages,
            (std::vector<RecordedMessage>{
                {MessageIcon::kError, std::string(kNoCurrentDirectory), ""}}));
  EXPECT_TRUE(platform_.removed.empty());
  EXPECT_TRUE(platform_.smallFileReads.empty());
  EXPECT_TRUE(platform_.opensForReading.empty());
  EXPECT_EQ(platform_.FileBytes("/Image.img"), "someone's");
}

TEST_F(QuendrixAppTest, AnOldOutputThatCannotBeDeletedEndsTheJob) {
  // A directory of that name, like a read-only file, stays; a run that went
  // on could leave it to pass for its own result.
  platform_.AddDirectory("Image.img");
  platform_.AddFile("Tavik.cmd", "[Convert]\nCtrlFile=link.txt\n");
  platform_.AddFile("link.txt", "");
  Run();
  EXPECT_EQ(platform_.messages,
            (std::vector<RecordedMessage>{
                {MessageIcon::kError, std::string(kOutputDelete), "/job/Image.img"}}));
  EXPECT_TRUE(platform_.smallFileReads.empty());
}

TEST_F(QuendrixAppTest, ControlFilesThatCannotBeRead) {
  const RecordedMessage unreadable = {MessageIcon::kError, std::string(kControlFileRead), ""};
  const std::string settings = "[Convert]\nCtrlFile=link.txt\n";
  platform_.AddFile("link.txt", "");
  const struct {
    const char* what;
    std::function<void()> arrange;
    bool converted;
  } cases[] = {
      {"a directory", [&] { platform_.AddDirectory("Tavik.cmd"); }, false},
      {"no access", [&] {
         platform_.AddFile("Tavik.cmd", settings);
         platform_.unreadable.insert("/job/Tavik.cmd");
       }, false},
      {"one byte beyond 1 MiB", [&] {
         platform_.AddFile("Tavik.cmd", settings + std::string(kMaxControlFileSize + 1 -
                                                               settings.size(), ' '));
       }, false},
      {"1 MiB exactly", [&] {
         platform_.AddFile("Tavik.cmd", settings + std::string(kMaxControlFileSize -
                                                               settings.size(), ' '));
       }, true},
  };
  for (const auto& c : cases) {
    FakePlatform fresh;
    std::swap(platform_, fresh);
    platform_.AddFile("link.txt", "");
    c.arrange();
    Run();
    EXPECT_EQ(platform_.messages, c.converted ? std::vector<RecordedMessage>{}
                                              : std::vector<RecordedMessage>{unreadable})
        << c.what;
    EXPECT_EQ(platform_.HasFile("Image.img"), c.converted) << c.what;
    // Read once, whatever it holds.
    EXPECT_EQ(platform_.smallFileReads["/job/Tavik.cmd"], c.converted ? 1 : 0) << c.what;
  }
}

TEST_F(QuendrixAppTest, ALinkDefinitionNameLongerThan100IsNotCut) {
  const std::string name(100, 'n');
  platform_.AddFile(name, "");
  platform_.AddFile("Tavik.cmd", "[Convert]\nCtrlFile=" + name + "\n");
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{});
  EXPECT_TRUE(platform_.HasFile("Image.img"));
  // One more character: the first 100 name a file, but not the one meant.
  platform_.AddFile("Tavik.cmd", "[Convert]\nCtrlFile=" + name + "x\n");
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{kNoLink});
  EXPECT_FALSE(platform_.HasFile("Image.img"));
}

}  // namespace
}  // namespace quendrix
