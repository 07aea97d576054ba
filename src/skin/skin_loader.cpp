/*
 * Builds a skin window from its XML file. Load parses the file, makes the skin's code page
 * current, then WalkElement goes through the tree and hands the children of the known element
 * kinds, with attributes turned into children first, to the handler of that kind. A handler runs
 * once per child and keeps the half-built element in a member between calls: the first child
 * starts it, the last one registers it with the form and adds it to the script. Values are applied
 * in document order, and one that raises SkinValueError ends the load as a SkinLoadError with file
 * and line.
 */
#include "skin/skin_loader.h"

#include <cctype>

#include "app/log_book.h"
#include "app/xml_document.h"
#include "skin/control_bounds.h"
#include "skin/skin_scale.h"
#include "skin/element_font.h"
#include "skin/picture_file.h"
#include "skin/qt_text.h"
#include "skin/skin_form.h"
#include "skin/skin_vocabulary.h"

namespace tavolin {

// Load errors carry text in the code page, since Load converts their reasons with fromUtf8; other
// exceptions are taken to be UTF-8 already and pass unchanged.
std::string ErrorTextUtf8(const std::exception& error) {
  if (dynamic_cast<const SkinLoadError*>(&error)) return scrivel::codepage::toUtf8(error.what());
  return error.what();
}

namespace {

// Whitespace between elements is layout; every other node is a child that counts.
bool counts(const xmlNode* node) {
  // A comment counts as well, so one standing at the end of an element is its last child and is
  // what triggers completion in the handlers.
  return !(node->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(node)));
}

template <typename Visit>
void forEachChild(xmlNode* parent, Visit visit) {
  for (xmlNode* child = parent->children; child; child = child->next) {
    if (counts(child)) visit(child);
  }
}

std::string nodeName(const xmlNode* node) {
  switch (node->type) {
    case XML_ELEMENT_NODE: return LowerAscii(xmlText(node->name));
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    default: return "#node";
  }
}

// The value of a node, in the code page: the text of a text or CDATA node; for an
// element, its text when one run of text is all it holds, otherwise nothing.
std::string nodeValue(xmlNode* node) {
  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
    return scrivel::codepage::fromUtf8(xmlText(node->content));
  }
  if (node->type != XML_ELEMENT_NODE) return {};
  xmlNode* only = nullptr;
  int children = 0;
  // A value element holding just 12 gives "12". Text split by a comment counts as three children
  // and gives nothing, and so does a lone CDATA section, which applyBody picks up for event
  // bodies.
  forEachChild(node, [&](xmlNode* child) {
    only = child;
    ++children;
  });
  return children == 1 && only->type == XML_TEXT_NODE ? nodeValue(only) : std::string();
}

// Properties made from attributes have no line of their own: their element's counts.
int lineOf(const xmlNode* node) {
  for (; node; node = node->parent) {
    long line = xmlGetLineNo(node);
    if (line > 0) return static_cast<int>(line);
  }
  return 0;
}

bool isFirstChild(const xmlNode* node) {
  for (const xmlNode* before = node->prev; before; before = before->prev) {
    if (counts(before)) return false;
  }
  return true;
}

bool isLastChild(const xmlNode* node) {
  for (const xmlNode* after = node->next; after; after = after->next) {
    if (counts(after)) return false;
  }
  return true;
}

Qt::Alignment alignmentFor(const std::string& value, Qt::Alignment current) {
  std::string lower = LowerAscii(value);
  // Only the horizontal part is replaced: "right" on a vertically centred control gives right plus
  // vertically centred, and an unknown word changes nothing.
  Qt::Alignment vertical = current & Qt::AlignVertical_Mask;
  if (lower == "left") return Qt::AlignLeft | vertical;
  if (lower == "center") return Qt::AlignHCenter | vertical;
  if (lower == "right") return Qt::AlignRight | vertical;
  return current;
}

// Applies the four bounds properties; true when the name was one of them.
bool applyBounds(QWidget& control, const std::string& name, const std::string& value) {
  if (name == "top") {
    SetControlTop(control, ParseSkinInteger(value));
  } else if (name == "left") {
    SetControlLeft(control, ParseSkinInteger(value));
  } else if (name == "width") {
    SetControlWidth(control, ParseSkinInteger(value));
  } else if (name == "height") {
    SetControlHeight(control, ParseSkinInteger(value));
  } else {
    return false;
  }
  return true;
}

