#pragma once
// One line of an FTP directory listing taken apart: the UNIX long form, the DOS form,
// or a bare name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrivel::net {

struct TFtpEntry {
  std::string line;  // as listed
  std::string fileType;  // "d", "-", "l" or empty when unknown
  std::int64_t size = 0;
  std::string name;
  double modified = 0;  // local day count; the moment of parsing when the line has none
  std::int32_t attribute = 0;  // rwxr-xr-x reads 755

  // Nothing for a line that lists nothing (empty, "total 12").
  static std::optional<TFtpEntry> Parse(std::string_view line, double nowLocal);
  // A line of a name listing (NLST): the whole line is the name, blanks included.
  static std::optional<TFtpEntry> ParseName(std::string_view line, double nowLocal);
};

// "*" any run, "?" any one character, letter case ignored.
bool MatchesMask(std::string_view name, std::string_view mask);

}  // namespace scrivel::net
