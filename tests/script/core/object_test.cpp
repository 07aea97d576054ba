/*
 * Checks the script engine's object model: members, declared methods, published properties,
 * prototypes, reference counts and object lifetimes, and also the ordered hash table. Each
 * ObjectTest case has its own engine, whose factory owns the objects made through it unless they
 * are made Unregistered; the test must release those itself. Script-visible methods run through
 * Call, and the arrays they return are TestArray objects that Names turns back into text. An
 * object ends either when its count reaches zero or when the factory is cleared, and places still
 * holding it must then read as Undefined. The HashTableTest cases need no engine.
 */
#include "script/core/object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/core/base_engine.h"
#include "script/core/error_names.h"
#include "script/core/memory_budget.h"
#include "script/core/object_factory.h"

namespace scrivel {
namespace {

// Stands in for the library's Array: what getKeys and friends return.
class TestArray : public TJObject {
 public:
  TestArray(TJBaseEngine* engine, TJValueList*) : TJObject(engine) { SetClassName("Array"); }
  // The items are references of this class's own, so they are dropped here, and the base then
  // drops what it holds. FactoryClearFreesReferenceCycles runs a cycle through such a list, which
  // has to be broken when the factory is cleared.
  void ReleaseHeldValues() override {
    items.Clear();
    TJObject::ReleaseHeldValues();
  }
  TJValueList items;
};

// Installed as the engine's array maker by the fixture, so engine.NewArray and natives such as
// getKeys yield a TestArray. No reference is taken for the caller.
TJObject* MakeTestArray(TJBaseEngine* engine, const TJValueList& items) {
  auto* a = NewObject<TestArray>(engine);
  a->items.Assign(items);
  return a;
}

// Carries published properties of several kinds over plain fields, so a test can write through
// PutMember and check the result with the C++ getter. "serial" reads the same field as "Left" but
// has no setter, which makes it read-only.
class Lamp : public TJObject {
 public:
  Lamp(TJBaseEngine* engine, TJValueList*) : TJObject(engine) { SetClassName("Lamp"); }
  const TJPropertyTable* Properties() const override {
    // Built on the first call and shared by all lamps, so the table may hold nothing that belongs
    // to one instance.
    static const TJPropertyTable table{
        prop::Integer<Lamp>("Left", &Lamp::Left, &Lamp::SetLeft),
        prop::Integer<Lamp>("serial", &Lamp::Left),
        prop::Boolean<Lamp>("Visible", &Lamp::Visible, &Lamp::SetVisible),
        prop::Enumeration<Lamp>("Align", {"alNone", "alTop", "alBottom"}, &Lamp::Align, &Lamp::SetAlign),
        prop::Set<Lamp>("Style", {"fsBold", "fsItalic", "fsUnderline"}, &Lamp::Style, &Lamp::SetStyle),
        prop::String<Lamp>("caption", &Lamp::Caption, &Lamp::SetCaption),
    };
    return &table;
  }
  const TJMethodTable* Methods() const override {
    // The second part chains to the base table. Without it a Lamp would lose getProperties and the
    // other inherited methods that PublishedProperties calls.
    static const TJMethodTable table{{{"toggle", &Lamp::DoToggle}}, TJObject::Methods()};
    return &table;
  }
  std::int32_t Left() const { return left_; }
  void SetLeft(std::int32_t v) { left_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  int Align() const { return align_; }
  void SetAlign(int v) { align_ = v; }
  std::uint64_t Style() const { return style_; }
  void SetStyle(std::uint64_t v) { style_ = v; }
  std::string Caption() const { return caption_; }
  void SetCaption(const std::string& v) { caption_ = v; }

 private:
  // Returns the state after the flip: a hidden lamp gives true.
  void DoToggle(TJValueList*, TJValue& result) {
    visible_ = !visible_;
    result.SetBool(visible_);
  }
  std::int32_t left_ = 5;
  bool visible_ = true;
  // Index into the names declared for "Align": 0 is alNone, 2 is alBottom.
  int align_ = 0;
  // One bit for each name declared for "Style", in order: fsBold 1, fsItalic 2, fsUnderline 4.
  std::uint64_t style_ = 0;
  std::string caption_;
};

class ObjectTest : public ::testing::Test {
 protected:
  // The array maker has to be in place before a test calls getKeys or getProperties, since both
  // return arrays.
  ObjectTest() {
    engine.SetArrayMaker(&MakeTestArray);
    engine.RegisterClass("Object", TJClassInfo::Of<TJObject>());
  }
  TJObject* NewPlain() { return NewObject<TJObject>(&engine); }
  // Calls a method the way the evaluator does: fetch the member, run the native.
  TJValue Call(TJObject* o, const char* name, TJValueList* args = nullptr) {
    // A missing name raises in GetMember, before anything is called. The name must refer to a
    // native function, and f keeps hold of it while it runs.
    TJValue f;
    o->GetMember(name, TJIndexMode::Member, f);
    TJValue result;
    f.FuncValue()->CallNative(args, result);
    return result;
  }
  // The cast is unchecked: pass only arrays that came from this fixture's array maker.
  std::vector<std::string> Names(const TJValue& array) {
    std::vector<std::string> out;
    for (const TJValue& v : static_cast<TestArray*>(array.ObjectValue())->items.Items()) out.push_back(v.ToString().Std());
    return out;
  }
  // Gives the error as "name:message", or "none" when the read succeeds, so one comparison covers
  // both parts.
  std::string ErrorOf(TJObject* o, const char* name, TJIndexMode mode) {
    try {
      TJValue v;
      o->GetMember(name, mode, v);
    } catch (const EJThrow& e) {
      return e.ErrorName() + ":" + e.Message();
    }
    return "none";
  }
  TJBaseEngine engine;
};

TEST_F(ObjectTest, FreshObjectListsItsMethodsInTableOrder) {
  TJObject* o = NewPlain();
  EXPECT_TRUE(o->HasKey("toString"));
  EXPECT_EQ(Names(Call(o, "getKeys")),
            (std::vector<std::string>{"getEvents", "getProperties", "hasOwnProperty", "getKeys", "hasKey", "valueOf",
                                      "removeKey", "toString", "getMethods"}));
  // getProperties leaves out the declared methods that getKeys lists, so a fresh object has
  // nothing to show.
  EXPECT_TRUE(Names(Call(o, "getProperties")).empty());
  EXPECT_EQ(Call(o, "toString").ToString().Std(), "[object Object]");
}

TEST_F(ObjectTest, MembersAreCaseSensitiveAndMissingOnesRaise) {
  TJObject* o = NewPlain();
  o->PutMember("a", TJValue::Integer(1));
  o->PutMember("A", TJValue::Integer(2));
  TJValue v;
  o->GetMember("a", TJIndexMode::Member, v);
  EXPECT_EQ(v.IntValue(), 1);
  // The access mode picks the error for the same missing name: o.x raises a name error, an indexed
  // read a key error.
  EXPECT_EQ(ErrorOf(o, "x", TJIndexMode::Member), "ENameError:x");
  EXPECT_EQ(ErrorOf(o, "x", TJIndexMode::Index), "EKeyError:x");
}

TEST_F(ObjectTest, DeclaredMethodsBehaveLikeMembers) {
  TJObject* o = NewPlain();
  TJValue first, second;
  o->GetValue("toString", first);
  o->GetValue("toString", second);
  EXPECT_TRUE(SameKindEqual(first, second));  // one function object, not one per read

  o->PutMember("valueOf", TJValue::Integer(7));  // overwriting keeps the name
  TJValue v;
  o->GetValue("valueOf", v);
  EXPECT_EQ(v.IntValue(), 7);

  TJValueList arg;
  arg.AddString("toString");
  // A declared method can be removed like a stored member, and afterwards both HasKey and GetValue
  // miss it.
  EXPECT_TRUE(Call(o, "removeKey", &arg).BoolValue());
  EXPECT_FALSE(o->HasKey("toString"));
  EXPECT_FALSE(o->GetValue("toString", v));
  // Removing a name the object does not have reports false and raises nothing.
  arg.Set(0, TJValue::String("nothing"));
  EXPECT_FALSE(Call(o, "removeKey", &arg).BoolValue());

  std::vector<TJString> methods;
  o->GetMethodList(methods);
  EXPECT_EQ(methods.size(), 7u);  // nine, less the removed one and the overwritten one
}

TEST_F(ObjectTest, PublishedProperties) {
  Lamp* lamp = NewObject<Lamp>(&engine);
  TJValue v;
  // Published names match whatever their case, unlike the stored members "a" and "A" above.
  ASSERT_TRUE(lamp->GetValue("left", v));
  EXPECT_EQ(v.IntValue(), 5);
  lamp->PutMember("LEFT", TJValue::String("12"));
  EXPECT_EQ(lamp->Left(), 12);

  // Read-only: the write lands in a hidden member that reads never see.
  lamp->PutMember("serial", TJValue::Integer(99));
  // Gives 12 and not 99, because "serial" reads the field that the write to "LEFT" has just set.
  lamp->GetValue("serial", v);
  EXPECT_EQ(v.IntValue(), 12);

  lamp->GetValue("visible", v);
  EXPECT_EQ(v.Type(), vtBool);
  // The text is read as a word. Were it judged by being non-empty, "false" would switch the lamp
  // on.
  lamp->PutMember("visible", TJValue::String("false"));
  EXPECT_FALSE(lamp->Visible());

  // The rows run in order on one lamp, and a refused value leaves the previous one standing.
  // "ALTOP" gives 1 whatever its case and 2 is taken as an index; "alNowhere" and -1 are refused,
  // so align stays 2; the text "0" is accepted as an index.
  const struct {
    TJValue in;
    int align;
  } aligns[] = {{TJValue::String("ALTOP"), 1}, {TJValue::Integer(2), 2}, {TJValue::String("alNowhere"), 2},
                {TJValue::Integer(-1), 2}, {TJValue::String("0"), 0}};
  for (const auto& c : aligns) {
    lamp->PutMember("align", c.in);
    EXPECT_EQ(lamp->Align(), c.align) << c.in.ToString().Std();
  }
  lamp->GetValue("align", v);
  EXPECT_EQ(v.ToString().Std(), "alNone");

  // Known names set their bits and the unknown fsWhat is skipped: fsBold 1 plus fsUnderline 4
  // makes 5. Reading back gives the names without brackets.
  lamp->PutMember("style", TJValue::String("[fsBold, fsUnderline, fsWhat]"));
  EXPECT_EQ(lamp->Style(), 5u);
  lamp->GetValue("style", v);
  EXPECT_EQ(v.ToString().Std(), "fsBold,fsUnderline");
  // An object works as a set of flags: each member named like a style counts by its truth.
  // fsItalic gives 2 and fsBold, being 0, gives nothing. The old value 5 is replaced, not merged.
  TJObject* flags = NewPlain();
  flags->PutMember("fsItalic", TJValue::Bool(true));
  flags->PutMember("fsBold", TJValue::Integer(0));
  lamp->PutMember("style", TJValue::Object(flags));
  EXPECT_EQ(lamp->Style(), 2u);

  EXPECT_TRUE(lamp->HasKey("CAPTION"));
  EXPECT_TRUE(Call(lamp, "toggle").BoolValue());
  // Stored members come first, then the published names sorted without regard to case, so
  // "caption" falls between "Align" and "Left" although it was declared last. Accepted writes,
  // such as the one to "LEFT", leave no stored member behind.
  EXPECT_EQ(Names(Call(lamp, "getProperties")),
            // The failed writes left hidden members "serial" and "align" before the published names.
            (std::vector<std::string>{"serial", "align", "Align", "caption", "Left", "serial", "Style", "Visible"}));
}

TEST_F(ObjectTest, DestroyedObjectLeavesItsHoldersUndefined) {
  // Unregistered keeps the holder out of the factory, so it survives Clear and can be examined
  // afterwards. The test therefore owns it and must release it.
  auto* holder = NewObject<TJObject>(&engine, nullptr, TJRegistration::Unregistered);
  holder->AddRef();
  TJObject* shared = NewPlain();
  holder->PutMember("first", TJValue::Object(shared));
  holder->PutMember("second", TJValue::Object(shared));
  EXPECT_EQ(shared->RefCount(), 2);
  // Clear destroys the shared object although two members still count references to it. Both
  // members have to be reset, not just the first one found.
  engine.Factory().Clear();
  TJValue v;
  holder->GetValue("first", v);
  EXPECT_TRUE(v.IsUndefined());
  holder->GetValue("second", v);
  EXPECT_TRUE(v.IsUndefined());
  holder->Release();
}

// An object watches what its members hold in its own name, as it does for the objects its
// class keeps in fields (here a prototype's delegate): one dying object is forgotten in
// both places, and letting go of one place keeps the other's watch.
TEST_F(ObjectTest, AnObjectForgetsADyingObjectInItsMembersAndItsFields) {
  auto* proto = NewObject<TJPrototypeObject>(&engine, nullptr, TJRegistration::Unregistered);
  proto->AddRef();
  TJObject* both = NewPlain();
  proto->SetDelegate(both);
  proto->DefineMember("held", TJValue::Object(both));
  auto* other = NewObject<TJPrototypeObject>(&engine, nullptr, TJRegistration::Unregistered);
  other->AddRef();
  TJObject* fieldOnly = NewPlain();
  other->SetDelegate(fieldOnly);
  other->DefineMember("held", TJValue::Object(fieldOnly));
  // Drops the member's hold on fieldOnly while the delegate field still points at it. If this also
  // ended the field's watch, Delegate() would dangle after Clear.
  EXPECT_TRUE(other->RemoveKey("held"));
  engine.Factory().Clear();
  EXPECT_EQ(proto->Delegate(), nullptr);
  EXPECT_EQ(other->Delegate(), nullptr);
  // Starts as a number so that reading Undefined below shows GetValue wrote it. The member itself
  // is still there; just its value is gone.
  TJValue v = TJValue::Integer(1);
  EXPECT_TRUE(proto->GetValue("held", v));
  EXPECT_TRUE(v.IsUndefined());
  proto->Release();
  other->Release();
}

TEST_F(ObjectTest, LastReleaseDestroysAtOnce) {
  TJValueList list;
  TJObject* o = NewPlain();
  o->AddRef();
  list.AddObject(o, TJTakeRef::No);  // adopts, without a reference of its own
  list.AddInteger(3);
  const std::size_t before = engine.Factory().ObjectCount();
  // The count goes from 1 to 0, so the object ends here without waiting for Clear. The list held
  // no reference but is told of the death: its first entry turns Undefined and the 3 keeps its
  // place.
  o->Release();
  EXPECT_EQ(engine.Factory().ObjectCount(), before - 1);
  EXPECT_TRUE(list.Get(0).IsUndefined());
  EXPECT_EQ(list.Get(1).IntValue(), 3);
}

TEST_F(ObjectTest, OverwritingAMemberReleasesTheOldObject) {
  TJObject* holder = NewPlain();
  holder->AddRef();
  TJObject* child = NewPlain();
  holder->PutMember("x", TJValue::Object(child));
  holder->PutMember("y", TJValue::Object(child));
  // The child is held by "x" and "y" alone, so replacing "x" takes its count from 2 to 1. Removing
  // "y" then drops the last reference, and child must not be used after that.
  holder->PutMember("x", TJValue::Null());
  EXPECT_EQ(child->RefCount(), 1);
  const std::size_t before = engine.Factory().ObjectCount();
  EXPECT_TRUE(holder->RemoveKey("y"));
  EXPECT_EQ(engine.Factory().ObjectCount(), before - 1);
  holder->Release();
}

TEST_F(ObjectTest, FactoryClearFreesReferenceCycles) {
  TJObject* a = NewPlain();
  TJObject* b = NewPlain();
  // Three loops are built: a and b through "peer", a through itself, and a through the array that
  // b holds. Counting alone would keep all of these alive, so Clear must break them.
  a->PutMember("peer", TJValue::Object(b));
  b->PutMember("peer", TJValue::Object(a));
  a->PutMember("self", TJValue::Object(a));
  TJValueList items;
  items.AddObject(a);
  TJObject* array = engine.NewArray(items);
  b->PutMember("list", TJValue::Object(array));
  TJValue f;
  a->GetValue("toString", f);  // a function that outlives its owner
  engine.Factory().Clear();
  EXPECT_EQ(engine.Factory().ObjectCount(), 0u);
  EXPECT_EQ(f.FuncValue()->Owner(), nullptr);
  TJValue result;
  // The function lives on in f without an owner. Calling it must yield Undefined and not reach for
  // the destroyed object.
  f.FuncValue()->CallNative(nullptr, result);
  EXPECT_TRUE(result.IsUndefined());
}

TEST_F(ObjectTest, PrototypeChainAndCycleRefusal) {
  TJObjectFactory& factory = engine.Factory();
  TJObject* base = NewPlain();
  base->SetClassName("Base");
  base->PutMember("greet", TJValue::String("hello"));
  TJObject* fooProto = NewPlain();
  // Lookup goes by class name: the object's own members, then the prototype registered for its
  // class, then the one registered for that prototype's class.
  fooProto->SetClassName("Base");  // Foo's prototype continues into Base's
  ASSERT_TRUE(factory.SetPrototype("Base", base) == false);  // base is itself of class Base
  TJObject* baseProto = NewPlain();
  // baseProto keeps the class name Object, for which no prototype is registered, so the chain from
  // foo through fooProto ends here.
  baseProto->PutMember("greet", TJValue::String("hello"));
  ASSERT_TRUE(factory.SetPrototype("Base", baseProto));
  ASSERT_TRUE(factory.SetPrototype("Foo", fooProto));

  TJObject* foo = NewPlain();
  foo->SetClassName("Foo");
  TJValue v;
  ASSERT_TRUE(foo->GetValue("greet", v));
  EXPECT_EQ(v.ToString().Std(), "hello");
  // Writing through an instance makes an own member.
  foo->PutMember("greet", TJValue::Integer(1));
  baseProto->GetValue("greet", v);
  EXPECT_EQ(v.ToString().Std(), "hello");

  // Base -> Foo would close Foo -> Base -> Foo.
  TJObject* fooInstance = NewPlain();
  fooInstance->SetClassName("Foo");
  EXPECT_FALSE(factory.SetPrototype("Base", fooInstance));
  // fooProto is of class Base, so registering it for Base would make the chain return to itself at
  // the first step.
  EXPECT_FALSE(factory.SetPrototype("Base", fooProto));
  // Passing null takes the registration away, which cannot close a cycle and so succeeds.
  EXPECT_TRUE(factory.SetPrototype("Base", nullptr));
  EXPECT_FALSE(foo->GetValue("nothing", v));
}

TEST_F(ObjectTest, RegisteringAClassAgainReplacesIt) {
  engine.RegisterClass("image", TJClassInfo::Of<TJObject>());
  engine.RegisterClass("image", TJClassInfo::Of<Lamp>());
  TJObject* o = engine.CreateObject("image", nullptr);
  // The name comes from Lamp's constructor, not from the registered name "image", which shows that
  // the second registration was used.
  EXPECT_EQ(o->ClassName().Std(), "Lamp");
  try {
    engine.CreateObject("nothing", nullptr);
    ADD_FAILURE();
  } catch (const EJThrow& e) {
    EXPECT_EQ(e.Message(), "create object error nothing");
  }
}

TEST_F(ObjectTest, NewObjectHookRunsBeforeOwnershipEnds) {
  std::vector<std::string> seen;
  // The hook already sees the name "Lamp", so it runs after the constructor. It refers to the
  // local seen, so this engine may make no objects once the test body has ended.
  engine.Factory().NewObjectHook = [&](TJObject* o) { seen.push_back(o->ClassName().Std()); };
  NewObject<Lamp>(&engine);
  NewObject<TJObject>(&engine, nullptr, TJRegistration::Unregistered)->Release();
  EXPECT_EQ(seen, std::vector<std::string>{"Lamp"});
}

// Plain objects made with room for their member values behave as any other object: while
// the room fills, once the members move out of it into a block and into the hash-indexed
// table, on removal, when a copy adopts their layout, holding an object, and on a reset
// with them alive, which gives back all their memory.
TEST_F(ObjectTest, ObjectsMadeWithRoomKeepTheirMembersAsOthersDo) {
  const auto key = [](int i) { return TJString("m" + std::to_string(i)); };
  // Writes the members as name=value in listing order, so one comparison checks order, names and
  // values. Held objects are written as a fixed word.
  const auto data = [](TJObject* o) {
    std::vector<std::string> out;
    std::vector<TJString> names;
    o->ListMembers(names, 0, TJObject::KindBit(vtFunction));
    for (const TJString& n : names) {
      TJValue v;
      o->GetValue(n, v);
      out.push_back(n.Std() + "=" + (v.IsObject() ? std::string("object") : v.ToString().Std()));
    }
    return out;
  };
  {
    // The class's method table and its texts are made on first use, for good.
    TJObject* first = NewPlain();
    first->AddRef();
    first->RemoveKey("none");
    first->Release();
  }
  struct Case {
    std::size_t room;
    int members;
  };
  // The pairs cover room that is filled exactly, partly filled, exceeded by one, and exceeded many
  // times over.
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{2, 3}, Case{8, 8}, Case{8, 9}, Case{3, 70}}) {
    SCOPED_TRACE("room " + std::to_string(c.room) + ", members " + std::to_string(c.members));
    const std::size_t before = TJMemoryBudget::Used();
    TJObject* roomy = NewPlainObject(&engine, c.room);
    TJObject* plain = NewPlain();
    TJObject* child = NewPlain();
    child->AddRef();
    roomy->AddRef();
    plain->AddRef();
    for (int i = 0; i < c.members; ++i) {
      const TJValue v = i == 0 ? TJValue::Object(child) : TJValue::Integer(i);
      roomy->PutMember(key(i), v);
      plain->PutMember(key(i), v);
    }
    EXPECT_EQ(data(roomy), data(plain));
    EXPECT_EQ(roomy->ToString().Std(), "[object Object]");
    // One reference belongs to the test and one to member m0 of each of the two objects.
    EXPECT_EQ(child->RefCount(), 3);

    if (TJShape* layout = roomy->MemberLayout()) {
      TJObject* copy = NewPlainObject(&engine, c.room);
      copy->AddRef();
      ASSERT_TRUE(copy->AdoptMemberLayout(layout));
      // A layout can be adopted once; a second try on the same object is refused.
      EXPECT_FALSE(copy->AdoptMemberLayout(layout));
      for (int i = 0; i < c.members; ++i) copy->DefineMember(key(i), i == 0 ? TJValue::Object(child) : TJValue::Integer(i));
      EXPECT_EQ(data(copy), data(plain));
      copy->Release();
    }

    // Takes the last member, then the first. With a single member both rounds name m0, and the
    // second must report false on both objects.
    for (int gone : {c.members - 1, 0}) {
      EXPECT_EQ(roomy->RemoveKey(key(gone)), plain->RemoveKey(key(gone)));
      EXPECT_EQ(data(roomy), data(plain));
    }
    roomy->PutMember(key(0), TJValue::Object(child));
    // Both m0 members were removed above and the copy is gone, leaving the test's reference plus
    // this new one. A copy that kept its hold would make it 3.
    EXPECT_EQ(child->RefCount(), 2);
    roomy->Release();
    EXPECT_EQ(child->RefCount(), 1) << "the object holding it went";
    roomy = NewPlainObject(&engine, c.room);
    roomy->PutMember(key(0), TJValue::Object(child));
    // The object now holds itself and the test takes no reference, so it is left to Clear to free
    // it together with the child.
    roomy->PutMember(key(1), TJValue::Object(roomy));
    child->Release();
    plain->Release();
    engine.Factory().Clear();
    EXPECT_EQ(engine.Factory().ObjectCount(), 0u);
    EXPECT_EQ(TJMemoryBudget::Used(), before);
  }
}

// Objects of one class name in two engines each keep their own engine (its factory, its
// prototypes), whatever text the name came in; renaming one object leaves the others.
TEST_F(ObjectTest, ClassNameAndEngineStayTheObjectsOwn) {
  TJBaseEngine other;
  TJObject* here = NewPlain();
  TJObject* there = NewObject<TJObject>(&other);
  here->SetClassName("Widget");
  there->SetClassName(TJString(std::string("Wid") + "get"));
  TJObject* proto = NewPlain();
  proto->PutMember("origin", TJValue::String("here"));
  ASSERT_TRUE(engine.Factory().SetPrototype("Widget", proto));

  struct Case {
    TJObject* object;
    TJBaseEngine* engine;
    bool ownedHere;
    bool seesOrigin;
  };
  // Both objects are named Widget, but the prototype was registered with one engine's factory, so
  // "origin" is visible from that engine's object alone.
  for (const Case& c : {Case{here, &engine, true, true}, Case{there, &other, false, false}}) {
    EXPECT_EQ(c.object->Engine(), c.engine);
    EXPECT_EQ(c.object->ClassName().Std(), "Widget");
    EXPECT_EQ(c.object->ToString().Std(), "[object Widget]");
    EXPECT_EQ(engine.Factory().Owns(c.object), c.ownedHere);
    EXPECT_EQ(other.Factory().Owns(c.object), !c.ownedHere);
    TJValue v;
    EXPECT_EQ(c.object->GetValue("origin", v), c.seesOrigin);
  }

  TJObject* sibling = NewPlain();
  sibling->SetClassName("Widget");
  here->SetClassName("Gadget");
  EXPECT_EQ(here->ClassName().Std(), "Gadget");
  EXPECT_EQ(here->Engine(), &engine);
  EXPECT_EQ(sibling->ClassName().Std(), "Widget");
  EXPECT_EQ(there->ClassName().Std(), "Widget");
  TJValue v;
  // The new name Gadget has no prototype, so the renamed object loses "origin" while its sibling
  // keeps it.
  EXPECT_FALSE(here->GetValue("origin", v));
  EXPECT_TRUE(sibling->GetValue("origin", v));

  auto* loose = NewObject<TJObject>(nullptr, nullptr, TJRegistration::Unregistered);
  EXPECT_EQ(loose->Engine(), nullptr);
  EXPECT_EQ(loose->ClassName().Std(), "Object");
  loose->AddRef();
  loose->Release();
}

TEST(HashTableTest, KeyOrderIsBucketThenName) {
  TCustomHashTable<int> table(23, TJKeyCase::Sensitive);
  // Inserted out of order on purpose. "ba" hashes to (0x62 << 2 ^ 0x61) = 489, and 489 mod 23 is
  // 6, the bucket of "b"; there the shorter key comes first.
  for (const char* k : {"b", "a", "B", "ab", "ba"}) table.Insert(k);
  std::vector<std::string> keys;
  for (auto* e : table.Entries()) keys.push_back(e->key.Std());
  // Buckets: ab 3 ((0x61 << 2 ^ 0x62) mod 23), a 5, b and ba 6, B 20.
  EXPECT_EQ(keys, (std::vector<std::string>{"ab", "a", "b", "ba", "B"}));
  EXPECT_TRUE(table.Remove("ab"));
  EXPECT_FALSE(table.Remove("ab"));
  EXPECT_EQ(table.Find("ab"), nullptr);

  // Finding "LEFT" needs the hash as well as the comparison to ignore case; otherwise the search
  // could look in another bucket.
  TCustomHashTable<int> folded(31, TJKeyCase::Insensitive);
  folded.Insert("Left")->value = 1;
  ASSERT_NE(folded.Find("LEFT"), nullptr);
  EXPECT_EQ(folded.Find("lefT")->value, 1);
}

// A table past the size where it adds its index keeps the order of a small one through
// insertions, removals, re-insertions and reads of the order in between.
TEST(HashTableTest, LargeTableKeepsTheOrderOfSmallOnes) {
  for (TJKeyCase keyCase : {TJKeyCase::Sensitive, TJKeyCase::Insensitive}) {
    TCustomHashTable<int> table(23, keyCase);
    std::vector<std::string> expected;
    auto keysInOrder = [&] {
      std::vector<std::string> keys;
      for (auto* e : table.Entries()) keys.push_back(e->key.Std());
      return keys;
    };
    // Works out the expected order from the rule itself, bucket first and CompareKeys within a
    // bucket, without using the table's own listing.
    auto sortExpected = [&] {
      std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
        const auto ba = table.BucketOf(std::string_view(a)), bb = table.BucketOf(std::string_view(b));
        return ba != bb ? ba < bb : CompareKeys(a, b, keyCase) < 0;
      });
    };
    for (int i = 0; i < 3000; ++i) {
      // 3001 is prime and does not divide 7919, so the 3000 numbers are all different and
      // scattered: i = 1 gives "p1917", i = 3 gives "Q2750". No two keys clash even when case is
      // ignored.
      const std::string key = (i % 3 ? "p" : "Q") + std::to_string(i * 7919 % 3001);
      table.Insert(TJString(key))->value = i;
      expected.push_back(key);
      if (i == 40 || i == 1000) {  // the order read while small, and while large
        sortExpected();
        EXPECT_EQ(keysInOrder(), expected) << i;
      }
    }
    // Removes the 1500 keys of even i. With "p0again" added afterwards, 1501 remain.
    for (int i = 0; i < 3000; i += 2) {
      const std::string key = (i % 3 ? "p" : "Q") + std::to_string(i * 7919 % 3001);
      ASSERT_TRUE(table.Remove(key)) << key;
      EXPECT_FALSE(table.Remove(key)) << key;
      std::erase(expected, key);
    }
    table.Insert(TJString("p0again"))->value = -1;
    expected.push_back("p0again");
    sortExpected();
    EXPECT_EQ(table.Count(), expected.size());
    EXPECT_EQ(keysInOrder(), expected);
    for (const std::string& key : expected) ASSERT_NE(table.Find(std::string_view(key)), nullptr) << key;
    EXPECT_EQ(table.Find("p0again")->value, -1);
    EXPECT_EQ(table.Find("Q0"), nullptr);  // removed (i = 0)
    if (keyCase == TJKeyCase::Insensitive) {
      EXPECT_EQ(table.Find("P0AGAIN"), table.Find("p0again"));
    }
  }
}

TEST(HashTableTest, SameBucketKeysSortIgnoringCaseFirst) {
  // By byte value "Banana" would come first, since B is 0x42 and a is 0x61. Letters are compared
  // without case first, and case only breaks a tie, with "abc" ahead of "Abc".
  EXPECT_LT(CompareKeys("apple", "Banana", TJKeyCase::Sensitive), 0);
  EXPECT_LT(CompareKeys("abc", "Abc", TJKeyCase::Sensitive), 0);
  EXPECT_EQ(CompareKeys("abc", "ABC", TJKeyCase::Insensitive), 0);
  EXPECT_LT(CompareKeys("ab", "abc", TJKeyCase::Sensitive), 0);
}

}  // namespace
}  // namespace scrivel
