#pragma once
// TForm: a top-level window. Its client area holds the controls below the main menu;
// closing asks OnCloseQuery and OnClose, and a modal loop runs until ModalResult is set.

#include <QVBoxLayout>

#include "script/gui/vcl/vcl_control.h"
#include "script/gui/vcl/vcl_menus.h"

class QEventLoop;
class QMenuBar;

namespace scrivel::gui::vcl {

class TVclForm : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TForm")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(bool Visible READ isVisible WRITE setVisible STORED false)
  Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult STORED false)
  Q_PROPERTY(TPosition Position READ position WRITE setPosition)
  Q_PROPERTY(TBorderStyle BorderStyle READ borderStyle WRITE setBorderStyle)
  Q_PROPERTY(TFormStyle FormStyle READ formStyle WRITE setFormStyle)
  Q_PROPERTY(TWindowState WindowState READ windowState WRITE setWindowState STORED false)
  Q_PROPERTY(bool KeyPreview READ keyPreview WRITE setKeyPreview)
  Q_PROPERTY(bool AlphaBlend READ alphaBlend WRITE setAlphaBlend)
  Q_PROPERTY(int AlphaBlendValue READ alphaBlendValue WRITE setAlphaBlendValue)
  Q_PROPERTY(scrivel::gui::vcl::TVclMainMenu* Menu READ menu WRITE setMenu STORED false)
 public:
  enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
  Q_ENUM(TPosition)
  enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
  Q_ENUM(TBorderStyle)
  enum TFormStyle { fsNormal, fsStayOnTop };
  Q_ENUM(TFormStyle)
  enum TWindowState { wsNormal, wsMinimized, wsMaximized };
  Q_ENUM(TWindowState)
  enum TCloseAction { caNone, caHide, caFree, caMinimize };
  Q_ENUM(TCloseAction)

  // `owner`: the window the form belongs to (it stays above it); none for a free window.
  explicit TVclForm(QWidget* owner = nullptr);

  QWidget* clientWidget() const override { return client_; }
  QObject* holder() const override { return nullptr; }
  void placeOn(TVclWinControl*) override {}
  void release() override;
  bool isVisible() const override { return widget()->isVisible(); }
  void setVisible(bool visible) override;
  void setBounds(int left, int top, int width, int height) override;

  QString caption() const { return widget()->windowTitle(); }
  void setCaption(const QString& caption) { widget()->setWindowTitle(caption); }
  int modalResult() const { return modalResult_; }
  void setModalResult(int result);
  TPosition position() const { return position_; }
  void setPosition(TPosition position) { position_ = position; }
  TBorderStyle borderStyle() const { return borderStyle_; }
  void setBorderStyle(TBorderStyle style);
  TFormStyle formStyle() const { return formStyle_; }
  void setFormStyle(TFormStyle style);
  TWindowState windowState() const;
  void setWindowState(TWindowState state);
  bool keyPreview() const { return keyPreview_; }
  void setKeyPreview(bool on) { keyPreview_ = on; }
  bool alphaBlend() const { return alphaBlend_; }
  void setAlphaBlend(bool on);
  int alphaBlendValue() const { return alphaBlendValue_; }
  void setAlphaBlendValue(int value);
  TVclMainMenu* menu() const { return menu_; }
  void setMenu(TVclMainMenu* menu);
  // The menu bar above the client area (made on first use).
  QMenuBar* menuBar();

  void show();
  // Shows the form modal and runs its loop until ModalResult is set or it is hidden.
  int showModal();
  // Closes as the window manager's close button does: OnCloseQuery, OnClose, then hide,
  // free or minimise. False when the form stays.
  bool close();
  bool closeQuery();
  // Raises OnCreate (a form read from a form file).
  void created() { notify(&TVclForm::OnCreate); }
  bool isModal() const { return modal_; }
  // Whether this is the script's main form (closing it ends the script's event loop).
  bool isMain() const { return main_; }
  void setMain(bool on) { main_ = on; }

 signals:
  void OnCreate(scrivel::gui::vcl::TVclEvent* event);
  void OnShow(scrivel::gui::vcl::TVclEvent* event);
  void OnHide(scrivel::gui::vcl::TVclEvent* event);
  void OnActivate(scrivel::gui::vcl::TVclEvent* event);
  void OnDeactivate(scrivel::gui::vcl::TVclEvent* event);
  void OnResize(scrivel::gui::vcl::TVclEvent* event);
  void OnPaint(scrivel::gui::vcl::TVclEvent* event);
  void OnClose(scrivel::gui::vcl::TVclEvent* event);
  void OnCloseQuery(scrivel::gui::vcl::TVclEvent* event);
  void OnDestroy(scrivel::gui::vcl::TVclEvent* event);
  // Raised once a main form has closed.
  void mainClosed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void placeOnScreen();
  void applyWindowFlags();

  QWidget* client_;
  QVBoxLayout* layout_;
  QMenuBar* menuBar_ = nullptr;
  QPointer<TVclMainMenu> menu_;
  int modalResult_ = 0;
  TPosition position_ = poDesigned;
  TBorderStyle borderStyle_ = bsSizeable;
  TFormStyle formStyle_ = fsNormal;
  bool keyPreview_ = false;
  bool alphaBlend_ = false;
  int alphaBlendValue_ = 255;
  bool modal_ = false;
  bool main_ = false;
  bool closing_ = false;
  bool placed_ = false;
  QEventLoop* loop_ = nullptr;
};

}  // namespace scrivel::gui::vcl
