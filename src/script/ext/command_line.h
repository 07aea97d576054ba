#pragma once
// A command line split into arguments as a POSIX shell splits words, without any
// expansion: blanks separate, '...' keeps everything literally, "..." keeps blanks and
// honours \" \\ \$ \` inside, a backslash outside quotes takes the next byte literally.

#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

std::vector<std::string> splitCommandLine(std::string_view line);

}  // namespace scrivel
