/*
 * Turns a raw mail into fields, text and attachment files, and turns these back into lines to
 * send. Parse splits header from body, decodes the fields and takes the body as text or walks its
 * multipart/mixed parts, writing attachments to disk as it goes, so attachFolder must be set
 * beforehand. Compose builds the header, the text and Base64 parts from the same members. Both
 * replace headerLines, bodyLines and boundary. Shift_JIS is the middle step between the script's
 * code page and ISO-2022-JP.
 */
#include "script/net/mail_message.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "script/core/code_page.h"
#include "script/net/http_date.h"
#include "script/net/net_text.h"
#include "script/net/socket_events.h"
#include "script/stdlib/base64.h"
#include "script/stdlib/japanese_code.h"
#include "script/stdlib/mime_header.h"

namespace scrivel::net {
namespace {

using TFields = std::vector<std::pair<std::string, std::string>>;

// Base64 lines of mail stay within the 76 characters of the MIME rules.
constexpr std::size_t kBase64Line = 76;

// Cuts at LF and drops one CR before it. A final line break adds no empty line: "a\r\n\r\nb\n"
// gives "a", "" and "b", and an empty text gives no lines.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The header block before the first empty line and the rest.
std::pair<std::string_view, std::string_view> splitHead(std::string_view raw) {
  std::size_t at = 0;
  while (at < raw.size()) {
    const std::size_t end = raw.find('\n', at);
    if (end == std::string_view::npos) break;
    const std::string_view line = raw.substr(at, end - at);
    // The empty line belongs to neither half: "A: b\r\n\r\nx" splits into "A: b\r\n" and "x".
    if (line.empty() || line == "\r") return {raw.substr(0, at), raw.substr(end + 1)};
    at = end + 1;
  }
  if (at == 0 && !raw.empty() && (raw.front() == '\n' || raw.starts_with("\r\n"))) return {{}, raw.substr(raw.find('\n') + 1)};
  // Without an empty line everything counts as header and the body is empty.
  return {raw, {}};
}

// Header lines into fields: folded lines continue the field before them.
TFields parseFields(std::string_view head) {
  TFields fields;
  for (const std::string& line : splitLines(head)) {
    // The fold and its indentation shrink to one blank. An indented first line has no field to
    // continue and is read as a field itself.
    if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !fields.empty()) {
      fields.back().second += " " + std::string(TrimSpace(line));
      continue;
    }
    const std::size_t colon = line.find(':');
    // A line without a colon becomes a name with an empty value, because substr up to npos takes
    // the whole line.
    const std::string name(TrimSpace(std::string_view(line).substr(0, colon)));
    const std::string value = colon == std::string::npos ? std::string() : std::string(TrimSpace(std::string_view(line).substr(colon + 1)));
    auto same = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return SameTextIgnoringCase(f.first, name); });
    if (same != fields.end()) {
      // A repeated name keeps its first place but takes the last value, so several Received lines
      // leave one field.
      same->second = value;
    } else {
      fields.emplace_back(name, value);
    }
  }
  return fields;
}

const std::string* find(const TFields& fields, std::string_view name) {
  for (const auto& [n, v] : fields) {
    if (SameTextIgnoringCase(n, name)) return &v;
  }
  return nullptr;
}

// The double-quoted text after `key` (key="value"), or its bare value up to ";".
std::string parameter(std::string_view field, std::string_view key) {
  // The search runs on a lower-case copy while the value is cut from the original at the same
  // offset. The value thus keeps its letter case, which matters for a boundary. In "text/plain;
  // charset=UTF-8; x=1" the key charset gives "UTF-8".
  const std::string low = LowerCase(field);
  const std::size_t at = low.find(LowerCase(key) + "=");
  if (at == std::string::npos) return {};
  std::string_view rest = field.substr(at + key.size() + 1);
  if (rest.starts_with("\"")) {
    rest.remove_prefix(1);
    // Without a closing quote the rest of the field is taken.
    return std::string(rest.substr(0, rest.find('"')));
  }
  return std::string(TrimSpace(rest.substr(0, rest.find(';'))));
}

