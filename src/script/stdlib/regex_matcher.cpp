#include "script/stdlib/regex_matcher.h"

#include <algorithm>
#include <optional>

#include "script/core/byte_string.h"
#include "script/stdlib/pcre2_library.h"

namespace scrivel {
namespace {

// Generous for real patterns, yet a runaway backtrack ends within a fraction of a second.
constexpr std::uint32_t kMatchLimit = 10'000'000;
constexpr std::uint32_t kDepthLimit = 250'000;
constexpr std::uint32_t kHeapLimitKiB = 64 * 1024;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 8 * 1024 * 1024;

// The engine runs on one thread; every matcher of that thread shares one JIT stack.
pcre2_jit_stack* jitStack(const TPcre2Library& pcre) {
  struct Holder {
    const TPcre2Library& pcre;
    pcre2_jit_stack* stack = pcre.pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
    ~Holder() { pcre.pcre2_jit_stack_free(stack); }
  };
  static thread_local Holder holder{pcre};
  return holder.stack;
}

std::size_t skipClass(std::string_view pattern, std::size_t i) {
  // i is at "["; a "]" right after "[" or "[^" is a member, not the end.
  std::size_t k = i + 1;
  if (k < pattern.size() && pattern[k] == '^') ++k;
  if (k < pattern.size() && pattern[k] == ']') ++k;
  for (; k < pattern.size() && pattern[k] != ']'; ++k)
    if (pattern[k] == '\\') ++k;
  return k < pattern.size() ? k + 1 : pattern.size();
}

// Our syntax in PCRE2's terms. The modifier letter "g" switches greediness (on: greedy,
// the default); PCRE2 spells the inverse as "U", so "(?-g)" becomes "(?U)" and "(?g)"
// becomes "(?-U)". Of PCRE2's other "(?" groups only the comment "(?#...)" belongs to the
// language: non-capturing groups, look-arounds, named and atomic groups are unrecognised
// modifiers, and the pattern does not compile (nullopt).
std::optional<std::string> translateSyntax(std::string_view pattern) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\\') {
      // "\Z" is the very end of the input, which PCRE2 spells "\z".
      out.append(pattern.substr(i, 2) == "\\Z" ? "\\z" : pattern.substr(i, 2));
      i += 2;
      continue;
    }
    if (c == '[') {
      const std::size_t end = skipClass(pattern, i);
      out.append(pattern.substr(i, end - i));
      i = end;
      continue;
    }
    const std::size_t close = pattern.find(')', i);
    if (c == '(' && pattern.substr(i, 2) == "(?" && close != std::string_view::npos &&
        close > i + 2 && pattern.substr(i + 2, close - i - 2).find_first_not_of("imsgx-") == std::string_view::npos) {
      std::string on, off;
      bool negate = false;
      for (char m : pattern.substr(i + 2, close - i - 2)) {
        if (m == '-') negate = true;
        else if (m == 'g') (negate ? on : off) += 'U';
        else (negate ? off : on) += m;
      }
      if (!on.empty() || !off.empty()) out += "(?" + on + (off.empty() ? "" : "-" + off) + ")";
      i = close + 1;
      continue;
    }
    if (c == '(' && pattern.substr(i, 2) == "(?" && pattern.substr(i, 3) != "(?#") return std::nullopt;
    out += c;
    ++i;
  }
  return out;
}

// The bytes a pattern matches when it holds no character with a meaning of its own (no
// escape, class, group, repetition, alternation, anchor or dot), so that it can only match
// itself; case-insensitive matching of letters is left to the engine.
std::optional<std::string> literalOf(std::string_view pattern, RegexFlags flags) {
  if (pattern.empty() || pattern.find_first_of("\\^$.|?*+()[]{}") != std::string_view::npos) return std::nullopt;
  if (hasFlag(flags, RegexFlags::IgnoreCase) &&
      std::any_of(pattern.begin(), pattern.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }))
    return std::nullopt;
  return std::string(pattern);
}

}  // namespace