// The font properties of labels and text areas; true when the name was one of them.
bool applyOwnFont(QWidget& control, QPalette::ColorRole textRole, const std::string& name, const std::string& value) {
  if (name != "font" && name != "fontsize" && name != "fontcolor" && name != "fontstyle") return false;
  OwnFont(control);
  QFont font = control.font();
  if (name == "font") font.setFamily(ToQt(value));
  if (name == "fontsize") SetSkinPointSize(font, ParseSkinInteger(value), SkinScale(control));
  if (name == "fontstyle") AddFontStyle(font, value);
  if (name == "fontcolor") SetControlTextColor(control, textRole, ToQColor(WebColorToColor(value)));
  control.setFont(font);
  return true;
}

// An event property's body: its text when it has one, otherwise appended from the
// texts of its children (how CDATA brings in `<` and `&`).
void applyBody(std::string& body, xmlNode* element, const std::string& value) {
  if (!value.empty()) {
    body = value;
    return;
  }
  // Text "a=1;" followed by CDATA "if(a<2)b();" joins to "a=1;if(a<2)b();", and a comment between
  // them adds nothing. A second property of the same name adds to the body in this way, whereas
  // plain text replaces it.
  forEachChild(element, [&](xmlNode* child) { body += nodeValue(child); });
}

}  // namespace

// One child of an element under the root, as the handlers see it; `element` points into the
// document that Load owns, so a Property must not outlive the walk.
struct TSkinLoader::Property {
  xmlNode* element;
  std::string name;   // lower-cased
  std::string value;  // code page
  bool first;
  bool last;

  // For the event properties of the element's kind: fills the body and its line.
  bool ApplyBody(TEventBodies& bodies, SkinEventOrder events) const {
    std::optional<SkinEvent> event = SkinEventForProperty(name);
    if (!event || std::find(events.begin(), events.end(), *event) == events.end()) return false;
    applyBody(bodies[*event], element, value);
    bodies.SetLine(*event, lineOf(element));
    return true;
  }
};

TSkinLoader::TSkinLoader(TSkinForm& form) : form_(form) {}
TSkinLoader::~TSkinLoader() = default;

void TSkinLoader::Load() {
  const std::string& skin = form_.SkinFileName();
  std::string osPath = scrivel::codepage::toUtf8(skin);
  XmlDocPtr doc;
  try {
    doc = parseXml(readFileBytes(osPath, kMaxXmlFileBytes), osPath, DeclaredEncoding::Honour);
  } catch (const XmlParseError& error) {
    throw SkinLoadError(skin, error.line(), scrivel::codepage::fromUtf8(error.reason()));
  } catch (const std::runtime_error&) {
    throw SkinLoadError(skin, 0, "the skin file cannot be read");
  }
  if (xmlNode* root = xmlDocGetRootElement(doc.get())) {
    // Has to come before the walk, since nodeValue converts each text with fromUtf8 into the page
    // that is current at that moment.
    UseSkinCodePage(root);
    WalkElement(root, "");
  }
  form_.Script.Finish();
}

void TSkinLoader::UseSkinCodePage(xmlNode* root) {
  std::optional<scrivel::CodePage> page = SkinCodePageOf(root);
  if (!page) {
    throw SkinLoadError(form_.SkinFileName(), lineOf(root), "unknown codepage (cp932 or utf-8)");
  }
  form_.SetCodePage(*page);
  scrivel::codepage::setCurrent(*page);
}

void TSkinLoader::AttributesToChildren(xmlNode* element) {
  // The copies are appended behind the written child elements, so an attribute is applied after a
  // child of the same name and, for a plain value, wins. The last attribute becomes the last child
  // and completes the element.
  for (xmlAttr* attr = element->properties; attr; attr = attr->next) {
    xmlChar* value = xmlNodeListGetString(element->doc, attr->children, 1);
    // xmlNewTextChild escapes & and < in the content, so an already decoded value such as "a & b"
    // survives; xmlNewChild would take the ampersand for the start of an entity.
    xmlNewTextChild(element, nullptr, attr->name, value ? value : BAD_CAST "");
    xmlFree(value);
  }
}

