#pragma once
// Open fixture skins and host objects created the way a script's `new` creates them.

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "app/skin_list.h"
#include "hostobjects/host_classes.h"
#include "hostobjects/host_object.h"
#include "script/core/base_engine.h"
#include "script/core/object.h"
#include "script/core/object_factory.h"
#include "skin/skin_form.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace tavolin::testing {

class HostFixture : public ::testing::Test {
 public:
  void SetUp() override {
    EnsureQtApp();
    RegisterHostClasses(engine);
    SetApplicationSkinList(&forms);
  }
  void TearDown() override { SetApplicationSkinList(nullptr); }

  // Writes and opens "<dir>/<name>"; it joins the open skins after those opened before.
  TSkinForm& Open(const std::string& xml, const std::string& name = "s.xml") {
    writeFile(dir / name, xml);
    auto& form = static_cast<TSkinForm&>(forms.Add(std::make_unique<TSkinForm>(dir / name)));
    form.LoadSkin();
    return form;
  }
  void Close(TSkinForm& form) { forms.Remove(&form); }
  std::string Skin(const std::string& name = "s.xml") const { return dir / name; }

  // `new kind`, then `.id = id` and `.skinName = skin`, as the generated script does.
  scrivel::TJObject* Bind(const std::string& kind, const std::string& id, const std::string& skin) {
    scrivel::TJObject* object = New(kind);
    Put(object, "id", scrivel::TJValue::String(id));
    Put(object, "skinName", scrivel::TJValue::String(skin));
    return object;
  }
  scrivel::TJObject* New(const std::string& kind) { return engine.CreateObject(kind, nullptr); }

  static scrivel::TJValue Get(scrivel::TJObject* object, const std::string& name) {
    scrivel::TJValue value;
    object->GetMember(name, scrivel::TJIndexMode::Member, value);
    return value;
  }
  static std::string Text(scrivel::TJObject* object, const std::string& name) { return Get(object, name).ToString().Std(); }
  static std::int32_t Number(scrivel::TJObject* object, const std::string& name) { return Get(object, name).ToInteger(); }
  static void Put(scrivel::TJObject* object, const std::string& name, const scrivel::TJValue& value) {
    object->PutMember(name, value);
  }
  static void Put(scrivel::TJObject* object, const std::string& name, const std::string& text) {
    Put(object, name, scrivel::TJValue::String(text));
  }
  static void Put(scrivel::TJObject* object, const std::string& name, std::int32_t number) {
    Put(object, name, scrivel::TJValue::Integer(number));
  }

  // A w×h picture of one colour at "<dir>/<name>".
  std::string Picture(const std::string& name, int w, int h, QColor colour = Qt::red) {
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    picture.save(QString::fromStdString(dir / name));
    return dir / name;
  }

  TempDir dir;
  scrivel::TJBaseEngine engine;
  TFormList forms;
};

// Runs `action` and gives the error name it raised, or "" when it raised none.
template <class Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const scrivel::EJThrow& error) {
    return error.ErrorName() + ": " + error.Message();
  }
  return "";
}

}  // namespace tavolin::testing
