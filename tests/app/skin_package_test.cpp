/*
 * Takes a skin folder through packing, reading and installing, and checks what ends up on disk.
 * The fixture tests start from a well-formed folder and go through PackSkin, ReadSkinPackage and
 * InstallSkinPackage in that order. The parameterized test builds its archives directly with
 * libzip and expects a SkinPackageError whose text holds the reason, with nothing written. The
 * dialog test fills a TSkinPackage in memory and needs no archive.
 */
#include "app/skin_package.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QBuffer>
#include <QImage>

#include <filesystem>
#include <functional>
#include <list>

#include "app/install_dialog.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace tavolin {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The name differs from the folder "memo" by its capital, and the version differs from "1.0", so a
// test can tell this manifest from one made by PackSkin.
constexpr const char* kManifest = R"({"name": "Memo", "author": "Aiko", "version": "2.1", "description": "notes"})";

// An archive written entry by entry, for packages no honest packer makes.
class ArchiveWriter {
 public:
  explicit ArchiveWriter(const std::string& path) {
    int code = 0;
    // ZIP_TRUNCATE discards what an existing file holds, so the archive has just the entries added
    // here.
    archive_ = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  }
  // libzip writes the file in zip_close; until then the entries are only queued. The writer must
  // therefore be destroyed before the archive is read. The null check covers an open that failed.
  ~ArchiveWriter() {
    if (archive_) zip_close(archive_);
  }
  // Queues one entry and returns the writer for chaining. `kind` holds the file type bits of a
  // Unix mode; with S_IFLNK the bytes are the target of a link.
  ArchiveWriter& Add(const std::string& name, const std::string& bytes, mode_t kind = S_IFREG) {
    texts_.push_back(bytes);
    // The last argument, 0, tells libzip not to free the buffer. It reads the bytes as late as
    // zip_close, so it gets the stored copy and not the caller's string, which may be a temporary.
    zip_source_t* source = zip_source_buffer(archive_, texts_.back().data(), texts_.back().size(), 0);
    zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // Unix archives keep the file mode in the upper 16 bits of the external attributes. A regular
    // file gives 0100644, which is 0x81A4, so the value is 0x81A40000; a link gives 0xA1A40000.
    zip_file_set_external_attributes(archive_, index, 0, ZIP_OPSYS_UNIX, static_cast<zip_uint32_t>(kind | 0644) << 16);
    return *this;
  }

 private:
  zip_t* archive_ = nullptr;
  // A list never moves its elements. A growing vector would move short strings together with the
  // characters inside them, and the pointers already given to libzip would dangle.
  std::list<std::string> texts_;  // kept until the archive is written
};

class SkinPackageTest : public ::testing::Test {
 protected:
  // Mixes files that belong in a package with two that do not, memo.config and .git/config, so
  // each pack also tests the filter.
  void SetUp() override {
    writeFile(work / "memo/memo.xml", "<skin><window id=\"w\"/></skin>");
    writeFile(work / "memo/pic/a.png", "not really a picture");
    writeFile(work / "memo/memo.config", "the author's own window position");
    writeFile(work / "memo/.git/config", "never shared");
    writeFile(work / "memo/manifest.json", kManifest);
  }

  // SetUp does not create this folder, so a test that writes nothing here installs into a missing
  // one.
  std::string skinFolder() const { return work / "skins"; }

  TempDir work;
};

TEST_F(SkinPackageTest, PackedFolderInstallsAsItWas) {
  const std::string package = PackSkin(work / "memo", work / "memo.tvskin", "");
  TSkinPackage read = ReadSkinPackage(package);
  EXPECT_EQ(read.manifest.name, "Memo");
  EXPECT_EQ(read.manifest.author, "Aiko");
  EXPECT_EQ(read.manifest.version, "2.1");
  EXPECT_EQ(read.folder, "memo");
  // Skin files are listed relative to the package's folder, without the leading "memo/".
  EXPECT_EQ(read.skinFiles, std::vector<std::string>{"memo.xml"});

  const std::string installed = InstallSkinPackage(read, skinFolder());
  EXPECT_EQ(installed, skinFolder() + "/memo/memo.xml");
  EXPECT_EQ(readFile(installed), "<skin><window id=\"w\"/></skin>");
  EXPECT_EQ(readFile(skinFolder() + "/memo/pic/a.png"), "not really a picture");
  // Stored settings and hidden files stay with their owner.
  EXPECT_FALSE(fs::exists(skinFolder() + "/memo/memo.config"));
  EXPECT_FALSE(fs::exists(skinFolder() + "/memo/.git"));
  EXPECT_EQ(fs::directory_iterator(skinFolder())->path().filename(), "memo");  // no temporaries left
}

