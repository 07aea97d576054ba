#pragma once
// Script texts are code-page bytes; Qt texts are Unicode. Every dialog converts here.

#include <QString>
#include <string>
#include <string_view>

#include "script/core/code_page.h"

namespace scrivel::gui {

inline QString toQt(std::string_view native) { return QString::fromStdString(codepage::toUtf8(native)); }
inline std::string fromQt(const QString& text) { return codepage::fromUtf8(text.toStdString()); }

}  // namespace scrivel::gui
