/*
 * Trims, lowers and compares text byte by byte; TrimSpace returns a view into the caller's bytes,
 * which must outlive it.
 */
#include "script/net/net_text.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace scrivel::net {

std::string_view TrimSpace(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first, so "Host" and "Hosts" differ at once, and the length bounds the
  // comparison because views need not end in a null.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace scrivel::net
