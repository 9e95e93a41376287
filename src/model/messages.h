#pragma once

// Every message the converter shows, as the exact bytes of its Japanese text
// in code page 932 (Shift_JIS with the Windows extensions). "%s" stands for a
// file name. The spaces after ファイル in some texts are the ideographic space
// 0x81 0x40, not an ASCII space.
//
// Each is named kMessage... after what its text says (the header reader's
// verdicts, HeaderVerdict::kNotABitmap and the like, are the reasons; these
// are the texts shown for them), and says beside it which function shows it,
// with which icon (MessageIcon::kError or kQuestion), and whether the job
// ends.

#include <string_view>

namespace quendrix {

// 制御コマンドファイル(Tavik.cmd)がカレントに存在しません。
// Tavik.cmd is not in the current directory.
// Shown by CQuendrixApp::RunConversion (app/quendrix_app.cpp), error icon;
// the job ends.
inline constexpr std::string_view kMessageNoControlFile =
    "\x90\xA7\x8C\xE4\x83R\x83}\x83\x93\x83h\x83t\x83@\x83" "C\x83\x8B(Tavik.cmd)\x82\xAA\x83J\x83\x8C\x83\x93\x83g\x82\xC9\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// カレントディレクトリが取得できません。
// The current directory cannot be determined (deleted, or its path too long).
// Shown by CQuendrixApp::RunConversion, error icon; the job ends before it
// touches any file.
inline constexpr std::string_view kMessageNoCurrentDirectory =
    "\x83J\x83\x8C\x83\x93\x83g\x83" "f\x83" "B\x83\x8C\x83N\x83g\x83\x8A\x82\xAA\x8E\xE6\x93\xBE\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 制御コマンドファイル(Tavik.cmd)が読み込めません。
// Tavik.cmd is there but cannot be read: no access, not a regular file, or
// larger than a control file can be.
// Shown by CQuendrixApp::RunConversion, error icon; the job ends.
inline constexpr std::string_view kMessageControlFileUnreadable =
    "\x90\xA7\x8C\xE4\x83R\x83}\x83\x93\x83h\x83t\x83@\x83" "C\x83\x8B(Tavik.cmd)\x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 出力ファイル　%s が削除できません。
// An old Image.img cannot be deleted (read-only, a directory of that name).
// Shown by CQuendrixApp::RunConversion, error icon; the job ends and the old
// file stays.
inline constexpr std::string_view kMessageOutputNotDeleted =
    "\x8Fo\x97\xCD\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x8D\xED\x8F\x9C\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 連結定義ファイルが定義されていないか、ディレクトリに存在しません。
// CtrlFile is not set, or names nothing that exists.
// Shown by CQuendrixApp::RunConversion, error icon; the job ends.
inline constexpr std::string_view kMessageNoLinkDefinition =
    "\x98" "A\x8C\x8B\x92\xE8\x8B`\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x92\xE8\x8B`\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x82\xA9\x81" "A\x83" "f\x83" "B\x83\x8C\x83N\x83g\x83\x8A\x82\xC9\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 定義ファイル　%s がオープンできません。
// The link definition file exists but cannot be opened.
// Shown by ReadLinkDefinition (app/link_definition.cpp), error icon; the
// job ends.
inline constexpr std::string_view kMessageDefinitionNotOpened =
    "\x92\xE8\x8B`\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x83I\x81[\x83v\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// ビットマップファイル　%s がオープンできません。
// A listed bitmap cannot be opened (or its name is too long).
// Shown by ReadBitmapHeader (bitmap/bitmap_header.cpp), question icon; the
// bitmap is left out and the job goes on.
inline constexpr std::string_view kMessageBitmapNotOpened =
    "\x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x83I\x81[\x83v\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// %s ビットマップファイルではありません。
// The file is not a Windows bitmap, or its headers are cut short.
// Shown by ReadBitmapHeader for HeaderVerdict::kNotABitmap, question icon;
// the bitmap is left out and the job goes on.
inline constexpr std::string_view kMessageNotABitmap =
    "%s \x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// %s ビットマップファイルがモノクロ・１６色・２５６色のどれかの設定になっていません。
// The bitmap is not 1, 4 or 8 bits per pixel.
// Shown by ReadBitmapHeader for HeaderVerdict::kBadColorDepth, question
// icon; the bitmap is left out and the job goes on.
inline constexpr std::string_view kMessageBadColorDepth =
    "%s \x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x83\x82\x83m\x83N\x83\x8D\x81" "E\x82P\x82U\x90" "F\x81" "E\x82Q\x82T\x82U\x90" "F\x82\xCC\x82\xC7\x82\xEA\x82\xA9\x82\xCC\x90\xDD\x92\xE8\x82\xC9\x82\xC8\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// %s ビットマップファイルのサイズが異常です。
// The pixel data does not fit the picture or the file.
// Shown by ReadBitmapHeader for HeaderVerdict::kBadSize, question icon; the
// bitmap is left out and the job goes on.
inline constexpr std::string_view kMessageBadSize =
    "%s \x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x82\xCC\x83T\x83" "C\x83Y\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81" "B";

// 出力ファイル　%s が作成できません。
// Image.img cannot be created.
// Shown by WriteImageFile (output/image_file.cpp), error icon, when no
// temporary file can be created or it cannot be renamed to Image.img; the
// job ends without an Image.img.
inline constexpr std::string_view kMessageOutputNotCreated =
    "\x8Fo\x97\xCD\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 出力ファイル　%s に書き込めません。
// Writing Image.img failed (a full disk, for example).
// Shown by WriteImageFile, error icon; the temporary file is removed and the
// job ends without an Image.img.
inline constexpr std::string_view kMessageOutputNotWritten =
    "\x8Fo\x97\xCD\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// ビットマップファイル　%s が読み込めません。
// A bitmap vanished or shrank between reading its header and its pixels.
// Shown by WriteImageFile for ConvertResult::kCannotRead, question icon; the
// picture is left out whole and the job goes on.
inline constexpr std::string_view kMessageBitmapNotRead =
    "\x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// ビットマップファイル　%s の変換に必要なメモリが確保できません。
// There is not enough memory to convert a bitmap.
// Shown by WriteImageFile for ConvertResult::kNoMemory, question icon; the
// picture is left out whole and the job goes on.
inline constexpr std::string_view kMessageBitmapNoMemory =
    "\x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xCC\x95\xCF\x8A\xB7\x82\xC9\x95K\x97v\x82\xC8\x83\x81\x83\x82\x83\x8A\x82\xAA\x8Am\x95\xDB\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// The UTF-8 form of each text above, written out here so that a message
// never waits on a converter: the line on a terminal and the message box
// take their text from this list. (A test checks each against its code page
// 932 bytes.)
struct MessageText {
  std::string_view cp932;
  std::string_view utf8;
};

inline constexpr MessageText kMessageTexts[] = {
    {kMessageNoControlFile, "制御コマンドファイル(Tavik.cmd)がカレントに存在しません。"},
    {kMessageNoLinkDefinition, "連結定義ファイルが定義されていないか、ディレクトリに存在しません。"},
    {kMessageDefinitionNotOpened, "定義ファイル　%s がオープンできません。"},
    {kMessageBitmapNotOpened, "ビットマップファイル　%s がオープンできません。"},
    {kMessageNotABitmap, "%s ビットマップファイルではありません。"},
    {kMessageBadColorDepth, "%s ビットマップファイルがモノクロ・１６色・２５６色のどれかの設定になっていません。"},
    {kMessageBadSize, "%s ビットマップファイルのサイズが異常です。"},
    {kMessageOutputNotCreated, "出力ファイル　%s が作成できません。"},
    {kMessageOutputNotWritten, "出力ファイル　%s に書き込めません。"},
    {kMessageBitmapNotRead, "ビットマップファイル　%s が読み込めません。"},
    {kMessageBitmapNoMemory, "ビットマップファイル　%s の変換に必要なメモリが確保できません。"},
    {kMessageNoCurrentDirectory, "カレントディレクトリが取得できません。"},
    {kMessageControlFileUnreadable, "制御コマンドファイル(Tavik.cmd)が読み込めません。"},
    {kMessageOutputNotDeleted, "出力ファイル　%s が削除できません。"},
};

}  // namespace quendrix
