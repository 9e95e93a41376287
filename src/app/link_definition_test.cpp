/*
 * Tests reading the link definition from the pieces up: ParseDefinitionLine on single lines, the
 * encoding detector on whole files and on the same bytes fed in small pieces, TextModeReader on CR
 * LF, Ctrl-Z and long lines, then ReadLinkDefinition against a FakePlatform that holds files in
 * memory and records each message shown. Each table case carries its reason as a string printed on
 * failure, and the expected names and flags follow the position rules of the parser, so cases such
 * as "load lod2.bmp" pin down behaviour that looks surprising.
 */
#include "app/link_definition.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/messages.h"
#include "testing/bmp_builder.h"
#include "testing/fake_platform.h"

namespace quendrix {
namespace {

TEST(LinkDefinitionTest, LinesToNames) {
  const struct {
    const char* why;
    std::string line;
    bool comment;
    bool keyword;
    uint8_t lod2;
    std::string name;
  } cases[] = {
      {"load line", "load logo.bmp\n", false, true, 0, "logo.bmp"},
      {"LOAD line", "LOAD logo.bmp\n", false, true, 0, "logo.bmp"},
      {"LOD2 line", "LOD2 C:\\art\\a.bmp\n", false, true, 1, "C:\\art\\a.bmp"},
      {"lod2 line", "lod2 a.bmp\n", false, true, 1, "a.bmp"},
      {"any separator", "load\ta.bmp\n", false, true, 0, "a.bmp"},
      {"comment", "# load a.bmp\n", true, false, 0, ""},
      {"comment needs # first", " # load a.bmp\n", false, true, 0, "a.bmp"},
      {"mixed case is no keyword", "Load a.bmp\n", false, false, 0, ""},
      {"blank line", "\n", false, false, 0, ""},
      {"an indent before the keyword", "  load a.bmp\n", false, true, 0, "a.bmp"},
      {"a last line without a line feed", "load logo.bmp", false, true, 0, "logo.bmp"},
      {"trailing blanks belong to the name", "load a.bmp \n", false, true, 0, "a.bmp "},
      {"a piece of a long line", "load " + std::string(244, 'x'), false, true, 0,
       std::string(244, 'x')},
      {"lod2 inside a LOAD line decides", "load lod2.bmp\n", false, true, 1, "bmp"},
      {"LOD2 is searched before lod2", "lod2 LOD2.bmp\n", false, true, 1, "bmp"},
      {"LOAD is searched before load", "load LOAD.bmp\n", false, true, 0, "bmp"},
      {"too short for a name", "load\n", false, true, 0, ""},
      {"exactly six characters", "load x\n", false, true, 0, "x"},
      {"name starts at the line's end", "xload\n", false, true, 0, ""},
      {"a zero byte ends the line", std::string("load a.bmp\0zz\n", 14), false, true, 0, "a.bmp"},
      {"a line of the keyword alone, no line feed", "load", false, true, 0, ""},
      {"one separator, then nothing", "load \n", false, true, 0, ""},
  };
  // Traces: in "load lod2.bmp\n" LOD2 is absent and lod2 is found at 5 before load is tried, so
  // the name starts at 10 and is "bmp". In "xload\n" the keyword is at 1, the name would start at
  // 6 past the end at 5, so it is empty. "load " plus 244 characters is exactly 249, a piece of a
  // longer line with no line feed, so all 244 are the name.
  for (const auto& c : cases) {
    DefinitionLine parsed = ParseDefinitionLine(c.line);
    EXPECT_EQ(parsed.comment, c.comment) << c.why;
    EXPECT_EQ(parsed.keyword, c.keyword) << c.why;
    EXPECT_EQ(parsed.lod2, c.lod2) << c.why;
    EXPECT_EQ(parsed.name, c.name) << c.why;
  }
}

// In code page 932 the separator is the single byte 0x81, so 0x40 starts the name; in UTF-8 the
// three bytes E3 80 80 are skipped whole. For "load\xE3\x80" the lead byte counts 3, so the name
// would start at 7, past the end at 6, and is empty.
TEST(LinkDefinitionTest, TheSeparatorIsOneCharacterOfTheFilesEncoding) {
  const struct {
    const char* why;
    std::string line;
    LinkEncoding encoding;
    std::string name;
  } cases[] = {
      {"ASCII, UTF-8", "load a.bmp\n", LinkEncoding::kUtf8, "a.bmp"},
      {"ideographic space, UTF-8", "load\xE3\x80\x80画像.bmp\n", LinkEncoding::kUtf8, "画像.bmp"},
      {"ideographic space, code page 932", "load\x81\x40\x89\xE6.bmp\n", LinkEncoding::kCp932,
       "\x40\x89\xE6.bmp"},
      {"a character cut by the line's end", "load\xE3\x80", LinkEncoding::kUtf8, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseDefinitionLine(c.line, c.encoding).name, c.name) << c.why;
  }
}

// Plain ASCII is code page 932 because it has neither a mark nor a byte above 127; a mark followed
// by bytes that are not valid UTF-8, or a character cut by the end, also gives code page 932, and
// the 0xFF after Ctrl-Z is never seen.
TEST(LinkDefinitionTest, EncodingOfTheFile) {
  const struct {
    const char* why;
    std::string bytes;
    LinkEncoding encoding;
  } cases[] = {
      {"ASCII", "load a.bmp\n", LinkEncoding::kCp932},
      {"UTF-8", "load 画像.bmp\n", LinkEncoding::kUtf8},
      {"a mark and ASCII", "\xEF\xBB\xBFload a.bmp\n", LinkEncoding::kUtf8},
      {"a mark and code page 932", "\xEF\xBB\xBFload \x89\xE6.bmp\n", LinkEncoding::kCp932},
      {"code page 932", "load \x89\xE6\x91\x9C.bmp\n", LinkEncoding::kCp932},
      {"UTF-8 then one bad byte", "load 画像.bmp\nload \xFF\n", LinkEncoding::kCp932},
      {"a character cut by the file's end", "load 画\xE5\x83", LinkEncoding::kCp932},
      {"what follows Ctrl-Z is not read", "load 画像.bmp\n\x1A\xFF", LinkEncoding::kUtf8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectLinkEncoding(c.bytes), c.encoding) << c.why;
    // Fed in pieces of every length, the answer is the same.
    for (size_t piece = 1; piece < 5; ++piece) {
      LinkEncodingDetector detector;
      // Feeding stops at the first Ctrl-Z, as the detector requires; DetectLinkEncoding makes the
      // same cut itself.
      const std::string_view text =
          std::string_view(c.bytes).substr(0, c.bytes.find('\x1A'));
      for (size_t at = 0; at < text.size(); at += piece) detector.Feed(text.substr(at, piece));
      EXPECT_EQ(detector.Encoding(), c.encoding) << c.why << ", pieces of " << piece;
    }
  }
}

std::vector<std::string> Lines(const std::string& bytes, size_t limit = kMaxLinePiece) {
  FakePlatform platform;
  platform.AddFile("f", bytes);
  std::unique_ptr<InputFile> file = platform.OpenForReading("f");
  TextModeReader reader(*file);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = reader.ReadLine(limit)) lines.push_back(*line);
  return lines;
}

TEST(LinkDefinitionTest, TextModeReading) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Lines("a\r\nb\r\n"), (V{"a\n", "b\n"})) << "CR LF becomes LF";
  // The first carriage return is followed by b and stays, the second by another carriage return
  // and stays, and only the one before the line feed is dropped.
  EXPECT_EQ(Lines("a\rb\r\r\n"), (V{"a\rb\r\n"})) << "a lone CR stays";
  EXPECT_EQ(Lines("a\r"), (V{"a\r"}));
  // The line before Ctrl-Z comes back without a line feed, and nothing after it is read.
  EXPECT_EQ(Lines("a\nb\x1A" "c\nd\n"), (V{"a\n", "b"})) << "Ctrl-Z ends the file";
  EXPECT_EQ(Lines(""), V{});
  EXPECT_EQ(Lines("\n\n"), (V{"\n", "\n"}));
  EXPECT_EQ(Lines(std::string(250, 'x') + "\n"),
            (V{std::string(249, 'x'), "x\n"})) << "pieces of at most 249 characters";
  // The pair collapses before the limit counts, so 248 characters plus the line feed still fit in
  // one piece of 249.
  EXPECT_EQ(Lines(std::string(248, 'x') + "\r\n"), (V{std::string(248, 'x') + "\n"}));
  // A CR LF pair split across the reader's 4096-byte buffer.
  std::string longFile(4095, '#');
  longFile += "\r\nload a\r\n";
  V lines = Lines(longFile, 10000);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "load a\n");
}