// Shift_JIS of a text in the script's code page.
std::string toSjis(std::string_view text) {
  if (codepage::current() == CodePage::Cp932) return std::string(text);
  const std::string utf8(text);
  // fromUtf8 converts into the current code page, so Cp932 is made current until the function
  // returns. Any script code page other than Cp932 is treated as UTF-8.
  codepage::TCodePageScope scope(CodePage::Cp932);
  return codepage::fromUtf8(utf8);
}

// The reverse of toSjis: toUtf8 reads its bytes in the current code page, so that is switched to
// Cp932 for the call.
std::string fromSjis(std::string_view sjis) {
  if (codepage::current() == CodePage::Cp932) return std::string(sjis);
  const std::string bytes(sjis);
  codepage::TCodePageScope scope(CodePage::Cp932);
  return codepage::toUtf8(bytes);
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x80; });
}

// One line of text as ISO-2022-JP, back in ASCII at its end.
std::string jisLine(std::string_view line) {
  if (isAscii(line)) return std::string(line);
  std::string jis = SjisToJis(toSjis(line));
  // The last escape sequence tells the state at the end of the line. If it is ESC $ B, two-byte
  // characters are still selected, and ESC ( B is added so that the next line, which is converted
  // separately, starts in ASCII.
  const std::size_t escape = jis.rfind('\x1b');
  if (escape != std::string::npos && jis.compare(escape, 3, "\x1b$B") == 0) jis += "\x1b(B";
  return jis;
}

// A header value as it goes out: non-ASCII runs become ISO-2022-JP encoded words.
std::string headerValue(std::string_view value) { return isAscii(value) ? std::string(value) : EncodeMimeHeader(toSjis(value)); }

// A received header value in the script's code page.
std::string decodedHeader(std::string_view value) {
  // Values without the "=?" of an encoded word stay as they came.
  if (value.find("=?") == std::string_view::npos) return std::string(value);
  return fromSjis(JisToSjis(DecodeMimeHeader(value)));
}

// "=41" becomes "A", and "=" before a line break joins the two lines. An "=" followed by neither
// is kept as an ordinary character.
std::string decodeQuotedPrintable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      out += text[i];
    } else if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r')) {
      // Steps over CR LF as two characters and a lone CR or LF as one; the loop's own ++i passes
      // the "=".
      i += text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n' ? 2 : 1;  // soft line break
    } else if (i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) && std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::strtol(std::string(text.substr(i + 1, 2)).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A text body or part in the script's code page, by its transfer encoding and charset.
std::string readableText(const TFields& fields, std::string_view content) {
  const std::string encoding = LowerCase(TrimSpace(find(fields, "Content-Transfer-Encoding") ? *find(fields, "Content-Transfer-Encoding") : ""));
  // The transfer encoding has to be undone first, because the charset describes the decoded bytes.
  // Encodings other than these two leave the content unchanged.
  std::string bytes = encoding == "base64" ? Base64Decode(content)
                      : encoding == "quoted-printable" ? decodeQuotedPrintable(content)
                                                       : std::string(content);
  const std::string* type = find(fields, "Content-Type");
  const std::string charset = type ? LowerCase(parameter(*type, "charset")) : std::string();
  // ISO-2022-JP switches character sets with ESC, so an ESC byte decides when no charset is named.
  if (charset == "iso-2022-jp" || (charset.empty() && bytes.find('\x1b') != std::string::npos)) return fromSjis(JisToSjis(bytes));
  if (charset == "shift_jis" || charset == "cp932" || charset == "windows-31j") return fromSjis(bytes);
  // With another script code page UTF-8 needs no conversion, and the bytes are returned as they
  // are below, as are those of unlisted charsets.
  if (charset == "utf-8" && codepage::current() == CodePage::Cp932) return codepage::fromUtf8(bytes);
  return bytes;
}

}  // namespace

// CR LF stands only between lines, with none after the last.
std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\r\n" : "") + lines[i];
  return out;
}

void TMailMessage::Clear() {
  headerLines.clear();
  bodyLines.clear();
  attachments.clear();
  number = 0;
  text.clear();
  boundary.clear();
  fields_.clear();
}

