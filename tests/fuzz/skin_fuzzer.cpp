// libFuzzer target over what a skin brings from outside: the skin file and its two stores.
// An input is the skin file, then optionally its window store and its data store, the parts
// separated by NUL bytes. Loading must succeed or fail with an error for the author, never
// crash or hang; what a window writes to its stores must read back, and a skin that did
// not load must not write them.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/setting.h"
#include "skin/skin_form.h"
#include "skin/skin_loader.h"

namespace {

struct Workspace {
  QTemporaryDir folder;
  std::string skin, windowStore, dataStore;
};

// The sample skins' pictures sit beside the fuzzed skin, so that their sources resolve.
void linkSamplePictures(const std::string& into) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVOLIN_SAMPLE_SKINS)) {
    if (entry.path().extension() != ".png") continue;
    std::error_code ignored;
    std::filesystem::create_symlink(entry.path(), into + "/" + entry.path().filename().string(), ignored);
  }
}

// Removed when the fuzzer exits.
Workspace& workspace() {
  static Workspace space;
  if (space.skin.empty()) {
    const std::string base = space.folder.path().toStdString();
    linkSamplePictures(base);
    space.skin = base + "/fuzzed.xml";
    space.windowStore = base + "/fuzzed.config";
    space.dataStore = base + "/fuzzed_data.config";
  }
  return space;
}

// The file holds `bytes`, or is absent when there are none.
void place(const std::string& file, std::string_view bytes) {
  std::filesystem::remove(file);
  if (bytes.empty()) return;
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies of broken stores kept aside would pile up, one each second.
void removeKeptCopies(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".broken-") != std::string::npos) std::filesystem::remove(entry.path());
  }
}

std::vector<std::string_view> parts(std::string_view input) {
  std::vector<std::string_view> found;
  while (found.size() < 2) {
    std::size_t nul = input.find('\0');
    if (nul == std::string_view::npos) break;
    found.push_back(input.substr(0, nul));
    input.remove_prefix(nul + 1);
  }
  found.push_back(input);
  found.resize(3);
  return found;
}

// A store the window wrote must parse again.
void readBack(const std::string& file) {
  if (std::filesystem::exists(file)) tavolin::TSetting check(file);
}

// A skin that did not load leaves its stores as they were.
void unchanged(const std::string& file, std::string_view bytes) {
  std::ifstream in(file, std::ios::binary);
  const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (now != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Workspace& space = workspace();
  std::vector<std::string_view> input = parts(std::string_view(reinterpret_cast<const char*>(data), size));
  place(space.skin, input[0]);
  place(space.windowStore, input[1]);
  place(space.dataStore, input[2]);
  bool loaded = false;
  {
    tavolin::TSkinForm form(space.skin);
    try {
      form.LoadSkin();
      loaded = true;
    } catch (const std::exception&) {
    }
  }
  if (loaded) {
    readBack(space.windowStore);
    readBack(space.dataStore);
  } else {
    unchanged(space.windowStore, input[1]);
    unchanged(space.dataStore, input[2]);
  }
  removeKeptCopies(space.folder.path().toStdString());
  return 0;
}
