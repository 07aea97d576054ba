#pragma once
// Wide strings of native calls: the platform's wchar_t strings (UTF-32 on Linux), from
// and to code-page texts.

#include <string>
#include <string_view>

namespace scrivel::automation {

std::wstring ToWide(std::string_view native);
// The zero-terminated wide string at `text`; empty for null.
std::string FromWide(const wchar_t* text);

}  // namespace scrivel::automation
