#pragma once
// Script source files (the runner's script, imported libraries). Paths are in the
// process code page and converted to UTF-8 for the file system. A file that starts with
// a UTF-8 byte-order mark, or is valid UTF-8 holding multibyte sequences, is converted
// to the code page; anything else is taken as code-page text already.

#include <optional>
#include <string>
#include <string_view>

namespace scrivel {

bool SourceFileExists(std::string_view path);
std::optional<std::string> ReadSourceFile(std::string_view path);
// The text of a source file's bytes in the code page, by the rule above.
std::string SourceTextFromBytes(std::string bytes);

}  // namespace scrivel
