#include "skin/edge_snap.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

struct SnapCase {
  const char* name;
  QRect proposed;
  QRect workArea;
  QPoint expected;
};
void PrintTo(const SnapCase& c, std::ostream* os) { *os << c.name; }

class SnapToEdgesTable : public testing::TestWithParam<SnapCase> {};

TEST_P(SnapToEdgesTable, AlignsNearEdgesKeepingTheSize) {
  const SnapCase& c = GetParam();
  const QRect snapped = SnapToEdges(c.proposed, c.workArea);
  EXPECT_EQ(snapped.topLeft(), c.expected);
  EXPECT_EQ(snapped.size(), c.proposed.size());
}

const QRect kScreen(0, 0, 800, 600);
const QRect kBelowTopPanel(0, 30, 800, 540);

INSTANTIATE_TEST_SUITE_P(
    Edges, SnapToEdgesTable,
    testing::Values(SnapCase{"LeftInside", QRect(10, 200, 100, 50), kScreen, {0, 200}},
                    SnapCase{"LeftOutside", QRect(-10, 200, 100, 50), kScreen, {0, 200}},
                    SnapCase{"LeftTooFar", QRect(11, 200, 100, 50), kScreen, {11, 200}},
                    SnapCase{"Top", QRect(300, 7, 100, 50), kScreen, {300, 0}},
                    SnapCase{"RightEdge", QRect(695, 200, 100, 50), kScreen, {700, 200}},
                    SnapCase{"BottomPastTheWorkArea", QRect(300, 525, 100, 50), kBelowTopPanel, {300, 520}},
                    SnapCase{"TopOfWorkAreaBelowPanel", QRect(300, 25, 100, 50), kBelowTopPanel, {300, 30}},
                    SnapCase{"CornerBoth", QRect(-4, 596, 100, 10), kScreen, {0, 590}},
                    SnapCase{"FullWidthEndsRightAligned", QRect(5, 200, 795, 50), kScreen, {5, 200}},
                    SnapCase{"MiddleUntouched", QRect(300, 200, 100, 50), kScreen, {300, 200}}),
    testing::PrintToStringParamName());

}  // namespace
}  // namespace tavolin
