#pragma once
// About 1 MB of log-like lines with numbers, words and Shift_JIS text, built the same way
// as in regexp_node.js so that both sides work on equal input.

#include <string>

inline std::string regexpCorpus() {
  std::string text;
  text.reserve(1 << 20);
  for (int i = 0; text.size() < (1u << 20); ++i)
    text += "line " + std::to_string(i) + ": value=" + std::to_string(i * 7 % 1000) +
            " \x93\xFA\x96{\x8C\xEA status=ok, item " + std::to_string(i % 97) + "\r\n";
  return text;
}
