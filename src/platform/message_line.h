#pragma once

// The one-line form in which a message reaches a terminal or a log:
//
//   Quendrix: error: TEXT      for a problem that ends the job
//   Quendrix: warning: TEXT    for a bitmap that is left out
//
// TEXT is UTF-8. The stored texts are code page 932 and carry their UTF-8
// forms with them (model/messages.h), so no converter is asked for them. A
// file name that fills "%s" is shown as it stands when it is valid UTF-8 (a
// name from a UTF-8 file or from the system) and is otherwise decoded as code
// page 932 (a name from a Japanese Windows file); a byte that decodes in
// neither shows as \xNN. On a terminal, control characters in a name show as
// \xNN too, so that a name cannot move the cursor or change the colours.

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace quendrix {

bool IsValidUtf8(std::string_view text);

// The UTF-8 form of a message text: its stored form when it is one of the
// program's texts, else the text decoded as code page 932.
std::string MessageTextUtf8(std::string_view text);

// A name as UTF-8, for showing: as it stands when valid UTF-8, otherwise
// decoded as code page 932, undecodable bytes as \xNN.
std::string NameForDisplay(std::string_view name);

// `text` with the control characters (below 32, 127, and U+0080 to U+009F)
// written as \xNN, one for each of their bytes.
std::string EscapeControls(std::string_view text);

// Replaces the first "%s" of `text` by `name` (both in the same encoding).
std::string FillName(std::string_view text, std::string_view name);

// The whole line, without its line end.
std::string MessageLine(MessageIcon icon, std::string_view text,
                        std::string_view name);

}  // namespace quendrix
