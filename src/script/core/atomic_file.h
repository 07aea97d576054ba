#pragma once

#include <string>
#include <string_view>

namespace scrivel {

// Replaces the file's contents so that a crash or a full disk leaves either the old file
// or the new one, never a truncated mix: the bytes go to a temporary file beside it, are
// flushed to disk and then renamed over it. Throws std::system_error naming the file.
void writeFileAtomically(const std::string& fileName, std::string_view bytes);

// Removes the temporaries that interrupted saves of the file left beside it (a kill during
// a save): only those of writeFileAtomically's naming that hold markup or nothing (what
// the program saves), and only once they are old enough that no save can still be writing
// them.
void removeStaleTemporaries(const std::string& fileName);

}  // namespace scrivel