class ReadLinkDefinitionTest : public ::testing::Test {
 protected:
  static std::string Bitmap() {
    BmpBuilder b;
    b.Paint([](int, int) { return 0u; });
    return b.Build();
  }
  FakePlatform platform_;
  ImageTable table_;
};

// Traced: a.bmp fills slot 0; the blank line and "Load c.bmp" name no file and show the open
// message with an empty name; bad.bmp is no bitmap; "LOD2 c.bmp" fills slot 1; "load lod2.bmp"
// yields the name "bmp"; missing.bmp fails; the last line fills slot 2. Rejected lines take no
// slot, and the comment line shows nothing.
TEST_F(ReadLinkDefinitionTest, FillsSlotsOnlyWithAcceptedBitmaps) {
  platform_.AddFile("a.bmp", Bitmap());
  platform_.AddFile("c.bmp", Bitmap());
  platform_.AddFile("lod2.bmp", Bitmap());
  platform_.AddFile("bad.bmp", "not a bitmap");
  platform_.AddFile("link.txt",
                    "# the pictures\r\n"
                    "load a.bmp\r\n"
                    "\r\n"
                    "load bad.bmp\r\n"
                    "Load c.bmp\r\n"
                    "LOD2 c.bmp\r\n"
                    "load lod2.bmp\r\n"
                    "load missing.bmp\r\n"
                    "load c.bmp");  // no line feed: still c.bmp
  ASSERT_EQ(ReadLinkDefinition(platform_, "link.txt", table_), 0);

  EXPECT_EQ(table_.slots[0].path, "a.bmp");
  EXPECT_EQ(table_.slots[0].lod2, 0);
  EXPECT_EQ(table_.slots[1].path, "c.bmp");
  EXPECT_EQ(table_.slots[1].lod2, 1);
  EXPECT_EQ(table_.slots[2].path, "c.bmp");
  EXPECT_EQ(table_.slots[2].lod2, 0);
  // A data size of 0 marks slot 3 as never filled.
  EXPECT_EQ(table_.slots[3].dataSize, 0);

  const std::vector<RecordedMessage> expected = {
      {MessageIcon::kQuestion, std::string(kBitmapOpen), ""},
      {MessageIcon::kQuestion, std::string(kNotABitmap), "bad.bmp"},
      {MessageIcon::kQuestion, std::string(kBitmapOpen), ""},
      {MessageIcon::kQuestion, std::string(kBitmapOpen), "bmp"},
      {MessageIcon::kQuestion, std::string(kBitmapOpen), "missing.bmp"},
  };
  EXPECT_EQ(platform_.messages, expected);
}

