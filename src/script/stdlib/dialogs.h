#pragma once
// What the dialog functions share: the host's dialog services and the caption rule (a
// missing or empty caption is the application title).

#include <string>

#include "script/core/base_engine.h"
#include "script/core/host_services.h"
#include "script/core/value_list.h"

namespace scrivel {

inline THostServices& hostOf(const TJBaseEngine* engine) {
  static TPlainHostServices plain;
  return engine ? engine->Host() : plain;
}

inline TDialogServices& dialogsOf(const TJBaseEngine* engine) { return hostOf(engine).Dialogs(); }

// ToString of argument `index`, or the application title when that is missing or empty.
inline std::string dialogCaption(const TJBaseEngine* engine, const TJValueList* args, std::size_t index) {
  std::string caption = ArgCount(args) > index ? args->Get(index).ToString().Std() : std::string();
  return caption.empty() ? dialogsOf(engine).ApplicationTitle() : caption;
}

}  // namespace scrivel
