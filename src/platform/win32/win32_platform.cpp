/*
 * Implements the platform on Windows through the wide-character API: each path in UTF-8, or else
 * in code page 932, is turned into UTF-16 by WidePath before CreateFileW and its kin see it. Input
 * and output files own a handle and move data in pieces of at most 1 GiB, looping until the
 * request is met. Messages go to a message box through messageBox_, and to standard error as one
 * line when no box could be shown; ShowMessageBoxIfInteractive answers 0 on a desktop nobody can
 * see, so that fallback is taken there too.
 */
#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <vector>

#include "platform/cp932.h"
#include "platform/message_line.h"

namespace quendrix {
namespace {

// The code page passed to MultiByteToWideChar when a two-byte character is decoded.
constexpr UINT kCodePage932 = 932;
// U+FFFD, put in place of each byte that begins no character.
constexpr wchar_t kReplacement = 0xFFFD;

// ReadFile and WriteFile move at most a DWORD at once; pieces stay well below.
constexpr size_t kMaxPiece = 1u << 30;

class Win32InputFile : public InputFile {
 public:
  explicit Win32InputFile(HANDLE handle) : handle_(handle) {}
  ~Win32InputFile() override { ::CloseHandle(handle_); }

  bool Seek(int64_t offset) override {
    if (offset < 0) return false;
    // The offset is split for SetFilePointer: 0x100000010 becomes high 1 and low 0x10.
    LONG high = static_cast<LONG>(offset >> 32);
    ::SetLastError(NO_ERROR);
    DWORD low = ::SetFilePointer(handle_, static_cast<LONG>(offset & 0xFFFFFFFF),
                                 &high, FILE_BEGIN);
    // INVALID_SET_FILE_POINTER is also a valid low half: the error code tells.
    return !(low == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR);
  }

  int64_t Read(void* buffer, size_t size) override {
    auto bytes = static_cast<char*>(buffer);
    size_t done = 0;
    // Unlike the POSIX Read, which returns after one system read, this keeps reading until `size`
    // bytes or the end: 3 GiB goes as three requests of 1 GiB. A failure after some bytes answers
    // those bytes; a failure before any answers -1.
    while (done < size) {
      DWORD got = 0;
      DWORD want = static_cast<DWORD>(std::min(size - done, kMaxPiece));
      if (!::ReadFile(handle_, bytes + done, want, &got, nullptr)) {
        return done > 0 ? static_cast<int64_t>(done) : -1;
      }
      if (got == 0) break;  // the end of the file
      done += got;
    }
    return static_cast<int64_t>(done);
  }

  // Asked of the system on each call, so a file that grew or shrank since opening shows in the
  // answer; -1 when the query fails.
  int64_t Size() override {
    LARGE_INTEGER size;
    return ::GetFileSizeEx(handle_, &size) ? size.QuadPart : -1;
  }

 private:
  HANDLE handle_;
};

class Win32OutputFile : public OutputFile {
 public:
  explicit Win32OutputFile(HANDLE handle) : handle_(handle) {}
  ~Win32OutputFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  bool Write(const void* data, size_t size) override {
    auto bytes = static_cast<const char*>(data);
    while (size > 0) {
      DWORD put = 0;
      DWORD want = static_cast<DWORD>(std::min(size, kMaxPiece));
      // A write that moves no bytes counts as a failure, which keeps the loop from spinning.
      if (!::WriteFile(handle_, bytes, want, &put, nullptr) || put == 0) {
        return false;
      }
      bytes += put;
      size -= put;
    }
    return true;
  }

