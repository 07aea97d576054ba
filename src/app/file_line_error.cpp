/*
 * Builds the exception's message first, in the base initializer, while fileName and reason have
 * not yet been moved from.
 */
#include "app/file_line_error.h"

#include <utility>

namespace tavolin {

FileLineError::FileLineError(std::string fileName, int line, std::string reason)
    : std::runtime_error(fileName + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + reason),
      fileName_(std::move(fileName)),
      line_(line),
      reason_(std::move(reason)) {}

}  // namespace tavolin
