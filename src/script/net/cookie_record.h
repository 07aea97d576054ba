#pragma once
// One cookie line's attributes and name-value pairs, as the Cookie object and the HTTP
// client's response cookie hold them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivel::net {

struct TUrlInfo;

class TCookieRecord {
 public:
  std::string domain;
  std::string path = "/";
  double expires = 0;  // UTC day count; 0 for none
  bool secure = false;

  void Reset();
  // Domain and path from the URL, then the line's items: expires, domain and path set
  // the attributes, other names add or replace pairs, items without "=" are skipped.
  void Parse(const TUrlInfo& url, std::string_view line);

  // The pair's value; empty when there is none.
  std::string Get(std::string_view name) const;
  void Set(std::string_view name, std::string_view value);
  bool Has(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& Pairs() const { return pairs_; }
  // name=value; for every pair, in table order.
  std::string Data() const;
  // The attributes and then the pairs, as a cookie line.
  std::string ToString() const;

 private:
  std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace scrivel::net