TEST_F(SkinPackageTest, ManifestIsMadeWhenTheFolderHasNone) {
  // With no manifest to read, the name comes from the folder and the version falls back to 1.0.
  fs::remove(work / "memo/manifest.json");
  TSkinPackage read = ReadSkinPackage(PackSkin(work / "memo", work / "out.tvskin", ""));
  EXPECT_EQ(read.manifest.name, "memo");
  EXPECT_EQ(read.manifest.version, "1.0");
}

TEST_F(SkinPackageTest, UpdateKeepsTheUsersStoredSettings) {
  // An installed skin is in place before the update. The packed folder has a memo.config of its
  // own with other text, so the checks below also show that the author's settings do not replace
  // the user's.
  writeFile(skinFolder() + "/memo/memo.xml", "old version");
  writeFile(skinFolder() + "/memo/memo.config", "user's window position");
  writeFile(skinFolder() + "/memo/memo_data.config", "user's notes");
  writeFile(skinFolder() + "/memo/gone.png", "dropped by the new version");
  InstallSkinPackage(ReadSkinPackage(PackSkin(work / "memo", work / "memo.tvskin", "")), skinFolder());
  EXPECT_EQ(readFile(skinFolder() + "/memo/memo.xml"), "<skin><window id=\"w\"/></skin>");
  EXPECT_EQ(readFile(skinFolder() + "/memo/memo.config"), "user's window position");
  EXPECT_EQ(readFile(skinFolder() + "/memo/memo_data.config"), "user's notes");
  // A file the new package lacks must go, so an update replaces the old skin and does not merge
  // into it.
  EXPECT_FALSE(fs::exists(skinFolder() + "/memo/gone.png"));
}

TEST_F(SkinPackageTest, PreviewTravelsWithThePackage) {
  writeFile(work / "shot.png", "PNG bytes");
  TSkinPackage read = ReadSkinPackage(PackSkin(work / "memo", work / "memo.tvskin", work / "shot.png"));
  // The bytes are no real picture, so they come back only if packing and reading pass them on
  // without decoding.
  EXPECT_EQ(read.preview, "PNG bytes");
}

TEST_F(SkinPackageTest, FolderWithoutSkinIsNotPacked) {
  writeFile(work / "empty/readme.txt", "no skin here");
  EXPECT_THROW(PackSkin(work / "empty", work / "empty.tvskin", ""), SkinPackageError);
  // A refused folder must not leave an archive behind either.
  EXPECT_FALSE(fs::exists(work / "empty.tvskin"));
}

struct HostileCase {
  std::string name;
  // googletest finds this by argument-dependent lookup and prints the case's name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }
  std::function<void(ArchiveWriter&)> build;
  std::string reason;  // part of the error text
};

class HostilePackage : public ::testing::TestWithParam<HostileCase> {};

// Runs one hostile archive through reading and installing. Either step may refuse it, since both
// are inside the same try block.
TEST_P(HostilePackage, IsRefusedAndWritesNothing) {
  TempDir work;
  const std::string file = work / "evil.tvskin";
  {
    ArchiveWriter writer(file);
    GetParam().build(writer);
  }
  const std::string skins = work / "skins";
  try {
    // Small limits keep the oversized cases cheap: a single entry may have 1000 bytes and all of
    // them together 1500.
    TPackageLimits limits;
    limits.maxEntryBytes = 1000;
    limits.maxTotalBytes = 1500;
    InstallSkinPackage(ReadSkinPackage(file, limits), skins, limits);
    // Reached only when nothing was thrown. FAIL records the failure and returns from the test
    // without throwing, so the handler below does not see it.
    FAIL() << "installed";
  } catch (const SkinPackageError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().reason), std::string::npos) << error.what();
  }
  EXPECT_TRUE(!fs::exists(skins) || fs::is_empty(skins));
  // This is where "a/../../evil.xml" would land if it were joined to the skins folder: one step up
  // leaves "a", the second leaves "skins".
  EXPECT_FALSE(fs::exists(work / "evil.xml"));
}

const std::string kSkin = "<skin/>";

