/*
 * Splits a line in one pass, with `quote` holding the open quote character, or 0 outside quotes.
 */
#include "script/ext/command_line.h"

namespace scrivel {

std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote == '\'') {
      if (c == '\'') quote = 0;
      else word += c;
    } else if (quote == '"') {
      if (c == '"') {
        quote = 0;
      } else if (c == '\\' && i + 1 < line.size() && std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos) {
        word += line[++i];
      } else {
        word += c;
      }
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      // Tracked apart from `word` being empty, so that quotes with nothing between them still
      // count: a '' b gives three arguments, the second one empty.
      inWord = true;
      if (c == '\'' || c == '"') quote = c;
      else if (c == '\\' && i + 1 < line.size()) word += line[++i];
      else word += c;
    }
  }
  // A quote left open ends with the line, and its text is kept.
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace scrivel
