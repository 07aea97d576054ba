#include "skin/translucency_notice.h"

#include <QMessageBox>

#include <cstdio>

#include "platform/compositing.h"
#include "skin/ui_text.h"

namespace tavolin {
namespace {

constexpr const char* kNotice = QT_TRANSLATE_NOOP(
    "Tavolin",
    "コンポジットマネージャが動いていないため、透明度と半透明の表示は使えません。"
    "スキンは切り抜いた形だけで表示します。");

void TellOnce() {
  static bool told = false;
  if (told) return;
  told = true;
  std::fputs("tavolin: no compositing manager; translucent skins are shown by their shape only\n", stderr);
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Tavolin"), UiText(kNotice));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setModal(false);
  box->show();
}

}  // namespace

bool TranslucencyAvailable() {
  if (IsCompositingActive()) return true;
  TellOnce();
  return false;
}

}  // namespace tavolin
