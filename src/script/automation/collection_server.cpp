/*
 * Serves a fixed list of values as a collection with a count, access by key or position, and
 * enumeration. Members are reached through a static table that pairs each name with its handler.
 */
#include "script/automation/collection_server.h"

namespace scrivel::automation {
namespace {

class TListEnumeration : public TEnumeration {
 public:
  explicit TListEnumeration(TServerRef owner, const TVariantList& items) : owner_(std::move(owner)), items_(items) {}
  bool Next(TVariant& item) override {
    if (next_ >= items_.size()) return false;
    item = items_[next_++];
    return true;
  }
  void Reset() override { next_ = 0; }

 private:
  TServerRef owner_;  // keeps the items alive
  const TVariantList& items_;
  std::size_t next_ = 0;
};

}  // namespace

TCollectionServer::TCollectionServer(TVariantList items, std::vector<std::string> keys)
    : items_(std::move(items)), keys_(std::move(keys)) {}

const TCollectionServer::Table& TCollectionServer::MemberTable() {
  static const Table table{{
                               {"Count", Style::Property, &TCollectionServer::Count},
                               {"Item", Style::Method, &TCollectionServer::Item},
                           },
                           1};
  return table;
}

std::unique_ptr<TEnumeration> TCollectionServer::Enumerate() {
  // The enumeration refers to items_ without copying, so it also holds a reference to this server.
  return std::make_unique<TListEnumeration>(TServerRef(this), items_);
}

bool TCollectionServer::Count(TServerCall& call) {
  if (call.IsPut()) return false;
  call.result = TVariant::Integer(static_cast<std::int32_t>(items_.size()));
  return true;
}

bool TCollectionServer::Item(TServerCall& call) {
  if (call.Count() != 1) return false;
  const TVariant& key = call.Arg(0);
  // Keys win over positions: an item with the key "2" is found before the item at position 2. The
  // comparison is exact, including letter case.
  if (!keys_.empty()) {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == key.AsText()) {
        call.result = items_[i];
        return true;
      }
    }
  }
  const TJValue index = TJValue::String(TJString(key.AsText()));
  if (!index.IsNumeric()) return false;
  const double n = index.ToNumber();
  // Positions count from 0 and must be whole: with three items "2" gives the last one, while "3",
  // "-1" and "1.5" are refused.
  if (n < 0 || n >= static_cast<double>(items_.size()) || n != static_cast<double>(static_cast<std::size_t>(n))) return false;
  call.result = items_[static_cast<std::size_t>(n)];
  return true;
}

}  // namespace scrivel::automation