// The root skin element is called with an empty path, its children with "\skin", and the
// properties of a text element with "\skin\text", from which the kind is cut as "text". An element
// with neither attributes nor children has no property to dispatch, so it creates nothing.
void TSkinLoader::WalkElement(xmlNode* node, const std::string& path) {
  std::string name = nodeName(node);
  bool isKind = IsSkinElementKind(name);
  if (path == "\\skin" && isKind && node->type == XML_ELEMENT_NODE) AttributesToChildren(node);
  static const std::string kSkinPath = "\\skin\\";
  if (path.starts_with(kSkinPath)) {
    std::string_view kind = std::string_view(path).substr(kSkinPath.size());
    Property property{node, name, nodeValue(node), isFirstChild(node), isLastChild(node)};
    try {
      // Checked before dispatch, so a rejected id does not reach an element; an id under event
      // names no element and is not checked.
      if (property.name == "id" && kind != "event") CheckId(property.value, lineOf(node));
      Dispatch(kind, property);
    } catch (const SkinValueError& error) {
      throw SkinLoadError(form_.SkinFileName(), lineOf(node), "<" + scrivel::codepage::fromUtf8(xmlText(node->name)) + ">: " + error.what());
    }
  }
  std::string childPath = path + "\\" + name;
  forEachChild(node, [&](xmlNode* child) { WalkElement(child, childPath); });
}

void TSkinLoader::CheckId(const std::string& id, int line) {
  if (id.empty()) return;
  auto identifierPart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
  // The test for bytes below 0x80 stands beside isalnum because isalnum follows the C locale and
  // could admit bytes of multi-byte characters. "clock2" passes, "2clock" and "my-clock" fail.
  const bool identifier = static_cast<unsigned char>(id[0]) < 0x80 && !std::isdigit(static_cast<unsigned char>(id[0])) &&
                          std::all_of(id.begin(), id.end(), [&](char c) { return static_cast<unsigned char>(c) < 0x80 && identifierPart(c); });
  if (!identifier) throw SkinValueError("'" + id + "' is not an identifier");
  // Ids share one set across the element kinds, so a text and an image with the same id are
  // reported too; the load goes on.
  if (!ids_.insert(id).second) {
    const std::string text = "id '" + id + "' is given again: the script's " + id + " now names the later element";
    TLogBook::Instance().Add(form_.SkinFileName(), LogLevel::Warning,
                             scrivel::codepage::toUtf8(FileLineError(form_.SkinFileName(), line, text).what()));
  }
}

// Nodes nested deeper arrive with a kind such as "text\value", which matches no branch and is
// dropped here; their texts have already been gathered through nodeValue or applyBody.
void TSkinLoader::Dispatch(std::string_view kind, const Property& property) {
  if (kind == "window") WindowProperty(property);
  if (kind == "text") TextProperty(property);
  if (kind == "image") ImageProperty(property);
  if (kind == "textarea") TextAreaProperty(property);
  if (kind == "timer") TimerProperty(property);
  if (kind == "setting") SettingProperty(property);
  if (kind == "event") EventProperty(property);
  if (kind == "webbrowser") WebBrowserProperty(property);
}

std::string TSkinLoader::ResolvePath(const std::string& value) const {
  return ResolvePicturePath(form_.SkinFileName(), value);
}

void TSkinLoader::WindowProperty(const Property& p) {
  TFormRgn& background = *form_.FormRgn;
  TWindowLook& look = form_.Look;
  if (p.first) {
    form_.setAttribute(Qt::WA_AlwaysShowToolTips);
    look.colorAlpha.clear();
    look.hasAlphaSource = false;
  }
  const std::string& v = p.value;
  // The first matching branch ends the chain; applyBounds does its work inside the condition,
  // which is why its branch is empty, here as in TextProperty.
  if (p.name == "background") {
    background.LoadBackground(ResolvePath(v));
    // The window takes the picture's size at once, so a width or height listed before the
    // background is overwritten and one listed after it holds.
    ResizeControl(form_, background.Picture().size());
  } else if (p.name == "id") {
    background.script.id = v;
  } else if (p.name == "layermode") {
    look.layerMode = ParseSkinBoolean(v);
  } else if (p.name == "coloralpha") {
    look.colorAlpha = v;
    look.hasAlphaSource = true;
  } else if (p.name == "transparentcolor") {
    look.colorKeyValue = WebColorToColor(v);
    // Only noted here; whether keying is switched on depends on background and layermode, which
    // may come later, so CompleteWindow decides.
    look.colorKeyGiven = true;
  } else if (p.name == "transparency") {
    look.alphaBlendValue = ParseOpacity(v);
    look.alphaBlend = true;
    form_.setWindowOpacity(look.alphaBlendValue / 255.0);
  } else if (applyBounds(form_, p.name, v)) {
  } else if (p.name == "tooltip") {
    background.setToolTip(ToQt(v));
  } else if (p.name == "visible") {
    if (FlagSays(v, FlagWord::False)) form_.hide();
  } else if (p.name == "font" || p.name == "fontsize" || p.name == "fontstyle") {
    QFont font = form_.font();
    if (p.name == "font") font.setFamily(ToQt(v));
    if (p.name == "fontsize") SetSkinPointSize(font, ParseSkinInteger(v), SkinScale(form_));
    if (p.name == "fontstyle") TextToFontStyle(font, v);
    form_.setFont(font);
  } else if (p.name == "fontcolor") {
    form_.SetFontColor(WebColorToColor(v));
  } else {
    p.ApplyBody(background.script.bodies, kPointerAndKeyEvents);
  }
  if (p.last) CompleteWindow();
}

