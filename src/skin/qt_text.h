#pragma once
// Code-page strings at the boundary with Qt.

#include <QString>

#include <string>
#include <string_view>

#include "script/core/code_page.h"

namespace tavolin {

inline QString ToQt(std::string_view codePageText) {
  return QString::fromStdString(scrivel::codepage::toUtf8(codePageText));
}

inline std::string FromQt(const QString& text) { return scrivel::codepage::fromUtf8(text.toStdString()); }

}  // namespace tavolin
