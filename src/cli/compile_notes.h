#pragma once
// Notes on stderr for a script that does not compile or compiles to nothing, for people who
// come from JavaScript: the engine's own report stays exactly as it is.

#include <optional>
#include <string>
#include <string_view>

namespace tavolin::cli {

// The hint for an engine error report, when the syntax error lies at the end of the text:
// the usual cause is a last statement without its ';'.
std::optional<std::string> SyntaxErrorHint(std::string_view report);

// Why a source that compiled to nothing runs nothing, when it has tokens: its first token
// starts no statement and the language ignores the rest. Nothing for an empty or
// comment-only source (`source` is code-page text).
std::optional<std::string> NothingToRunNote(const std::string& source);

}  // namespace tavolin::cli
