/*
 * Drives CQuendrixApp end to end against a FakePlatform whose job directory, judging by the
 * expected paths, is /job, so bare names such as Tavik.cmd land there. Each test lays out files,
 * runs both hooks through the fixture's Run, then checks the messages recorded, which files exist
 * and how often the fake was asked to read. A failed job shows only in those records, since the
 * hooks report success on every path.
 */
#include "app/quendrix_app.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/messages.h"
#include "testing/bmp_builder.h"
#include "testing/fake_platform.h"
#include "testing/utf16_bytes.h"

namespace quendrix {
namespace {

// The two errors whose message carries no detail text, as RunConversion shows them with an empty
// argument.
const RecordedMessage kNoControl = {MessageIcon::kError, std::string(kMessageNoControlFile), ""};
const RecordedMessage kNoLink = {MessageIcon::kError, std::string(kMessageNoLinkDefinition), ""};

class QuendrixAppTest : public ::testing::Test {
 protected:
  // Every run checks both hooks: RunConversion returns true and Run returns 0 on every path, so a
  // test can judge a run only by what it left in the fake.
  void Run() {
    CQuendrixApp app(platform_);
    EXPECT_TRUE(app.RunConversion());
    EXPECT_EQ(app.Run(), 0);
  }
  // One fake lives for the whole test, so files and messages from one run are still there for the
  // next unless a test clears them.
  FakePlatform platform_;
};

// Tavik.cmd as today's editors save it, naming a UTF-8 link file with a
// byte-order mark whose first line is an entry.
TEST_F(QuendrixAppTest, ControlFilesInEveryEncodingRunTheJob) {
  // The same settings in four encodings: UTF-8 bare and with its byte-order mark, and UTF-16 with
  // each value of Utf16Bytes's flag.
  const std::u16string text = u"[Convert]\r\nCtrlFile=一覧.txt\r\nNoHeader=1\r\n";
  const std::string utf8 = "[Convert]\r\nCtrlFile=一覧.txt\r\nNoHeader=1\r\n";
  const std::string controls[] = {utf8, "\xEF\xBB\xBF" + utf8, Utf16Bytes(text, false), Utf16Bytes(text, true)};
  BmpBuilder bitmap;
  bitmap.Paint([](int, int) { return 0u; });
  // A bitmap painted with colour 0 throughout, which the link file loads after its UTF-8
  // byte-order mark.
  platform_.AddFile("画像.bmp", bitmap.Build());
  platform_.AddFile("一覧.txt", "\xEF\xBB\xBFload 画像.bmp");
  for (const std::string& control : controls) {
    // Each pass writes the next encoding to Tavik.cmd while the bitmap and link file stay. The run
    // deletes the previous pass's Image.img first, so the check below sees this pass's output.
    platform_.AddFile("Tavik.cmd", control);
    Run();
    EXPECT_TRUE(platform_.messages.empty());
    ASSERT_TRUE(platform_.HasFile("Image.img"));
    EXPECT_EQ(platform_.FileBytes("Image.img").size(), 256u) << "one small picture, no header";
  }
}

TEST_F(QuendrixAppTest, TheSeparatorIsAppendedEvenAtTheRoot) {
  platform_.currentDirectory = "/";
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{kNoControl});
  // Only the doubled path holds the control file. The link file is empty, lists nothing, and the
  // job still writes its output without a message.
  platform_.AddFile("//Tavik.cmd", "[Convert]\nCtrlFile=/link.txt\n");
  platform_.AddFile("/link.txt", "");
  platform_.messages.clear();
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{});
  EXPECT_TRUE(platform_.HasFile("//Image.img"));
}

TEST_F(QuendrixAppTest, WithoutACurrentDirectoryNothingIsTouched) {
  // A deleted directory must not turn into another one, such as the root.
  platform_.currentDirectory = "";
  // These files sit where a fall-back on the root would find them; they must stay unread and
  // unchanged.
  platform_.AddFile("/Image.img", "someone's");
  platform_.AddFile("/Tavik.cmd", "[Convert]\nCtrlFile=/link.txt\n");
  platform_.AddFile("/link.txt", "");
  Run();
  EXPECT_EQ(platform_.messages,
            (std::vector<RecordedMessage>{
                {MessageIcon::kError, std::string(kMessageNoCurrentDirectory), ""}}));
  // Neither a small-file read nor an open happens, because the check on the directory comes before
  // every other step.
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
                {MessageIcon::kError, std::string(kMessageOutputNotDeleted), "/job/Image.img"}}));
  // The message names the full output path, base plus Image.img, and the control file is never
  // read because the deletion comes first.
  EXPECT_TRUE(platform_.smallFileReads.empty());
}

// A directory, a file the fake refuses to read, and a file one byte over kMaxControlFileSize all
// give the unreadable message, not the missing one. A file of exactly the limit converts, so the
// limit is inclusive.
TEST_F(QuendrixAppTest, ControlFilesThatCannotBeRead) {
  const RecordedMessage unreadable = {MessageIcon::kError, std::string(kMessageControlFileUnreadable), ""};
  const std::string settings = "[Convert]\nCtrlFile=link.txt\n";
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
         // Spaces pad the settings to kMaxControlFileSize + 1 bytes in all; the settings still lie
         // at the start.
         platform_.AddFile("Tavik.cmd", settings + std::string(kMaxControlFileSize + 1 -
                                                               settings.size(), ' '));
       }, false},
      {"1 MiB exactly", [&] {
         platform_.AddFile("Tavik.cmd", settings + std::string(kMaxControlFileSize -
                                                               settings.size(), ' '));
       }, true},
  };
  for (const auto& c : cases) {
    // Swapping in a fresh fake clears files, messages and read counts between cases. link.txt is
    // then put back, so only Tavik.cmd differs from case to case.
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
  // 100 ASCII characters, exactly kMaxLinkDefinitionName, are accepted.
  const std::string name(100, 'n');
  platform_.AddFile(name, "");
  platform_.AddFile("Tavik.cmd", "[Convert]\nCtrlFile=" + name + "\n");
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{});
  EXPECT_TRUE(platform_.HasFile("Image.img"));
  // Characters, not bytes: 100 kanji in UTF-8 (300 bytes) or in code page
  // 932 (200 bytes) fit.
  std::string kanji;
  std::string kanji932;
  for (int i = 0; i < 100; ++i) {
    kanji += "\xE7\x94\xBB";  // 画
    // The pair in kanji932 is not valid UTF-8, since its first byte is a continuation byte.
    // CharacterCount therefore reads the name as code page 932 and counts each pair once.
    kanji932 += "\x89\xE6";
  }
  for (const std::string& longName : {kanji, kanji932}) {
    platform_.AddFile(longName, "");
    platform_.AddFile("Tavik.cmd", "[Convert]\nCtrlFile=" + longName + "\n");
    Run();
    EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{});
    EXPECT_TRUE(platform_.HasFile("Image.img"));
  }
  // One more character: the first 100 name a file, but not the one meant.
  platform_.AddFile("Tavik.cmd", "[Convert]\nCtrlFile=" + name + "x\n");
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{kNoLink});
  // The Image.img written by the previous run is gone, because this run deleted it before refusing
  // the name.
  EXPECT_FALSE(platform_.HasFile("Image.img"));
}

}  // namespace
}  // namespace quendrix
