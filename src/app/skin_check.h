#pragma once
// `tavolin --check`: everything an author can fix in a skin, found in one run without
// showing the skin: XML errors, unknown elements and properties, bad values, pictures that
// do not exist or do not decode, duplicate or invalid ids, script syntax errors, handlers
// for elements that do not exist, and names the script reads that nothing defines.

#include <iosfwd>
#include <string>
#include <vector>

namespace tavolin {

enum class CheckSeverity { Error, Warning };

struct TCheckFinding {
  int line = 0;  // in the skin file; 0 when no line applies
  CheckSeverity severity = CheckSeverity::Error;
  std::string text;  // UTF-8
};

// Whether the real loader and compiler run too. A skin that has just loaded needs only
// the checks of the file itself: loading it a second time would find nothing new.
enum class CheckDepth { WithLoader, FileOnly };

// The findings for one skin file (UTF-8 path), in line order.
std::vector<TCheckFinding> CheckSkin(const std::string& skinFile, CheckDepth depth = CheckDepth::WithLoader);

// "file:line: severity: text" ("file: severity: text" without a line).
std::string FormatFinding(const std::string& file, const TCheckFinding& finding);

// Checks every file given, and every "*.xml" below each folder given; prints each finding
// as "file:line: severity: text" on `out`. 0 when nothing is an error, 1 otherwise.
int CheckSkinsCommand(const std::vector<std::string>& paths, std::ostream& out);

}  // namespace tavolin
