/*
 * Supplies the texts that raisers pass to EJThrow and that, except for kThrow, ExecCatch binds to
 * the script's catch variable, so altering one breaks scripts that compare against it.
 */
#pragma once
// Error names shared by the engine and the library: scripts test them in `catch`, so every
// raiser uses these constants.

namespace scrivel::errors {

// EvalTypeof swallows this and kKeyError, so typeof on an undefined variable or a missing key
// still gives a type name instead of failing.
inline constexpr const char* kNameError = "ENameError";
inline constexpr const char* kTypeError = "ETypeError";
inline constexpr const char* kKeyError = "EKeyError";
inline constexpr const char* kCallError = "ECallError";
inline constexpr const char* kSyntaxError = "ESyntaxError";
// Marks a script's own throw statement: ExecCatch then binds the thrown value, not this text.
inline constexpr const char* kThrow = "EThrow";
inline constexpr const char* kIndexError = "EIndexError";
inline constexpr const char* kConvertError = "EConvertError";
inline constexpr const char* kRecursionError = "ERecursionError";
inline constexpr const char* kFileError = "EFileError";
inline constexpr const char* kStringsError = "EStringsError";
inline constexpr const char* kStringError = "EStringError";
inline constexpr const char* kStringListError = "EStringListError";
inline constexpr const char* kRangeError = "ERangeError";
inline constexpr const char* kOutOfMemory = "EOutOfMemory";
inline constexpr const char* kDirectoryError = "EDirectoryError";
inline constexpr const char* kInOutError = "EInOutError";
inline constexpr const char* kIniError = "EIniError";
inline constexpr const char* kFileCreateError = "EFCreateError";
inline constexpr const char* kWin32Error = "EWin32Error";
inline constexpr const char* kCrcError = "ECRCError";
inline constexpr const char* kBase64Error = "EBase64Error";

}  // namespace scrivel::errors
