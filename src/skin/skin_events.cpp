/*
 * Searches kSkinEventNames by property name, but indexes it by enum value for function words, so
 * its order must match SkinEvent.
 */
#include "skin/skin_events.h"

namespace tavolin {

std::optional<SkinEvent> SkinEventForProperty(std::string_view lowerName) {
  for (const SkinEventName& name : kSkinEventNames) {
    if (name.property == lowerName) return name.event;
  }
  return std::nullopt;
}

std::string_view FunctionWord(SkinEvent event) {
  return kSkinEventNames[static_cast<std::size_t>(event)].functionWord;
}

}  // namespace tavolin
