#pragma once
// `formatFloat`: a number laid out by a picture string ("#,##0.00", "0.00E+00",
// "0;(0);'zero'"). Digits are rounded half away from zero at the last position shown.

#include <string>
#include <string_view>

namespace scrivel {

std::string formatFloat(std::string_view picture, double value);

}  // namespace scrivel
