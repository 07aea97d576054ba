/*
 * Lets a script use an automation server as if it were an ordinary object. Named reads and writes
 * try the object's own members first and then ask the server; a read the server does not answer as
 * a property becomes a function whose call goes to the server. Element access passes through the
 * parent property or the default member instead. Cached member identifiers, the parent and the
 * event connection all depend on the current server, so Drop clears them together. Events travel
 * the other way, from the server through Sink to script functions.
 */
#include "script/automation/activex_object.h"

#include "script/automation/server_registry.h"
#include "script/automation/variant_conversion.h"
#include "script/core/base_engine.h"

namespace scrivel {

using automation::TInvokeKind;
using automation::TServerRef;
using automation::TVariant;
using automation::TVariantList;

namespace {

TVariantList ToVariants(TJValueList* args) {
  TVariantList out;
  const std::size_t n = ArgCount(args);
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(automation::ToVariant(args->Get(i)));
  return out;
}

// The kind named in error texts. MethodOrGet takes the default branch, so a failed call of `Foo`
// reads "DISPATCH_METHOD error: Foo".
const char* InvokeKindName(TInvokeKind kind) {
  switch (kind) {
    case TInvokeKind::PropertyGet: return "DISPATCH_PROPERTYGET";
    case TInvokeKind::PropertyPut: return "DISPATCH_PROPERTYPUT";
    default: return "DISPATCH_METHOD";
  }
}

// A member taken to be a method: calls go straight to the server.
class TDispatchCall : public TJForeignCall {
 public:
  TDispatchCall(TJString name, std::int32_t id, TServerRef server, bool found)
      : name_(std::move(name)), id_(id), server_(std::move(server)), found_(found) {}

  void Call(TJBaseEngine& engine, TJValueList* args, TJValue& result) override {
    result = automation::FromVariant(&engine, Invoke(TInvokeKind::MethodOrGet, args));
  }

  // obj.Member(keys) = v writes the member.
  void Assign(TJBaseEngine&, TJValueList* args) override { Invoke(TInvokeKind::PropertyPut, args); }

 private:
  TVariant Invoke(TInvokeKind kind, TJValueList* args) {
    TVariant out;
    // found_ is tested first, so an empty server_ is never dereferenced; an unknown name therefore
    // fails here, when it is called, and not when it was read.
    if (!found_ || !server_->Invoke(id_, kind, ToVariants(args), out))
      throw EJThrow(errors::kActiveXError, std::string(InvokeKindName(kind)) + " error: " + name_.Std());
    return out;
  }

  TJString name_;
  std::int32_t id_;
  TServerRef server_;
  bool found_;
};

}  // namespace

// Carries server events into the script. It keeps a plain reference to its owner, so it must be
// gone before the owner is; Drop in the destructor sees to that.
class TJActiveXObject::Sink : public automation::TEventSink {
 public:
  explicit Sink(TJActiveXObject& owner) : owner_(owner) {}
  void OnEvent(std::string_view name, const TVariantList& args) override {
    TJBaseEngine* engine = owner_.Engine();
    // Converting the arguments and calling the handler both need a live engine, so events that
    // come without one are ignored.
    if (!engine || !engine->IsAlive()) return;
    TJValueList list;
    for (const TVariant& v : args) list.Add(automation::FromVariant(engine, v));
    TJValue result;
    owner_.CallEvent(owner_.prefix_, TJString(std::string(name)), result, &list);
  }

 private:
  TJActiveXObject& owner_;
};

TJActiveXObject::TJActiveXObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("ActiveXObject");
  SetTag(TJObjectTag::Automation);
  const TJValue source = ArgOrUndefined(args, 0);
  if (source.IsDispatch()) {
    // An existing server is shared here, while a programmatic identifier creates one and throws if
    // that fails. Without arguments server_ stays empty and lookups find nothing.
    server_ = automation::ServerOf(source);
  } else if (ArgCount(args) > 0) {
    const std::string progId = source.ToString().Std();
    server_ = automation::CreateServer(progId, engine->Host());
    if (!server_) throw EJThrow(errors::kActiveXError, "create error " + progId);
  }
  // Must follow the choice of server, because ConnectEvents does nothing while server_ is empty.
  if (ArgCount(args) > 1) ConnectEvents(args->Get(1).ToString().Std());
}