// Settles the transparency once the properties are in. Layer mode uses per-pixel alpha, so no
// colour key is set and the opacity menu is turned off. Outside it, a window with a picture is
// keyed only when transparentcolor was given. With neither, the window is coloured magenta and
// keyed on magenta, whatever transparentcolor said, so that the area no element covers drops out.
void TSkinLoader::CompleteWindow() {
  TWindowLook& look = form_.Look;
  bool picture = form_.FormRgn->HasPicture();
  if (look.layerMode) {
    if (!picture) form_.SetWindowColor(kMagenta);
    form_.TransparencyMenuEnabled = false;
  } else if (picture) {
    if (look.colorKeyGiven) look.colorKey = true;
  } else {
    form_.SetWindowColor(kMagenta);
    look.colorKeyValue = kMagenta;
    look.colorKey = true;
  }
  const TElementScript& script = form_.FormRgn->script;
  form_.Script.AddDeclaration(script.id, SkinClass::Window);
  form_.Script.AddFunctions(script, kPointerAndKeyEvents);
}

void TSkinLoader::TextProperty(const Property& p) {
  // The form is the parent from the start, so a load that throws between two children still has
  // the half-built label freed with the form.
  if (p.first && !label_) label_ = new TExLabelItem(&form_);
  TExLabelItem& label = *label_;
  const std::string& v = p.value;
  if (p.name == "transparency") {
    label.opacity = ParseOpacity(v);
    SetControlOpacity(label, label.opacity);
  } else if (p.name == "value") {
    label.setText(ToQt(v));
  } else if (applyBounds(label, p.name, v)) {
  } else if (p.name == "id") {
    label.script.id = v;
  } else if (p.name == "tooltip") {
    label.setToolTip(ToQt(v));
  } else if (p.name == "alignment") {
    label.setAlignment(alignmentFor(v, label.alignment()));
  } else if (applyOwnFont(label, QPalette::WindowText, p.name, v)) {
  } else if (p.name == "wrap") {
    if (FlagSays(v, FlagWord::True)) label.setWordWrap(true);
  } else if (p.name == "autosize") {
    if (FlagSays(v, FlagWord::False)) label.SetAutoSize(false);
  } else if (p.name == "visible") {
    if (FlagSays(v, FlagWord::False)) label.hide();
  } else {
    p.ApplyBody(label.script.bodies, kPointerEvents);
  }
  label.Refit();
  if (!p.last) return;
  // The list becomes the owner, yet the form stays the Qt parent; a QObject leaves its parent when
  // deleted, so the form does not delete it again. `label` stays usable below because the object
  // itself does not move.
  form_.Labels.Add(std::unique_ptr<TExLabelItem>(label_));
  label_ = nullptr;
  form_.Script.AddDeclaration(label.script.id, SkinClass::Text);
  form_.Script.AddFunctions(label.script, kPointerEvents);
}

