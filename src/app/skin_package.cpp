/*
 * Reads, installs and packs skin packages: zip archives with a manifest, an optional preview and
 * one folder of files. Reading and installing share an inventory step that checks the entries
 * before anything is written. Installing then unpacks into a dot-named folder beside the target
 * and renames it into place, so a failed unpacking leaves the installed version as it was. Packing
 * goes the other way: it picks the files of a folder, writes a fresh manifest and lets libzip
 * write the result on closing. Refusals are thrown as SkinPackageError, while filesystem calls may
 * throw exceptions of their own.
 */
#include "app/skin_package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace tavolin {
namespace {

// For archives opened for reading: discarding closes them without writing. PackSkin keeps a plain
// pointer instead, because its archive has to be closed to be written.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

[[noreturn]] void fail(const std::string& file, const std::string& why) {
  throw SkinPackageError(file + ": " + why);
}

// A trailing slash adds no part, but a double one inside does: "a/b/" gives a and b, while "a//b"
// gives a, an empty part and b. Both safeName and fileEntry count on this.
std::vector<std::string> components(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(name);
  while (std::getline(in, part, '/')) parts.push_back(part);
  return parts;
}

// A relative path of plain components: nothing that could climb out of, or point
// anywhere but inside, the folder it is unpacked into.
bool safeName(const std::string& name) {
  if (name.empty() || name.size() > 4096 || name.front() == '/') return false;
  if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
  // The slash that marks a folder entry is cut before the parts are checked: "skin/img/" passes,
  // "skin/../x" and "skin//x" do not.
  std::string body = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
  for (const std::string& part : components(body)) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return !body.empty();
}

// Links, devices and pipes have no place in a skin; only archives made on Unix say so.
bool plainKind(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return false;
  if (system != ZIP_OPSYS_UNIX) return true;
  // Unix archives keep the file mode in the upper 16 bits. Attributes of 0xA1FF0000 give mode
  // 0120777, whose kind is a symbolic link, so the entry is refused. Kind 0 means that the mode
  // names no type, and it passes.
  const mode_t mode = attributes >> 16;
  const mode_t kind = mode & S_IFMT;
  return kind == 0 || kind == S_IFREG || kind == S_IFDIR;
}

bool endsWithXml(const std::string& name) {
  // Without this test the subtraction below would wrap around for shorter names.
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".xml";
}

// Streams one entry to `sink`, counting what really comes out of it.
template <typename Sink>
void readEntry(zip_t* archive, zip_uint64_t index, const std::string& file, std::uint64_t limit, Sink sink) {
  Entry entry(zip_fopen_index(archive, index, 0));
  if (!entry) fail(file, std::string("cannot read an entry: ") + zip_strerror(archive));
  char buffer[1 << 16];
  std::uint64_t total = 0;
  for (;;) {
    zip_int64_t got = zip_fread(entry.get(), buffer, sizeof buffer);
    if (got < 0) fail(file, "the archive is damaged");
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    // The limit is tested before the chunk reaches the sink, and against bytes really unpacked,
    // not the size the archive states. With a limit of 100000, a first chunk of 65536 passes and a
    // second makes 131072 and fails.
    if (total > limit) fail(file, "an entry is larger than it may be");
    sink(buffer, static_cast<std::size_t>(got));
  }
}

// The entry is held in memory as a whole, so the limit also bounds the memory used.
std::string readSmallEntry(zip_t* archive, zip_uint64_t index, const std::string& file, std::uint64_t limit) {
  std::string bytes;
  readEntry(archive, index, file, limit, [&](const char* data, std::size_t size) { bytes.append(data, size); });
  return bytes;
}

// A missing key and a value that is no string both give an empty text.
std::string jsonText(const QJsonObject& object, const char* key) {
  return object.value(QLatin1String(key)).toString().toStdString();
}

TSkinManifest parseManifest(const std::string& bytes, const std::string& file) {
  QJsonParseError error{};
  QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(bytes), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    fail(file, "manifest.json is not a JSON object");
  }
  QJsonObject object = document.object();
  TSkinManifest manifest{jsonText(object, "name"), jsonText(object, "author"), jsonText(object, "version"),
                         jsonText(object, "description")};
  // The name is the one required field. takeInventory relies on this: an empty name there means
  // that no manifest was met.
  if (manifest.name.empty()) fail(file, "manifest.json has no \"name\"");
  return manifest;
}

// Writes the four known fields, empty ones included. Other keys of an author's manifest do not get
// into the package, since they are lost in TSkinManifest.
std::string manifestJson(const TSkinManifest& manifest) {
  QJsonObject object;
  object.insert("name", QString::fromStdString(manifest.name));
  object.insert("author", QString::fromStdString(manifest.author));
  object.insert("version", QString::fromStdString(manifest.version));
  object.insert("description", QString::fromStdString(manifest.description));
  return QJsonDocument(object).toJson().toStdString();
}

