#include "skin/web_view.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QTextBrowser>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/program_path.h"

namespace tavolin {
namespace {

// The plain pane keeps no document model: reading the body is left to the caller.
class TPlainWebView : public TWebView {
 public:
  explicit TPlainWebView(QWidget* parent) : TWebView(parent), text_(new QTextBrowser(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  void SetHtml(const QString& html) override { text_->setHtml(html); }
  // Local documents only; for anything else it names the address.
  void SetAddress(const QUrl& address) override {
    if (address.isLocalFile()) {
      text_->setSource(address);
    } else {
      text_->setPlainText(address.toDisplayString());
    }
  }
  std::optional<QString> ReadBody(int) override { return std::nullopt; }

 private:
  QTextBrowser* text_;
};

std::vector<std::filesystem::path> pluginFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* dir = std::getenv("TAVOLIN_PLUGIN_DIR"); dir && *dir) folders.emplace_back(dir);
  const std::filesystem::path program = platform::ProgramPath();
  if (!program.empty()) {
    folders.push_back(program.parent_path());
    folders.push_back(program.parent_path().parent_path() / "lib" / "tavolin");
  }
  return folders;
}

TWebViewFactory loadFactory() {
  // The browser's sandbox cannot run as root; for every other user it stays on.
  if (geteuid() == 0 && std::getenv("QTWEBENGINE_DISABLE_SANDBOX") == nullptr) {
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  }
  for (const std::filesystem::path& folder : pluginFolders()) {
    const std::filesystem::path plugin = folder / kWebEnginePluginName;
    if (!std::filesystem::exists(plugin)) continue;
    // Kept for the life of the process: the browser engine never unloads cleanly.
    if (void* handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      if (void* symbol = dlsym(handle, kWebViewFactorySymbol)) return reinterpret_cast<TWebViewFactory>(symbol);
    }
  }
  return nullptr;
}

TWebViewFactory& factory() {
  static TWebViewFactory loaded = loadFactory();
  return loaded;
}

}  // namespace

bool LoadWebEnginePlugin() { return factory() != nullptr; }

TWebView* CreateWebView(QWidget* parent) {
  if (TWebViewFactory create = factory()) return create(parent);
  return new TPlainWebView(parent);
}

}  // namespace tavolin
