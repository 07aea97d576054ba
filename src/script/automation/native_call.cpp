/*
 * Loads shared libraries and calls their exports on behalf of scripts through libffi. The
 * constructor of TNativeCall turns the parameter, flag and result letters into libffi types and
 * prepares the call description once. Each Call then converts the script's arguments into slots,
 * runs the export, copies changed data back into the script's objects and converts the result by
 * its letter. A call shares ownership of its library, so the export's address stays mapped for as
 * long as the call object exists.
 */
#include "script/automation/native_call.h"

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "script/automation/ffi_library.h"
#include "script/automation/native_buffer.h"
#include "script/automation/variant_conversion.h"
#include "script/automation/wide_text.h"
#include "script/core/object.h"
#include "script/core/value_list.h"
#include "script/stdlib/number_object.h"

namespace scrivel {

// ---- library

std::shared_ptr<TNativeLibrary> TNativeLibrary::Open(const std::string& name) {
  // RTLD_NOW resolves the library's undefined functions here, so a missing dependency gives null
  // from Open and does not end the process in the middle of a later call. RTLD_LOCAL keeps its
  // symbols from satisfying those of libraries loaded afterwards.
  void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  return std::shared_ptr<TNativeLibrary>(new TNativeLibrary(handle));
}

// The handle is never null, because Open constructs an object only after dlopen succeeded.
// Addresses obtained from Find become invalid here.
TNativeLibrary::~TNativeLibrary() { dlclose(handle_); }

void* TNativeLibrary::Find(const std::string& symbol) const { return dlsym(handle_, symbol.c_str()); }

// ---- calls

namespace {

// The libffi type of one parameter letter. Null marks an unknown letter, which the constructor
// turns into an invalid call.
ffi_type* ParameterType(const TFfiLibrary& ffi, char letter) {
  switch (letter) {
    case 'c': return ffi.ffi_type_sint8;
    case 't': return ffi.ffi_type_sint16;
    case 'b':
    case 'l': return ffi.ffi_type_sint32;
    case 'u': return ffi.ffi_type_uint32;
    case 'i': return ffi.ffi_type_sint64;
    case 'f': return ffi.ffi_type_float;
    case 'd': return ffi.ffi_type_double;
    case 'h':
    case 'p':
    case 'a':
    case 'k':
    case 's':
    case 'w':
    case '1':
    case '2':
    case '4':
    case '8': return ffi.ffi_type_pointer;
    default: return nullptr;
  }
}

// The flags outrank the result letter: with flag "8" and result "l" the export is called as
// returning a double, and Call converts that to an integer afterwards. A missing or unknown letter
// means void.
ffi_type* ReturnType(const TFfiLibrary& ffi, char letter, const std::string& flags) {
  if (flags.find('8') != std::string::npos) return ffi.ffi_type_double;
  if (flags.find('4') != std::string::npos) return ffi.ffi_type_float;
  switch (letter) {
    case 'd': return ffi.ffi_type_double;
    case 'f': return ffi.ffi_type_float;
    case 'i': return ffi.ffi_type_sint64;
    case 'c': return ffi.ffi_type_sint8;
    case 't': return ffi.ffi_type_sint16;
    case 'b':
    case 'l':
    case 'u': return ffi.ffi_type_sint32;
    case 'h':
    case 'p':
    case 'a':
    case 'k':
    case 's':
    case 'w': return ffi.ffi_type_pointer;
    default: return ffi.ffi_type_void;
  }
}

const TFfiLibrary& loadedFfi() {
  std::string error;
  const TFfiLibrary* ffi = FfiLibrary(error);
  if (!ffi) throw EJThrow(errors::kDynaCallError, "native calls are not available: " + error);
  return *ffi;
}

// Letters whose argument needs a PointedAt entry. The range also covers "3", "5", "6" and "7", but
// ParameterType knows none of these, so they never reach a call.
bool PassesAddress(char letter) { return letter == 's' || letter == 'w' || (letter >= '1' && letter <= '8'); }

union Slot {
  std::int8_t c;
  std::int16_t t;
  std::int32_t l;
  std::uint32_t u;
  std::int64_t i;
  float f;
  double d;
  void* p;
};

// libffi widens small integer results to a full register.
union Result {
  ffi_arg word;
  ffi_sarg signedWord;
  std::int64_t i;
  float f;
  double d;
  void* p;
};

// What one parameter points at while the call runs.
struct PointedAt {
  // Filled only when a script object can be bound as memory; WriteBack after the call brings
  // changes to that object.
  TNativeBuffer buffer;
  std::string text;
  std::wstring wide;
  Slot cell;
};

}  // namespace

// Raises at once when libffi is not available, but only records unknown letters and a failed
// preparation in valid_, which Call reports when the script makes the call.
TNativeCall::TNativeCall(std::shared_ptr<TNativeLibrary> library, void* address, std::string parameters,
                         std::string flags, std::string result)
    : ffi_(loadedFfi()),
      library_(std::move(library)),
      address_(reinterpret_cast<void (*)()>(address)),
      parameters_(std::move(parameters)),
      result_(result.empty() ? '\0' : result[0]) {
  for (char letter : parameters_) {
    ffi_type* t = ParameterType(ffi_, letter);
    if (!t) valid_ = false;
    if (PassesAddress(letter)) needsStorage_ = true;
    types_.push_back(t ? t : ffi_.ffi_type_sint32);
  }
  returnType_ = ReturnType(ffi_, result_, flags);
  // libffi keeps the pointer to the type array inside cif_, so types_ must be complete here and
  // must not change afterwards.
  if (valid_ && ffi_.ffi_prep_cif(&cif_, FFI_DEFAULT_ABI, static_cast<unsigned>(types_.size()), returnType_,
                                  types_.data()) != FFI_OK)
    valid_ = false;
}

void TNativeCall::Call(TJBaseEngine& engine, TJValueList* args, TJValue& result) {
  if (!valid_) throw EJThrow(errors::kDynaCallError, "arguments flag error");
  const std::size_t n = parameters_.size();
  // Up to 16 parameters need no heap memory for slots; a call with 17 or more uses the vectors.
  constexpr std::size_t kInline = 16;
  Slot inlineSlots[kInline];
  void* inlineValues[kInline];
  std::vector<Slot> heapSlots;
  std::vector<void*> heapValues;
  Slot* slots = inlineSlots;
  void** values = inlineValues;
  if (n > kInline) {
    heapSlots.resize(n);
    heapValues.resize(n);
    slots = heapSlots.data();
    values = heapValues.data();
  }
  // Sized once and never grown, because the slots receive addresses inside these elements: the
  // cell, and possibly the characters of a short string.
  std::vector<PointedAt> pointed(needsStorage_ ? n : 0);

  for (std::size_t k = 0; k < n; ++k) {
    const TJValue& v = ArgOrUndefined(args, k);
    Slot& s = slots[k];
    values[k] = &s;
    const bool absent = v.IsUndefined() || v.IsNull();
    switch (parameters_[k]) {
      case 'c': s.c = static_cast<std::int8_t>(v.ToChar()); break;
      case 't': s.t = static_cast<std::int16_t>(v.ToInteger()); break;
      case 'b':
      case 'l': s.l = v.ToInteger(); break;
      case 'u': s.u = static_cast<std::uint32_t>(v.ToInteger()); break;
      case 'i': s.i = RoundToInt64(v.ToNumber()); break;
      case 'f': s.f = static_cast<float>(v.ToNumber()); break;
      case 'd': s.d = v.ToNumber(); break;
      case 'h':
      case 'p': s.p = reinterpret_cast<void*>(static_cast<std::intptr_t>(RoundToInt64(v.ToNumber()))); break;
      case 'a':
      case 'k': s.p = automation::ServerOf(v).get(); break;
      case 's': {
        if (absent) {
          s.p = nullptr;
        } else if (pointed[k].buffer.Bind(v, TNativeBuffer::kObjects)) {
          s.p = pointed[k].buffer.Data();
        } else {
          // The export works on a copy of the text. Whatever it writes there is dropped after the
          // call; only a bound buffer is written back.
          pointed[k].text = v.ToString().Std();
          s.p = pointed[k].text.data();
        }
        break;
      }
      case 'w':
        if (absent) {
          s.p = nullptr;
        } else {
          pointed[k].wide = automation::ToWide(v.ToString().View());
          s.p = pointed[k].wide.data();
        }
        break;
      default: {  // the cells "1", "2", "4", "8"
        Slot& cell = pointed[k].cell;
        // Clears all eight bytes, so those that a narrower value does not cover are zero.
        cell.i = 0;
        switch (parameters_[k]) {
          case '1': cell.c = static_cast<std::int8_t>(v.ToChar()); break;
          case '2': cell.t = static_cast<std::int16_t>(v.ToInteger()); break;
          case '4': cell.l = v.ToInteger(); break;
          default: cell.i = RoundToInt64(v.ToNumber()); break;
        }
        // Null and undefined reach the export as a null pointer, not as a pointer to a converted
        // value.
        s.p = absent ? nullptr : &cell;
        break;
      }
    }
  }

  // A void export writes nothing here, so the zero remains.
  Result r;
  r.i = 0;
  ffi_.ffi_call(&cif_, address_, &r, values);

  if (needsStorage_) {
    for (std::size_t k = 0; k < n; ++k) {
      const char letter = parameters_[k];
      const TJValue& v = ArgOrUndefined(args, k);
      if (letter == 's') pointed[k].buffer.WriteBack();
      // Only a Number object can take a cell's new value, since the caller still holds the same
      // object afterwards. A plain number is passed in the same way, but the change is lost.
      if (letter < '1' || letter > '8' || !v.IsObject() || v.ObjectValue()->Tag() != TJObjectTag::Number) continue;
      auto* number = static_cast<TJNumberObject*>(v.ObjectValue());
      const Slot& cell = pointed[k].cell;
      switch (letter) {
        // One-byte cells come back unsigned and two-byte cells signed: the byte 0xFF gives 255,
        // while 0xFFFF gives -1.
        case '1': number->SetInt(static_cast<unsigned char>(cell.c)); break;
        case '2': number->SetInt(cell.t); break;
        case '4': number->SetInt(cell.l); break;
        default: number->SetNumber(static_cast<double>(cell.i)); break;
      }
    }
  }

  // The result as the return type delivered it, then by the result letter.
  double floating = 0;
  std::int64_t whole = 0;
  // Chosen by the type actually used for the call and not by the letter, because a flag may have
  // replaced the letter's own type.
  if (returnType_ == ffi_.ffi_type_double) floating = r.d;
  else if (returnType_ == ffi_.ffi_type_float) floating = r.f;
  else if (returnType_ == ffi_.ffi_type_pointer) whole = reinterpret_cast<std::intptr_t>(r.p);
  else if (returnType_ == ffi_.ffi_type_sint64) whole = r.i;
  else if (returnType_ != ffi_.ffi_type_void) whole = static_cast<std::int32_t>(r.signedWord);
  const bool isFloating = returnType_ == ffi_.ffi_type_double || returnType_ == ffi_.ffi_type_float;
  switch (result_) {
    case 'a':
    case 'k': result.SetNull(); break;  // a raw interface address has no server behind it
    // An integer result is cut to 32 bits before the test, so anything above them does not count.
    case 'b': result.SetBool((isFloating ? floating : static_cast<double>(static_cast<std::int32_t>(whole))) != 0); break;
    case 'c':
    case 'l':
    case 't':
    case 'u': result.SetInteger(isFloating ? DoubleToInteger(floating) : static_cast<std::int32_t>(whole)); break;
    case 'h':
    case 'p': result = isFloating ? TJValue::Double(floating) : WholeNumber(whole); break;
    case 'd':
    case 'f': result.SetDouble(isFloating ? floating : static_cast<double>(whole)); break;
    case 'i': result.SetDouble(isFloating ? floating : static_cast<double>(whole)); break;
    case 's': {
      // If a flag made the result floating, there is no pointer to follow and the script gets
      // null. Otherwise the text is copied up to its terminating zero, and the memory remains the
      // library's.
      const char* text = returnType_ == ffi_.ffi_type_pointer ? static_cast<const char*>(r.p) : nullptr;
      if (text) result.SetString(TJString(std::string(text)));
      else result.SetNull();
      break;
    }
    case 'w': {
      const auto* text = returnType_ == ffi_.ffi_type_pointer ? static_cast<const wchar_t*>(r.p) : nullptr;
      if (text) result.SetString(TJString(automation::FromWide(text)));
      else result.SetNull();
      break;
    }
    default: result.SetNull(); break;
  }
}

}  // namespace scrivel