struct Inventory {
  std::vector<zip_uint64_t> entries;  // below the folder, in archive order
  // Sum of the sizes the archive states, good for an early refusal only. The real count is kept
  // while unpacking.
  std::uint64_t declaredBytes = 0;
};

// Checks one entry and files it; the manifest and preview are read at once.
void fileEntry(zip_t* archive, zip_uint64_t index, const TPackageLimits& limits, TSkinPackage& package,
               Inventory& inventory) {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // A field of the stat may be read only when its bit in `valid` is set, hence the tests here and
  // for the encryption and size below.
  if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
    fail(package.file, "the archive is damaged");
  }
  const std::string name = stat.name;
  if (!safeName(name)) fail(package.file, "the entry \"" + name + "\" would be unpacked outside the skin folder");
  if (!plainKind(archive, index)) fail(package.file, "the entry \"" + name + "\" is a link or a special file");
  if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
    fail(package.file, "the entry \"" + name + "\" is encrypted");
  }
  // Only entries at the top level match. They return before being filed, so manifest and preview
  // are not unpacked into the skin folder.
  if (name == kManifestEntry) {
    package.manifest = parseManifest(readSmallEntry(archive, index, package.file, limits.maxManifestBytes), package.file);
    return;
  }
  if (name == kPreviewEntry) {
    package.preview = readSmallEntry(archive, index, package.file, limits.maxEntryBytes);
    return;
  }
  std::vector<std::string> parts = components(name);
  // "readme.txt" has one part and no slash, so it is refused; "clock/" has one part too but is the
  // folder itself.
  if (parts.size() < 2 && name.back() != '/') fail(package.file, "\"" + name + "\" lies outside the skin folder");
  // The first entry filed settles the folder's name, and the later ones must share it.
  if (package.folder.empty()) package.folder = parts.front();
  if (parts.front() != package.folder) fail(package.file, "the package holds more than one folder");
  // FindSkinFiles skips names with a leading dot, so such a skin would not appear in the menus.
  // Installing also uses dot names for its temporary folders.
  if (package.folder.front() == '.') fail(package.file, "the skin folder's name starts with a dot");
  // Cuts the folder and its slash: "clock/img/a.xml" becomes "img/a.xml", and "clock/" becomes
  // empty. The tests above make sure that the slash is there.
  const std::string relative = name.substr(package.folder.size() + 1);
  if (endsWithXml(relative)) package.skinFiles.push_back(relative);
  inventory.entries.push_back(index);
  if (stat.valid & ZIP_STAT_SIZE) inventory.declaredBytes += stat.size;
}

Archive openArchive(const std::string& file) {
  int code = 0;
  Archive archive(zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
  if (!archive) {
    // No archive exists to ask for the reason, so the text comes from the code through a temporary
    // error object. It is copied into a string before that object is released.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    fail(file, "not a skin package (" + why + ")");
  }
  return archive;
}

Inventory takeInventory(zip_t* archive, const TPackageLimits& limits, TSkinPackage& package) {
  zip_int64_t count = zip_get_num_entries(archive, 0);
  // The count is tested before the loop, so an archive with too many entries is refused without
  // looking at one of them.
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) fail(package.file, "too many entries");
  Inventory inventory;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) fileEntry(archive, i, limits, package, inventory);
  if (package.manifest.name.empty()) fail(package.file, "the package has no manifest.json");
  if (package.skinFiles.empty()) fail(package.file, "the package holds no skin file (*.xml)");
  if (inventory.declaredBytes > limits.maxTotalBytes) fail(package.file, "the package unpacks to more than it may");
  // Makes the order independent of the archive, so that the first file is the first by name when
  // InstallSkinPackage falls back on it.
  std::sort(package.skinFiles.begin(), package.skinFiles.end());
  return inventory;
}

void writeNewFile(const fs::path& path, zip_t* archive, zip_uint64_t index, const std::string& file,
                  const TPackageLimits& limits, std::uint64_t& total) {
  // O_EXCL makes the call fail when the path exists: two entries with the same name end the
  // installation, and the second does not overwrite the first. The mode is fixed, so permissions
  // stored in the archive are not taken over.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) fail(file, "cannot write " + path.string());
  // Closes the descriptor on each way out, also when the sink below throws.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  readEntry(archive, index, file, limits.maxEntryBytes, [&](const char* data, std::size_t size) {
    // `total` is the caller's and runs over all files of the package, whereas readEntry limits the
    // single entry.
    total += size;
    if (total > limits.maxTotalBytes) fail(file, "the package unpacks to more than it may");
    for (std::size_t done = 0; done < size;) {
      // A write may take only part of the data: of 65536 bytes it may accept 4096, and the loop
      // goes on from there.
      ssize_t wrote = ::write(fd, data + done, size - done);
      if (wrote <= 0) fail(file, "cannot write " + path.string());
      done += static_cast<std::size_t>(wrote);
    }
  });
  // Brings the contents to the disk before the folder is renamed into place.
  if (::fsync(fd) != 0) fail(file, "cannot write " + path.string());
}

