#include "platform/posix/name_resolution.h"

#include <dirent.h>
#include <sys/stat.h>

#include <optional>
#include <vector>

#include "platform/cp932.h"
#include "platform/message_line.h"

namespace quendrix {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsWindowsAbsolute(std::string_view name) {
  const bool drive = name.size() >= 2 && name[1] == ':' &&
                     ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return drive || name.starts_with("\\\\");
}

// The entry of `directory` ("" for the current one) that is `component` but
// for ASCII case; of several, the first in byte order, so that the choice
// does not hang on the order the directory lists them in.
std::optional<std::string> FindIgnoringCase(const std::string& directory,
                                            const std::string& component, bool cp932) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (SameNameIgnoringCase(name, component, cp932) && (!found || name < *found)) {
      found = std::string(name);
    }
  }
  ::closedir(dir);
  return found;
}

// `path` (with '/' separators) with each component that does not exist as it
// stands replaced by a directory entry that differs only in ASCII case.
std::optional<std::string> MatchIgnoringCase(const std::string& path, bool cp932) {
  std::string built = path.starts_with('/') ? "/" : "";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string next = built + component;
    if (!Exists(next)) {
      if (component == "." || component == "..") return std::nullopt;
      std::optional<std::string> entry = FindIgnoringCase(built, component, cp932);
      if (!entry) return std::nullopt;
      next = built + *entry;
    }
    built = next + '/';
  }
  if (built.size() > 1) built.pop_back();  // the slash after the last component
  return Exists(built) ? std::optional<std::string>(built) : std::nullopt;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b, bool cp932) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (cp932 && IsCp932LeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string WithForwardSlashes(std::string_view name, bool cp932) {
  std::string out(name);
  for (size_t i = 0; i < out.size(); ++i) {
    if (cp932 && IsCp932LeadByte(static_cast<unsigned char>(out[i]))) {
      ++i;  // the second byte belongs to this character
    } else if (out[i] == '\\') {
      out[i] = '/';
    }
  }
  return out;
}

std::string ResolveName(const std::string& name) {
  if (name.empty() || Exists(name) || IsWindowsAbsolute(name)) return name;
  struct Form {
    std::string text;
    bool cp932;
  };
  std::vector<Form> forms;
  const bool cp932 = !IsValidUtf8(name);
  forms.push_back({name, cp932});
  if (cp932) {
    bool complete = false;
    std::string utf8 = Cp932ToUtf8(name, &complete);
    if (complete) forms.push_back({std::move(utf8), false});
  }
  for (size_t i = 0; i < forms.size(); ++i) {
    const Form& form = forms[i];
    if (i > 0 && Exists(form.text)) return form.text;
    const std::string slashed = WithForwardSlashes(form.text, form.cp932);
    if (slashed != form.text && Exists(slashed)) return slashed;
    if (std::optional<std::string> match = MatchIgnoringCase(slashed, form.cp932)) {
      return *match;
    }
  }
  return name;
}

}  // namespace quendrix