const std::string* TMailMessage::Field(std::string_view name) const { return find(fields_, name); }

void TMailMessage::SetField(std::string_view name, std::string_view value) {
  for (auto& [n, v] : fields_) {
    if (SameTextIgnoringCase(n, name)) {
      // Replaces the value in place, so the field keeps its position and the spelling of its name.
      v = std::string(value);
      return;
    }
  }
  fields_.emplace_back(std::string(name), std::string(value));
}

void TMailMessage::Parse(std::string_view raw) {
  // Drops the previous message first. raw must not point into this object's own strings, since
  // they are emptied here before raw is read.
  Clear();
  const auto [head, body] = splitHead(raw);
  // Kept as received: encoded words are decoded only in fields_ below.
  headerLines = splitLines(head);
  bodyLines = splitLines(body);
  fields_ = parseFields(head);
  for (auto& [name, value] : fields_) value = decodedHeader(value);
  const std::string* type = Field("Content-Type");
  // Only multipart/mixed is taken apart; for other types the whole body becomes the text.
  if (!type || LowerCase(*type).find("multipart/mixed") == std::string::npos) {
    text = readableText(fields_, body);
    return;
  }
  boundary = parameter(*type, "boundary");
  ParseMultipart(body);
}

// Collects the lines between delimiter lines and hands each finished part to TakePart. Lines
// before the first delimiter and after the closing one are dropped, and with an empty boundary no
// part is found.
void TMailMessage::ParseMultipart(std::string_view body) {
  std::string part;
  bool inPart = false;
  for (const std::string& line : splitLines(body)) {
    if (!boundary.empty() && line.starts_with("--") && line.find(boundary) != std::string::npos) {
      if (inPart) TakePart(part);
      part.clear();
      // With the boundary "b1", the line "--b1" starts a part and "--b1--" ends the last one.
      inPart = !line.ends_with(boundary + "--");
      continue;
    }
    if (inPart) part += line + "\r\n";
  }
  // A message that stops without its closing delimiter still yields its last part.
  if (inPart) TakePart(part);
}

void TMailMessage::TakePart(std::string_view part) {
  const auto [head, content] = splitHead(part);
  const TFields fields = parseFields(head);
  const std::string* type = find(fields, "Content-Type");
  // A part without a Content-Type counts as plain text. Text parts are appended to text in the
  // order they come.
  if (!type || LowerCase(*type).find("text/plain") != std::string::npos) {
    text += readableText(fields, content);
    return;
  }
  SaveAttachment(fields, content);
}

void TMailMessage::SaveAttachment(const TFields& fields, std::string_view content) {
  const std::string* type = find(fields, "Content-Type");
  const std::string* disposition = find(fields, "Content-Disposition");
  std::string name = type ? decodedHeader(parameter(*type, "name")) : std::string();
  // The name in Content-Type wins; the filename in Content-Disposition is used only when that is
  // missing or empty.
  if (name.empty() && disposition) name = decodedHeader(parameter(*disposition, "filename"));
  const std::string* encoding = find(fields, "Content-Transfer-Encoding");
  // Only Base64 parts are saved; others leave neither a file nor an entry in attachments.
  if (!encoding || LowerCase(TrimSpace(*encoding)) != "base64") return;
  // Only the last path component: a name never leads out of the folder.
  const std::size_t cut = name.find_last_of("/\\:");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  // These two name directories, not files, so such a part gets a temporary name like one without a
  // name.
  if (name == "." || name == "..") name.clear();
  std::string path;
  if (name.empty()) {
    std::string pattern = (std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) : std::string("/tmp")) + "/gpop3XXXXXX";
    // mkstemp creates the file and writes the chosen characters over the XXXXXX, so pattern holds
    // the real path afterwards. The descriptor is closed because the stream below opens the file
    // again by its path.
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    close(fd);
    // Paths are kept in the script's code page, as attachments shows them to scripts, and are
    // turned back to UTF-8 for opening the file.
    path = codepage::fromUtf8(pattern);
  } else {
    path = attachFolder.empty() || attachFolder.back() == '/' ? attachFolder + name : attachFolder + "/" + name;
  }
  std::ofstream file(codepage::toUtf8(path), std::ios::binary | std::ios::trunc);
  const std::string bytes = Base64Decode(content);
  if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return;
  attachments.push_back(path);
}

