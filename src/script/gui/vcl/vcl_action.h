#pragma once
// TAction: a command shared by buttons and menu items. A client with an action shows the
// action's caption and state, and a click executes the action instead of raising the
// client's own OnClick.

#include <functional>

#include "script/gui/vcl/vcl_component.h"

namespace scrivel::gui::vcl {

class TVclAction : public TVclComponent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TAction")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(bool Checked READ checked WRITE setChecked)
  Q_PROPERTY(bool Enabled READ enabled WRITE setEnabled)
  Q_PROPERTY(bool Visible READ visible WRITE setVisible)
  Q_PROPERTY(QString Hint READ hint WRITE setHint)
  Q_PROPERTY(QString Category READ category WRITE setCategory)
 public:
  using TVclComponent::TVclComponent;
  QString caption() const { return caption_; }
  void setCaption(const QString& v) { caption_ = v; emit changed(); }
  bool checked() const { return checked_; }
  void setChecked(bool v) { checked_ = v; emit changed(); }
  bool enabled() const { return enabled_; }
  void setEnabled(bool v) { enabled_ = v; emit changed(); }
  bool visible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; emit changed(); }
  QString hint() const { return hint_; }
  void setHint(const QString& v) { hint_ = v; emit changed(); }
  QString category() const { return category_; }
  void setCategory(const QString& v) { category_ = v; }

  // Raises OnExecute; false when the action is disabled or nobody handles it.
  bool execute();
  // Raises OnUpdate.
  bool update();

 signals:
  void OnExecute(scrivel::gui::vcl::TVclEvent* event);
  void OnUpdate(scrivel::gui::vcl::TVclEvent* event);
  void changed();

 private:
  QString caption_, hint_, category_;
  bool checked_ = false, enabled_ = true, visible_ = true;
};

// The action of a client (button, tool button, menu item): the client shows the action's
// caption and state whenever they change.
class TVclActionLink {
 public:
  // `sync` shows the action on the client; the connection ends with the client.
  void set(QObject* client, TVclAction* action, std::function<void()> sync);
  TVclAction* action() const { return action_; }

 private:
  QPointer<TVclAction> action_;
  QMetaObject::Connection connection_;
};

}  // namespace scrivel::gui::vcl
