/*
 * Exercises the scope registry: where a name is found, where a definition lands, and what stays
 * behind after a call returns or the engine's objects are reset. The fixture puts a global object
 * behind a namespace and registers an outer function inside the unit and an inner one inside the
 * outer. Tests open a call with MakeChild, work through the table it returns, and close it with
 * RemoveChild, innermost first. Lookup caches outlive single calls, so remembered results are
 * tested against tables and objects that have changed since.
 */
#include "script/core/symbol_table.h"

#include <gtest/gtest.h>

#include "script/core/base_engine.h"
#include "script/core/exceptions.h"
#include "script/core/object.h"
#include "script/core/object_factory.h"

namespace scrivel {
namespace {

// Statements are only identities to the scope registry.
const int kUnit = 0, kOuter = 0, kInner = 0;

class SymbolTableTest : public ::testing::Test {
 protected:
  // Builds the chain every test relies on: the first key given to Table is the enclosing statement
  // and the second the function's own, so naming kOuter as the parent of kInner makes the inner
  // function see the outer one's variables.
  SymbolTableTest() {
    global = NewObject<TJObject>(&engine);
    global->AddRef();
    global->PutMember("print", TJValue::String("native print"));
    ns = root.AddNamespace("__MAIN__", &kUnit);
    ns->SetThisObject(global);
    outer = root.FunctionTables().Table(&kUnit, &kOuter);
    inner = root.FunctionTables().Table(&kOuter, &kInner);
  }
  // Scopes are emptied before the fixture's own reference to the global object is given up, and
  // both happen while the engine still exists.
  ~SymbolTableTest() override {
    root.Clear();
    global->Release();
  }
  std::string Read(TJLocalSymbolTable* from, const char* name, TJLookupCache* cache = nullptr) {
    TJValue v;
    return from->Lookup(name, v, cache) ? v.ToString().Std() : "<none>";
  }

