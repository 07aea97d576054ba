// A small shared library for the native-call tests: structures filled by the callee,
// every number width, floats and doubles mixed, strings in and out, cells written back.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <cwchar>

extern "C" {

// Laid out as a Struct lays out its members: one after another, without padding.
#pragma pack(push, 1)
struct FixturePoint {
  std::int32_t x;
  std::int32_t y;
  double weight;
  char label[8];
  const char* name;
  std::int16_t small;
  float ratio;
};
#pragma pack(pop)

std::int32_t fixture_fill_point(FixturePoint* p) {
  p->x = 3;
  p->y = -4;
  p->weight = 0.25;
  std::strcpy(p->label, "abc");
  p->name = "from C";
  p->small = -7;
  p->ratio = 1.5f;
  return static_cast<std::int32_t>(sizeof(FixturePoint));
}

double fixture_point_sum(const FixturePoint* p) { return p->x + p->y + p->weight + p->small + p->ratio; }

std::int32_t fixture_point_name_length(const FixturePoint* p) {
  return p->name ? static_cast<std::int32_t>(std::strlen(p->name)) : -1;
}

double fixture_mix(std::int8_t c, std::int16_t t, std::int32_t l, std::int64_t i, float f, double d) {
  return c + t + l + static_cast<double>(i) + f + d;
}

float fixture_scale(float f, double d) { return f * static_cast<float>(d); }

std::int64_t fixture_twice(std::int64_t a) { return a * 2; }

std::uint32_t fixture_unsigned(std::uint32_t a) { return a; }

const char* fixture_greeting() { return "hello from C"; }

const char* fixture_null_text() { return nullptr; }

void fixture_upper(char* s) {
  for (; s && *s; ++s) *s = static_cast<char>(std::toupper(static_cast<unsigned char>(*s)));
}

// Adds one to every cell given; the number of null cells.
std::int32_t fixture_cells(std::int8_t* a, std::int16_t* b, std::int32_t* c, std::int64_t* d) {
  std::int32_t nulls = 0;
  if (a) ++*a; else ++nulls;
  if (b) ++*b; else ++nulls;
  if (c) ++*c; else ++nulls;
  if (d) ++*d; else ++nulls;
  return nulls;
}

const wchar_t* fixture_wide() { return L"ワイド"; }

std::int32_t fixture_wide_length(const wchar_t* s) { return s ? static_cast<std::int32_t>(std::wcslen(s)) : -1; }

std::uintptr_t fixture_address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

const void* fixture_high_address() { return reinterpret_cast<const void*>(std::uintptr_t{0x123456789A}); }

// More arguments than registers, doubles and integers interleaved.
double fixture_many(std::int32_t a, double b, std::int32_t c, double d, std::int32_t e, double f, std::int32_t g,
                    double h, std::int32_t i, double j, std::int32_t k, double l, std::int32_t m, double n,
                    std::int32_t o, double p, std::int32_t q, double r) {
  return a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p + q + r;
}

std::int32_t fixture_bool(std::int32_t b) { return b ? 1 : 0; }

// The first 32-bit value of the structure that the first member points at.
std::int32_t fixture_first_of_nested(const std::int32_t* const* holder) { return **holder; }
}
