/*
 * Keeps one engine factory for the whole program in a function-local static, constructed on first
 * use.
 */
#include "skin/skin_engine.h"

namespace tavolin {
namespace {

TSkinEngineFactory& Factory() {
  static TSkinEngineFactory factory;
  return factory;
}

}  // namespace

void SetSkinEngineFactory(TSkinEngineFactory factory) { Factory() = std::move(factory); }
const TSkinEngineFactory& SkinEngineFactory() { return Factory(); }

}  // namespace tavolin
