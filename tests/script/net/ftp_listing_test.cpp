/*
 * Checks how single lines of an FTP directory listing become entries and how file masks match
 * names. The table test parses each line against one fixed current time and compares the resulting
 * fields, decoding the stored modification time back into date parts. The remaining tests cover
 * lines that give no entry, name-only listings and masks.
 */
#include "script/net/ftp_listing.h"

#include <gtest/gtest.h>

#include "script/stdlib/date_time.h"

namespace scrivel::net {
namespace {

// 2026-12-21 12:00 local.
double now() { return *datetime::encode({2026, 12, 21, 12, 0, 0, 0, 1}); }

// One listing line and the fields expected from it. The attribute holds the permission digits read
// as a decimal number, so rw-r----- is 640 and not octal 0640.
struct ListingCase {
  const char* name;
  const char* line;
  const char* fileType;
  std::int64_t size;
  const char* entryName;
  std::int32_t attribute;
  int year, month, day, hour, minute;
};

void PrintTo(const ListingCase& c, std::ostream* out) { *out << c.name; }

class FtpListingLine : public ::testing::TestWithParam<ListingCase> {};

TEST_P(FtpListingLine, GivesItsFields) {
  const ListingCase& c = GetParam();
  // The fixed time matters because Unix lines with a clock time carry no year. Against 21 December
  // 2026, "Dec  1 09:30" stays in 2026 while "Dec 30 10:00" would lie ahead and becomes 2025.
  const auto entry = TFtpEntry::Parse(c.line, now());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->fileType, c.fileType);
  EXPECT_EQ(entry->size, c.size);
  EXPECT_EQ(entry->name, c.entryName);
  EXPECT_EQ(entry->attribute, c.attribute);
  const datetime::DateParts when = datetime::decode(entry->modified);
  EXPECT_EQ((std::vector<int>{when.year, when.month, when.day, when.hour, when.minute}),
            (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute}));
  EXPECT_EQ(entry->line, c.line);
}

// A line in no known form still gives an entry, with empty type and name and the current time; a
// single word counts as a file name.
const ListingCase kLines[] = {
    {"UnixFile", "-rw-r-----   1 owner group  1234 Dec  1 09:30 notes.txt", "-", 1234, "notes.txt", 640, 2026, 12, 1, 9, 30},
    {"UnixDirectoryWithYear", "drwxr-xr-x 2 o g 4096 Mar 15  2019 old dir", "d", 4096, "old dir", 755, 2019, 3, 15, 0, 0},
    {"UnixLink", "lrwxrwxrwx 1 o g 7 Jan  2 03:04 latest -> v2.0", "l", 7, "latest", 777, 2026, 1, 2, 3, 4},
    {"UnixFutureDateIsLastYear", "-rw-r--r-- 1 o g 5 Dec 30 10:00 late", "-", 5, "late", 644, 2025, 12, 30, 10, 0},
    {"UnixWithoutGroup", "-rwx------ 1 owner 99 Feb  3 04:05 run.sh", "-", 99, "run.sh", 700, 2026, 2, 3, 4, 5},
    {"DosDirectory", "12-20-26  09:15PM       <DIR>          Program Files", "d", 0, "Program Files", 0, 2026, 12, 20, 21, 15},
    {"DosFile", "01/02/98  12:05AM               2048 old.bin", "-", 2048, "old.bin", 0, 1998, 1, 2, 0, 5},
    {"SingleWord", "README", "-", 0, "README", 0, 2026, 12, 21, 12, 0},
    {"Unrecognised", "some words nobody lists", "", 0, "", 0, 2026, 12, 21, 12, 0},
};

INSTANTIATE_TEST_SUITE_P(Forms, FtpListingLine, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.name); });

TEST(FtpListing, TotalAndEmptyLinesListNothing) {
  EXPECT_FALSE(TFtpEntry::Parse("total 12", now()));
  EXPECT_FALSE(TFtpEntry::Parse("\r", now()));
}

TEST(FtpListing, NameListLinesKeepTheirBlanks) {
  EXPECT_EQ(TFtpEntry::ParseName("with space.txt\r", now())->name, "with space.txt");
}

// A mask of *.* needs a real dot, so README fails it but passes *, and an empty mask does not
// match "x".
TEST(FtpListing, MasksMatchWithoutLetterCase) {
  struct Case { const char* name; const char* mask; bool matches; };
  const Case cases[] = {
      {"a.txt", "*.*", true},  {"README", "*.*", false}, {"README", "*", true},   {"b.TXT", "*.txt", true},
      {"ab.txt", "?.txt", false}, {"a.txt", "?.txt", true}, {"a.b.c", "*.c", true}, {"x", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

}  // namespace
}  // namespace scrivel::net
