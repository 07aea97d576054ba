#pragma once
// Struct: a zero-filled byte buffer with named, typed members laid out one after another
// without padding, handed to native functions by address. Members holding addresses
// (strings, pointers) are pointer-sized.

#include <cstdint>
#include <string>
#include <vector>

#include "script/core/object.h"

namespace scrivel {

namespace errors {
inline constexpr const char* kStructError = "EStructError";
}  // namespace errors

class TJStructObject : public TJObject {
 public:
  enum class MemberType : std::uint8_t { CharArray, Char, Short, Long, Bool, Int64, Float, Double, String, WideString, Pointer };

  // (definitions...): as define when any are given.
  TJStructObject(TJBaseEngine* engine, TJValueList* args);
  ~TJStructObject() override;
  static constexpr bool kHasGlobalInstance = false;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  bool GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs = nullptr) override;
  bool SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs = nullptr) override;
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  void PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) override;
  // The raw buffer: what a native call receives for "s".
  TJString ToString(const TJValue* arg = nullptr) override;
  bool IsArray() override { return true; }
  std::int32_t GetLength() override { return static_cast<std::int32_t>(members_.size()); }
  void GetItem(std::int32_t index, TJValue& out) override;
  void ReleaseHeldValues() override;

  // The buffer the members live in; its address stays until define or clear.
  char* Buffer() noexcept { return buffer_.data(); }
  // Writes the current buffer addresses of the Structs that string members hold (theirs
  // move when they are defined again), down to nested ones; before a native call.
  void RefreshNestedAddresses(int depth = 0);
  std::size_t Size() const noexcept { return buffer_.size(); }
  // "name : type (size)" lines, a rule, then the totals.
  std::string Describe() const;

 private:
  struct Member {
    TJString name;
    MemberType type;
    std::size_t size;
    std::size_t offset;
    std::string kept;           // the text a string member points at
    std::wstring keptWide;      // the text a wide-string member points at
    TJStructObject* nested = nullptr;  // the Struct a string member points at (one reference)
  };

  void Define(TJValueList* args);
  void Clear();
  Member* FindMember(const TJString& name);
  // Member i, negative counting from the end; null outside.
  Member* MemberAt(std::int32_t index);
  TJValue Read(const Member& m) const;
  void Write(Member& m, const TJValue& v);
  void Unhold(Member& m);
  std::int32_t Length() const { return static_cast<std::int32_t>(members_.size()); }

  void DoDefine(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void DoSizeOf(TJValueList* args, TJValue& result);
  void DoDescribe(TJValueList* args, TJValue& result);

  std::vector<Member> members_;
  std::string buffer_;
};

}  // namespace scrivel
