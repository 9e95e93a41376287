#include "app/quendrix_app.h"

#include <gtest/gtest.h>

#include "model/messages.h"
#include "testing/bmp_builder.h"
#include "testing/fake_platform.h"

namespace quendrix {
namespace {

const RecordedMessage kNoControl = {MessageIcon::kError, std::string(kNoControlFile), ""};

class QuendrixAppTest : public ::testing::Test {
 protected:
  void Run() {
    CQuendrixApp app(platform_);
    EXPECT_TRUE(app.RunConversion());
    EXPECT_EQ(app.Run(), 0);
  }
  FakePlatform platform_;
};

// Tavik.cmd as today's editors save it, naming a UTF-8 link file with a
// byte-order mark whose first line is an entry.
TEST_F(QuendrixAppTest, ControlFilesInEveryEncodingRunTheJob) {
  const std::u16string text = u"[Convert]\r\nCtrlFile=一覧.txt\r\nNoHeader=1\r\n";
  auto utf16 = [&](bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8);
      const char low = static_cast<char>(unit & 0xFF);
      bytes += bigEndian ? high : low;
      bytes += bigEndian ? low : high;
    }
    return bytes;
  };
  const std::string utf8 = "[Convert]\r\nCtrlFile=一覧.txt\r\nNoHeader=1\r\n";
  const std::string controls[] = {utf8, "\xEF\xBB\xBF" + utf8, utf16(false), utf16(true)};
  BmpBuilder bitmap;
  bitmap.Paint([](int, int) { return 0u; });
  platform_.AddFile("画像.bmp", bitmap.Build());
  platform_.AddFile("一覧.txt", "\xEF\xBB\xBFload 画像.bmp");
  for (const std::string& control : controls) {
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
  platform_.AddFile("//Tavik.cmd", "[Convert]\nCtrlFile=/link.txt\n");
  platform_.AddFile("/link.txt", "");
  platform_.messages.clear();
  Run();
  EXPECT_EQ(platform_.messages, std::vector<RecordedMessage>{});
  EXPECT_TRUE(platform_.HasFile("//Image.img"));
}

}  // namespace
}  // namespace quendrix
