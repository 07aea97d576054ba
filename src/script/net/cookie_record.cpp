/*
 * Splits a cookie line into attributes and an ordered list of pairs, and joins them back into
 * text. Parse sends an item either to an attribute or through Set, which keeps pair names unique,
 * so the lookups can stop at the first match. Pairs stay until Reset, so several parsed lines add
 * up in one record.
 */
#include "script/net/cookie_record.h"

#include <algorithm>

#include "script/net/http_date.h"
#include "script/net/net_text.h"
#include "script/net/url_info.h"

namespace scrivel::net {

void TCookieRecord::Reset() {
  domain.clear();
  path = "/";
  expires = 0;
  secure = false;
  pairs_.clear();
}

void TCookieRecord::Parse(const TUrlInfo& url, std::string_view line) {
  domain = url.hostname;
  path = url.path;
  while (!line.empty()) {
    const std::size_t semicolon = line.find(';');
    const std::string_view item = line.substr(0, semicolon);
    // Without a further semicolon the rest becomes empty, which ends the loop.
    line = semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon + 1);
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    // The first "=" splits the item, so " id=a=b" gives the name "id" and the value "a=b".
    const std::string_view name = TrimSpace(item.substr(0, equals));
    const std::string_view value = TrimSpace(item.substr(equals + 1));
    if (SameTextIgnoringCase(name, "expires")) {
      // An unreadable date counts as no expiry.
      expires = ParseHttpDate(value).value_or(0);
    } else if (SameTextIgnoringCase(name, "domain")) {
      domain = std::string(value);
    } else if (SameTextIgnoringCase(name, "path")) {
      path = std::string(value);
    } else {
      Set(name, value);
    }
  }
}

std::string TCookieRecord::Get(std::string_view name) const {
  for (const auto& [n, v] : pairs_) {
    if (n == name) return v;
  }
  return {};
}

void TCookieRecord::Set(std::string_view name, std::string_view value) {
  // Pair names match by exact case, unlike the attribute names in Parse, so "ID" and "id" are two
  // pairs. Replacing in place keeps the order.
  for (auto& [n, v] : pairs_) {
    if (n == name) {
      v = std::string(value);
      return;
    }
  }
  pairs_.emplace_back(std::string(name), std::string(value));
}

bool TCookieRecord::Has(std::string_view name) const {
  return std::any_of(pairs_.begin(), pairs_.end(), [name](const auto& p) { return p.first == name; });
}

std::string TCookieRecord::Data() const {
  std::string out;
  for (const auto& [n, v] : pairs_) out += n + "=" + v + ";";
  return out;
}

std::string TCookieRecord::ToString() const {
  std::string out;
  if (expires != 0) out += "expires=" + FormatHttpDate(expires) + ";";
  if (!domain.empty()) out += "domain=" + domain + ";";
  // The path is written even when empty: a record with just the pair a=1 gives "path=/;a=1;".
  out += "path=" + (path.empty() ? std::string("/") : path) + ";";
  if (secure) out += "secure;";
  return out + Data();
}

}  // namespace scrivel::net
