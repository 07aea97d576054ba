#pragma once
// The syntax tree and function tables of one evaluated text. Every function made from the
// text shares ownership, so the text's nodes live exactly as long as something can still
// run them, instead of until the next compile.

#include <atomic>
#include <cstddef>
#include <memory>

#include "script/core/ast.h"
#include "script/core/symbol_table.h"

namespace scrivel {

class TJEvalSource {
 public:
  // `outer`: the source of the code that evaluated the text, whose tables the text's
  // scope chain reaches.
  explicit TJEvalSource(std::shared_ptr<TJEvalSource> outer);
  ~TJEvalSource();
  TJEvalSource(const TJEvalSource&) = delete;
  TJEvalSource& operator=(const TJEvalSource&) = delete;

  TJSyntaxTree& Tree() noexcept { return tree_; }
  TJFunctionTables& Tables() noexcept { return tables_; }

  // Sources alive in the process.
  static std::size_t LiveCount() noexcept { return live_.load(std::memory_order_relaxed); }

 private:
  // Declared first so that it goes last: this source's tables lead into it.
  std::shared_ptr<TJEvalSource> outer_;
  TJSyntaxTree tree_;
  TJFunctionTables tables_;
  static std::atomic<std::size_t> live_;
};

}  // namespace scrivel
