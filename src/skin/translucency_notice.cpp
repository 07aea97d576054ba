#include "skin/translucency_notice.h"


#include <cstdio>

#include "app/notice_box.h"
#include "platform/compositing.h"

namespace tavolin {
namespace {

constexpr const char* kNotice =
    "コンポジットマネージャが動いていないため、透明度と半透明の表示は使えません。"
    "スキンは切り抜いた形だけで表示します。";

void TellOnce() {
  static bool told = false;
  if (told) return;
  told = true;
  std::fputs("tavolin: no compositing manager; translucent skins are shown by their shape only\n", stderr);
  ShowNoticeBox(QMessageBox::Information, QString::fromUtf8(kNotice));
}

}  // namespace

bool TranslucencyAvailable() {
  if (IsCompositingActive()) return true;
  TellOnce();
  return false;
}

}  // namespace tavolin
