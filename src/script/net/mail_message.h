#pragma once
// One mail message as the Mail, POP3 and SMTP objects hold it: header fields, the
// readable text, attachments; parsed from what a server delivered (MIME parts, encoded
// words, Base64 attachments saved to a folder) and composed into the lines that go out
// after DATA (ISO-2022-JP text, encoded words, a multipart layout for attachments).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivel::net {

class TMailMessage {
 public:
  std::vector<std::string> headerLines;
  std::vector<std::string> bodyLines;
  std::vector<std::string> attachments;  // file paths
  int number = 0;
  std::string text;  // in the script's code page
  std::string boundary;
  std::string attachFolder;  // where received attachments go; empty: the current folder

  // Everything but the attachment folder.
  void Clear();
  // Names compared without regard to letter case.
  const std::string* Field(std::string_view name) const;
  void SetField(std::string_view name, std::string_view value);
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }

  // A received message (dot-stuffing already undone).
  void Parse(std::string_view raw);
  // The lines after DATA, before dot-stuffing: header lines, an empty line, the body.
  // Raises ESocketFailure when an attachment cannot be read.
  std::vector<std::string> Compose(const std::string& newBoundary, double nowUtcDays);
  // The addresses of a field ("Name <a@b>, c@d" gives a@b and c@d).
  static std::vector<std::string> Addresses(std::string_view field);

 private:
  void ParseMultipart(std::string_view body);
  void TakePart(std::string_view part);
  void SaveAttachment(const std::vector<std::pair<std::string, std::string>>& fields, std::string_view content);

  std::vector<std::pair<std::string, std::string>> fields_;
};

// Lines joined with CR LF.
std::string JoinedLines(const std::vector<std::string>& lines);

}  // namespace scrivel::net
