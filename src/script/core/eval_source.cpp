/*
 * Counts live sources and empties a dying one's tables first.
 */
#include "script/core/eval_source.h"

#include <utility>

namespace scrivel {

std::atomic<std::size_t> TJEvalSource::live_{0};

TJEvalSource::TJEvalSource(std::shared_ptr<TJEvalSource> outer) : outer_(std::move(outer)) {
  live_.fetch_add(1, std::memory_order_relaxed);
}

TJEvalSource::~TJEvalSource() {
  // Runs while tree_ and outer_ still exist.
  tables_.Clear();
  live_.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace scrivel
