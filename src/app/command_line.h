#pragma once
// The options of the tavolin command.

#include <string>
#include <vector>

namespace tavolin {

enum class StartMode { Run, Help, PrintScript, Render, Check, Pack, Install, Invalid };

struct TCommandLine {
  StartMode mode = StartMode::Run;
  std::string home;        // --home DIR
  std::string skinFile;    // --print-script SKIN.xml, --render SKIN.xml OUT.png
  std::string pngFile;     // --render SKIN.xml OUT.png
  std::vector<std::string> checkPaths;  // --check SKIN.xml|DIR...
  std::string packDir;     // --pack DIR [OUT.tvskin]
  std::string packageFile; // --pack's OUT.tvskin; --install FILE.tvskin (or FILE.tvskin alone)
  int afterMs = 0;         // --after MS
  bool log = false;        // --log: skin scripts' reports and output on stderr
  std::string error;       // why the arguments are invalid
  bool platformGiven = false;  // Qt's -platform chose the windowing system
};

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
const char* HelpText();

}  // namespace tavolin