// Splits at commas outside double quotes and prefers what stands between "<" and ">": the field
// "Doe, J" <a@b>, c@d gives a@b and c@d when the name is in quotes. Empty entries are dropped.
std::vector<std::string> TMailMessage::Addresses(std::string_view field) {
  std::vector<std::string> out;
  std::size_t start = 0;
  bool quoted = false;
  // Runs one step past the last character, so the end of the field closes the last address as a
  // comma would.
  for (std::size_t i = 0; i <= field.size(); ++i) {
    if (i < field.size() && field[i] == '"') quoted = !quoted;
    if (i < field.size() && (field[i] != ',' || quoted)) continue;
    std::string_view one = TrimSpace(field.substr(start, i - start));
    const std::size_t open = one.rfind('<');
    // Without a ">" the length wraps to a huge value and substr takes all that is left.
    if (open != std::string_view::npos) one = one.substr(open + 1, one.find('>', open) - open - 1);
    if (!TrimSpace(one).empty()) out.emplace_back(TrimSpace(one));
    start = i + 1;
  }
  return out;
}

// Writes the fields, then the headers that describe the layout, then the body. newBoundary must
// not turn up as a delimiter line inside the text, or a reader would cut the part there.
std::vector<std::string> TMailMessage::Compose(const std::string& newBoundary, double nowUtcDays) {
  boundary = newBoundary;
  std::vector<std::string> lines;
  for (const auto& [name, value] : fields_) lines.push_back(name + ": " + headerValue(value));
  // Attachments decide the layout: without any, the text is the whole body and no boundary line is
  // written.
  const bool multipart = !attachments.empty();
  lines.push_back(multipart ? "Content-Type: multipart/mixed; boundary=\"" + boundary + "\""
                            : "Content-Type: text/plain; charset=\"iso-2022-jp\"");
  lines.push_back("Date: " + FormatHttpDate(nowUtcDays));
  lines.push_back("MIME-Version: 1.0");
  lines.push_back("Content-Transfer-Encoding: 7bit");
  // Copied before the separating empty line is added, so headerLines holds header lines only.
  headerLines = lines;
  // Ends the header; TSmtpClient::Send also stops reporting lines at this point.
  lines.emplace_back();
  std::vector<std::string> body;
  if (multipart) {
    // The text part has its own small header, ended by the empty string.
    body = {"--" + boundary, "Content-Type: text/plain; charset=\"iso-2022-jp\"", ""};
  }
  for (const std::string& line : splitLines(text)) body.push_back(jisLine(line));
  for (const std::string& path : attachments) {
    std::ifstream file(codepage::toUtf8(path), std::ios::binary);
    // Thrown after boundary and headerLines were replaced but before bodyLines is, so that one
    // still holds its earlier content.
    if (!file) throw ESocketFailure("cannot read the attachment " + codepage::toUtf8(path));
    std::ostringstream bytes;
    bytes << file.rdbuf();
    // Only the last path component is sent: "/tmp/a.txt" gives "a.txt", and a path without a slash
    // is used whole.
    const std::string name = headerValue(path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1));
    body.push_back("--" + boundary);
    body.push_back("Content-Type: application/octet-stream; name=\"" + name + "\"");
    body.push_back("Content-Disposition: filename=\"" + name + "\"");
    body.push_back("Content-Transfer-Encoding: Base64");
    body.emplace_back();
    const std::string encoded = Base64Encode(bytes.str());
    // 100 bytes encode to 136 characters, which makes one line of 76 and one of 60.
    for (std::size_t at = 0; at < encoded.size(); at += kBase64Line) body.push_back(encoded.substr(at, kBase64Line));
  }
  if (multipart) body.push_back("--" + boundary + "--");
  bodyLines = body;
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

}  // namespace scrivel::net
