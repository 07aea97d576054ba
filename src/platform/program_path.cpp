/*
 * Follows the /proc/self/exe link; the error_code overload turns a failed read into an empty
 * string.
 */
#include "platform/program_path.h"

#include <filesystem>

namespace tavolin::platform {

std::string ProgramPath() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.string();
}

}  // namespace tavolin::platform
