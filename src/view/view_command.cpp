/*
 * Runs the quendrix-view command. ParseViewArguments fills ViewOptions from the command line and
 * picks the sheet format. RunViewer then reads the whole file and parses it, either with headers
 * or with the sizes given by --size. It prints FormatTable's listing, reports where parsing
 * stopped, and draws and writes the contact sheet when -o named one. Each failure reaches the user
 * as a line prefixed with the program name, and the exit status separates bad command lines (2)
 * from files that fail to parse, read or write (1).
 */
#include "view/view_command.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "view/sheet_bmp.h"
#include "view/sheet_png.h"
#include "view/whole_file.h"

namespace quendrix::view {
namespace {

constexpr const char* kProgram = "quendrix-view";

// A whole decimal number, digits only.
bool ParseNumber(std::string_view text, uint32_t& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

// An option's value: the rest of "--name=value", or the next argument.
std::optional<std::string> OptionValue(std::span<const std::string> args,
                                       size_t& i, std::string_view attached) {
  // When the value comes from the next argument, i moves past it, so that argument is consumed
  // even if it begins with a dash.
  if (!attached.empty()) return std::string(attached);
  if (i + 1 >= args.size()) return std::nullopt;
  return args[++i];
}

std::string Row(const char* number, const std::string& offset,
                const std::string& width, const std::string& height,
                const char* lod2, const std::string& block) {
  char line[128];
  // Fixed column widths keep the header row and picture rows aligned; snprintf cuts short any line
  // longer than the buffer.
  std::snprintf(line, sizeof line, "%5s %10s %6s %6s %4s %10s\n", number,
                offset.c_str(), width.c_str(), height.c_str(), lod2,
                block.c_str());
  return line;
}

// Draws and writes the contact sheet; false after saying why it failed.
bool WriteSheet(const ViewOptions& options, const FileBytes& bytes,
                const ImageFileLayout& layout, std::ostream& out,
                std::ostream& err) {
  const SheetPlan plan = PlanSheet(layout.pictures, options.scale);
  Sheet sheet;
  std::string error;
  // Drawing must succeed before anything is written, so a plan DrawSheet refuses leaves no sheet
  // file; the format was already settled when the arguments were parsed.
  const bool written =
      DrawSheet(bytes.Span(), layout.pictures, plan, sheet, error) &&
      (options.sheetFormat == SheetFormat::kBmp
           ? WriteBmp(sheet, options.sheetPath, error)
           : WritePng(sheet, options.sheetPath, error));
  if (!written) {
    err << kProgram << ": " << error << "\n";
    return false;
  }
  out << "Contact sheet: " << options.sheetPath << " (" << sheet.width << " x "
      << sheet.height << " pixels, " << layout.pictures.size()
      << (layout.pictures.size() == 1 ? " picture" : " pictures");
  // The scale is reported only when --scale fixed one; otherwise each picture has its own.
  if (options.scale != kEachPictureScale) out << " at scale " << options.scale;
  out << ")\n";
  return true;
}

// Whether `text` ends in `suffix`, ignoring the case of ASCII letters.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  // Only the tail is compared, and only text is folded to lowercase, so suffix must be given in
  // lowercase.
  text.remove_prefix(text.size() - suffix.size());
  for (size_t i = 0; i < suffix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}

}  // namespace

bool ChooseSheetFormat(const std::string& path, bool canWritePng,
                       SheetFormat& format, std::string& error) {
  // The .bmp test comes first, so a BMP name wins even in builds with PNG, while "sheet.bmp.png"
  // ends in .png and becomes a PNG. Without PNG, a .png name is refused rather than getting BMP
  // contents, and any other name falls back to BMP.
  if (EndsWithIgnoringCase(path, ".bmp")) {
    format = SheetFormat::kBmp;
  } else if (canWritePng) {
    format = SheetFormat::kPng;
  } else if (EndsWithIgnoringCase(path, ".png")) {
    return Fail(error,
                "this build writes no PNG files; name the contact sheet *.bmp");
  } else {
    format = SheetFormat::kBmp;
  }
  return true;
}

bool ParsePictureSize(const std::string& text, PictureSize& size) {
  // The first x or X splits the two sides, so "4x4x4" leaves "4x4" as the height, which
  // ParseNumber rejects; "48x" and "x8" leave an empty side.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  const std::string_view all(text);
  return ParseNumber(all.substr(0, x), size.width) &&
         ParseNumber(all.substr(x + 1), size.height) &&
         size.width <= kMaxPictureSide && size.height <= kMaxPictureSide;
}

bool ParseViewArguments(std::span<const std::string> args, ViewOptions& options,
                        std::string& error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-", any argument not starting with a dash, and anything after "--" is the image
    // file. A second one fails before the empty-name check, and the message quotes both names.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      if (!options.imagePath.empty()) {
        return Fail(error, "more than one image file given: '" +
                               options.imagePath + "' and '" + arg + "'");
      }
      if (arg.empty()) return Fail(error, "the image file name is empty");
      options.imagePath = arg;
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Help ends the parse at once, so later arguments, even unknown ones, are never checked.
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return true;
    }
    // Split "--name=value" and "-oVALUE".
    std::string name = arg;
    std::string attached;
    // "--name=" with nothing after the equals sign is refused here; an empty attached value would
    // otherwise make OptionValue take the next argument instead.
    if (arg.starts_with("--")) {
      const size_t equals = arg.find('=');
      if (equals != std::string::npos) {
        name = arg.substr(0, equals);
        attached = arg.substr(equals + 1);
        if (attached.empty())
          return Fail(error, "option '" + name + "' needs a value");
      }
    } else if (arg.size() > 2) {
      name = arg.substr(0, 2);
      attached = arg.substr(2);
    }
    // Only these names take values; a two-letter "-x" or an unsplit "--scale3" reaches here and is
    // reported as unknown.
    if (name != "-o" && name != "--output" && name != "--scale" &&
        name != "--size") {
      return Fail(error, "unknown option '" + arg + "'");
    }
    std::optional<std::string> value = OptionValue(args, i, attached);
    if (!value) return Fail(error, "option '" + name + "' needs a value");
    if (name == "-o" || name == "--output") {
      if (value->empty())
        return Fail(error, "the contact sheet file name is empty");
      options.sheetPath = *value;
    } else if (name == "--scale") {
      // "--scale=65" parses but exceeds kMaxScale, and "0" is below 1; both give the same message
      // quoting the value.
      if (!ParseNumber(*value, options.scale) || options.scale < 1 ||
          options.scale > kMaxScale) {
        return Fail(error, "--scale needs a whole number from 1 to " +
                               std::to_string(kMaxScale) + ", not '" + *value +
                               "'");
      }
    } else {
      PictureSize size;
      if (!ParsePictureSize(*value, size)) {
        return Fail(error, "--size needs WIDTHxHEIGHT, each from 0 to " +
                               std::to_string(kMaxPictureSide) +
                               " (such as 48x32), not '" + *value + "'");
      }
      // Sizes accumulate in command-line order, one for each picture of a headerless file.
      options.sizes.push_back(size);
    }
  }
  // Checked after the loop, so options may come before or after the file name.
  if (options.imagePath.empty()) return Fail(error, "no image file given");
  // The format is chosen once, from the last -o value, after every argument has been read.
  if (!options.sheetPath.empty()) {
    return ChooseSheetFormat(options.sheetPath, CanWritePng(),
                             options.sheetFormat, error);
  }
  return true;
}

