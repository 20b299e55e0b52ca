// The text of a tool script file, decoded from the bytes the file holds.
#pragma once

#include <string>
#include <string_view>

namespace tellmar::mundertools {

/// The script text of a file's `bytes`, as UTF-8. A file that begins with the bytes FF FE is
/// UTF-16 (little-endian) after them; one that begins with EF BB BF is UTF-8 after them;
/// any other is UTF-8 when its bytes are valid UTF-8, else Windows-1252 (the code page such
/// files were written in). The text ends at its first NUL character, where a script engine
/// reading a NUL-terminated string stops. Unpaired UTF-16 surrogates become U+FFFD.
std::string ScriptTextFromBytes(std::string_view bytes);

}  // namespace tellmar::mundertools
