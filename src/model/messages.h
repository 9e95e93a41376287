#pragma once

// Every message the converter shows, as the exact bytes of its Japanese text
// in code page 932 (Shift_JIS with the Windows extensions). "%s" stands for a
// file name. The spaces after ファイル in some texts are the ideographic space
// 0x81 0x40, not an ASCII space.

#include <string_view>

namespace quendrix {

// 制御コマンドファイル(Tavik.cmd)がカレントに存在しません。
// Tavik.cmd is not in the current directory.
inline constexpr std::string_view kNoControlFile =
    "\x90\xA7\x8C\xE4\x83R\x83}\x83\x93\x83h\x83t\x83@\x83" "C\x83\x8B(Tavik.cmd)\x82\xAA\x83J\x83\x8C\x83\x93\x83g\x82\xC9\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// カレントディレクトリが取得できません。
// The current directory cannot be determined (deleted, or its path too long).
inline constexpr std::string_view kNoCurrentDirectory =
    "\x83J\x83\x8C\x83\x93\x83g\x83" "f\x83" "B\x83\x8C\x83N\x83g\x83\x8A\x82\xAA\x8E\xE6\x93\xBE\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 制御コマンドファイル(Tavik.cmd)が読み込めません。
// Tavik.cmd is there but cannot be read: no access, not a regular file, or
// larger than a control file can be.
inline constexpr std::string_view kControlFileRead =
    "\x90\xA7\x8C\xE4\x83R\x83}\x83\x93\x83h\x83t\x83@\x83" "C\x83\x8B(Tavik.cmd)\x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 出力ファイル　%s が削除できません。
// An old Image.img cannot be deleted (read-only, a directory of that name).
inline constexpr std::string_view kOutputDelete =
    "\x8Fo\x97\xCD\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x8D\xED\x8F\x9C\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 連結定義ファイルが定義されていないか、ディレクトリに存在しません。
// CtrlFile is not set, or names nothing that exists.
inline constexpr std::string_view kNoLinkDefinition =
    "\x98" "A\x8C\x8B\x92\xE8\x8B`\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x92\xE8\x8B`\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xC8\x82\xA2\x82\xA9\x81" "A\x83" "f\x83" "B\x83\x8C\x83N\x83g\x83\x8A\x82\xC9\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 定義ファイル　%s がオープンできません。
// The link definition file exists but cannot be opened.
inline constexpr std::string_view kDefinitionOpen =
    "\x92\xE8\x8B`\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x83I\x81[\x83v\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// ビットマップファイル　%s がオープンできません。
// A listed bitmap cannot be opened (or its name is too long).
inline constexpr std::string_view kBitmapOpen =
    "\x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x83I\x81[\x83v\x83\x93\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// %s ビットマップファイルではありません。
// The file is not a Windows bitmap, or its headers are cut short.
inline constexpr std::string_view kNotABitmap =
    "%s \x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// %s ビットマップファイルがモノクロ・１６色・２５６色のどれかの設定になっていません。
// The bitmap is not 1, 4 or 8 bits per pixel.
inline constexpr std::string_view kBadColorDepth =
    "%s \x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x82\xAA\x83\x82\x83m\x83N\x83\x8D\x81" "E\x82P\x82U\x90" "F\x81" "E\x82Q\x82T\x82U\x90" "F\x82\xCC\x82\xC7\x82\xEA\x82\xA9\x82\xCC\x90\xDD\x92\xE8\x82\xC9\x82\xC8\x82\xC1\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// %s ビットマップファイルのサイズが異常です。
// The pixel data does not fit the picture or the file.
inline constexpr std::string_view kBadSize =
    "%s \x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x82\xCC\x83T\x83" "C\x83Y\x82\xAA\x88\xD9\x8F\xED\x82\xC5\x82\xB7\x81" "B";

// 出力ファイル　%s が作成できません。
// Image.img cannot be created.
inline constexpr std::string_view kOutputCreate =
    "\x8Fo\x97\xCD\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// 出力ファイル　%s に書き込めません。
// Writing Image.img failed (a full disk, for example).
inline constexpr std::string_view kOutputWrite =
    "\x8Fo\x97\xCD\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xC9\x8F\x91\x82\xAB\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// ビットマップファイル　%s が読み込めません。
// A bitmap vanished or shrank between reading its header and its pixels.
inline constexpr std::string_view kBitmapRead =
    "\x83r\x83" "b\x83g\x83}\x83" "b\x83v\x83t\x83@\x83" "C\x83\x8B\x81@%s \x82\xAA\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1\x81" "B";

// ビットマップファイル　%s の変換に必要なメモリが確保できません。
// There is not enough memory to convert a bitmap.
inline constexpr std::string_view kBitmapMemory =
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
    {kNoControlFile, "制御コマンドファイル(Tavik.cmd)がカレントに存在しません。"},
    {kNoLinkDefinition, "連結定義ファイルが定義されていないか、ディレクトリに存在しません。"},
    {kDefinitionOpen, "定義ファイル　%s がオープンできません。"},
    {kBitmapOpen, "ビットマップファイル　%s がオープンできません。"},
    {kNotABitmap, "%s ビットマップファイルではありません。"},
    {kBadColorDepth, "%s ビットマップファイルがモノクロ・１６色・２５６色のどれかの設定になっていません。"},
    {kBadSize, "%s ビットマップファイルのサイズが異常です。"},
    {kOutputCreate, "出力ファイル　%s が作成できません。"},
    {kOutputWrite, "出力ファイル　%s に書き込めません。"},
    {kBitmapRead, "ビットマップファイル　%s が読み込めません。"},
    {kBitmapMemory, "ビットマップファイル　%s の変換に必要なメモリが確保できません。"},
    {kNoCurrentDirectory, "カレントディレクトリが取得できません。"},
    {kControlFileRead, "制御コマンドファイル(Tavik.cmd)が読み込めません。"},
    {kOutputDelete, "出力ファイル　%s が削除できません。"},
};

}  // namespace quendrix
