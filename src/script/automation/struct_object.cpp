/*
 * Gives scripts a structure laid out in memory for native code. Define parses "name:type" texts
 * into members with offsets into one byte buffer, and reads and writes by name or index then go
 * straight to those bytes, so changes made by native code are seen at the next read. String
 * members hold only an address in the buffer; the text or nested struct behind it is kept alive by
 * the member. Defining or clearing drops all members and the buffer together.
 */
#include "script/automation/struct_object.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "script/automation/native_buffer.h"
#include "script/automation/wide_text.h"

namespace scrivel {
namespace {

using MemberType = TJStructObject::MemberType;

// The result is a view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// At most nine digits are accepted, so the sum stays below 1,000,000,000 and cannot overflow. Zero
// is refused. n may hold a partial number after a failure, so it counts only when the result is
// true.
bool ParseCount(std::string_view text, std::size_t& n) {
  if (text.empty() || text.size() > 9) return false;
  n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n > 0;
}

// The type of a type text and its size; raises for a letter outside the table.
MemberType ParseType(std::string_view text, std::size_t& size) {
  // A plain number is a character array of that many bytes: "16" means 16. "0" fails here and then
  // raises below, as no letter matches it. The text must not be empty, which Define checks first.
  if (ParseCount(text, size)) return MemberType::CharArray;
  // Only the first letter decides, in either case, so "long" is the same as "l".
  char letter = text.front();
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  struct Entry {
    char letter;
    MemberType type;
    std::size_t size;
  };
  static constexpr Entry entries[] = {
      {'c', MemberType::Char, 1},       {'t', MemberType::Short, 2},
      {'l', MemberType::Long, 4},       {'u', MemberType::Long, 4},
      {'h', MemberType::Pointer, sizeof(void*)}, {'p', MemberType::Pointer, sizeof(void*)},
      {'b', MemberType::Bool, 4},       {'i', MemberType::Int64, 8},
      {'f', MemberType::Float, 4},      {'d', MemberType::Double, 8},
      {'s', MemberType::String, sizeof(void*)}, {'w', MemberType::WideString, sizeof(void*)},
  };
  for (const Entry& e : entries) {
    if (e.letter == letter) {
      size = e.size;
      return e.type;
    }
  }
  throw EJThrow(errors::kStructError, "member type error");
}

template <class T>
T Load(const char* at) {
  // Members are packed without padding and may start at odd offsets, where reading through a typed
  // pointer would be undefined; memcpy works at any address.
  T v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

template <class T>
void Store(char* at, T v) {
  // Writes as many bytes as T has, so callers must pass exactly the member's type. A wider one
  // would run into the next member.
  std::memcpy(at, &v, sizeof v);
}

}  // namespace

TJStructObject::TJStructObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Struct");
  if (ArgCount(args) > 0) Define(args);
}

TJStructObject::~TJStructObject() {
  for (Member& m : members_) Unhold(m);
}

const TJPropertyTable* TJStructObject::Properties() const {
  using T = TJStructObject;
  static const TJPropertyTable table{prop::Integer<T>("length", &T::Length)};
  return &table;
}

const TJMethodTable* TJStructObject::Methods() const {
  using T = TJStructObject;
  static const TJMethodTable table{{
                                       {"define", &T::DoDefine},
                                       {"clear", &T::DoClear},
                                       {"sizeOf", &T::DoSizeOf},
                                       {"toString", &T::DoDescribe},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJStructObject::Unhold(Member& m) {
  // Setting nested to null makes a second call harmless, for example from the destructor after
  // ReleaseHeldValues.
  if (m.nested) m.nested->Release();
  m.nested = nullptr;
}

// The nested references are counted by hand, so they must be released before the members that hold
// them disappear.
void TJStructObject::Clear() {
  for (Member& m : members_) Unhold(m);
  members_.clear();
  buffer_.clear();
  ClearMembers();
}

// Each argument adds one member directly behind the previous one: "id:l", "tag:8", "x:d" get the
// offsets 0, 4 and 12, and the buffer has 20 bytes. After an error in any argument the struct is
// left empty, not half defined.
void TJStructObject::Define(TJValueList* args) {
  Clear();
  if (ArgCount(args) == 0) throw EJThrow(errors::kStructError, "need member type");
  std::size_t offset = 0;
  for (std::size_t i = 0; i < args->Count(); ++i) {
    const TJString text = args->Get(i).ToString();
    const std::string_view definition = text.View();
    const std::size_t colon = definition.find(':');
    // Without a colon there is no type text, which is an error like an empty type.
    const std::string_view typeText = colon == std::string_view::npos ? std::string_view() : Trim(definition.substr(colon + 1));
    if (typeText.empty()) {
      Clear();
      throw EJThrow(errors::kStructError, "need member type");
    }
    Member m;
    try {
      m.type = ParseType(typeText, m.size);
    } catch (...) {
      Clear();
      throw;
    }
    const std::string_view name = Trim(definition.substr(0, colon));
    // Unnamed members are named after their position, counted from zero: ":l" as the third
    // argument becomes "__2".
    m.name = name.empty() ? TJString("__" + std::to_string(i)) : TJString(std::string(name));
    m.offset = offset;
    offset += m.size;
    members_.push_back(std::move(m));
  }
  // Allocated once the total size is known, all zero, so numbers start as 0 and addresses as null.
  buffer_.assign(offset, '\0');
  for (const Member& m : members_) DefineMember(m.name, TJValue());
}

// With duplicate names the first member is found; the later ones can be reached only by index.
TJStructObject::Member* TJStructObject::FindMember(const TJString& name) {
  for (Member& m : members_)
    if (m.name == name) return &m;
  return nullptr;
}

TJStructObject::Member* TJStructObject::MemberAt(std::int32_t index) {
  const auto n = static_cast<std::int32_t>(members_.size());
  // Negative indexes count from the end: with three members -1 means the last one, while -4 is
  // still negative after the addition and finds nothing.
  if (index < 0) index += n;
  if (index < 0 || index >= n) return nullptr;
  return &members_[static_cast<std::size_t>(index)];
}

TJValue TJStructObject::Read(const Member& m) const {
  const char* at = buffer_.data() + m.offset;
  switch (m.type) {
    // An array that native code filled to its last byte has no terminating zero, so the length is
    // limited to the member's size.
    case MemberType::CharArray: return TJValue::String(TJString(std::string(at, strnlen(at, m.size))));
    case MemberType::Char: return TJValue::Integer(static_cast<unsigned char>(*at));
    case MemberType::Short: return TJValue::Integer(Load<std::int16_t>(at));
    case MemberType::Long: return TJValue::Integer(Load<std::int32_t>(at));
    case MemberType::Bool: return TJValue::Bool(Load<std::int32_t>(at) != 0);
    // Whole numbers beyond 2^53 lose their lowest digits in the double.
    case MemberType::Int64: return TJValue::Double(static_cast<double>(Load<std::int64_t>(at)));
    case MemberType::Float: return TJValue::Double(Load<float>(at));
    case MemberType::Double: return TJValue::Double(Load<double>(at));
    case MemberType::Pointer: {
      return WholeNumber(Load<std::intptr_t>(at));
    }
    case MemberType::String: {
      // A struct assigned earlier comes back as the object itself. Otherwise the address is
      // followed, so it must be null or point to zero-terminated text, even when native code has
      // stored it.
      if (m.nested) return TJValue::Object(m.nested);
      const char* text = Load<const char*>(at);
      return TJValue::String(TJString(text ? std::string(text) : std::string()));
    }
    case MemberType::WideString: return TJValue::String(TJString(automation::FromWide(Load<const wchar_t*>(at))));
  }
  return {};
}

void TJStructObject::Write(Member& m, const TJValue& v) {
  char* at = buffer_.data() + m.offset;
  switch (m.type) {
    case MemberType::CharArray: {
      // Clears the whole array first, so nothing of a longer earlier text remains.
      std::memset(at, 0, m.size);
      if (v.IsUndefined() || v.IsNull()) break;
      const TJString text = v.ToString();
      // The last byte always stays zero: an array of 8 takes at most 7 bytes of text, and longer
      // text is cut.
      std::memcpy(at, text.View().data(), std::min(text.View().size(), m.size - 1));
      break;
    }
    case MemberType::Char: *at = static_cast<char>(v.ToChar()); break;
    case MemberType::Short: Store(at, static_cast<std::int16_t>(v.ToInteger())); break;
    case MemberType::Long:
    case MemberType::Bool: Store(at, v.ToInteger()); break;
    case MemberType::Int64: Store(at, RoundToInt64(v.ToNumber())); break;
    case MemberType::Float: Store(at, static_cast<float>(v.ToNumber())); break;
    case MemberType::Double: Store(at, v.ToNumber()); break;
    case MemberType::Pointer: Store(at, static_cast<std::intptr_t>(RoundToInt64(v.ToNumber()))); break;
    case MemberType::String: {
      // Must come first: if text replaces a struct, a remaining nested pointer would make Read
      // return the old struct.
      Unhold(m);
      const char* address = nullptr;
      if (auto* nested = v.IsObject() ? dynamic_cast<TJStructObject*>(v.ObjectValue()) : nullptr) {
        m.nested = nested;
        // The reference keeps the nested buffer alive while its address is stored here.
        m.nested->AddRef();
        address = nested->Buffer();
      } else if (!v.IsUndefined() && !v.IsNull()) {
        // The member owns the text, so the address is valid until its next assignment. members_
        // does not grow after Define, so even short text held inside the string object does not
        // move.
        m.kept = v.ToString().Std();
        address = m.kept.c_str();
      }
      Store(at, address);
      break;
    }
    case MemberType::WideString: {
      const wchar_t* address = nullptr;
      if (!v.IsUndefined() && !v.IsNull()) {
        m.keptWide = automation::ToWide(v.ToString().View());
        address = m.keptWide.c_str();
      }
      Store(at, address);
      break;
    }
  }
  // Gives the base object the assigned value under the same name; Read still takes its answer from
  // the buffer.
  DefineMember(m.name, v);
}

bool TJStructObject::GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs) {
  if (const Member* m = FindMember(name)) {
    out = Read(*m);
    return true;
  }
  return TJObject::GetValue(name, out, indexArgs);
}

bool TJStructObject::SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs) {
  if (Member* m = FindMember(name)) {
    Write(*m, value);
    return true;
  }
  return TJObject::SetValue(name, value, indexArgs);
}

bool TJStructObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  if (key.IsInteger()) {
    // An index outside the members falls through to the base object, like a key that is no
    // integer.
    if (const Member* m = MemberAt(key.IntValue())) {
      out = Read(*m);
      return true;
    }
  }
  return TJObject::GetIndexedValue(key, out, indexArgs);
}

void TJStructObject::PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) {
  if (key.IsInteger()) {
    if (Member* m = MemberAt(key.IntValue())) return Write(*m, value);
  }
  TJObject::PutIndexedValue(key, value, indexArgs);
}