std::string FormatTable(const std::string& name, const ImageFileLayout& layout) {
  std::string text = name + ": " + std::to_string(layout.fileLength) +
                     " bytes, " + std::to_string(layout.pictures.size()) +
                     (layout.pictures.size() == 1 ? " picture" : " pictures") +
                     (layout.headers ? " with headers" : " without headers") +
                     "\n";
  // The LOD2 column shows "-" for a picture without a header, since only a header carries the
  // flag.
  text += Row("#", "offset", "width", "height", "lod2", "block");
  for (const PictureRecord& picture : layout.pictures) {
    text += Row(std::to_string(picture.number).c_str(),
                std::to_string(picture.offset), std::to_string(picture.width),
                std::to_string(picture.height),
                picture.hasHeader ? (picture.lod2 != 0 ? "1" : "0") : "-",
                std::to_string(picture.blockLength));
  }
  // The fill line appears only when the reader reported a fill.
  if (layout.fillOffset) {
    text += "Fill: " + std::to_string(layout.fillLength) +
            " zero bytes at offset " + std::to_string(*layout.fillOffset) + "\n";
  }
  return text;
}

std::string UsageText() {
  // The -o description changes with CanWritePng, so the help matches what this build can write.
  return std::string("Usage: ") + kProgram +
         " [OPTION]... IMAGE_FILE\n"
         "Shows what an Image.img written by quendrix holds: prints a table of "
         "its\npictures and, with -o, draws them all on a contact sheet.\n"
         "\n"
         "  -o, --output=FILE  write the contact sheet to FILE: every picture "
         "in file\n"
         "                     order, black for 1 bits, white for 0 bits, "
         "framed; a BMP\n"
         "                     file " +
         (CanWritePng() ? "when FILE ends in .bmp, otherwise a PNG file\n"
                        : "(this build writes no PNG)\n") +
         "      --scale=N      draw every pixel as N x N sheet pixels, 1 to "
         "64 (default:\n"
         "                     each picture enlarged by the largest factor up "
         "to 8 that\n"
         "                     keeps it within 256 sheet pixels)\n"
         "      --size=WxH     the width and height of the next picture of a "
         "file\n"
         "                     written without headers (NoHeader set); give "
         "it once for\n"
         "                     each picture, in file order\n"
         "  -h, --help         show this help and exit\n"
         "\n"
         "Exit status: 0 when the file parses and the contact sheet was "
         "written,\n1 when the file does not parse or cannot be read or "
         "written, 2 for a bad\ncommand line.\n";
}

