#pragma once
// An INI text held in memory: "[section]" lines open sections, "key=value" lines are
// entries (key and value trimmed of blanks), lines starting with ";" or "#" are comments.
// Section and key names match without regard to letter case; sections of one name that
// occur more than once act as one. Text() gives back every untouched line as it was read
// (comments, blank lines, order); a changed entry is rewritten in place as key=value, a
// new one follows the last entry of its section, a new section goes to the end after a
// blank line. The line ending of the text read (LF or CR LF) is kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

class TIniDocument {
 public:
  void Parse(std::string_view text);
  std::string Text() const;

  std::optional<std::string> Read(std::string_view section, std::string_view key) const;
  void Write(std::string_view section, std::string_view key, std::string_view value);
  void DeleteKey(std::string_view section, std::string_view key);
  void EraseSection(std::string_view section);
  // Key names of the section in stored order, each once.
  std::vector<std::string> KeyNames(std::string_view section) const;
  std::vector<std::string> SectionNames() const;
  bool HasSection(std::string_view section) const;

 private:
  struct Line {
    std::string text;
    std::string key;  // empty for anything but an entry
    std::string value;
  };
  struct Section {
    std::string name;
    std::string header;
    std::vector<Line> lines;
  };
  Line* FindEntry(std::string_view section, std::string_view key);
  const Line* FindEntry(std::string_view section, std::string_view key) const;

  std::vector<Line> prelude_;
  std::vector<Section> sections_;
  std::string newline_ = "\n";
};

}  // namespace scrivel