  bool Close() override {
    HANDLE handle = handle_;
    // Marked closed before closing, so the destructor does not close the handle a second time.
    handle_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

// Decodes the two-byte character at `bytes`; false when it is no valid one.
bool DecodePair(const char* bytes, std::wstring& out) {
  wchar_t decoded[2];
  // MB_ERR_INVALID_CHARS makes an invalid pair fail instead of becoming a default character, so
  // Cp932ToUtf16 can fall through to its other cases.
  int count = ::MultiByteToWideChar(kCodePage932, MB_ERR_INVALID_CHARS, bytes,
                                    2, decoded, 2);
  if (count <= 0) return false;
  out.append(decoded, static_cast<size_t>(count));
  return true;
}

// Writes the whole of `text` to standard error, if the process has one.
void WriteToStandardError(const std::string& text) {
  HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
  // A process started without a console may have no standard error handle; the text is then
  // dropped.
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  const char* bytes = text.data();
  size_t left = text.size();
  while (left > 0) {
    DWORD put = 0;
    if (!::WriteFile(handle, bytes, static_cast<DWORD>(std::min(left, kMaxPiece)),
                     &put, nullptr) ||
        put == 0) {
      return;
    }
    bytes += put;
    left -= put;
  }
}

std::string Utf16ToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  // Measured first, then converted into a string of exactly that size; a measurement of 0 means
  // WideCharToMultiByte failed, and the result is empty.
  int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                     static_cast<int>(text.size()), nullptr, 0,
                                     nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string result(static_cast<size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                        result.data(), length, nullptr, nullptr);
  return result;
}

}  // namespace

std::wstring Cp932ToUtf16(std::string_view text) {
  std::wstring result;
  result.reserve(text.size());
  size_t i = 0;
  // Each step consumes one or two bytes and appends one or two UTF-16 units, so `result` never
  // needs more than the reserved size.
  while (i < text.size()) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      result.push_back(static_cast<wchar_t>(byte));
      ++i;
    } else if (IsCp932LeadByte(byte) && i + 1 < text.size() &&
               DecodePair(text.data() + i, result)) {
      // A lead byte that is the last byte, or whose pair does not decode, falls through to the
      // branches below, so only that byte is consumed and the one after it is read on its own.
      i += 2;
    } else if (byte >= 0xA1 && byte <= 0xDF) {
      // 0xA1 to 0xDF map in order onto U+FF61 to U+FF9F: 0xB1 gives 0xFF61 + 0x10 = U+FF71.
      result.push_back(static_cast<wchar_t>(0xFF61 + (byte - 0xA1)));
      ++i;  // half-width katakana, the only single bytes above 0x7F
    } else {
      // No character begins here: 0x80, 0xA0, 0xFD to 0xFF, or a lead byte
      // without a valid trail byte. (Windows itself would pass 0x80 through
      // as the control U+0080.)
      result.push_back(kReplacement);
      ++i;
    }
  }
  return result;
}

std::wstring Utf8ToUtf16(std::string_view text) {
  if (text.empty()) return std::wstring();
  // The same two calls as Utf16ToUtf8: one to measure, one to fill a string of that size.
  int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(),
                                     static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring result(static_cast<size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                        result.data(), length);
  return result;
}

std::wstring WidePath(std::string_view path) {
  // Plain ASCII is valid UTF-8 and takes the first branch; bytes that IsValidUtf8 rejects are read
  // as code page 932.
  return IsValidUtf8(path) ? Utf8ToUtf16(path) : Cp932ToUtf16(path);
}

std::wstring MessageBoxText(std::string_view text, std::string_view name) {
  // The name is filled into the UTF-8 text before the whole is widened for MessageBoxW.
  return Utf8ToUtf16(FillName(MessageTextUtf8(text), NameForDisplay(name)));
}

UINT MessageBoxFlags(MessageIcon icon) {
  // Only kError gets the error icon; every other icon value shows the question mark.
  return MB_OK | MB_APPLMODAL |
         (icon == MessageIcon::kError ? MB_ICONERROR : MB_ICONQUESTION);
}

bool HasInteractiveDesktop() {
  HWINSTA station = ::GetProcessWindowStation();
  if (station == nullptr) return false;
  USEROBJECTFLAGS flags{};
  DWORD needed = 0;
  if (!::GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags,
                                   &needed)) {
    return true;  // cannot tell: let MessageBoxW decide
  }
  // A window station without WSF_VISIBLE is one where no one could see or dismiss a box.
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

int WINAPI ShowMessageBoxIfInteractive(HWND owner, LPCWSTR text,
                                       LPCWSTR caption, UINT flags) {
  // 0 is what MessageBoxW answers on failure, so ShowMessage falls back to standard error just as
  // it does when no box can be created.
  if (!HasInteractiveDesktop()) return 0;
  return ::MessageBoxW(owner, text, caption, flags);
}

