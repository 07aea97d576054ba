/*
 * Tells the user that translucency is unavailable, at most once per run for each notice object
 * and, through a settings file, normally once per user. A failed compositing check leads to the
 * program-wide notice, which consults and updates its record before showing the box.
 */
#include "skin/translucency_notice.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <iostream>

#include "app/notice_box.h"
#include "app/setting.h"
#include "platform/compositing.h"
#include "skin/ui_text.h"

namespace tavolin {
namespace {

// The macro only marks the text for lupdate; translation happens in Show, so the box follows the
// language installed at that moment.
constexpr const char* kNotice = QT_TRANSLATE_NOOP(
    "Tavolin",
    "コンポジットマネージャが動いていないため、透明度と半透明の表示は使えません。"
    "スキンは切り抜いた形だけで表示します。");
constexpr const char* kShownKey = "CompositorNoticeShown";

}  // namespace

TTranslucencyNotice::TTranslucencyNotice(std::string recordFile) : recordFile_(std::move(recordFile)) {}

TTranslucencyNotice& TTranslucencyNotice::Program() {
  static TTranslucencyNotice notice(
      (QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tavolin/notices.config").toStdString());
  return notice;
}

// The flag is set before any other work, so later calls return at once even when the record fails.
// The stderr line still appears once per run for users who have already seen the box.
bool TTranslucencyNotice::TellOnce() {
  if (told_) return false;
  told_ = true;
  std::fputs("tavolin: no compositing manager; translucent skins are shown by their shape only\n", stderr);
  try {
    TSetting record(recordFile_);
    if (record.ReadValue(kShownKey) == "1") return false;
    record.WriteValue(kShownKey, "1");
    // The configuration folder may not exist yet, so it is created with its parents before saving.
    QDir().mkpath(QFileInfo(QString::fromStdString(recordFile_)).absolutePath());
    record.Save();
  } catch (const std::exception& error) {
    // A record that cannot be read or written costs no more than seeing the notice again.
    std::cerr << "tavolin: " << error.what() << "\n";
  }
  Show();
  return true;
}

void TTranslucencyNotice::Show() { ShowNoticeBox(QMessageBox::Information, UiText(kNotice)); }

bool TranslucencyAvailable() {
  if (IsCompositingActive()) return true;
  TTranslucencyNotice::Program().TellOnce();
  return false;
}

}  // namespace tavolin
