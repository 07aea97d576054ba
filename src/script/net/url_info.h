#pragma once
// A URL taken apart into its fields, put back together and used to resolve relative
// references (the URL object, the HTTP client's request URLs and redirect targets).

#include <string>
#include <string_view>

namespace scrivel::net {

struct TUrlInfo {
  std::string text;  // as last parsed, trimmed
  std::string protocol;
  std::string username;
  std::string password;
  std::string hostname;
  std::string port;       // empty when absent or not an integer
  std::string path = "/";  // query included
  std::string directory = "/";
  std::string filename;
  std::string query;  // "?" included; always empty for ftp

  static TUrlInfo Parse(std::string_view text);
  // protocol://[user:password@]host[:port]path, the port only when it is not the
  // protocol's default and the protocol is one that has one.
  std::string PutTogether() const;
  // hostname, plus ":" and the port when there is one.
  std::string Host() const;
  void SetHost(std::string_view host);
  // The path (directory, filename and query follow it).
  void SetPath(std::string_view path);
  // The reference resolved against this URL's text.
  std::string Expand(std::string_view reference) const;
  // The port as a number, or `fallback` when there is none.
  int PortOr(int fallback) const;
};

}  // namespace scrivel::net
