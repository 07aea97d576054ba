#pragma once
// The events an element can carry a script body for: one table for the property names the
// loader reads and the function words the generated script uses.

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tavolin {

enum class SkinEvent { MouseDown, MouseUp, MouseEnter, MouseLeave, MouseMove, KeyDown, Timer };

struct SkinEventName {
  SkinEvent event;
  std::string_view property;      // lower-cased skin property
  std::string_view functionWord;  // follows the id in the generated function
};

inline constexpr std::array<SkinEventName, 7> kSkinEventNames{{
    {SkinEvent::MouseDown, "onmousedown", "OnMouseDown(){"},
    {SkinEvent::MouseUp, "onmouseup", "OnMouseUp(){"},
    {SkinEvent::MouseEnter, "onmouseenter", "OnMouseEnter(){"},
    {SkinEvent::MouseLeave, "onmouseleave", "OnMouseLeave(){"},
    {SkinEvent::MouseMove, "onmousemove", "OnMouseMove(){"},
    {SkinEvent::KeyDown, "onkeydown", "OnKeyDown(){"},
    {SkinEvent::Timer, "ontimer", "OnTimer(){"},
}};

std::optional<SkinEvent> SkinEventForProperty(std::string_view lowerName);
std::string_view FunctionWord(SkinEvent event);

// Which events each kind of element handles, in the order its functions are generated.
using SkinEventOrder = std::initializer_list<SkinEvent>;
inline constexpr SkinEventOrder kPointerEvents = {SkinEvent::MouseDown, SkinEvent::MouseUp,
                                                  SkinEvent::MouseEnter, SkinEvent::MouseLeave,
                                                  SkinEvent::MouseMove};
inline constexpr SkinEventOrder kPointerAndKeyEvents = {
    SkinEvent::MouseDown, SkinEvent::MouseUp,   SkinEvent::MouseEnter,
    SkinEvent::MouseLeave, SkinEvent::MouseMove, SkinEvent::KeyDown};
inline constexpr SkinEventOrder kBrowserEvents = {SkinEvent::MouseDown, SkinEvent::MouseUp,
                                                  SkinEvent::MouseMove};

// The script bodies recorded for one element; an empty body means no handler.
class TEventBodies {
 public:
  std::string& operator[](SkinEvent event) { return bodies_[static_cast<std::size_t>(event)]; }
  const std::string& operator[](SkinEvent event) const { return bodies_[static_cast<std::size_t>(event)]; }
  // The skin file line a body starts on; 0 when unknown.
  int Line(SkinEvent event) const { return lines_[static_cast<std::size_t>(event)]; }
  void SetLine(SkinEvent event, int line) { lines_[static_cast<std::size_t>(event)] = line; }

 private:
  std::array<std::string, kSkinEventNames.size()> bodies_;
  std::array<int, kSkinEventNames.size()> lines_{};
};

// What every registered element records besides its control.
struct TElementScript {
  std::string id;
  TEventBodies bodies;
};

}  // namespace tavolin