TJActiveXObject::~TJActiveXObject() { Drop(); }

// Takes the constructor's dispatch path with a single argument, so no events are connected.
TJActiveXObject* TJActiveXObject::Wrap(TJBaseEngine* engine, TServerRef server) {
  TJValueList args;
  TJValue disp;
  disp.SetDispatch(server.get());
  args.Add(disp);
  return NewObject<TJActiveXObject>(engine, &args);
}

const TJPropertyTable* TJActiveXObject::Properties() const {
  // The table is built once and shared by all objects of the class, which is why the accessors
  // work on the object passed in and capture nothing.
  static const TJPropertyTable table{[] {
    TJPropertyInfo p{TJString("disp"), TJPropertyKind::Dispatch, {}, nullptr, {}, {}};
    p.read = [](TJObject& o, TJValue& out) {
      out = static_cast<TJActiveXObject&>(o).Disp();
      return true;
    };
    p.write = [](TJObject& o, const TJValue& v) {
      static_cast<TJActiveXObject&>(o).SetDisp(v);
      return true;
    };
    return p;
  }()};
  return &table;
}

TJValue TJActiveXObject::Disp() const {
  TJValue v;
  v.SetDispatch(server_.get());
  return v;
}

// Drop also ends the event connection, and nothing here renews it; events from the new server need
// another ConnectEvents.
void TJActiveXObject::SetDisp(const TJValue& v) {
  Drop();
  server_ = automation::ServerOf(v);
}

bool TJActiveXObject::LookUp(const TJString& name, std::int32_t& id) {
  if (!server_) return false;
  if (auto it = names_.find(name.Std()); it != names_.end()) {
    id = it->second;
    return true;
  }
  if (!server_->FindMember(name.View(), id)) return false;
  // Only successful lookups are cached, under the exact spelling used. A name the server did not
  // know is asked for again next time.
  names_.emplace(name.Std(), id);
  return true;
}

bool TJActiveXObject::Invoke(std::int32_t id, TInvokeKind kind, TJValueList* args, TJValue& out) {
  if (!server_) return false;
  TVariant result;
  if (!server_->Invoke(id, kind, ToVariants(args), result)) return false;
  out = automation::FromVariant(Engine(), result);
  return true;
}

bool TJActiveXObject::GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs) {
  if (TJObject::GetValue(name, out, indexArgs)) return true;
  std::int32_t id = -1;
  const bool found = LookUp(name, id);
  if (found && Invoke(id, TInvokeKind::PropertyGet, nullptr, out)) {
    // An automation object read from a property remembers where it came from, so that a later
    // element access on it can go to this server with this id.
    if (out.IsObject() && out.ObjectValue()->Tag() == TJObjectTag::Automation)
      static_cast<TJActiveXObject*>(out.ObjectValue())->SetParent(server_, id);
    return true;
  }
  // Not readable as a property, so the name is taken for a method. The function is defined as a
  // member of this object, and the call object holds its own reference to the server.
  TJFunction f;
  f.name = name;
  f.kind = TJFunctionKind::Dispatch;
  f.extension = std::make_shared<TDispatchCall>(name, id, server_, found && server_);
  auto* impl = new TJFunctionImpl(std::move(f));
  impl->SetOwner(this);
  out = TJValue::Function(impl);
  DefineMember(name, out);
  return true;
}

bool TJActiveXObject::HasKey(const TJString& name) {
  std::int32_t id;
  return TJObject::HasKey(name) || LookUp(name, id);
}

