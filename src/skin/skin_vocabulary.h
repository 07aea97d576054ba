#pragma once
// The element kinds of a skin file and the properties each kind reads, with the kind of
// value each property takes. The loader dispatches on the same names; the checker uses
// the table to tell an author what the loader would ignore or refuse.

#include <libxml/tree.h>

#include <optional>
#include <string_view>

#include "script/core/code_page.h"

namespace tavolin {

enum class SkinValueKind { Text, Integer, Colour, Boolean, Picture, Script };

// The kind of value `property` (lower case) takes in an element of `kind` (lower case),
// or nothing when that kind ignores the property.
std::optional<SkinValueKind> SkinPropertyKind(std::string_view kind, std::string_view property);

// "window", "text", "image", "textarea", "timer", "setting", "event", "webbrowser".
bool IsSkinElementKind(std::string_view name);

// The code page a skin's root element chooses with its `codepage` attribute (any letter
// case in name and value): the current one when it has none, nothing for an unknown name.
std::optional<scrivel::CodePage> SkinCodePageOf(const xmlNode* root);

}  // namespace tavolin
