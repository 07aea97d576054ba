#pragma once
// A user setting declared by a skin, as the loader and the settings dialog see it.

#include <string>
#include <string_view>
#include <vector>

namespace tavolin {

struct TSettingData {
  std::string id;
  std::string value;         // what the script and the settings dialog see
  std::string description;   // label in the settings dialog
  std::string defaultValue;  // from `defaultvalue` or `value`
  std::string type;          // lower-cased: "editbox", "combobox", "checkbox", "none", ...
  std::string option;        // password marker, or the comma list of choices
  std::string cryptography;  // lower-cased and trimmed; "true" stores the value enciphered
};

class TSettingList {
 public:
  void Add(TSettingData record) { records_.push_back(std::move(record)); }
  // The last record with this id wins.
  TSettingData* Find(std::string_view id) {
    for (auto it = records_.rbegin(); it != records_.rend(); ++it) {
      if (it->id == id) return &*it;
    }
    return nullptr;
  }
  std::size_t size() const { return records_.size(); }
  TSettingData& operator[](std::size_t index) { return records_[index]; }
  const TSettingData& operator[](std::size_t index) const { return records_[index]; }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  std::vector<TSettingData> records_;
};

}  // namespace tavolin