TEST_F(ReadLinkDefinitionTest, StopsAfter99AcceptedBitmaps) {
  platform_.AddFile("a.bmp", Bitmap());
  std::string lines;
  for (int i = 0; i < 120; ++i) lines += "load a.bmp\n";
  lines += "load missing.bmp\n";
  platform_.AddFile("link.txt", lines);
  ASSERT_EQ(ReadLinkDefinition(platform_, "link.txt", table_), 0);
  EXPECT_EQ(table_.slots[98].path, "a.bmp");
  EXPECT_EQ(table_.slots[99].dataSize, 0);
  EXPECT_TRUE(platform_.messages.empty()) << "the rest of the file is not read";
  EXPECT_EQ(platform_.opensForReading["/job/a.bmp"], 99);
}

// The same table is reused; slot 0 stays unfilled for an empty file and for one of comments only.
TEST_F(ReadLinkDefinitionTest, EmptyAndCommentOnlyFilesLeaveTheTableEmpty) {
  for (const char* text : {"", "# one\n#two\n"}) {
    platform_.AddFile("link.txt", text);
    ASSERT_EQ(ReadLinkDefinition(platform_, "link.txt", table_), 0);
    EXPECT_EQ(table_.slots[0].dataSize, 0);
    EXPECT_TRUE(platform_.messages.empty());
  }
}

