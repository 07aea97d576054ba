#pragma once
// ActiveXObject: a script object over one automation server. Reads, writes and calls of
// unknown members become late-bound invocations; server events go to the script
// functions named by the event prefix followed by the event name.

#include <functional>
#include <memory>
#include <unordered_map>

#include "script/automation/automation_server.h"
#include "script/core/object.h"

namespace scrivel {

namespace errors {
inline constexpr const char* kActiveXError = "EActiveXError";
inline constexpr const char* kEnumeratorError = "EEnumeratorError";
}  // namespace errors

class TJActiveXObject : public TJObject {
 public:
  // (source, prefix): source is a vtDispatch value or a programmatic identifier.
  TJActiveXObject(TJBaseEngine* engine, TJValueList* args);
  ~TJActiveXObject() override;
  static constexpr bool kHasGlobalInstance = false;

  // A new object over `server`.
  static TJActiveXObject* Wrap(TJBaseEngine* engine, automation::TServerRef server);

  const TJPropertyTable* Properties() const override;
  bool GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs = nullptr) override;
  bool SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs = nullptr) override;
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  // obj(keys) = v writes the indexed property: the keys, then v.
  void PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) override;
  // Also the names the server knows.
  bool HasKey(const TJString& name) override;
  bool KeysFollowMembers() const override { return false; }
  void ReleaseHeldValues() override;

  const automation::TServerRef& Server() const noexcept { return server_; }
  // The object was read as property `id` of `parent`: element access goes there.
  void SetParent(automation::TServerRef parent, std::int32_t id);
  // Drops the event connection, then connects to the server's events under `prefix`
  // (nothing for an empty prefix). Failure leaves the object unconnected.
  void ConnectEvents(const std::string& prefix);
  void DisconnectEvents();

  // Invokes `id` and converts the result; false when the server refused.
  bool Invoke(std::int32_t id, automation::TInvokeKind kind, TJValueList* args, TJValue& out);

 private:
  class Sink;
  TJValue Disp() const;
  void SetDisp(const TJValue& v);
  bool LookUp(const TJString& name, std::int32_t& id);
  // Element access: through the parent's property, then the default member.
  bool InvokeIndexed(automation::TInvokeKind kind, const automation::TVariantList& args, automation::TVariant& result);
  void Drop();

  automation::TServerRef server_;
  automation::TServerRef parent_;
  std::int32_t parentId_ = -1;
  std::unordered_map<std::string, std::int32_t> names_;
  std::string prefix_;
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<automation::TEventConnection> connection_;
};

// Calls `visit` with every item of an automation collection (an ActiveXObject or a
// vtDispatch value) until it returns false; false when `value` is no collection.
bool ForEachAutomationItem(TJBaseEngine* engine, const TJValue& value, const std::function<bool(const TJValue&)>& visit);

}  // namespace scrivel