bool TJActiveXObject::SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs) {
  if (TJObject::SetValue(name, value, indexArgs)) return true;
  std::int32_t id = -1;
  if (!LookUp(name, id)) throw EJThrow(errors::kActiveXError, name.Std());
  TJValueList args;
  // An array is spread into separate arguments: `obj.X = [1, 2]` invokes the put with 1 and 2, not
  // with one array.
  if (value.IsObject() && value.ObjectValue()->IsArray()) {
    TJObject* array = value.ObjectValue();
    const std::int32_t n = array->GetLength();
    for (std::int32_t i = 0; i < n; ++i) {
      TJValue item;
      array->GetItem(i, item);
      args.Add(item);
    }
  } else {
    args.Add(value);
  }
  TJValue ignored;
  if (!Invoke(id, TInvokeKind::PropertyPut, &args, ignored)) throw EJThrow(errors::kActiveXError, name.Std());
  return true;
}

namespace {

// The keys of an element access: all of them, or the text of a single one.
TVariantList IndexArguments(const TJValue& key, TJValueList* indexArgs) {
  // A single key crosses as text, so `obj[3]` sends "3" and the server has to read the number back
  // from it.
  if (indexArgs) return ToVariants(indexArgs);
  return {TVariant::String(key.ToString().Std())};
}

}  // namespace

// A collection read as a property answers through that property first, as the platform
// servers do, then through its own default member.
bool TJActiveXObject::InvokeIndexed(TInvokeKind kind, const TVariantList& args, TVariant& result) {
  if (parent_ && parent_->Invoke(parentId_, kind, args, result)) return true;
  return server_ && server_->Invoke(automation::TServer::kDefaultMember, kind, args, result);
}

bool TJActiveXObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  TVariant result;
  if (!InvokeIndexed(TInvokeKind::MethodOrGet, IndexArguments(key, indexArgs), result))
    throw EJThrow(errors::kActiveXError, key.ToString().Std());
  out = automation::FromVariant(Engine(), result);
  return true;
}

void TJActiveXObject::PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) {
  TVariantList args = IndexArguments(key, indexArgs);
  args.push_back(automation::ToVariant(value));
  TVariant ignored;
  if (!InvokeIndexed(TInvokeKind::PropertyPut, args, ignored)) throw EJThrow(errors::kActiveXError, key.ToString().Std());
}

void TJActiveXObject::SetParent(TServerRef parent, std::int32_t id) {
  parent_ = std::move(parent);
  parentId_ = id;
}

void TJActiveXObject::ConnectEvents(const std::string& prefix) {
  DisconnectEvents();
  prefix_ = prefix;
  if (prefix_.empty() || !server_) return;
  sink_ = std::make_unique<Sink>(*this);
  // The sink exists before the connection that uses it. If the server offers no events, it is
  // discarded again.
  connection_ = server_->Connect(*sink_);
  if (!connection_) sink_.reset();
}

void TJActiveXObject::DisconnectEvents() {
  // The connection goes first, since a sink has to outlive the connection that delivers to it.
  connection_.reset();
  sink_.reset();
}

// Events are disconnected while the server is still referenced. Running it twice does no harm, as
// the second pass finds everything empty; ReleaseHeldValues and the destructor both call it.
void TJActiveXObject::Drop() {
  DisconnectEvents();
  names_.clear();
  server_ = TServerRef();
  parent_ = TServerRef();
  parentId_ = -1;
}

void TJActiveXObject::ReleaseHeldValues() {
  Drop();
  TJObject::ReleaseHeldValues();
}

bool ForEachAutomationItem(TJBaseEngine* engine, const TJValue& value, const std::function<bool(const TJValue&)>& visit) {
  const TServerRef server = automation::ServerOf(value);
  if (!server) return false;
  std::unique_ptr<automation::TEnumeration> items = server->Enumerate();
  if (!items) return false;
  TVariant item;
  // A visitor that stops early still leaves the result true; false means only that there was
  // nothing to enumerate.
  while (items->Next(item)) {
    if (!visit(automation::FromVariant(engine, item))) break;
  }
  return true;
}

}  // namespace scrivel