// The UTF-8 file without a mark is told by its high bytes, its last line has no line feed, and its
// LOD2 line uses the three-byte ideographic space as separator; the marked file is read from byte
// 3, after the mark; the code page 932 names keep their bytes unchanged.
TEST_F(ReadLinkDefinitionTest, NamesKeepTheBytesOfTheFilesEncoding) {
  // The same two bitmaps listed in UTF-8 with and without a mark (as Notepad
  // saves), and in code page 932; the first line is an entry in each.
  platform_.AddFile("画像.bmp", Bitmap());
  platform_.AddFile("\x89\xE6\x91\x9C.bmp", Bitmap());
  const struct {
    const char* why;
    std::string text;
    std::string name;
  } cases[] = {
      {"UTF-8", "load 画像.bmp\nLOD2\xE3\x80\x80画像.bmp", "画像.bmp"},
      {"UTF-8 with a mark", "\xEF\xBB\xBFload 画像.bmp\r\nLOD2\xE3\x80\x80画像.bmp\r\n", "画像.bmp"},
      {"code page 932", "load \x89\xE6\x91\x9C.bmp\r\nLOD2 \x89\xE6\x91\x9C.bmp\r\n",
       "\x89\xE6\x91\x9C.bmp"},
  };
  for (const auto& c : cases) {
    // A fresh table for each case, so slots left by the previous case cannot make this one pass.
    table_ = ImageTable();
    platform_.AddFile("link.txt", c.text);
    ASSERT_EQ(ReadLinkDefinition(platform_, "link.txt", table_), 0) << c.why;
    EXPECT_TRUE(platform_.messages.empty()) << c.why;
    EXPECT_EQ(table_.slots[0].path, c.name) << c.why;
    EXPECT_EQ(table_.slots[0].lod2, 0) << c.why;
    EXPECT_EQ(table_.slots[1].path, c.name) << c.why;
    EXPECT_EQ(table_.slots[1].lod2, 1) << c.why;
  }
}

// A directory, a file the fake platform marks unreadable, and an absent file each give -1 and
// exactly one error message naming the file.
TEST_F(ReadLinkDefinitionTest, AFileThatCannotBeOpenedEndsTheJob) {
  platform_.AddDirectory("folder");
  platform_.AddFile("locked.txt", "load a.bmp\n");
  platform_.unreadable.insert("/job/locked.txt");
  for (const char* name : {"folder", "locked.txt", "none.txt"}) {
    platform_.messages.clear();
    EXPECT_EQ(ReadLinkDefinition(platform_, name, table_), -1) << name;
    ASSERT_EQ(platform_.messages.size(), 1u);
    EXPECT_EQ(platform_.messages[0],
              (RecordedMessage{MessageIcon::kError, std::string(kDefinitionOpen), name}));
  }
}

}  // namespace
}  // namespace quendrix
