// Libraries loaded on first use: what is missing is named, and nothing half-bound is used.
#include "script/core/system_library.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivel {
namespace {

// Both pointers start null and are filled by the Bind calls in each test's callback.
struct TLibcCalls {
  int (*abs)(int) = nullptr;
  long (*labs)(long) = nullptr;
};

TEST(SystemLibrary, BindsTheCallsOfALoadedLibrary) {
  const TSystemCalls<TLibcCalls> loaded("libc.so.6", [](TSystemLibrary& library, TLibcCalls& calls) {
    library.Bind(calls.abs, "abs");
    library.Bind(calls.labs, "labs");
  });
  // Starts non-empty to show that a successful Get clears the text left by an earlier failure.
  std::string error = "stale";
  const TLibcCalls* calls = loaded.Get(error);
  ASSERT_NE(calls, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(calls->abs(-7), 7);
}

// Covers a library that does not open and one that opens but lacks a symbol. In the second row
// labs can still be bound, yet Get returns null for the whole set.
TEST(SystemLibrary, NamesWhatIsMissing) {
  const struct {
    const char* soname;
    const char* symbol;
    const char* error;  // the start of the reason
  } cases[] = {
      {"libscrivel-no-such-library.so.1", "abs", "libscrivel-no-such-library.so.1: cannot open shared object file"},
      {"libc.so.6", "scrivel_no_such_call", "libc.so.6 lacks scrivel_no_such_call"},
  };
  for (const auto& c : cases) {
    const TSystemCalls<TLibcCalls> loaded(c.soname, [&c](TSystemLibrary& library, TLibcCalls& calls) {
      library.Bind(calls.abs, c.symbol);
      library.Bind(calls.labs, "labs");
    });
    std::string error;
    EXPECT_EQ(loaded.Get(error), nullptr) << c.soname;
    // A match at position 0 is a prefix test, so the loader may append further detail to its
    // message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace scrivel
