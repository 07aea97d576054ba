// The wrappers of controls, windowed controls and forms.
#include <QDrag>
#include <QMimeData>
#include <QUrl>

#include <fstream>
#include <optional>

#include "script/core/code_page.h"
#include "script/core/engine.h"
#include "script/core/source_file.h"
#include "script/gui/qt_text.h"
#include "script/gui/vcl/vcl_drop_target.h"
#include "script/gui/vcl/vcl_form.h"
#include "script/gui/vcl/vcl_form_file.h"
#include "script/gui/vcl/vcl_wrapper.h"
#include "script/stdlib/global_object.h"

namespace scrivel::gui {
namespace {

// Writes the same "x,y" form that pointArgument reads, so a result of clientToScreen can be passed
// straight to screenToClient.
std::string pointText(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }

// A point from (x, y) arguments or from one "x,y" text.
QPoint pointArgument(TJValueList* args) {
  if (ArgCount(args) >= 2) return QPoint(args->Get(0).ToInteger(), args->Get(1).ToInteger());
  std::string t = ArgOrUndefined(args, 0).ToString().Std();
  std::size_t comma = t.find(',');
  // A text without a comma gives (0, 0). Otherwise atoi stops where the number ends, so "10,20"
  // gives 10 from the start of the text and 20 from just after the comma.
  if (comma == std::string::npos) return QPoint();
  return QPoint(std::atoi(t.c_str()), std::atoi(t.c_str() + comma + 1));
}

}  // namespace

// ---- TJVCLControl

TJVCLControl::TJVCLControl(TJBaseEngine* engine, TJValueList* args) : TJVCLComponent(engine, args) {
  SetClassName("VCLControl");
}

const QMetaObject* TJVCLControl::Accepts() const { return &vcl::TVclControl::staticMetaObject; }

const TJPropertyTable* TJVCLControl::Properties() const {
  using T = TJVCLControl;
  // Built once, on the first call, and chained to the base class's table, so only what this class
  // adds is listed.
  static const TJPropertyTable table{{prop::Object<T>("parent", &T::Parent, &T::SetParent)}, TJVCLComponent::Properties()};
  return &table;
}

const TJMethodTable* TJVCLControl::Methods() const {
  using T = TJVCLControl;
  // refresh shares a method with invalidate, and repaint one with update: the first pair asks for
  // a later paint, the second paints at once.
  static const TJMethodTable table{{
      {"bringToFront", &T::DoBringToFront}, {"clientToScreen", &T::DoClientToScreen},
      {"hasParent", &T::DoHasParent}, {"hide", &T::DoHide}, {"invalidate", &T::DoInvalidate},
      {"perform", &T::DoPerform}, {"refresh", &T::DoInvalidate}, {"repaint", &T::DoUpdate},
      {"screenToClient", &T::DoScreenToClient}, {"sendToBack", &T::DoSendToBack}, {"show", &T::DoShow},
      {"update", &T::DoUpdate}, {"setBounds", &T::DoSetBounds},
  }, TJVCLComponent::Methods()};
  return &table;
}

vcl::TVclControl* TJVCLControl::Control() const { return As<vcl::TVclControl>(); }

TJObject* TJVCLControl::Parent() const {
  TJValue v = Wrap(Control()->parentControl());
  return v.IsObject() ? v.ObjectValue() : nullptr;
}

// A null parent detaches the control, and Qt hides its widget with that. False is returned, with
// nothing changed, for an object that wraps no windowed control and for the control itself.
bool TJVCLControl::SetParent(TJObject* parent) {
  auto* control = Control();
  if (!parent) {
    control->setParentControl(nullptr);
    return true;
  }
  auto* w = dynamic_cast<TJVCLPersistent*>(parent);
  auto* target = w ? qobject_cast<vcl::TVclWinControl*>(w->Attached()) : nullptr;
  if (!target || target == control) return false;
  control->setParentControl(target);
  return true;
}

void TJVCLControl::DoBringToFront(TJValueList*, TJValue& result) {
  // raise() also moves the widget to the end of the parent's child list, so controls() returns it
  // last and the next realign places it after others with the same alignment.
  Control()->widget()->raise();
  result.SetObject(this);
}

void TJVCLControl::DoClientToScreen(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result.SetString(pointText(Control()->widget()->mapToGlobal(pointArgument(args))));
}

void TJVCLControl::DoScreenToClient(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result.SetString(pointText(Control()->widget()->mapFromGlobal(pointArgument(args))));
}

void TJVCLControl::DoHasParent(TJValueList*, TJValue& result) { result.SetBool(Control()->parentControl() != nullptr); }

void TJVCLControl::DoHide(TJValueList*, TJValue& result) {
  Control()->setVisible(false);
  result.SetObject(this);
}

void TJVCLControl::DoShow(TJValueList*, TJValue& result) {
  Control()->setVisible(true);
  result.SetObject(this);
}

void TJVCLControl::DoInvalidate(TJValueList*, TJValue& result) {
  // Qt queues this and merges repeated requests into one paint event, while repaint() in DoUpdate
  // draws before it returns.
  Control()->widget()->update();
  result.SetObject(this);
}

void TJVCLControl::DoUpdate(TJValueList*, TJValue& result) {
  Control()->widget()->repaint();
  result.SetObject(this);
}

// Window messages are a Windows thing: there is nothing to send them to.
void TJVCLControl::DoPerform(TJValueList*, TJValue&) {
  Control();
  Fail("perform is not supported: there are no window messages");
}

void TJVCLControl::DoSendToBack(TJValueList*, TJValue& result) {
  Control()->widget()->lower();
  result.SetObject(this);
}

void TJVCLControl::DoSetBounds(TJValueList* args, TJValue& result) {
  NeedArguments(args, 4);
  Control()->setBounds(args->Get(0).ToInteger(), args->Get(1).ToInteger(), args->Get(2).ToInteger(),
                       args->Get(3).ToInteger());
  result.SetObject(this);
}

// ---- TJVCLWinControl

TJVCLWinControl::TJVCLWinControl(TJBaseEngine* engine, TJValueList* args) : TJVCLControl(engine, args) {
  SetClassName("VCLWinControl");
}

// Defined here, where vcl_drop_target.h is included: the owning pointer dropTarget_ needs the
// complete type to delete its target.
TJVCLWinControl::~TJVCLWinControl() = default;

const QMetaObject* TJVCLWinControl::Accepts() const { return &vcl::TVclWinControl::staticMetaObject; }

const TJPropertyTable* TJVCLWinControl::Properties() const {
  using T = TJVCLWinControl;
  static const TJPropertyTable table{{
      prop::Integer<T>("VisibleDockClientCount", &T::VisibleDockClientCount),
      prop::Integer<T>("ControlCount", &T::ControlCount),
      prop::Int64<T>("handle", &T::Handle),
      prop::Int64<T>("ParentWindow", &T::ParentWindow),
      prop::Boolean<T>("Showing", &T::Showing),
      prop::Boolean<T>("acceptDrop", &T::AcceptDrop, &T::SetAcceptDrop),
  }, TJVCLControl::Properties()};
  return &table;
}

const TJMethodTable* TJVCLWinControl::Methods() const {
  using T = TJVCLWinControl;
  static const TJMethodTable table{{
      {"canFocus", &T::DoCanFocus}, {"containsControl", &T::DoContainsControl},
      {"controlAtPos", &T::DoControlAtPos}, {"disableAlign", &T::DoDisableAlign},
      {"enableAlign", &T::DoEnableAlign}, {"findChildControl", &T::DoFindChildControl},
      {"flipChildren", &T::DoFlipChildren}, {"focused", &T::DoFocused},
      {"handleAllocated", &T::DoHandleAllocated}, {"handleNeeded", &T::DoHandleAllocated},
      {"realign", &T::DoRealign}, {"scaleBy", &T::DoScaleBy}, {"scrollBy", &T::DoScrollBy},
      {"setFocus", &T::DoSetFocus}, {"controls", &T::DoControls},
  }, TJVCLControl::Methods()};
  return &table;
}

vcl::TVclWinControl* TJVCLWinControl::WinControl() const { return As<vcl::TVclWinControl>(); }

std::int32_t TJVCLWinControl::ControlCount() const { return static_cast<std::int32_t>(WinControl()->controls().size()); }

// The X window id (0 until the window system made one).
std::int64_t TJVCLWinControl::Handle() const {
  QWidget* w = WinControl()->widget();
  // winId() would create a native window by itself, so the attribute is tested first and reading
  // the property changes nothing.
  return w->testAttribute(Qt::WA_WState_Created) ? static_cast<std::int64_t>(w->winId()) : 0;
}

std::int64_t TJVCLWinControl::ParentWindow() const {
  QWidget* up = WinControl()->widget()->parentWidget();
  // The id is that of the top-level window above the control, not of the direct parent; 0 means no
  // parent or no window yet.
  return up && up->testAttribute(Qt::WA_WState_Created) ? static_cast<std::int64_t>(up->window()->winId()) : 0;
}

// True only when the ancestors are shown as well, unlike Visible, which keeps what the script set.
bool TJVCLWinControl::Showing() const { return WinControl()->widget()->isVisible(); }

void TJVCLWinControl::SetAcceptDrop(bool on) {
  // The wrapper owns the target, which ends with it or when the property is turned off. Setting
  // true twice keeps the first one.
  if (on && !dropTarget_) dropTarget_ = std::make_unique<TVclDropTarget>(WinControl()->widget(), this);
  if (!on) dropTarget_.reset();
}

void TJVCLWinControl::DoCanFocus(TJValueList*, TJValue& result) {
  QWidget* w = WinControl()->widget();
  result.SetBool(w->isEnabled() && w->isVisible() && w->focusPolicy() != Qt::NoFocus);
}

void TJVCLWinControl::DoContainsControl(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* other = WrappedObject<vcl::TVclControl>(args->Get(0));
  // Counts at any depth, so a control in a panel inside this one is contained; the control itself
  // is not. An argument that wraps no control gives false.
  result.SetBool(other && WinControl()->widget()->isAncestorOf(other->widget()));
}

void TJVCLWinControl::DoControlAtPos(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  QWidget* client = WinControl()->clientWidget();
  // childAt returns the deepest visible widget at the point, in client coordinates. The loop
  // climbs from there to the direct child, so a hit on a button inside a panel gives the panel.
  QWidget* hit = client->childAt(pointArgument(args));
  while (hit && hit->parentWidget() != client) hit = hit->parentWidget();
  result = hit ? Wrap(vcl::componentOf(hit)) : TJValue::Null();
}

void TJVCLWinControl::DoDisableAlign(TJValueList*, TJValue& result) {
  // Lets a script move many children without a layout after each one; enableAlign then lays them
  // out once.
  WinControl()->setAlignDisabled(true);
  result.SetObject(this);
}

void TJVCLWinControl::DoEnableAlign(TJValueList*, TJValue& result) {
  WinControl()->setAlignDisabled(false);
  result.SetObject(this);
}

void TJVCLWinControl::DoFindChildControl(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  const QString name = toQt(args->Get(0).ToString().View());
  // Null stands unless a direct child matches; deeper ones are not searched. Case is ignored and
  // the first match wins.
  result.SetNull();
  for (vcl::TVclControl* c : WinControl()->controls()) {
    if (c->objectName().compare(name, Qt::CaseInsensitive) == 0) {
      result = Wrap(c);
      return;
    }
  }
}

// Mirrors the children's places from left to right.
void TJVCLWinControl::DoFlipChildren(TJValueList*, TJValue& result) {
  const int width = WinControl()->clientWidget()->width();
  // In a client area 200 wide, a child at 10 and 50 wide moves to 200 - 10 - 50 = 140. setLeft
  // ends in a realign, which returns aligned children to their edges.
  for (vcl::TVclControl* c : WinControl()->controls()) c->setLeft(width - c->left() - c->width());
  result.SetObject(this);
}

void TJVCLWinControl::DoFocused(TJValueList*, TJValue& result) { result.SetBool(WinControl()->widget()->hasFocus()); }

void TJVCLWinControl::DoHandleAllocated(TJValueList*, TJValue& result) {
  result.SetBool(WinControl()->widget()->testAttribute(Qt::WA_WState_Created));
}

void TJVCLWinControl::DoRealign(TJValueList*, TJValue& result) {
  WinControl()->realign();
  result.SetObject(this);
}

void TJVCLWinControl::DoScaleBy(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  const int m = args->Get(0).ToInteger(), d = args->Get(1).ToInteger();
  if (d == 0) Fail("division by zero");
  for (vcl::TVclControl* c : WinControl()->controls()) {
    // Multiplies before dividing: 15 scaled by 3/2 gives 45 / 2 = 22, where 3 / 2 taken first
    // would be 1. The fraction is cut off, so scaling back by 2/3 gives 44 / 3 = 14, not 15.
    c->setBounds(c->left() * m / d, c->top() * m / d, c->width() * m / d, c->height() * m / d);
  }
  result.SetObject(this);
}

void TJVCLWinControl::DoScrollBy(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  for (vcl::TVclControl* c : WinControl()->controls()) {
    // Positive amounts move the children right and down. Each setBounds ends in a realign, so
    // aligned children return to their edges unless alignment is disabled.
    c->setBounds(c->left() + args->Get(0).ToInteger(), c->top() + args->Get(1).ToInteger(), c->width(), c->height());
  }
  result.SetObject(this);
}

void TJVCLWinControl::DoSetFocus(TJValueList*, TJValue& result) {
  WinControl()->widget()->setFocus(Qt::OtherFocusReason);
  result.SetObject(this);
}

void TJVCLWinControl::DoControls(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  const QList<vcl::TVclControl*> all = WinControl()->controls();
  const int index = IndexArgument(args, all.size());
  result = Wrap(all[index]);
}

// ---- TJVCLBaseForm

TJVCLBaseForm::TJVCLBaseForm(TJBaseEngine* engine, TJValueList* args) : TJVCLWinControl(engine, args) {
  SetClassName("VCLForm");
}

const QMetaObject* TJVCLBaseForm::Accepts() const { return &vcl::TVclForm::staticMetaObject; }

const TJPropertyTable* TJVCLBaseForm::Properties() const {
  using T = TJVCLBaseForm;
  static const TJPropertyTable table{{
      prop::Boolean<T>("main", &T::Main, &T::SetMain),
      prop::Boolean<T>("Active", &T::Active),
  }, TJVCLWinControl::Properties()};
  return &table;
}

const TJMethodTable* TJVCLBaseForm::Methods() const {
  using T = TJVCLBaseForm;
  // hide and show are bound to the form's own methods here. The window-arranging names are
  // accepted and return the form, so scripts that call them keep running.
  static const TJMethodTable table{{
      {"showModal", &T::DoShowModal}, {"close", &T::DoClose}, {"closeQuery", &T::DoCloseQuery},
      {"focusControl", &T::DoFocusControl}, {"hide", &T::DoHide}, {"print", &T::DoPrint},
      {"release", &T::DoRelease}, {"sendCancelMode", &T::DoNothing}, {"setFocusedControl", &T::DoFocusControl},
      {"show", &T::DoShow}, {"arrangeIcons", &T::DoNothing}, {"cascade", &T::DoNothing}, {"next", &T::DoNothing},
      {"previous", &T::DoNothing}, {"tile", &T::DoNothing}, {"loadFromFile", &T::DoLoadFromFile},
      {"saveToFile", &T::DoSaveToFile}, {"loadFromText", &T::DoLoadFromText}, {"saveToText", &T::DoSaveToText},
      {"doDragDropFiles", &T::DoDragDropFiles}, {"doDragDropText", &T::DoDragDropText},
  }, TJVCLWinControl::Methods()};
  return &table;
}

vcl::TVclForm* TJVCLBaseForm::Form() const { return As<vcl::TVclForm>(); }

bool TJVCLBaseForm::Main() const { return Form()->isMain(); }

void TJVCLBaseForm::SetMain(bool on) {
  Form()->setMain(on);
  if (on) ConnectMain();
}

// Closing the main form ends the event loop that runs after the script.
void TJVCLBaseForm::ConnectMain() {
  auto* engine = dynamic_cast<TJEngine*>(Engine());
  if (!engine) return;
  // Setting main twice would otherwise run the handler twice. With null for receiver and method
  // this removes every connection of the form's mainClosed signal, whoever made it.
  QObject::disconnect(Form(), &vcl::TVclForm::mainClosed, nullptr, nullptr);
  // The lambda holds a bare engine pointer and has no context object, so the engine has to outlive
  // the form or the connection.
  QObject::connect(Form(), &vcl::TVclForm::mainClosed, [engine] { engine->Global().SetTerminated(true); });
  // Clears the mark that the closing of an earlier main form may have left, so it does not count
  // for this one.
  engine->Global().SetTerminated(false);
}

bool TJVCLBaseForm::Active() const { return Form()->widget()->isActiveWindow(); }

void TJVCLBaseForm::DoShowModal(TJValueList*, TJValue& result) {
  const int modalResult = Form()->showModal();
  // Runs after the modal loop has returned and before the result is set, so an error thrown here
  // leaves no modal result.
  RethrowPending();
  result.SetInteger(modalResult);
}

void TJVCLBaseForm::DoClose(TJValueList*, TJValue& result) {
  Form()->close();
  result.SetObject(this);
}

void TJVCLBaseForm::DoCloseQuery(TJValueList*, TJValue& result) { result.SetBool(Form()->closeQuery()); }

void TJVCLBaseForm::DoFocusControl(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  Form();
  auto* control = WrappedObject<vcl::TVclControl>(args->Get(0));
  // An argument that wraps no control is ignored without an error, and the focus stays where it
  // was.
  if (control) control->widget()->setFocus(Qt::OtherFocusReason);
  result.SetObject(this);
}

void TJVCLBaseForm::DoHide(TJValueList*, TJValue& result) {
  Form()->widget()->hide();
  result.SetObject(this);
}

void TJVCLBaseForm::DoShow(TJValueList*, TJValue& result) {
  Form()->show();
  result.SetObject(this);
}

void TJVCLBaseForm::DoRelease(TJValueList*, TJValue& result) {
  Form()->release();
  result.SetObject(this);
}

// Several windows of one frame (MDI) do not exist here: arranging them does nothing.
void TJVCLBaseForm::DoNothing(TJValueList*, TJValue& result) {
  Form();
  result.SetObject(this);
}

void TJVCLBaseForm::DoPrint(TJValueList*, TJValue&) {
  Form();
  Fail("print is not supported");
}

void TJVCLBaseForm::DoLoadFromFile(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  const std::string name = args->Get(0).ToString().Std();
  std::string path;
  // A name not found among the library files is used as given, so a relative one counts from the
  // working directory.
  if (!Engine()->FindLibraryFile(name, path)) path = name;
  // Read like a script source: a UTF-8 form file becomes code-page text.
  std::optional<std::string> text = ReadSourceFile(path);
  // Binary form files (they start "TPF0") are not read: only the text form is.
  if (!text || text->starts_with("TPF0")) Fail(kReadComponentError + name);
  // Reading *text depends on Fail not returning when the file could not be read.
  Guard([&] { vcl::LoadFormText(Form(), *text); });
  // Comes after the load, so whatever it triggers finds the form as the text describes it.
  Form()->created();
  result.SetObject(this);
}

void TJVCLBaseForm::DoSaveToFile(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  const std::string name = args->Get(0).ToString().Std();
  // Made before the file is opened: opening truncates it, and a failure while building the text
  // would lose the old content.
  const std::string text = vcl::SaveFormText(Form());
  std::ofstream out(codepage::toUtf8(name), std::ios::binary | std::ios::trunc);
  out << text;
  // The stream buffers, so a full disk may show only at the flush. A failed open is caught here
  // too, since the stream's error state lasts.
  if (!out.flush()) Fail("cannot write " + name);
  result.SetObject(this);
}

void TJVCLBaseForm::DoLoadFromText(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  // The text is taken as it is, without the code-page conversion that loading from a file goes
  // through.
  Guard([&] { vcl::LoadFormText(Form(), args->Get(0).ToString().Std()); });
  Form()->created();
  result.SetObject(this);
}

void TJVCLBaseForm::DoSaveToText(TJValueList*, TJValue& result) { result.SetString(TJString(vcl::SaveFormText(Form()))); }

// Takes (files) or (folder, files), where files is an array or a text with one name per line.
void TJVCLBaseForm::DoDragDropFiles(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  // (folder, files): the names are relative to the folder.
  const bool inFolder = ArgCount(args) >= 2;
  const std::string folder = inFolder ? args->Get(0).ToString().Std() : std::string();
  const TJValue& files = args->Get(inFolder ? 1 : 0);
  std::vector<std::string> names;
  if (files.IsObject() && files.ObjectValue()->IsArray()) {
    TJObject* list = files.ObjectValue();
    for (std::int32_t i = 0; i < list->GetLength(); ++i) {
      TJValue item;
      list->GetItem(i, item);
      names.push_back(item.ToString().Std());
    }
  } else {
    std::string text = files.ToString().Std();
    std::size_t start = 0;
    while (start < text.size()) {
      // CR and LF each end a name and empty pieces are skipped. In "a\r\nb" the CR ends a, the LF
      // then yields an empty piece at start 2, and b follows from 3.
      std::size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      if (end > start) names.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  QList<QUrl> urls;
  for (const std::string& n : names) {
    // Absolute names ignore the folder. "a.txt" in "/data" becomes "/data/a.txt", and a folder
    // that ends in a slash gets no second one.
    std::string full = inFolder && !n.starts_with('/') ? folder + (folder.ends_with('/') ? "" : "/") + n : n;
    urls << QUrl::fromLocalFile(toQt(full));
  }
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  QDrag drag(Form()->widget());
  // The drag takes ownership of mime here, so nothing else may delete it.
  drag.setMimeData(mime);
  // Blocks until the drop or the cancel, and the outcome is not reported to the script. Copy is
  // the one action offered, so a target is not invited to move the files away.
  drag.exec(Qt::CopyAction);
  result.SetObject(this);
}

void TJVCLBaseForm::DoDragDropText(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* mime = new QMimeData;
  mime->setText(toQt(args->Get(0).ToString().View()));
  QDrag drag(Form()->widget());
  drag.setMimeData(mime);
  // As with files, the form is returned whether the text was dropped or the drag was cancelled.
  drag.exec(Qt::CopyAction);
  result.SetObject(this);
}

}  // namespace scrivel::gui
