#pragma once
// Texts and numbers the host objects share: font styles, alignment, the 0..255 alpha
// scale, font sizes in points, and skin value errors turned into script errors.

#include <QFont>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "skin/skin_values.h"

namespace tavolin {

// "[Bold,Italic,Underline,StrikeOut]" with the styles the font has, "[]" for none.
std::string FontStyleToText(const QFont& font);

// "left", "right" or "center" for the horizontal part of `alignment`.
std::string AlignmentToText(Qt::Alignment alignment);
// The alignment named by `text` (lower-cased and trimmed) with the vertical part of
// `current` kept; nothing for an unknown name.
std::optional<Qt::Alignment> TextToAlignment(std::string_view text, Qt::Alignment current);

// Only the low 8 bits count: 256 is 0, -1 is 255.
inline int AlphaByte(std::int32_t value) { return value & 0xFF; }

// A colour text for a script: conversion errors become EConvertError.
TColor ScriptColor(const std::string& text);

TColor FromQColor(const QColor& colour);

// A picture path as a script gives it: the path itself when a file is there (relative to
// the current directory), otherwise the path inside the skin file's folder.
std::string ResolveSkinPath(const std::string& path, const std::string& skinFileName);

// Runs a picture load; its failure becomes the script error kPictureError.
void LoadScriptPicture(const std::function<void()>& load);

// Detaches a text control's font and text colour from the window's: later changes of the
// window font no longer reach it.
void OwnFontAndColor(QWidget& control, QPalette::ColorRole textRole);

}  // namespace tavolin
