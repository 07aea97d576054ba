/*
 * Converts values between script text and Qt or skin types, and turns skin value errors into
 * exceptions of the script engine.
 */
#include "hostobjects/host_conversions.h"

#include "hostobjects/host_object.h"
#include "skin/element_font.h"
#include "skin/picture_file.h"

namespace tavolin {

std::string FontStyleToText(const QFont& font) {
  std::string text;
  if (font.bold()) text += ",Bold";
  if (font.italic()) text += ",Italic";
  if (font.underline()) text += ",Underline";
  if (font.strikeOut()) text += ",StrikeOut";
  if (text.empty()) return "[]";
  // Overwrites the leading comma: ",Bold,Italic" becomes "[Bold,Italic]".
  text[0] = '[';
  return text + "]";
}

std::string AlignmentToText(Qt::Alignment alignment) {
  if (alignment & Qt::AlignRight) return "right";
  if (alignment & Qt::AlignHCenter) return "center";
  return "left";
}

std::optional<Qt::Alignment> TextToAlignment(std::string_view text, Qt::Alignment current) {
  std::string name = TrimAscii(LowerAscii(text));
  // Carried over, since the script names only the horizontal part.
  Qt::Alignment vertical = current & Qt::AlignVertical_Mask;
  if (name == "left") return Qt::AlignLeft | vertical;
  if (name == "center") return Qt::AlignHCenter | vertical;
  if (name == "right") return Qt::AlignRight | vertical;
  return std::nullopt;
}

TColor ScriptColor(const std::string& text) {
  try {
    return WebColorToColor(text);
  } catch (const SkinValueError& error) {
    throw scrivel::EJThrow(scrivel::errors::kConvertError, error.what());
  }
}

std::string ResolveSkinPath(const std::string& path, const std::string& skinFileName) {
  if (FileExists(path)) return path;
  // For "/a/b.skin" the folder kept is "/a/"; without a slash rfind gives npos, npos + 1 wraps to
  // 0 and the path stays as given.
  return skinFileName.substr(0, skinFileName.rfind('/') + 1) + path;
}

void LoadScriptPicture(const std::function<void()>& load) {
  try {
    load();
  } catch (const SkinValueError& error) {
    // Only SkinValueError is translated; other exceptions pass through.
    throw scrivel::EJThrow(kPictureError, error.what());
  }
}

TColor FromQColor(const QColor& colour) {
  // Red sits in the lowest byte: red 255, green 128, blue 0 gives 0x0080FF.
  return static_cast<TColor>(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

void OwnFontAndColor(QWidget& control, QPalette::ColorRole textRole) {
  OwnFont(control);
  SetControlTextColor(control, textRole, control.palette().color(textRole));
}

}  // namespace tavolin
