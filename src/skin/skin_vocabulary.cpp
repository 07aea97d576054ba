/*
 * Answers lookups about a skin file's names and its root element without building the skin.
 * Property lookups scan a constant table of rows pairing an element kind and a property with a
 * value kind, while element names are matched against a separate list, so a new kind needs entries
 * in both. Names in those lookups are compared exactly and must already be lower case; the code
 * page lookup reads the XML tree itself and ignores the letter case of the attribute's name.
 */
#include "skin/skin_vocabulary.h"

#include <algorithm>
#include <array>

#include <libxml/xmlstring.h>

namespace tavolin {
namespace {

using K = SkinValueKind;

struct PropertyRow {
  std::string_view kind;
  std::string_view property;
  SkinValueKind value;
};

// Expands to rows without a trailing comma, so each use in the table supplies its own.
// `webbrowser` spells out its mouse rows instead, because it has none for enter and leave.
#define TAVOLIN_MOUSE_EVENTS(kind)                                                                    \
  {kind, "onmousedown", K::Script}, {kind, "onmouseup", K::Script}, {kind, "onmouseenter", K::Script}, \
      {kind, "onmouseleave", K::Script}, {kind, "onmousemove", K::Script}

#define TAVOLIN_FONT(kind) \
  {kind, "font", K::Text}, {kind, "fontsize", K::Integer}, {kind, "fontcolor", K::Colour}, {kind, "fontstyle", K::Text}

#define TAVOLIN_BOUNDS(kind) \
  {kind, "top", K::Integer}, {kind, "left", K::Integer}, {kind, "width", K::Integer}, {kind, "height", K::Integer}

// Switch-like properties such as `visible` and `wrap` are listed as Text, whereas `layermode` is
// Boolean. The value kind in a row is exactly what SkinPropertyKind reports.
constexpr PropertyRow kProperties[] = {
    TAVOLIN_BOUNDS("window"), TAVOLIN_FONT("window"), TAVOLIN_MOUSE_EVENTS("window"),
    {"window", "background", K::Picture}, {"window", "id", K::Text}, {"window", "layermode", K::Boolean},
    {"window", "coloralpha", K::Text}, {"window", "transparentcolor", K::Colour},
    {"window", "transparency", K::Integer}, {"window", "tooltip", K::Text}, {"window", "visible", K::Text},
    {"window", "onkeydown", K::Script},

    TAVOLIN_BOUNDS("text"), TAVOLIN_FONT("text"), TAVOLIN_MOUSE_EVENTS("text"),
    {"text", "transparency", K::Integer}, {"text", "value", K::Text}, {"text", "id", K::Text},
    {"text", "tooltip", K::Text}, {"text", "alignment", K::Text}, {"text", "wrap", K::Text},
    {"text", "autosize", K::Text}, {"text", "visible", K::Text},

    TAVOLIN_BOUNDS("image"), TAVOLIN_MOUSE_EVENTS("image"),
    {"image", "transparency", K::Integer}, {"image", "transparentcolor", K::Colour}, {"image", "id", K::Text},
    {"image", "tooltip", K::Text}, {"image", "rotation", K::Integer}, {"image", "visible", K::Text},
    {"image", "stretch", K::Text}, {"image", "src", K::Picture},

    TAVOLIN_BOUNDS("textarea"), TAVOLIN_FONT("textarea"), TAVOLIN_MOUSE_EVENTS("textarea"),
    {"textarea", "transparency", K::Integer}, {"textarea", "value", K::Text}, {"textarea", "id", K::Text},
    {"textarea", "tooltip", K::Text}, {"textarea", "alignment", K::Text}, {"textarea", "multiline", K::Text},
    {"textarea", "wrap", K::Text}, {"textarea", "visible", K::Text}, {"textarea", "onkeydown", K::Script},

    {"timer", "interval", K::Integer}, {"timer", "id", K::Text}, {"timer", "ontimer", K::Script},

    {"setting", "defaultvalue", K::Text}, {"setting", "value", K::Text}, {"setting", "id", K::Text},
    {"setting", "description", K::Text}, {"setting", "type", K::Text}, {"setting", "option", K::Text},
    {"setting", "cryptography", K::Text},

    {"event", "oncreate", K::Script}, {"event", "ondestroy", K::Script}, {"event", "onsettingchange", K::Script},

    TAVOLIN_BOUNDS("webbrowser"),
    {"webbrowser", "onmousedown", K::Script}, {"webbrowser", "onmouseup", K::Script},
    {"webbrowser", "onmousemove", K::Script}, {"webbrowser", "id", K::Text}, {"webbrowser", "src", K::Text},
    {"webbrowser", "visible", K::Text},
};

#undef TAVOLIN_MOUSE_EVENTS
#undef TAVOLIN_FONT
#undef TAVOLIN_BOUNDS

constexpr std::array<std::string_view, 8> kKinds = {"window", "text",    "image", "textarea",
                                                    "timer",  "setting", "event", "webbrowser"};

}  // namespace

// `timer` with `interval` gives Integer, while `timer` with `top` gives nothing, since timers have
// no bounds rows. An unknown element kind also gives nothing, so a caller that must tell the two
// cases apart needs IsSkinElementKind too.
std::optional<SkinValueKind> SkinPropertyKind(std::string_view kind, std::string_view property) {
  for (const PropertyRow& row : kProperties) {
    if (row.kind == kind && row.property == property) return row.value;
  }
  return std::nullopt;
}

bool IsSkinElementKind(std::string_view name) {
  return std::find(kKinds.begin(), kKinds.end(), name) != kKinds.end();
}

// `root` must not be null. The first attribute whose name matches decides the result, and later
// ones are not looked at.
std::optional<scrivel::CodePage> SkinCodePageOf(const xmlNode* root) {
  for (const xmlAttr* attr = root->properties; attr; attr = attr->next) {
    if (xmlStrcasecmp(attr->name, BAD_CAST "codepage") != 0) continue;
    // libxml2 allocates this text, so it is freed once parse has read it and before either return.
    // A null text counts as an unknown name, not as a missing attribute, and so does not fall back
    // to the current page.
    xmlChar* value = xmlNodeListGetString(root->doc, attr->children, 1);
    scrivel::CodePage page;
    const bool known = value && scrivel::codepage::parse(reinterpret_cast<const char*>(value), page);
    xmlFree(value);
    if (!known) return std::nullopt;
    return page;
  }
  return scrivel::codepage::current();
}

}  // namespace tavolin
