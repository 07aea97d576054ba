#pragma once
// Where Tavolin keeps its configuration and looks for skins.

#include <functional>
#include <string>

namespace tavolin {

struct TBaseDirectory {
  // Ends with '/'. `skin/` lies here, and stored relative skin paths start here.
  std::string base;
  // The application configuration file.
  std::string configFile;
  // The sample skins of an installed Tavolin (`<prefix>/share/tavolin/skin/`), empty when it
  // runs from its build or a portable folder.
  std::string bundledSkins = {};

  std::string SkinFolder() const { return base + "skin"; }
};

// What the choice depends on, gathered so that it can be decided without touching the
// process environment.
struct TBaseInputs {
  std::string homeOption;      // --home DIR
  std::string homeVariable;    // TAVOLIN_HOME
  std::string executablePath;  // the running program
  std::string xdgConfigHome;
  std::string xdgDataHome;
  std::string userHome;        // HOME
  std::function<bool(const std::string& dir)> writable;
  std::function<bool(const std::string& dir)> isDirectory;
};

// --home, then TAVOLIN_HOME, then the executable's directory; the XDG folders of the user
// when that is not writable or is an installation's bin folder (its ../share/tavolin/skin
// exists): an installed Tavolin never writes below its prefix. The configuration is named
// after the executable.
TBaseDirectory ResolveBaseDirectory(const TBaseInputs& inputs);

// The inputs of the running process (environment, executable, access(2)).
TBaseInputs ProcessBaseInputs(const std::string& homeOption, const std::string& executablePath);

}  // namespace tavolin
