#include "platform/message_line.h"

#include <gtest/gtest.h>

#include "model/messages.h"
#include "platform/cp932.h"

namespace quendrix {
namespace {

TEST(MessageLineTest, ShowsTheStoredTextInUtf8) {
  EXPECT_EQ(MessageLine(MessageIcon::kError, kNoControlFile, ""),
            "Quendrix: error: 制御コマンドファイル(Tavik.cmd)がカレントに存在しません。");
  EXPECT_EQ(MessageLine(MessageIcon::kQuestion, kBadColorDepth, "a.bmp"),
            "Quendrix: warning: a.bmp ビットマップファイルがモノクロ・１６色・２５６色のどれかの設定になっていません。");
}

TEST(MessageLineTest, NamesAreShownAsUtf8OrDecodedFromCodePage932) {
  // 画像.bmp in UTF-8, and the same name as a Japanese Windows file gives it.
  const std::string utf8Name = "画像.bmp";
  const std::string cp932Name = "\x89\xE6\x91\x9C.bmp";
  const std::string expected = "Quendrix: warning: ビットマップファイル　画像.bmp がオープンできません。";
  EXPECT_EQ(MessageLine(MessageIcon::kQuestion, kBitmapOpen, utf8Name), expected);
  EXPECT_EQ(MessageLine(MessageIcon::kQuestion, kBitmapOpen, cp932Name), expected);
  // An empty name leaves nothing where %s stood.
  EXPECT_EQ(MessageLine(MessageIcon::kQuestion, kBitmapOpen, ""),
            "Quendrix: warning: ビットマップファイル　 がオープンできません。");
}

TEST(MessageLineTest, BytesThatDecodeInNeitherEncodingShowAsHex) {
  // 0xFF and 0x80 begin no character of code page 932; 0x83 has no trail.
  EXPECT_EQ(MessageLine(MessageIcon::kQuestion, kNotABitmap, "\xFF\x80x\x83"),
            "Quendrix: warning: \\xFF\\x80x\\x83 ビットマップファイルではありません。");
}

TEST(MessageLineTest, ControlCharactersInNamesShowAsHex) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"a\x1B[31mb.bmp", "a\\x1B[31mb.bmp"},   // an escape sequence
      {"line\nfeed\t.bmp", "line\\x0Afeed\\x09.bmp"},
      {"del\x7F.bmp", "del\\x7F.bmp"},
      {"csi\xC2\x9B.bmp", "csi\\xC2\\x9B.bmp"},  // U+009B
      {"\x83\x5C\x1B.bmp", "ソ\\x1B.bmp"},     // code page 932, then ESC
      {"caf\xC3\xA9.bmp", "café.bmp"},          // ordinary UTF-8 stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageLine(MessageIcon::kQuestion, kNotABitmap, c.name),
              "Quendrix: warning: " + c.shown + " ビットマップファイルではありません。");
  }
}

TEST(MessageLineTest, EveryStoredTextCarriesItsOwnUtf8Form) {
  for (const MessageText& known : kMessageTexts) {
    bool complete = false;
    EXPECT_EQ(Cp932ToUtf8(known.cp932, &complete), known.utf8);
    EXPECT_TRUE(complete);
    EXPECT_EQ(MessageTextUtf8(known.cp932), known.utf8);
  }
}

TEST(MessageLineTest, Utf8Validity) {
  EXPECT_TRUE(IsValidUtf8("abc"));
  EXPECT_TRUE(IsValidUtf8("画像"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));      // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));  // surrogate
  EXPECT_FALSE(IsValidUtf8("\xE7\x94"));      // cut short
  EXPECT_FALSE(IsValidUtf8("\x83r"));         // code page 932
}

}  // namespace
}  // namespace quendrix
