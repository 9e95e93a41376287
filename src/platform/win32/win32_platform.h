#pragma once

// The platform on Windows: the wide (UTF-16) file functions of the Win32
// API, and the message box.
//
// Paths inside the program are byte strings: UTF-8 when they come from the
// system (the current directory) or from a UTF-8 file, code page 932 when
// they come from a file made on a Japanese Windows. Each is turned into
// UTF-16 at the call (valid UTF-8 as UTF-8, anything else as code page 932),
// so that a job folder, a link file and bitmaps of any Unicode name work on a
// Windows of any language, whatever its ANSI code page. Tavik.cmd is read as
// bytes and parsed by the portable profile reader (platform/profile.h), in
// any of the encodings of platform/control_file_text.h, on every platform
// alike. Message texts are shown through MessageBoxW in their stored UTF-8
// forms. Where no message box can be shown (no interactive desktop: a
// service, a test run under Wine without a display), the message goes to
// standard error as the one line of platform/message_line.h, so that it is
// never lost.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace quendrix {

// Decodes code page 932 to UTF-16 through the system's own tables, for the
// names of files, one character at a time: a byte that does not begin a valid
// character becomes U+FFFD (a name no file has) and decoding goes on after it.
std::wstring Cp932ToUtf16(std::string_view text);

// UTF-8 to UTF-16.
std::wstring Utf8ToUtf16(std::string_view text);

// The UTF-16 form of a path: valid UTF-8 as UTF-8, anything else as code
// page 932.
std::wstring WidePath(std::string_view path);

// The text a message box shows: `text` (one of the stored texts) with `name`
// in place of its "%s", the name shown as UTF-8 or code page 932 as
// platform/message_line.h says.
std::wstring MessageBoxText(std::string_view text, std::string_view name);

// The MessageBoxW flags for an icon: OK button, error or question icon,
// modal to the application.
UINT MessageBoxFlags(MessageIcon icon);

// True unless the process runs in a window station that no user sees (that of
// a service), where a message box would wait for an OK that nobody can give.
bool HasInteractiveDesktop();

// MessageBoxW where a user can see the box; elsewhere 0, as MessageBoxW
// answers when it cannot show one.
int WINAPI ShowMessageBoxIfInteractive(HWND owner, LPCWSTR text,
                                       LPCWSTR caption, UINT flags);

class Win32Platform : public Platform {
 public:
  // The function that shows a message box; ShowMessageBoxIfInteractive unless
  // a test puts another in its place. A result of 0 or less means nothing was
  // shown.
  using MessageBoxFunction = int(WINAPI*)(HWND, LPCWSTR, LPCWSTR, UINT);

  Win32Platform() = default;
  explicit Win32Platform(MessageBoxFunction messageBox)
      : messageBox_(messageBox) {}

  std::string CurrentDirectory() override;
  char PathSeparator() const override { return '\\'; }
  bool PathExists(const std::string& path) override;
  bool RemoveFile(const std::string& path) override;
  bool RenameFile(const std::string& from, const std::string& to) override;
  SmallFile ReadSmallFile(const std::string& path, size_t limit) override;
  void ShowMessage(MessageIcon icon, std::string_view text,
                   std::string_view name) override;
  std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
  std::unique_ptr<OutputFile> CreateForWriting(const std::string& path) override;
  uint32_t ProcessId() override;

 private:
  MessageBoxFunction messageBox_ = &ShowMessageBoxIfInteractive;
};

}  // namespace quendrix
