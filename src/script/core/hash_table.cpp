/*
 * Compares two keys in one pass, noting the first case difference while looking for a letter or
 * length difference, which outranks it.
 */
#include "script/core/hash_table.h"

namespace scrivel {

namespace {
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
}  // namespace

int CompareKeys(std::string_view a, std::string_view b, TJKeyCase keyCase) noexcept {
  const std::size_t n = std::min(a.size(), b.size());
  int caseOrder = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    const unsigned char fa = Fold(ca), fb = Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
    // For aB and Aa this notes -1, but b against a then returns 1.
    if (caseOrder == 0 && ca != cb) caseOrder = ca > cb ? -1 : 1;  // lower case (higher byte) first
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return keyCase == TJKeyCase::Sensitive ? caseOrder : 0;
}

}  // namespace scrivel