struct RegexMatcher::Compiled {
  Compiled(const TPcre2Library& library, pcre2_code* compiled)
      : pcre(library),
        code(compiled),
        data(pcre.pcre2_match_data_create_from_pattern(compiled, nullptr)),
        context(pcre.pcre2_match_context_create(nullptr)) {
    pcre.pcre2_set_match_limit(context, kMatchLimit);
    pcre.pcre2_set_depth_limit(context, kDepthLimit);
    pcre.pcre2_set_heap_limit(context, kHeapLimitKiB);
    pcre.pcre2_jit_stack_assign(context, nullptr, jitStack(pcre));
  }
  ~Compiled() {
    pcre.pcre2_match_data_free(data);
    pcre.pcre2_match_context_free(context);
    pcre.pcre2_code_free(code);
  }
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;

  const TPcre2Library& pcre;
  pcre2_code* code;
  pcre2_match_data* data;
  pcre2_match_context* context;
};

std::string_view RegexMatch::text(std::string_view subject, std::size_t n) const {
  const Span s = group(n);
  if (!s.matched() || s.end > subject.size() || s.begin > s.end) return {};
  return subject.substr(s.begin, s.end - s.begin);
}

RegexMatcher::RegexMatcher(std::string_view pattern, RegexFlags flags) {
  std::uint32_t options = PCRE2_DOTALL;
  if (hasFlag(flags, RegexFlags::IgnoreCase)) options |= PCRE2_CASELESS;
  if (hasFlag(flags, RegexFlags::Multiline))
    options |= PCRE2_MULTILINE;
  else
    options |= PCRE2_DOLLAR_ENDONLY;  // "$" is the end of the input, not before a final break

  const std::optional<std::string> translated = translateSyntax(pattern);
  if (!translated) {
    error_ = "unrecognised modifier after (?";
    return;
  }
  std::string loadError;
  const TPcre2Library* pcre = Pcre2Library(loadError);
  if (!pcre) {
    error_ = "regular expressions are not available: " + loadError;
    return;
  }
  pcre2_compile_context* compileContext = pcre->pcre2_compile_context_create(nullptr);
  pcre->pcre2_set_newline(compileContext, PCRE2_NEWLINE_ANYCRLF);
  int errorCode = 0;
  PCRE2_SIZE errorOffset = 0;
  pcre2_code* code = pcre->pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated->data()), translated->size(),
                                         options, &errorCode, &errorOffset, compileContext);
  pcre->pcre2_compile_context_free(compileContext);
  if (code == nullptr) {
    PCRE2_UCHAR message[256];
    pcre->pcre2_get_error_message(errorCode, message, sizeof message);
    error_ = reinterpret_cast<const char*>(message);
    return;
  }
  pcre->pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when unavailable
  compiled_ = std::make_unique<Compiled>(*pcre, code);
  literal_ = literalOf(pattern, flags);
}

RegexMatcher::~RegexMatcher() = default;

bool RegexMatcher::search(std::string_view subject, std::size_t from, RegexMatch& match) const {
  if (!compiled_ || from > subject.size()) return false;
  if (literal_) {
    const std::size_t at = FindBytes(subject, *literal_, from);
    if (at == std::string_view::npos) return false;
    match.spans_.assign(1, RegexMatch::Span{at, at + literal_->size()});
    return true;
  }
  const TPcre2Library& pcre = compiled_->pcre;
  const int rc = pcre.pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                                  from, 0, compiled_->data, compiled_->context);
  if (rc <= 0) return false;  // no match, a limit reached, or any other matcher error
  const PCRE2_SIZE* ovector = pcre.pcre2_get_ovector_pointer(compiled_->data);
  match.spans_.assign(static_cast<std::size_t>(rc), RegexMatch::Span{});
  for (std::size_t i = 0; i < static_cast<std::size_t>(rc); ++i)
    if (ovector[2 * i] != PCRE2_UNSET) match.spans_[i] = {ovector[2 * i], ovector[2 * i + 1]};
  return true;
}

}  // namespace scrivel