INSTANTIATE_TEST_SUITE_P(
    SkinPackage, HostilePackage,
    ::testing::Values(
        HostileCase{"ParentFolder",
                    [](ArchiveWriter& w) { w.Add("manifest.json", kManifest).Add("a/../../evil.xml", kSkin); },
                    "outside the skin folder"},
        HostileCase{"AbsolutePath",
                    [](ArchiveWriter& w) { w.Add("manifest.json", kManifest).Add("/tmp/evil.xml", kSkin); },
                    "outside the skin folder"},
        HostileCase{"Backslash",
                    [](ArchiveWriter& w) { w.Add("manifest.json", kManifest).Add("a\\..\\evil.xml", kSkin); },
                    "outside the skin folder"},
        HostileCase{"SymbolicLink",
                    [](ArchiveWriter& w) {
                      // The third entry is a link to /home, marked by its mode alone; the folder
                      // and skin file before it are in order, so the link is the only ground for
                      // refusal.
                      w.Add("manifest.json", kManifest).Add("a/a.xml", kSkin).Add("a/home", "/home", S_IFLNK);
                    },
                    "link"},
        HostileCase{"TwoFolders",
                    [](ArchiveWriter& w) { w.Add("manifest.json", kManifest).Add("a/a.xml", kSkin).Add("b/b.xml", kSkin); },
                    "more than one folder"},
        HostileCase{"FileAtTheTop",
                    [](ArchiveWriter& w) { w.Add("manifest.json", kManifest).Add("evil.xml", kSkin); },
                    "outside the skin folder"},
        HostileCase{"HiddenFolder",
                    [](ArchiveWriter& w) { w.Add("manifest.json", kManifest).Add(".config/a.xml", kSkin); },
                    "starts with a dot"},
        HostileCase{"NoManifest", [](ArchiveWriter& w) { w.Add("a/a.xml", kSkin); }, "no manifest"},
        HostileCase{"ManifestWithoutName",
                    [](ArchiveWriter& w) { w.Add("manifest.json", "{\"author\": \"x\"}").Add("a/a.xml", kSkin); },
                    "no \"name\""},
        HostileCase{"NoSkinFile",
                    [](ArchiveWriter& w) { w.Add("manifest.json", kManifest).Add("a/readme.txt", "hi"); },
                    "no skin file"},
        HostileCase{"EntryTooLarge",
                    [](ArchiveWriter& w) {
                      // One byte above the limit of 1000 for an entry, while the sum stays below
                      // 1500.
                      w.Add("manifest.json", kManifest).Add("a/a.xml", kSkin).Add("a/big.png", std::string(1001, 'x'));
                    },
                    "larger than it may be"},
        HostileCase{"TooMuchInAll",
                    [](ArchiveWriter& w) {
                      // Each picture passes the entry limit with 800 bytes, but the two make 1600,
                      // above the 1500 allowed in all.
                      w.Add("manifest.json", kManifest)
                          .Add("a/a.xml", kSkin)
                          .Add("a/1.png", std::string(800, 'x'))
                          .Add("a/2.png", std::string(800, 'x'));
                    },
                    "more than it may"}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

TEST(SkinPackageFile, NotAnArchiveIsRefused) {
  TempDir work;
  // Begins with the letters of a zip signature, so a look at the first two bytes is not enough to
  // refuse it.
  writeFile(work / "junk.tvskin", "PK but not really");
  EXPECT_THROW(ReadSkinPackage(work / "junk.tvskin"), SkinPackageError);
  // A file that cannot be opened gives the same exception type as one that is no archive.
  EXPECT_THROW(ReadSkinPackage(work / "missing.tvskin"), SkinPackageError);
}

TEST(InstallDialog, ShowsManifestWarningAndPreview) {
  TSkinPackage package;
  package.manifest = {"Memo <b>", "Aiko", "2.1", "notes"};
  // Encodes a real PNG in memory, because the dialog has to decode the preview to show it.
  QImage picture(40, 30, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  picture.save(&buffer, "PNG");
  package.preview = png.toStdString();
  TInstallDialog dialog(package);
  const QString text = dialog.ShownText();
  // Manifest text is shown as text, never as markup.
  EXPECT_TRUE(text.contains("Memo &lt;b&gt;")) << text.toStdString();
  EXPECT_TRUE(text.contains("Aiko"));
  EXPECT_TRUE(text.contains("2.1"));
  // The Japanese word for "script", expected in the dialog's own text as none of the manifest
  // fields contain it.
  EXPECT_TRUE(text.contains(QString::fromUtf8("スクリプト")));
  EXPECT_TRUE(dialog.HasPreview());
}

}  // namespace
}  // namespace tavolin
