#pragma once
// The caster: gives the wrapper of a Qt-side object, the one it already has or a new
// base wrapper of the most specific class it belongs to. Programs may add factories;
// the last added is asked first.

#include <QObject>

#include <functional>

namespace scrivel {
class TJBaseEngine;
class TJObject;
}  // namespace scrivel

namespace scrivel::gui::vcl {

using TVclWrapperFactory = std::function<TJObject*(QObject* object, TJBaseEngine* engine)>;

void AddWrapperFactory(TVclWrapperFactory factory);
// None for none.
TJObject* CastObject(QObject* object, TJBaseEngine* engine);

}  // namespace scrivel::gui::vcl