void TSkinLoader::ImageProperty(const Property& p) {
  if (p.first && !image_) image_ = new TExImageItem(&form_);
  TExImageItem& image = *image_;
  const std::string& v = p.value;
  if (p.name == "transparency") {
    image.SetOpacity(ParseOpacity(v));
  } else if (p.name == "transparentcolor") {
    image.SetTransparentColor(WebColorToColor(v));
  } else if (p.name == "top" || p.name == "left") {
    applyBounds(image, p.name, v);
  } else if (p.name == "width" || p.name == "height") {
    applyBounds(image, p.name, v);
    image.autoSize = false;
  } else if (p.name == "id") {
    image.script.id = v;
  } else if (p.name == "tooltip") {
    image.setToolTip(ToQt(v));
  } else if (p.name == "rotation") {
    image.SetRotation(ParseSkinInteger(v));
  } else if (p.name == "visible") {
    if (FlagSays(v, FlagWord::False)) image.hide();
  } else if (p.name == "stretch") {
    if (FlagSays(v, FlagWord::True)) image.SetStretch(true);
  } else if (p.name == "src") {
    image.LoadPicture(ResolvePath(v));
  } else {
    p.ApplyBody(image.script.bodies, kPointerEvents);
  }
  if (!p.last) return;
  form_.Images.Add(std::unique_ptr<TExImageItem>(image_));
  image_ = nullptr;
  form_.Script.AddDeclaration(image.script.id, SkinClass::Image);
  // Waits for the last child, because src may stand anywhere among the properties and a width or
  // height after it still cancels the fit.
  if (image.autoSize) ResizeControl(image, image.Displayed().size());
  form_.Script.AddFunctions(image.script, kPointerEvents);
}

void TSkinLoader::TextAreaProperty(const Property& p) {
  if (p.first && !memo_) memo_ = new TExMemoItem(&form_);
  TExMemoItem& memo = *memo_;
  const std::string& v = p.value;
  if (p.name == "transparency") {
    memo.opacity = ParseOpacity(v);
    SetControlOpacity(memo, memo.opacity);
  } else if (p.name == "value") {
    // The control holds one extra trailing space that the script's declaration leaves out: "abc"
    // is stored as "abc " and declared as "abc" at the last property.
    memo.SetText(v + " ");
  } else if (applyBounds(memo, p.name, v)) {
  } else if (p.name == "id") {
    memo.script.id = v;
  } else if (p.name == "tooltip") {
    memo.setToolTip(ToQt(v));
  } else if (p.name == "alignment") {
    QTextOption option = memo.document()->defaultTextOption();
    option.setAlignment(alignmentFor(v, option.alignment()));
    // defaultTextOption returns a copy, so the change takes effect only when it is set back.
    memo.document()->setDefaultTextOption(option);
  } else if (p.name == "multiline") {
    if (FlagSays(v, FlagWord::False)) memo.SetMultiLine(false);
  } else if (applyOwnFont(memo, QPalette::Text, p.name, v)) {
  } else if (p.name == "wrap") {
    if (FlagSays(v, FlagWord::True)) memo.SetWrap(true);
  } else if (p.name == "visible") {
    if (FlagSays(v, FlagWord::False)) memo.hide();
  } else {
    p.ApplyBody(memo.script.bodies, kPointerAndKeyEvents);
  }
  if (!p.last) return;
  form_.Memos.Add(std::unique_ptr<TExMemoItem>(memo_));
  memo_ = nullptr;
  // A text area without a value gets the space here, so that there is a character to cut off and
  // the script is given an empty text.
  if (memo.Text().empty()) memo.SetText(" ");
  std::string text = memo.Text();
  form_.Script.AddTextAreaDeclaration(memo.script.id, text.substr(0, text.size() - 1));
  form_.Script.AddFunctions(memo.script, kPointerAndKeyEvents);
}

void TSkinLoader::TimerProperty(const Property& p) {
  if (p.first && !timer_) {
    timer_ = new TExTimerItem();
    timer_->setParent(&form_);
  }
  TExTimerItem& timer = *timer_;
  if (p.name == "interval") {
    timer.SetPeriod(static_cast<std::uint32_t>(ParseSkinInteger(p.value)));
  } else if (p.name == "id") {
    timer.script.id = p.value;
  } else {
    p.ApplyBody(timer.script.bodies, {SkinEvent::Timer});
  }
  if (!p.last) return;
  form_.Timers.Add(std::unique_ptr<TExTimerItem>(timer_));
  timer_ = nullptr;
  // Enabled only now that the period is final; its timeouts reach the script after
  // TSkinInput::Attach has connected them.
  timer.Enable();
  form_.Script.AddDeclaration(timer.script.id, SkinClass::Timer);
  form_.Script.AddFunction(timer.script.id, SkinEvent::Timer, timer.script.bodies[SkinEvent::Timer],
                           timer.script.bodies.Line(SkinEvent::Timer));
}

