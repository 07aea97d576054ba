#include <cstdio>

// Placeholder until the runner is built: prints the engine version.
int main() {
  std::puts("scrivel " SCRIVEL_VERSION);
  return 0;
}
