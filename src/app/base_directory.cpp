/*
 * Decides where the configuration file, the skins and the bundled samples lie. ProcessBaseInputs
 * gathers options, environment and file system probes into one struct, and ResolveBaseDirectory
 * decides from that struct alone.
 */
#include "app/base_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tavolin {

namespace {

std::string withSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string orDefault(const std::string& value, const std::string& fallback) {
  return value.empty() ? fallback : value;
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

TBaseDirectory ResolveBaseDirectory(const TBaseInputs& in) {
  std::size_t slash = in.executablePath.rfind('/');
  // The slash stays on, because file names are appended directly.
  std::string exeDir = slash == std::string::npos ? "./" : in.executablePath.substr(0, slash + 1);
  std::string exeName = slash == std::string::npos ? in.executablePath : in.executablePath.substr(slash + 1);
  std::size_t dot = exeName.rfind('.');
  // "tavolin.bin" gives "tavolin.config"; a leading dot starts no extension, so ".tavolin" gives
  // ".tavolin.config".
  std::string configName = (dot == std::string::npos || dot == 0 ? exeName : exeName.substr(0, dot)) + ".config";

  const std::string installedSkins = exeDir + "../share/tavolin/skin/";
  const std::string bundled = in.isDirectory(installedSkins) ? installedSkins : "";

  std::string chosen = !in.homeOption.empty() ? in.homeOption : in.homeVariable;
  if (!chosen.empty()) {
    std::string base = withSlash(chosen);
    return {base, base + configName, bundled};
  }
  // A folder with bundled skins beside it is passed over even when it is writable.
  if (bundled.empty() && in.writable(exeDir)) return {exeDir, exeDir + configName, bundled};
  std::string home = withSlash(in.userHome);
  std::string config = withSlash(orDefault(in.xdgConfigHome, home + ".config")) + "tavolin/";
  std::string data = withSlash(orDefault(in.xdgDataHome, home + ".local/share")) + "tavolin/";
  // With HOME=/home/u and no XDG variables, base is /home/u/.local/share/tavolin/ and the
  // configuration goes into /home/u/.config/tavolin/.
  return {data, config + configName, bundled};
}

TBaseInputs ProcessBaseInputs(const std::string& homeOption, const std::string& executablePath) {
  // Skin paths are stored relative to the base directory, never to the directory the
  // program happened to start in.
  auto absolute = [](const std::string& dir) {
    std::error_code ignored;
    // Empty has to stay empty: it means "not given" to ResolveBaseDirectory. The error_code
    // overload reports a failure without throwing.
    return dir.empty() ? dir : std::filesystem::absolute(dir, ignored).string();
  };
  return {absolute(homeOption),
          absolute(env("TAVOLIN_HOME")),
          executablePath,
          env("XDG_CONFIG_HOME"),
          env("XDG_DATA_HOME"),
          env("HOME"),
          [](const std::string& dir) { return access(dir.c_str(), W_OK) == 0; },
          [](const std::string& dir) {
            std::error_code ignored;
            return std::filesystem::is_directory(dir, ignored);
          }};
}

}  // namespace tavolin