// A nested struct that is defined again may get a new buffer, which leaves the address stored here
// out of date. The inner structs are refreshed first, then the current address of each is stored.
void TJStructObject::RefreshNestedAddresses(int depth) {
  // Structs holding each other in a ring are refreshed to a bounded depth.
  constexpr int kMaxDepth = 16;
  if (depth > kMaxDepth) return;
  for (Member& m : members_) {
    if (!m.nested) continue;
    m.nested->RefreshNestedAddresses(depth + 1);
    Store(buffer_.data() + m.offset, static_cast<const char*>(m.nested->Buffer()));
  }
}

// Gives the raw bytes of the buffer, whereas the script method "toString" is bound to DoDescribe
// and returns the readable listing.
TJString TJStructObject::ToString(const TJValue*) { return TJString(buffer_); }

void TJStructObject::GetItem(std::int32_t index, TJValue& out) {
  const Member* m = MemberAt(index);
  out = m ? Read(*m) : TJValue();
}

void TJStructObject::ReleaseHeldValues() {
  // Dropping the nested references also breaks a ring of structs that hold each other, whose
  // counts would otherwise never reach zero.
  for (Member& m : members_) Unhold(m);
  TJObject::ReleaseHeldValues();
}

// One line for each member, such as "id : long (4)", then a rule and the totals. A string member
// shows as "struct" while it holds one.
std::string TJStructObject::Describe() const {
  std::string out;
  for (const Member& m : members_) {
    std::string type;
    switch (m.type) {
      case MemberType::CharArray: type = "char[" + std::to_string(m.size) + "]"; break;
      case MemberType::Char: type = "char"; break;
      case MemberType::Short: type = "short"; break;
      case MemberType::Long: type = "long"; break;
      case MemberType::Bool: type = "bool"; break;
      case MemberType::Int64: type = "int64"; break;
      case MemberType::Float: type = "float"; break;
      case MemberType::Double: type = "double"; break;
      case MemberType::Pointer: type = "pointer"; break;
      case MemberType::String: type = m.nested ? "struct" : "string"; break;
      case MemberType::WideString: type = "widestring"; break;
    }
    out += m.name.Std() + " : " + type + " (" + std::to_string(m.size) + ")\r\n";
  }
  out += std::string(24, '-') + "\r\n";
  out += std::to_string(members_.size()) + "members / " + std::to_string(buffer_.size()) + "bytes";
  return out;
}

void TJStructObject::DoDefine(TJValueList* args, TJValue& result) {
  Define(args);
  // Returning the struct itself lets a script chain further calls.
  result.SetObject(this);
}

void TJStructObject::DoClear(TJValueList*, TJValue& result) {
  Clear();
  result.SetObject(this);
}

void TJStructObject::DoSizeOf(TJValueList*, TJValue& result) { result.SetInteger(static_cast<std::int32_t>(buffer_.size())); }

void TJStructObject::DoDescribe(TJValueList*, TJValue& result) { result.SetString(TJString(Describe())); }

}  // namespace scrivel
