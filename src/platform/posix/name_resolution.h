#pragma once

// Names in a job made on Windows, found on a POSIX file system.
//
// Tavik.cmd and the link definition file are often written on Windows, where
// names ignore case, '\' separates folders and a Japanese system spells names
// in code page 932. A name that names no file as it stands is tried again, in
// this order, and the first that exists is used:
//
//   1. with '\' read as '/' (in a code page 932 name, only the '\' that is a
//      character of its own, not the second byte of one such as ソ);
//   2. each component matched without regard to ASCII case;
//   3. for a name that is not valid UTF-8, its UTF-8 form as code page 932
//      text (when every byte decodes), as it stands and then as in 1 and 2.
//
// Absolute Windows names (C:\..., \\server\...) are not mapped.

#include <string>
#include <string_view>

namespace quendrix {

// The path to use for `name`: the first candidate above that exists, or
// `name` itself when none does.
std::string ResolveName(const std::string& name);

// True when `a` and `b` are the same name but for the case of ASCII letters.
// In code page 932 (`cp932`) the second byte of a character is compared as
// it is, since it may be a letter that means another character.
bool SameNameIgnoringCase(std::string_view a, std::string_view b, bool cp932);

// `name` with every '\' that is a character of its own made '/'.
std::string WithForwardSlashes(std::string_view name, bool cp932);

}  // namespace quendrix