void TSkinLoader::SettingProperty(const Property& p) {
  if (p.first) setting_ = TSettingData();
  const std::string& v = p.value;
  if (p.name == "defaultvalue" || p.name == "value") {
    // Both names fill the same field, so the later of the two in document order wins.
    setting_.defaultValue = v;
  } else if (p.name == "id") {
    setting_.id = v;
  } else if (p.name == "description") {
    setting_.description = v;
  } else if (p.name == "type") {
    setting_.type = LowerAscii(v);
    if (!setting_.type.empty() && setting_.type != "none") form_.GeneralMenuEnabled = true;
  } else if (p.name == "option") {
    setting_.option = v;
  } else if (p.name == "cryptography") {
    setting_.cryptography = TrimAscii(LowerAscii(v));
  }
  if (p.last) CompleteSetting();
}

void TSkinLoader::CompleteSetting() {
  const std::string key = setting_.id + ".value";
  // For id "city" the store is read at "city.value". This has to wait for the last property,
  // because id and cryptography may come in any order.
  std::string stored = form_.DataConfig ? form_.DataConfig->ReadValue(key) : std::string();
  if (!stored.empty() && setting_.cryptography == "true" && form_.DecipherSetting) {
    try {
      stored = form_.DecipherSetting(stored);
    } catch (const SettingCipherError& error) {
      // The fault is in the store, not in the skin file.
      throw StoreValueError(form_.DataConfig->FileName(), form_.DataConfig->LineOfValue(key),
                            "stored value of setting '" + scrivel::codepage::toUtf8(setting_.id) + "': " + error.what());
    }
  }
  // An empty stored value cannot be told from a missing one, so both yield the default.
  setting_.value = stored.empty() ? setting_.defaultValue : stored;
  // Declared before the move below, which leaves setting_.id unspecified.
  form_.Script.AddDeclaration(setting_.id, SkinClass::Setting);
  form_.Settings.Add(std::move(setting_));
  setting_ = TSettingData();
}

void TSkinLoader::EventProperty(const Property& p) {
  if (p.first) {
    // Cleared for each event element, since applyBody appends CDATA to what is already there.
    createBody_ = {};
    destroyBody_ = {};
    settingChangeBody_ = {};
  }
  WindowBody* body = p.name == "oncreate"          ? &createBody_
                     : p.name == "ondestroy"       ? &destroyBody_
                     : p.name == "onsettingchange" ? &settingChangeBody_
                                                   : nullptr;
  if (body) {
    applyBody(body->text, p.element, p.value);
    body->line = lineOf(p.element);
  }
  if (!p.last) return;
  // All three are passed on even when the skin gives no body for them; the text is then empty.
  form_.Script.AddWindowEvent(WindowEvent::Create, createBody_.text, createBody_.line);
  form_.Script.AddWindowEvent(WindowEvent::Destroy, destroyBody_.text, destroyBody_.line);
  form_.Script.AddWindowEvent(WindowEvent::SettingChange, settingChangeBody_.text, settingChangeBody_.line);
}

void TSkinLoader::WebBrowserProperty(const Property& p) {
  if (p.first && !web_) web_ = new TExWebItem(&form_);
  TExWebItem& web = *web_;
  const std::string& v = p.value;
  if (applyBounds(web, p.name, v)) {
  } else if (p.name == "id") {
    web.script.id = v;
  } else if (p.name == "src") {
    // Handed over as written, without the ResolvePath step that image sources go through.
    WriteBrowserHtml(web, v);
  } else if (p.name == "visible") {
    if (FlagSays(v, FlagWord::False)) web.SetBrowserVisible(false);
  } else {
    p.ApplyBody(web.script.bodies, kBrowserEvents);
  }
  if (!p.last) return;
  form_.WebBrowsers.Add(std::unique_ptr<TExWebItem>(web_));
  web_ = nullptr;
  form_.Script.AddDeclaration(web.script.id, SkinClass::WebBrowser);
  form_.Script.AddFunctions(web.script, kBrowserEvents);
}

}  // namespace tavolin
