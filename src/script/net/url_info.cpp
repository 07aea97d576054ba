/*
 * Splits a URL into text fields by searching for separators, without decoding or rejecting
 * anything. Parse sets the protocol first, because SetPath depends on it, then the credentials,
 * host and path. PutTogether builds the text from path, not from directory, filename or query.
 * Expand parses the stored text again, so changes made to single fields do not affect how a
 * reference resolves.
 */
#include "script/net/url_info.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "script/net/net_text.h"

namespace scrivel::net {
namespace {

// The whole text must be a number that fits an int: "8080" passes, while "80a", "+80" and
// "99999999999" do not.
bool isInteger(std::string_view s) {
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  return !s.empty() && error == std::errc() && end == s.data() + s.size();
}

bool isDefaultPort(std::string_view protocol, std::string_view port) {
  return (protocol == "http" && port == "80") || (protocol == "https" && port == "443") ||
         (protocol == "ftp" && port == "21");
}

bool keepsPort(std::string_view protocol) { return protocol == "http" || protocol == "https" || protocol == "ftp"; }

}  // namespace

TUrlInfo TUrlInfo::Parse(std::string_view source) {
  TUrlInfo url;
  std::string_view rest = TrimSpace(source);
  url.text = std::string(rest);
  if (const std::size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
    url.protocol = LowerCase(rest.substr(0, scheme));
    rest.remove_prefix(scheme + 3);
  }
  const std::size_t slash = rest.find('/');
  // Without a slash the position is npos, which makes the host part take all that is left.
  std::string_view hostPart = rest.substr(0, slash);
  const std::string_view path = slash == std::string_view::npos ? std::string_view("/") : rest.substr(slash);
  if (const std::size_t at = hostPart.find('@'); at != std::string_view::npos) {
    const std::string_view user = hostPart.substr(0, at);
    const std::size_t colon = user.find(':');
    // Without a colon the whole part is the user name and the password stays empty.
    url.username = std::string(user.substr(0, colon));
    if (colon != std::string_view::npos) url.password = std::string(user.substr(colon + 1));
    hostPart.remove_prefix(at + 1);
  }
  url.SetHost(hostPart);
  url.SetPath(path);
  return url;
}

void TUrlInfo::SetHost(std::string_view host) {
  // A bracketed IPv6 address keeps its colons.
  const std::size_t close = host.starts_with("[") ? host.find(']') : std::string_view::npos;
  // The search starts at the closing bracket when there is one: in "[::1]:8080" the bracket is at
  // 4 and the colon found is at 5, giving "[::1]" and "8080".
  const std::size_t colon = host.find(':', close == std::string_view::npos ? 0 : close);
  hostname = LowerCase(host.substr(0, colon));
  // A host without a colon leaves the current port as it is; a colon followed by something other
  // than an integer empties it.
  if (colon == std::string_view::npos) return;
  const std::string_view digits = TrimSpace(host.substr(colon + 1));
  port = isInteger(digits) ? std::string(digits) : std::string();
}

void TUrlInfo::SetPath(std::string_view value) {
  path = std::string(value);
  std::string_view file = value;
  query.clear();
  if (protocol != "ftp") {
    // The last question mark starts the query, and the slash search below sees only what precedes
    // it. "/a/b.html?x=/1" gives directory "/a/", filename "b.html" and query "?x=/1".
    if (const std::size_t mark = value.rfind('?'); mark != std::string_view::npos) {
      query = std::string(value.substr(mark));
      file = value.substr(0, mark);
    }
  }
  const std::size_t slash = file.rfind('/');
  directory = slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
  filename = std::string(slash == std::string_view::npos ? file : file.substr(slash + 1));
}

std::string TUrlInfo::Host() const { return port.empty() ? hostname : hostname + ":" + port; }

std::string TUrlInfo::PutTogether() const {
  std::string out = protocol + "://";
  if (!username.empty()) out += username + ":" + password + "@";
  out += hostname;
  if (!port.empty() && keepsPort(protocol) && !isDefaultPort(protocol, port)) out += ":" + port;
  return out + path;
}

int TUrlInfo::PortOr(int fallback) const {
  int value = 0;
  // The port is checked again here because it is a public field and can hold text that did not
  // pass SetHost.
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
  return !port.empty() && error == std::errc() && end == port.data() + port.size() ? value : fallback;
}

std::string TUrlInfo::Expand(std::string_view reference) const {
  // Everything from the first semicolon on is dropped, also from an absolute reference.
  std::string_view r = reference.substr(0, reference.find(';'));
  if (r.find("://") != std::string_view::npos) return std::string(r);
  TUrlInfo base = Parse(text);
  if (r.starts_with("/")) {
    base.path = std::string(r);
    return base.PutTogether();
  }
  if (r.starts_with("./")) r.remove_prefix(2);
  if (!r.starts_with("../")) {
    base.path = base.directory + std::string(r);
    return base.PutTogether();
  }
  base.path = base.directory;
  std::string start = base.PutTogether();
  if (!start.empty() && start.back() == '/') start.pop_back();
  const std::size_t hostStart = start.find("://") == std::string::npos ? 0 : start.find("://") + 3;
  while (r.starts_with("../")) {
    r.remove_prefix(3);
    const std::size_t slash = start.rfind('/');
    if (slash != std::string::npos && slash >= hostStart) start.resize(slash);
  }
  return start + "/" + std::string(r);
}

}  // namespace scrivel::net
