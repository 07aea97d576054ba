#pragma once
// Reads a skin file into a skin window: creates the element controls, fills the
// registries and the settings records, and generates the window's script.

#include <libxml/tree.h>

#include <exception>
#include <set>
#include <string>

#include "app/file_line_error.h"
#include "skin/setting_data.h"
#include "skin/skin_events.h"

namespace tavolin {

class TSkinForm;
class TExLabelItem;
class TExImageItem;
class TExMemoItem;
class TExTimerItem;
class TExWebItem;

// A skin that cannot be loaded, with what its author needs to fix it (code-page text).
class SkinLoadError : public FileLineError {
 public:
  using FileLineError::FileLineError;
};

// The text of an error as UTF-8 for stderr and message boxes: skin load errors are in the
// code page, the others (file system, XML parser) already in UTF-8.
std::string ErrorTextUtf8(const std::exception& error);

class TSkinLoader {
 public:
  explicit TSkinLoader(TSkinForm& form);
  ~TSkinLoader();

  // Reads the form's skin file and builds it; throws SkinLoadError.
  void Load();
  // Walks one node of the document; `path` names its parent's place ("\skin\text").
  void WalkElement(xmlNode* node, const std::string& path);
  // Appends one child element per attribute, with the attribute's value as its text.
  static void AttributesToChildren(xmlNode* element);

 private:
  struct Property;
  void Dispatch(std::string_view kind, const Property& property);
  // An id becomes a name in the generated script: it must be one. One given again is a
  // warning in the log: the script's name then means the later element.
  void CheckId(const std::string& id, int line);
  void WindowProperty(const Property& property);
  void TextProperty(const Property& property);
  void ImageProperty(const Property& property);
  void TextAreaProperty(const Property& property);
  void TimerProperty(const Property& property);
  void SettingProperty(const Property& property);
  void EventProperty(const Property& property);
  void WebBrowserProperty(const Property& property);
  // The root's `codepage` becomes the form's and the current one.
  void UseSkinCodePage(xmlNode* root);
  void CompleteWindow();
  void CompleteSetting();
  std::string ResolvePath(const std::string& value) const;

  TSkinForm& form_;
  // The elements under construction, one slot per kind.
  TExLabelItem* label_ = nullptr;
  TExImageItem* image_ = nullptr;
  TExMemoItem* memo_ = nullptr;
  TExTimerItem* timer_ = nullptr;
  TExWebItem* web_ = nullptr;
  TSettingData setting_;
  struct WindowBody {
    std::string text;
    int line = 0;  // in the skin file
  };
  WindowBody createBody_, destroyBody_, settingChangeBody_;
  std::set<std::string> ids_;
};

}  // namespace tavolin
