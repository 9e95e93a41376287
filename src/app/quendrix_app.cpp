#include "app/quendrix_app.h"

#include <cstdint>
#include <string_view>

#include "app/link_definition.h"
#include "model/messages.h"
#include "output/image_file.h"
#include "platform/control_file_text.h"
#include "platform/message_line.h"
#include "platform/profile.h"

namespace quendrix {
namespace {

// The characters of a name as the job holds it: UTF-8 when it is valid
// UTF-8, code page 932 otherwise (a two-byte character counts once).
size_t CharacterCount(std::string_view name) {
  const std::string utf8 = NameForDisplay(name);
  size_t count = 0;
  for (char byte : utf8) count += (static_cast<uint8_t>(byte) & 0xC0) != 0x80;
  return count;
}

}  // namespace

CQuendrixApp::CQuendrixApp(Platform& platform)
    : platform_(platform), table_(std::make_unique<ImageTable>()) {}

bool CQuendrixApp::RunConversion() {
  // Without its directory the job has no place: it must not fall back on
  // another one (such as the root) to delete, read or write files there.
  const std::string directory = platform_.CurrentDirectory();
  if (directory.empty()) {
    platform_.ShowMessage(MessageIcon::kError, kMessageNoCurrentDirectory, {});
    return true;
  }
  // The separator is appended whatever the directory ends with.
  const std::string base = directory + platform_.PathSeparator();
  const std::string controlPath = base + "Tavik.cmd";
  const std::string outputPath = base + "Image.img";

  // An old output goes first, so that no run that stops early leaves one.
  // One that cannot be deleted would pass for this run's result: the job
  // ends and says so.
  if (platform_.PathExists(outputPath) && !platform_.RemoveFile(outputPath)) {
    platform_.ShowMessage(MessageIcon::kError, kMessageOutputNotDeleted, outputPath);
    return true;
  }

  // The control file is read once, whole, and only when it is small.
  const SmallFile control = platform_.ReadSmallFile(controlPath, kMaxControlFileSize);
  if (control.status == SmallFileStatus::kMissing) {
    platform_.ShowMessage(MessageIcon::kError, kMessageNoControlFile, {});
    return true;
  }
  if (control.status != SmallFileStatus::kRead) {
    platform_.ShowMessage(MessageIcon::kError, kMessageControlFileUnreadable, {});
    return true;
  }
  // In whichever encoding an editor saved it (see control_file_text.h).
  const std::string text = DecodeControlFileText(control.bytes);
  const std::string linkDefinition =
      FindProfileValue(text, "Convert", "CtrlFile").value_or(std::string());
  const int32_t noHeader = ProfileInt(text, "Convert", "NoHeader", 0);

  // A name longer than its field is refused rather than cut, which could
  // name another list.
  if (CharacterCount(linkDefinition) > kMaxLinkDefinitionName ||
      !platform_.PathExists(linkDefinition)) {
    platform_.ShowMessage(MessageIcon::kError, kMessageNoLinkDefinition, {});
    return true;
  }
  if (ReadLinkDefinition(platform_, linkDefinition, *table_) != 0) return true;
  WriteImageFile(platform_, *table_, outputPath, noHeader);
  return true;
}

int CQuendrixApp::Run() { return 0; }

}  // namespace quendrix
