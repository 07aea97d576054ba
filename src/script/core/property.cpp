/*
 * Converts enumeration and set properties between native ordinals or bit masks and script values,
 * and builds the table that finds a property's description by name. Member names are matched
 * without regard to case, and a member's position in its list is its ordinal or bit number. The
 * table's constructor merges inherited and own entries first and indexes them afterwards, since
 * the index holds positions in the merged vector.
 */
#include "script/core/property.h"

#include <algorithm>

#include "script/core/object.h"

namespace scrivel {

namespace property {

namespace {
bool SameName(std::string_view a, std::string_view b) { return CompareKeys(a, b, TJKeyCase::Insensitive) == 0; }

int MemberIndex(const Members& members, std::string_view name) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (SameName(members[i], name)) return static_cast<int>(i);
  }
  return -1;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}
}  // namespace

TJValue FromEnumeration(const Members& members, int ordinal) {
  if (ordinal < 0 || static_cast<std::size_t>(ordinal) >= members.size()) return TJValue::String(TJString());
  return TJValue::String(TJString(members[static_cast<std::size_t>(ordinal)]));
}

// A number must lie within the member list and other values are matched by name; -1 reports
// failure either way.
int ToEnumeration(const Members& members, const TJValue& value) {
  if (value.IsNumeric()) {
    const std::int32_t ordinal = value.ToInteger();
    return ordinal >= 0 && static_cast<std::size_t>(ordinal) < members.size() ? ordinal : -1;
  }
  return MemberIndex(members, value.ToString().View());
}

// With members a, b, c, bits 5 gives "a,c"; bits past the last member are ignored.
TJValue FromSet(const Members& members, std::uint64_t bits) {
  std::string text;
  // The bound of 64 keeps the shift within the width of the mask.
  for (std::size_t i = 0; i < members.size() && i < 64; ++i) {
    if (!(bits & (std::uint64_t{1} << i))) continue;
    if (!text.empty()) text += ',';
    text += members[i];
  }
  return TJValue::String(TJString(text));
}

// Unknown names are skipped, and a value neither string-like nor an object gives 0.
std::uint64_t ToSet(const Members& members, const TJValue& value) {
  std::uint64_t bits = 0;
  auto include = [&](std::string_view name) {
    const int i = MemberIndex(members, name);
    if (i >= 0 && i < 64) bits |= std::uint64_t{1} << i;
  };
  if (value.IsStringLike()) {
    const TJString text = value.ToString();
    std::string_view s = Trim(text.View());
    // The brackets are optional: "[a, c]" and "a,c" both give 5 for members a, b, c.
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    while (!s.empty()) {
      const std::size_t comma = s.find(',');
      include(Trim(s.substr(0, comma)));
      // Must come before the removal: npos + 1 wraps to 0, so the last name would be read forever.
      if (comma == std::string_view::npos) break;
      s.remove_prefix(comma + 1);
    }
  } else if (value.IsObject()) {
    TJObject* o = value.ObjectValue();
    for (const std::string& m : members) {
      TJValue v;
      if (o->GetValue(TJString(m), v) && v.ToBoolean()) include(m);
    }
  }
  return bits;
}

}  // namespace property

TJPropertyTable::TJPropertyTable(std::initializer_list<TJPropertyInfo> properties, const TJPropertyTable* inherited) {
  if (inherited) properties_ = inherited->properties_;
  for (const TJPropertyInfo& p : properties) {
    auto it = std::find_if(properties_.begin(), properties_.end(), [&](const TJPropertyInfo& q) {
      return CompareKeys(q.name.View(), p.name.View(), TJKeyCase::Insensitive) == 0;
    });
    // An override keeps the inherited entry's position; for a repeated name the later entry wins.
    if (it != properties_.end())
      *it = p;
    else
      properties_.push_back(p);
  }
  for (std::size_t i = 0; i < properties_.size(); ++i) {
    index_.Insert(properties_[i].name)->value = i;
    // Events stay findable by name but are left out of the published names.
    if (properties_[i].kind != TJPropertyKind::Event) publishedNames_.push_back(properties_[i].name);
  }
  std::sort(publishedNames_.begin(), publishedNames_.end(), [](const TJString& a, const TJString& b) {
    return CompareKeys(a.View(), b.View(), TJKeyCase::Insensitive) < 0;
  });
}

const TJPropertyInfo* TJPropertyTable::Find(const TJString& name) const noexcept {
  auto* e = index_.Find(name);
  return e ? &properties_[e->value] : nullptr;
}

const TJPropertyInfo* TJPropertyTable::Find(std::string_view name) const noexcept {
  auto* e = index_.Find(name);
  return e ? &properties_[e->value] : nullptr;
}

}  // namespace scrivel
