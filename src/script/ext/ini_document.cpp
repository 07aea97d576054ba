/*
 * Splits INI text into a prelude and a list of sections, edits it line by line and joins it again.
 * Each line keeps its full text beside the key and value parsed from it: Text uses the former,
 * lookups the latter. An empty key marks a line that is not an entry, and searches pass over it.
 * Sections of the same name stay separate in the list, so lookups walk the whole list instead of
 * stopping at the first match of the name.
 */
#include "script/ext/ini_document.h"

#include "script/core/hash_table.h"

#include <algorithm>

namespace scrivel {
namespace {

bool sameName(std::string_view a, std::string_view b) { return CompareKeys(a, b, TJKeyCase::Insensitive) == 0; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool isBlank(std::string_view line) { return trim(line).empty(); }

}  // namespace

void TIniDocument::Parse(std::string_view text) {
  prelude_.clear();
  sections_.clear();
  const std::size_t firstFeed = text.find('\n');
  // The first line ending decides for the whole text, and a text without one gets LF. The test for
  // firstFeed > 0 keeps the look at the byte before it inside the text.
  newline_ = firstFeed != std::string_view::npos && firstFeed > 0 && text[firstFeed - 1] == '\r' ? "\r\n" : "\n";
  while (!text.empty()) {
    const std::size_t feed = text.find('\n');
    std::string_view raw = text.substr(0, feed);
    text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view body = trim(raw);
    // The name runs to the last "]": "[a]b]" opens the section "a]b". Text after that bracket
    // stays in the header only, and "[x" without a bracket is kept as an ordinary line.
    if (body.size() >= 2 && body.front() == '[' && body.find(']') != std::string_view::npos) {
      sections_.push_back({std::string(trim(body.substr(1, body.rfind(']') - 1))), std::string(raw), {}});
      continue;
    }
    Line line{std::string(raw), {}, {}};
    const std::size_t equals = body.find('=');
    const bool comment = !body.empty() && (body.front() == ';' || body.front() == '#');
    // Entries ahead of the first header get no key, so they cannot be looked up but still come
    // back in Text. The first "=" splits, so "a=b=c" has the key "a" and the value "b=c".
    if (!comment && equals != std::string_view::npos && !sections_.empty()) {
      line.key = std::string(trim(body.substr(0, equals)));
      line.value = std::string(trim(body.substr(equals + 1)));
    }
    (sections_.empty() ? prelude_ : sections_.back().lines).push_back(std::move(line));
  }
}

std::string TIniDocument::Text() const {
  std::string out;
  for (const auto& line : prelude_) out += line.text + newline_;
  for (const auto& section : sections_) {
    out += section.header + newline_;
    for (const auto& line : section.lines) out += line.text + newline_;
  }
  return out;
}

const TIniDocument::Line* TIniDocument::FindEntry(std::string_view section, std::string_view key) const {
  for (const auto& s : sections_) {
    if (!sameName(s.name, section)) continue;
    // The first match wins, also across several sections of the same name.
    for (const auto& line : s.lines) {
      if (!line.key.empty() && sameName(line.key, key)) return &line;
    }
  }
  return nullptr;
}

TIniDocument::Line* TIniDocument::FindEntry(std::string_view section, std::string_view key) {
  // The cast only takes back the const added for the call; this object is not const here.
  return const_cast<Line*>(static_cast<const TIniDocument*>(this)->FindEntry(section, key));
}

std::optional<std::string> TIniDocument::Read(std::string_view section, std::string_view key) const {
  if (const Line* line = FindEntry(section, key)) return line->value;
  return std::nullopt;
}

void TIniDocument::Write(std::string_view section, std::string_view key, std::string_view value) {
  Line entry{std::string(trim(key)) + "=" + std::string(value), std::string(trim(key)), std::string(value)};
  if (Line* line = FindEntry(section, key)) {
    // The stored spelling of the key stays: writing "PATH" over "Path=x" gives "Path=" and the new
    // value.
    entry.text = line->key + "=" + std::string(value);
    entry.key = line->key;
    *line = std::move(entry);
    return;
  }
  auto it = std::find_if(sections_.begin(), sections_.end(), [&](const Section& s) { return sameName(s.name, section); });
  if (it == sections_.end()) {
    std::vector<Line>& last = sections_.empty() ? prelude_ : sections_.back().lines;
    // No blank line is added to an empty document or after a line that is already blank.
    if (!(sections_.empty() && prelude_.empty()) && (last.empty() || !isBlank(last.back().text))) last.push_back({});
    sections_.push_back({std::string(section), "[" + std::string(section) + "]", {}});
    // push_back may move the sections, so the iterator is taken anew.
    it = sections_.end() - 1;
  }
  auto& lines = it->lines;
  // The base of the reverse iterator is the place just after the last entry, so in "a=1", "; note"
  // the new line goes before the note. Without entries it is the start of the section, right under
  // the header.
  auto lastEntry = std::find_if(lines.rbegin(), lines.rend(), [](const Line& l) { return !l.key.empty(); });
  lines.insert(lastEntry.base(), std::move(entry));
}

void TIniDocument::DeleteKey(std::string_view section, std::string_view key) {
  for (auto& s : sections_) {
    if (!sameName(s.name, section)) continue;
    // Repeated entries go as well; otherwise a later duplicate would become the value that Read
    // finds.
    std::erase_if(s.lines, [&](const Line& l) { return !l.key.empty() && sameName(l.key, key); });
  }
}

void TIniDocument::EraseSection(std::string_view section) {
  // The comments and blank lines of the section go with it.
  std::erase_if(sections_, [&](const Section& s) { return sameName(s.name, section); });
}

std::vector<std::string> TIniDocument::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  for (const auto& s : sections_) {
    if (!sameName(s.name, section)) continue;
    for (const auto& line : s.lines) {
      if (line.key.empty()) continue;
      // The first spelling met is the one listed: "Path" and a later "PATH" give just "Path".
      if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, line.key); })) {
        names.push_back(line.key);
      }
    }
  }
  return names;
}

std::vector<std::string> TIniDocument::SectionNames() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) {
    if (std::none_of(names.begin(), names.end(), [&](const std::string& n) { return sameName(n, s.name); })) {
      names.push_back(s.name);
    }
  }
  return names;
}

bool TIniDocument::HasSection(std::string_view section) const {
  return std::any_of(sections_.begin(), sections_.end(), [&](const Section& s) { return sameName(s.name, section); });
}

}  // namespace scrivel