std::string Win32Platform::CurrentDirectory() {
  std::vector<wchar_t> buffer(MAX_PATH + 1);
  for (;;) {
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()),
                                          buffer.data());
    if (length == 0) return std::string();
    if (length < buffer.size()) {
      return Utf16ToUtf8(std::wstring(buffer.data(), length));
    }
    // GetCurrentDirectoryW answers the length without the terminating zero when the path fits, and
    // the size needed, zero included, when it does not: a 300-character directory answers 301 to
    // the first 261-character buffer, the buffer grows, and the loop asks again, since the
    // directory may change in between.
    buffer.resize(length + 1);  // the size it needs, terminating zero included
  }
}

bool Win32Platform::PathExists(const std::string& path) {
  // Any attributes mean the name exists, so a directory counts, as it does for the POSIX version's
  // stat.
  return !path.empty() &&
         ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool Win32Platform::RemoveFile(const std::string& path) {
  return ::DeleteFileW(WidePath(path).c_str()) != 0;
}

bool Win32Platform::RenameFile(const std::string& from, const std::string& to) {
  // MOVEFILE_REPLACE_EXISTING lets the new output take the place of an old file of the target
  // name, as rename does on POSIX.
  return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

SmallFile Win32Platform::ReadSmallFile(const std::string& path, size_t limit) {
  SmallFile file;
  // An empty path returns the default-constructed SmallFile without asking the system.
  if (path.empty()) return file;
  HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // Only the two not-found errors mean kMissing; access denied, sharing violations and every
    // other error give kUnreadable.
    file.status = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                      ? SmallFileStatus::kMissing
                      : SmallFileStatus::kUnreadable;
    return file;
  }
  file.status = SmallFileStatus::kUnreadable;
  LARGE_INTEGER size;
  // Only a disk file whose size is within the limit is read; a pipe, a device or a larger file
  // keeps kUnreadable. With limit 9, a 9-byte file that grows to 12 meanwhile gets a read of 10,
  // exceeds 9 and is cleared.
  if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileSizeEx(handle, &size) &&
      size.QuadPart >= 0 && static_cast<uint64_t>(size.QuadPart) <= limit) {
    // One byte beyond the limit is asked for, so that a file that has grown
    // past it shows.
    char buffer[4096];
    for (;;) {
      DWORD got = 0;
      const size_t room = limit + 1 - file.bytes.size();
      if (!::ReadFile(handle, buffer, static_cast<DWORD>(std::min(sizeof buffer, room)),
                      &got, nullptr)) {
        break;
      }
      if (got == 0) {
        file.status = SmallFileStatus::kRead;
        break;
      }
      file.bytes.append(buffer, got);
      if (file.bytes.size() > limit) break;
    }
  }
  ::CloseHandle(handle);
  // Only kRead keeps its bytes, so a partial read is never handed on.
  if (file.status != SmallFileStatus::kRead) file.bytes.clear();
  return file;
}

void Win32Platform::ShowMessage(MessageIcon icon, std::string_view text,
                                std::string_view name) {
  const std::wstring shown = MessageBoxText(text, name);
  // Any positive answer is a button press, so the message was seen.
  if (messageBox_(nullptr, shown.c_str(), L"Quendrix", MessageBoxFlags(icon)) > 0) {
    return;
  }
  // No box could be shown (MessageBoxW answers 0 on Windows, -1 under Wine).
  WriteToStandardError(MessageLine(icon, text, name) + '\n');
}

std::unique_ptr<InputFile> Win32Platform::OpenForReading(const std::string& path) {
  if (path.empty()) return nullptr;
  // Share mode 0: while this handle is open, other opens of the file fail.
  HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);  // a device (NUL, CON, COM1) or a pipe is no file
    return nullptr;
  }
  return std::make_unique<Win32InputFile>(handle);
}

std::unique_ptr<OutputFile> Win32Platform::CreateForWriting(
    const std::string& path) {
  // Unlike the POSIX CreateForWriting, nothing is remembered here for removal on an interruption;
  // share mode 0 also keeps others from opening the new file while it is written.
  if (path.empty()) return nullptr;
  // CREATE_NEW: fails when the name is taken, by a file or a link.
  HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32OutputFile>(handle);
}

uint32_t Win32Platform::ProcessId() { return ::GetCurrentProcessId(); }

Platform& SystemPlatform() {
  // One instance for the process, constructed on the first call.
  static Win32Platform platform;
  return platform;
}

}  // namespace quendrix
