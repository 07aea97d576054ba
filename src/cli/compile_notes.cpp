#include "cli/compile_notes.h"

#include "script/core/code_page.h"
#include "script/core/lexer.h"

namespace tavolin::cli {

std::optional<std::string> SyntaxErrorHint(std::string_view report) {
  // The parser names the token it stopped at as "Text( ... )"; at the end there is none.
  if (!report.starts_with("SyntaxError:") || !report.ends_with("Text(  )")) return std::nullopt;
  return "hint: the text ended in the middle of a statement; every statement ends with ';'";
}

std::optional<std::string> NothingToRunNote(const std::string& source) {
  scrivel::TJLex lex;
  lex.SetSource(source);
  if (!lex.Next()) return std::nullopt;
  return "nothing to run: the first token, '" + scrivel::codepage::toUtf8(lex.TokenText()) +
         "', starts no statement, and the rest of the text is ignored";
}

}  // namespace tavolin::cli