  // Declared before root because members are destroyed in reverse order, so the engine outlives
  // the tables.
  TJBaseEngine engine;
  // Holds one reference that the destructor releases. A test that clears the object factory must
  // therefore store a new object here and AddRef it before it ends.
  TJObject* global;
  TJRootSymbolTable root;
  TJGlobalSymbolTable* ns;
  TJFunctionSymbolTable* outer;
  TJFunctionSymbolTable* inner;
};

TEST_F(SymbolTableTest, LookupOrderThroughActivationsStaticsAndNamespace) {
  ns->DefineLocal("g", TJValue::String("global g"));
  // The global object already has a member of this name, so the lookup below shows that a
  // namespace variable wins over it.
  ns->DefineLocal("print", TJValue::String("global variable print"));
  outer->DefineLocal("s", TJValue::String("outer static"));
  TJLocalSymbolTable* outerCall = outer->MakeChild(nullptr, nullptr);
  outerCall->DefineLocal("x", TJValue::String("outer local"));
  TJObject* self = NewObject<TJObject>(&engine);
  self->PutMember("m", TJValue::String("member of this"));
  TJLocalSymbolTable* innerCall = inner->MakeChild(nullptr, self);
  innerCall->DefineLocal("y", TJValue::String("inner local"));

  // The rows follow the search order from the inside out: own local, member of `this`, local of
  // the enclosing call, its static, then the namespace. A name found nowhere ends the list.
  const struct {
    const char* name;
    const char* found;
  } cases[] = {
      {"y", "inner local"},     {"m", "member of this"},          {"x", "outer local"},
      {"s", "outer static"},    {"g", "global g"},                {"print", "global variable print"},
      {"missing", "<none>"},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(innerCall, c.name), c.found) << c.name;

  inner->RemoveChild();
  outer->RemoveChild();
  // Once the outer call has returned its locals are gone for the inner function.
  TJLocalSymbolTable* later = inner->MakeChild(nullptr, nullptr);
  // The outer function's table still exists, but with no live call on it there is no activation
  // left to hold x.
  EXPECT_EQ(Read(later, "x"), "<none>");
  inner->RemoveChild();
}

// Two calls of the outer function are live at once, each with its own n. The nested function
// resolves n in the latest one and reads 2; removing that call leaves the first call's 1
// untouched.
TEST_F(SymbolTableTest, RecursionSeesTheInnermostCall) {
  TJLocalSymbolTable* first = outer->MakeChild(nullptr, nullptr);
  first->DefineLocal("n", TJValue::Integer(1));
  TJLocalSymbolTable* second = outer->MakeChild(nullptr, nullptr);
  second->DefineLocal("n", TJValue::Integer(2));
  TJLocalSymbolTable* nested = inner->MakeChild(nullptr, nullptr);
  EXPECT_EQ(Read(nested, "n"), "2");
  inner->RemoveChild();
  outer->RemoveChild();
  EXPECT_EQ(Read(first, "n"), "1");
  outer->RemoveChild();
}

// Activations are reused: a call sees only what it declared itself, in whichever order.
TEST_F(SymbolTableTest, ACallAfterAnotherSeesOnlyItsOwnDeclarations) {
  // Gives b a fallback, so a value left over from the first call would show as 2 instead of
  // "global b".
  ns->DefineGlobal("b", TJValue::String("global b"));
  // Shared by both calls below, so whatever a cache remembers from the first activation meets the
  // second one.
  TJLookupCache siteA, siteB, siteC;
  TJLocalSymbolTable* first = outer->MakeChild(nullptr, nullptr);
  first->DefineLocal("a", TJValue::Integer(1), &siteA);
  first->DefineLocal("b", TJValue::Integer(2), &siteB);
  outer->RemoveChild();

  TJLocalSymbolTable* second = outer->MakeChild(nullptr, nullptr);
  EXPECT_EQ(Read(second, "a", &siteA), "<none>");
  EXPECT_EQ(Read(second, "b", &siteB), "global b");
  second->DefineLocal("a", TJValue::Integer(3), &siteA);
  EXPECT_EQ(Read(second, "a", &siteA), "3");
  EXPECT_EQ(Read(second, "b", &siteB), "global b");
  TJLocalSymbolTable captured;
  captured.CopyFrom(*second);
  // Only a counts: the b that the first call declared must not be carried into a copy.
  EXPECT_EQ(captured.VariableCount(), 1u);
  // Declaring c before b puts b third here, while it was second in the first call, so a position
  // remembered by siteB would no longer fit.
  second->DefineLocal("c", TJValue::Integer(4), &siteC);
  second->DefineLocal("b", TJValue::Integer(5), &siteB);
  EXPECT_EQ(Read(second, "b", &siteB), "5");
  EXPECT_EQ(Read(second, "c", &siteC), "4");
  EXPECT_EQ(second->VariableCount(), 3u);
  outer->RemoveChild();
}

TEST_F(SymbolTableTest, DefinitionsLandInTheirTables) {
  TJLocalSymbolTable* call = outer->MakeChild(nullptr, nullptr);
  call->DefineStatic("count", TJValue::Integer(0));
  call->DefineStatic("count", TJValue::Integer(99));  // only the first time
  // The static is found in the function's own table and not just in the call, which lets it
  // outlast the activation.
  EXPECT_NE(outer->FindVariable("count"), nullptr);
  EXPECT_EQ(Read(call, "count"), "0");

  call->AssignOrDefine("fresh", TJValue::Integer(7));  // undeclared: a namespace global
  EXPECT_NE(ns->FindVariable("fresh"), nullptr);
  call->AssignOrDefine("print", TJValue::Integer(3));  // only the global object has it
  TJValue v;
  global->GetValue("print", v);
  EXPECT_EQ(v.IntValue(), 3);
  EXPECT_EQ(ns->FindVariable("print"), nullptr);
  outer->RemoveChild();

  // Outside a function a static has no function table to go to and lands in the namespace itself.
  ns->DefineStatic("unitStatic", TJValue::Integer(1));
  EXPECT_NE(ns->FindVariable("unitStatic"), nullptr);
}

TEST_F(SymbolTableTest, WithScopeWritesTheObjectsMembers) {
  TJObject* o = NewObject<TJObject>(&engine);
  o->PutMember("a", TJValue::Integer(1));
  // A scope opened on the namespace with an object as its `this`: assigning to an existing name
  // changes the object's member from 1 to 5, while a new local stays in the scope and vanishes
  // with it.
  TJLocalSymbolTable* with = ns->MakeChild(nullptr, o);
  EXPECT_EQ(with->FindThis(), o);
  EXPECT_TRUE(with->AssignExisting("a", TJValue::Integer(5)));
  with->DefineLocal("temporary", TJValue::Integer(1));
  TJValue v;
  o->GetValue("a", v);
  EXPECT_EQ(v.IntValue(), 5);
  ns->RemoveChild();
  EXPECT_EQ(Read(ns, "temporary"), "<none>");
  EXPECT_EQ(ns->FindThis(), global);
}

// A cached miss must not hide a member added later to the global object, and a cached hit must not
// survive its removal.
TEST_F(SymbolTableTest, RememberedMissesFollowMemberChanges) {
  TJLookupCache cache;
  TJLocalSymbolTable* call = outer->MakeChild(nullptr, nullptr);
  EXPECT_EQ(Read(call, "late", &cache), "<none>");
  EXPECT_EQ(Read(call, "late", &cache), "<none>");
  global->PutMember("late", TJValue::String("now here"));
  EXPECT_EQ(Read(call, "late", &cache), "now here");
  global->RemoveKey("late");
  // Brings the member count back to what it was when "late" was found, so comparing counts alone
  // would not reveal the change.
  global->PutMember("other", TJValue::Integer(1));
  EXPECT_EQ(Read(call, "late", &cache), "<none>");
  outer->RemoveChild();
}

TEST_F(SymbolTableTest, DeadObjectsAreForgotten) {
  TJObject* o = NewObject<TJObject>(&engine);
  TJLocalSymbolTable* call = outer->MakeChild(nullptr, o);
  call->DefineLocal("ref", TJValue::Object(o));
  engine.Factory().Clear();  // destroys o (and the global object, re-made below)
  TJValue v;
  // The variable itself survives the reset and is still found; only its value has become
  // undefined.
  ASSERT_TRUE(call->Lookup("ref", v));
  EXPECT_TRUE(v.IsUndefined());
  EXPECT_EQ(call->ThisObject(), nullptr);
  outer->RemoveChild();
  global = NewObject<TJObject>(&engine);
  global->AddRef();
}

// Activations and every scope's temporaries hold their objects by reference alone; a reset
// destroys its objects whatever their references, so every live activation (entered or
// still being filled with arguments) lets go of them first, `this` and temporaries
// included, as a namespace does of its temporaries. Objects the reset does not destroy
// stay held.
TEST_F(SymbolTableTest, AResetEmptiesLiveActivationsOfItsObjectsOnly) {
  // Owns the foreign object, which puts it beyond the reach of the reset of the first engine.
  TJBaseEngine otherEngine;
  TJObject* self = NewObject<TJObject>(&engine);
  TJObject* temp = NewObject<TJObject>(&engine);
  ns->AddTemp(NewObject<TJObject>(&engine), TJTakeRef::Yes);
  TJObject* pendingArg = NewObject<TJObject>(&engine);
  TJObject* foreign = NewObject<TJObject>(&otherEngine);
  // Unregistered objects are not destroyed by the factory's Clear, so this one lives until its
  // last reference goes.
  TJObject* loose = NewObject<TJObject>(&engine, nullptr, TJRegistration::Unregistered);
  TJLocalSymbolTable* call = outer->MakeChild(nullptr, self);
  call->AddTemp(temp, TJTakeRef::Yes);
  call->DefineLocal("foreign", TJValue::Object(foreign));
  call->DefineLocal("loose", TJValue::Object(loose));
  // An activation that is filled but never entered. No function table knows it, so it ends with
  // Discard and not with RemoveChild.
  TJLocalSymbolTable* pending = TJLocalSymbolTable::NewActivation();
  pending->AppendVariable("arg", TJValue::Object(pendingArg));
  const std::size_t before = engine.Factory().ObjectCount();
  engine.Factory().Clear();
  EXPECT_LT(engine.Factory().ObjectCount(), before);
  EXPECT_EQ(call->ThisObject(), nullptr);
  EXPECT_TRUE(pending->VariableAt(0).value.IsUndefined());
  // The one reference is the variable's in the live call; the raw pointers in this test hold none.
  EXPECT_EQ(foreign->RefCount(), 1);
  EXPECT_EQ(loose->RefCount(), 1);
  EXPECT_EQ(Read(call, "foreign"), "[object Object]");
  call->ClearTemps();  // the destroyed temporaries are not released again
  ns->ClearTemps();
  TJLocalSymbolTable::Discard(pending);
  outer->RemoveChild();  // releases the two survivors; the loose one goes with it
  EXPECT_EQ(otherEngine.Factory().ObjectCount(), 0u);
  global = NewObject<TJObject>(&engine);
  global->AddRef();
}

TEST_F(SymbolTableTest, Namespaces) {
  // A second unit is told apart by address alone, as its value equals that of the other units.
  // Adding the same name for it creates a separate namespace, yet lookup by name still returns the
  // first.
  const int otherUnit = 0;
  TJGlobalSymbolTable* again = root.AddNamespace("__MAIN__", &otherUnit);
  EXPECT_EQ(root.GetNamespace("__MAIN__"), ns);
  EXPECT_NE(again, ns);
  try {
    root.GetNamespace("lib");
    ADD_FAILURE();
  } catch (const EJThrow& e) {
    EXPECT_EQ(e.Message(), "namespace not found: lib");
  }
}

}  // namespace
}  // namespace scrivel