int RunViewer(std::span<const std::string> args, std::ostream& out,
              std::ostream& err) {
  ViewOptions options;
  std::string error;
  if (!ParseViewArguments(args, options, error)) {
    err << kProgram << ": " << error << "\n"
        << "Try '" << kProgram << " --help' for more information.\n";
    return kExitUsage;
  }
  if (options.help) {
    out << UsageText();
    return kExitSuccess;
  }
  FileBytes bytes;
  if (!ReadWholeFile(options.imagePath, bytes, error)) {
    err << kProgram << ": " << options.imagePath << ": " << error << "\n";
    return kExitFailure;
  }
  // Any --size switches to the reader for headerless files. The table is printed even when parsing
  // stopped, listing the pictures read up to that point.
  const ImageFileLayout layout =
      options.sizes.empty() ? ReadWithHeaders(bytes.Span())
                            : ReadWithoutHeaders(bytes.Span(), options.sizes);
  out << FormatTable(options.imagePath, layout);

  // True when a read with headers found no picture at all. With a problem, the --size hint follows
  // the error; without one, a non-empty file held nothing but its fill.
  const bool noHeaderSeen = layout.headers && layout.pictures.empty();
  if (layout.problem) {
    err << kProgram << ": " << options.imagePath << ": at offset "
        << layout.problem->offset << ": " << layout.problem->text << "\n";
    if (noHeaderSeen) {
      err << kProgram << ": no picture header found. A file written without "
             "headers (NoHeader set)\nneeds the size of each picture: "
             "--size WxH, once for each picture in file order.\n";
    }
  } else if (noHeaderSeen && layout.fileLength > 0) {
    out << "The file holds only its fill. A file written without headers "
           "needs the size\nof each picture: --size WxH, once for each "
           "picture in file order.\n";
  }

  // The sheet is drawn from the pictures read even when parsing stopped partway, yet the exit
  // status is still failure.
  bool written = true;
  if (!options.sheetPath.empty()) {
    written = WriteSheet(options, bytes, layout, out, err);
  }
  return layout.problem || !written ? kExitFailure : kExitSuccess;
}

}  // namespace quendrix::view
