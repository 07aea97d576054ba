/*
 * Checks how raw 512-byte drive sectors become a model, serial, size and attribute list, and how
 * those numbers are turned into text. The sectors are built by identifySector and putAttribute, so
 * each test sets just the fields it is about. The name, raw-value and grouping tests need no
 * sector.
 */
#include "platform/system_info/smart_data.h"

#include <gtest/gtest.h>

#include "platform/system_info/ata_sectors.h"
#include "platform/system_info/number_grouping.h"

namespace tavolin::systeminfo {
namespace {

using testing::AttributeEntry;
using testing::IdentifyFields;
using testing::identifySector;
using testing::putAttribute;

TEST(DriveIdentity, TextsInReadingOrderWithoutPadding) {
  AtaSector sector = identifySector({.model = "WDC WD10EZEX-08WN4A0", .serial = "    WD-WCC6Y0ABCDEF"});
  // The serial starts at byte 20, and ATA stores the two characters of each word swapped, so byte
  // 21 is the first in reading order.
  sector[20 + 1] = '\t';  // a control character before the serial is trimmed too
  DriveIdentity identity = parseIdentity(sector);
  EXPECT_EQ(identity.model, "WDC WD10EZEX-08WN4A0");
  EXPECT_EQ(identity.serial, "WD-WCC6Y0ABCDEF");
}

TEST(DriveIdentity, SizeFromTheSectorCount) {
  struct Case {
    IdentifyFields fields;
    std::uint64_t bytes;
  };
  // A sector is 512 bytes: 3 give 1536, and 1953525168 give 1000204886016. The 48-bit count is
  // used only when lba48 is set and the count is not zero; otherwise the 28-bit one stands.
  const Case cases[] = {
      {{.sectors28 = 1}, 512},
      {{.sectors28 = 3}, 1536},
      // Large drives saturate the 28-bit count; the 48-bit one is their size.
      {{.sectors28 = 0x0FFFFFFF, .lba48 = true, .sectors48 = 1953525168}, 1000204886016},
      {{.sectors28 = 3, .lba48 = true, .sectors48 = 0}, 1536},
      {{.sectors28 = 3, .lba48 = false, .sectors48 = 99}, 1536},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parseIdentity(identifySector(c.fields)).sizeBytes, c.bytes) << c.fields.sectors48;
}

TEST(SmartAttributes, TableEndsAtTheFirstEmptyEntry) {
  // putAttribute takes id, value, worst, raw, threshold, while SmartAttribute below lists the
  // threshold before the raw value.
  AtaSector values{}, thresholds{};
  putAttribute(values, thresholds, 0, {1, 200, 199, 0, 51});
  putAttribute(values, thresholds, 1, {194, 110, 95, 0x0000002A0012, 0});
  putAttribute(values, thresholds, 2, {5, 100, 100, 0xFFFFFFFFFFFF, 140});
  putAttribute(values, thresholds, 4, {9, 90, 90, 12345, 0});  // after the empty entry 3
  auto attributes = parseSmartAttributes(values, thresholds);
  std::vector<SmartAttribute> expected = {
      {1, 200, 199, 51, 0},
      {194, 110, 95, 0, 0x0000002A0012},
      {5, 100, 100, 140, 0xFFFFFFFFFFFF},
  };
  EXPECT_EQ(attributes, expected);
}

TEST(SmartAttributes, AtMostThirtyEntries) {
  AtaSector values{}, thresholds{};
  for (std::size_t i = 0; i < 42; ++i)  // 42 entries would run to the end of the sector
    putAttribute(values, thresholds, i, {int(i + 1), 100, 100, i, 10});
  auto attributes = parseSmartAttributes(values, thresholds);
  // Must stop the test on a wrong size, since back() on an empty vector is undefined. Entry i has
  // id i + 1 and raw value i, so the thirtieth holds 30 and 29.
  ASSERT_EQ(attributes.size(), 30u);
  EXPECT_EQ(attributes.back().id, 30);
  EXPECT_EQ(attributes.back().raw, 29u);
}

TEST(SmartAttributes, Names) {
  struct Case {
    int id;
    std::string_view name;
  };
  // The ids around gaps matter: 13 and 210 give "Unknown", whereas 206 has the longer "Unknown
  // Attribute".
  const Case cases[] = {
      {0, "No Attribute Here"},     {1, "Raw Read Error Rate"},
      {12, "Power Cycle Count"},    {13, "Unknown"},
      {191, "Unknown"},             {192, "Emergency Retract Cycle"},
      {194, "Temperature Celcius"}, {206, "Unknown Attribute"},
      {209, "Offline Seek Perf"},   {210, "Unknown"},
      {255, "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(smartAttributeName(c.id), c.name) << c.id;
}

// Raw values are 48 bits wide, hence twelve digits with leading zeros.
TEST(SmartAttributes, RawValueAsTwelveHexDigits) {
  EXPECT_EQ(formatRawValue(0), "0x000000000000");
  EXPECT_EQ(formatRawValue(1), "0x000000000001");
  EXPECT_EQ(formatRawValue(0xABCDEF012345), "0xABCDEF012345");
}

TEST(NumberGrouping, GroupsOfThreeFromTheRight) {
  struct Case {
    std::uint64_t value;
    std::string_view separator;
    std::string_view text;
  };
  // A full leading group, as in 100,000, gets no separator before it. U+202F takes several bytes
  // in UTF-8, so the separator must be inserted as a whole string.
  const Case cases[] = {
      {0, ",", "0"},
      {512, ",", "512"},
      {1536, ",", "1,536"},
      {100000, ",", "100,000"},
      {1000204886016, ",", "1,000,204,886,016"},
      {1000, ".", "1.000"},
      {1536, "\u202F", "1\u202F536"},
  };
  for (const auto& c : cases) EXPECT_EQ(groupThousands(c.value, c.separator), c.text) << c.value;
}

}  // namespace
}  // namespace tavolin::systeminfo