void unpackInto(const fs::path& target, zip_t* archive, const Inventory& inventory, const TSkinPackage& package,
                const TPackageLimits& limits) {
  std::uint64_t total = 0;
  for (zip_uint64_t index : inventory.entries) {
    const std::string name = zip_get_name(archive, index, 0);
    // Names were checked by takeInventory on this same open archive, so the rest after the
    // folder's name can be joined to the target.
    const fs::path destination = target / name.substr(package.folder.size() + 1);
    if (name.back() == '/') {
      fs::create_directories(destination);
      continue;
    }
    // An archive need not list its folders, or may list them after their files, so the parents are
    // made here as well.
    fs::create_directories(destination.parent_path());
    writeNewFile(destination, archive, index, package.file, limits, total);
  }
}

// The user's stored settings of an installed version are theirs: the new version keeps
// them, unless the package brings a file of that name.
void keepStoredSettings(const fs::path& installed, const fs::path& fresh) {
  for (const auto& item : fs::recursive_directory_iterator(installed)) {
    if (!item.is_regular_file() || item.path().extension() != ".config") continue;
    // Settings keep their place below the folder: "img/a.config" is copied to "img/a.config" in
    // the new version.
    const fs::path copy = fresh / fs::relative(item.path(), installed);
    if (fs::exists(copy)) continue;
    fs::create_directories(copy.parent_path());
    fs::copy_file(item.path(), copy);
  }
}

// Process id and random number keep the temporary folders of different runs apart.
std::string uniqueSuffix() {
  std::random_device random;
  return std::to_string(::getpid()) + "-" + std::to_string(random());
}

}  // namespace

TSkinPackage ReadSkinPackage(const std::string& file, const TPackageLimits& limits) {
  TSkinPackage package;
  package.file = file;
  Archive archive = openArchive(file);
  // The inventory itself is not needed here: the call is made for its checks and for filling in
  // `package`. Nothing is written.
  takeInventory(archive.get(), limits, package);
  return package;
}

std::string InstallSkinPackage(const TSkinPackage& package, const std::string& skinFolder,
                               const TPackageLimits& limits) {
  Archive archive = openArchive(package.file);
  // Only the file name is taken from the caller's package. Folder, skin files and entries come
  // from this fresh reading.
  TSkinPackage checked;
  checked.file = package.file;
  // The archive is read again: it may have changed since the user saw it.
  Inventory inventory = takeInventory(archive.get(), limits, checked);
  const fs::path folder(skinFolder);
  fs::create_directories(folder);
  const fs::path target = folder / checked.folder;
  // Lies in the skin folder so that the renames below stay within one file system, and starts with
  // a dot so that FindSkinFiles passes over it while it fills.
  const fs::path fresh = folder / ("." + checked.folder + ".install-" + uniqueSuffix());
  fs::create_directory(fresh);
  try {
    unpackInto(fresh, archive.get(), inventory, checked, limits);
    if (fs::exists(target)) {
      // Must happen while the installed version is still in its place, as the settings are copied
      // from there.
      keepStoredSettings(target, fresh);
      const fs::path old = folder / ("." + checked.folder + ".old-" + uniqueSuffix());
      // A rename cannot replace a folder that has contents, so the old version first steps aside.
      // It is deleted last, when the new one is in place.
      fs::rename(target, old);
      fs::rename(fresh, target);
      fs::remove_all(old);
    } else {
      fs::rename(fresh, target);
    }
  } catch (...) {
    std::error_code ignored;
    // With the error code this call does not throw, so the failure that led here is the one that
    // reaches the caller.
    fs::remove_all(fresh, ignored);
    throw;
  }
  // A skin named after its folder is the main one; otherwise the first by name.
  const std::string main = checked.folder + ".xml";
  // In the folder "clock", "clock.xml" wins over "alarm.xml"; without it "alarm.xml" is taken. The
  // list cannot be empty, because takeInventory refuses a package without skin files.
  auto chosen = std::find(checked.skinFiles.begin(), checked.skinFiles.end(), main);
  return (target / (chosen != checked.skinFiles.end() ? *chosen : checked.skinFiles.front())).string();
}

