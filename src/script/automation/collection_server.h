#pragma once
// TCollectionServer: a read-only collection of values, optionally keyed by name (a
// folder's files by file name). `Count`, `Item(index or key)` as the default member, and
// an enumeration over the values in order.

#include <string>
#include <vector>

#include "script/automation/table_server.h"

namespace scrivel::automation {

class TCollectionServer : public TTableServer<TCollectionServer> {
 public:
  // `keys` is empty or has one key per item.
  explicit TCollectionServer(TVariantList items, std::vector<std::string> keys = {});

  static const Table& MemberTable();
  std::unique_ptr<TEnumeration> Enumerate() override;
  const TVariantList& Items() const noexcept { return items_; }
  const std::vector<std::string>& Keys() const noexcept { return keys_; }

 private:
  bool Count(TServerCall& call);
  bool Item(TServerCall& call);

  TVariantList items_;
  std::vector<std::string> keys_;
};

}  // namespace scrivel::automation