namespace {

struct PackedFile {
  std::string entry;
  fs::path source;
};

bool leftOut(const fs::path& relative) {
  for (const fs::path& part : relative) {
    if (part.string().starts_with(".")) return true;
  }
  // Stored settings belong to the user, and PackSkin writes the manifest itself. The comparison
  // takes the whole relative path, so a file of the manifest's name in a subfolder is packed.
  return relative.extension() == ".config" || relative == kManifestEntry;
}

std::vector<PackedFile> filesToPack(const fs::path& dir, const fs::path& out) {
  std::vector<PackedFile> files;
  const std::string folder = dir.filename().string();
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = fs::relative(it->path(), dir);
    if (leftOut(relative)) {
      // Keeps the walk out of a folder that is left out. This matters for one named "x.config",
      // whose files would not be left out by their own names.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // Links are passed over, which fits plainKind: a package with a link in it would be refused on
    // installation.
    if (it->is_symlink() || !it->is_regular_file()) continue;
    // The output may lie in the folder being packed, left by an earlier run, and must not be
    // packed into itself. `equivalent` needs an existing file, hence the test before it.
    if (fs::exists(out) && fs::equivalent(it->path(), out)) continue;
    files.push_back({folder + "/" + relative.generic_string(), it->path()});
  }
  // Directory order is not fixed, so sorting gives the same folder the same order of entries each
  // time.
  std::sort(files.begin(), files.end(), [](const PackedFile& a, const PackedFile& b) { return a.entry < b.entry; });
  return files;
}

TSkinManifest manifestOf(const fs::path& dir) {
  const fs::path given = dir / kManifestEntry;
  // Without a manifest the folder's name becomes the skin's name and the version is "1.0". One
  // that exists must parse and have a name, or packing fails.
  if (!fs::exists(given)) return {dir.filename().string(), "", "1.0", ""};
  std::ifstream in(given, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return parseManifest(bytes, given.string());
}

void addBytes(zip_t* archive, const std::string& entry, const std::string& bytes, const std::string& out) {
  // The archive frees its own copy when it closes: the caller's string may go first.
  void* copy = std::malloc(bytes.size() ? bytes.size() : 1);
  if (!copy) fail(out, "out of memory");
  std::memcpy(copy, bytes.data(), bytes.size());
  zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
  // Until a source exists the copy is still ours to free; after that the source owns it.
  if (!source) std::free(copy);
  if (!source || zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    // The archive takes over the source only when adding succeeds, so a refused one is released
    // here.
    if (source) zip_source_free(source);
    fail(out, std::string("cannot add ") + entry + ": " + zip_strerror(archive));
  }
}

void addFile(zip_t* archive, const PackedFile& file, const std::string& out) {
  // Names the file only: libzip reads the contents when the archive is closed, so the file has to
  // stay in place until then.
  zip_source_t* source = zip_source_file(archive, file.source.c_str(), 0, -1);  // -1: to its end
  if (!source || zip_file_add(archive, file.entry.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
    if (source) zip_source_free(source);
    fail(out, "cannot add " + file.source.string() + ": " + zip_strerror(archive));
  }
}

}  // namespace

std::string PackSkin(const std::string& dirName, const std::string& outName, const std::string& preview) {
  // Resolves a name such as "." to the real folder, because its last part becomes the folder in
  // the package and, by default, the name of the output.
  fs::path dir = fs::weakly_canonical(fs::path(dirName));
  if (!fs::is_directory(dir)) throw SkinPackageError(dirName + ": not a folder");
  const fs::path out = outName.empty() ? fs::current_path() / (dir.filename().string() + kSkinPackageExtension)
                                       : fs::path(outName);
  std::vector<PackedFile> files = filesToPack(dir, out);
  if (std::none_of(files.begin(), files.end(), [](const PackedFile& f) { return endsWithXml(f.entry); })) {
    throw SkinPackageError(dirName + ": the folder holds no skin file (*.xml)");
  }
  // Made before the archive is opened, so a bad manifest fails with nothing to clean up.
  const std::string manifest = manifestJson(manifestOf(dir));
  int code = 0;
  // libzip writes a temporary file and renames it when closing: a failed pack leaves no
  // half-written package behind.
  zip_t* archive = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) throw SkinPackageError(out.string() + ": cannot be written");
  try {
    // The entry lists of the folder leave the manifest out, so this is the only one added.
    addBytes(archive, kManifestEntry, manifest, out.string());
    if (!preview.empty()) addFile(archive, {kPreviewEntry, preview}, out.string());
    for (const PackedFile& file : files) addFile(archive, file, out.string());
  } catch (...) {
    zip_discard(archive);
    throw;
  }
  // A successful close releases the archive, a failed one does not. The reason is read first,
  // since it belongs to the archive that is then discarded.
  if (zip_close(archive) != 0) {
    std::string why = zip_strerror(archive);
    zip_discard(archive);
    throw SkinPackageError(out.string() + ": cannot be written (" + why + ")");
  }
  return out.string();
}

}  // namespace tavolin
