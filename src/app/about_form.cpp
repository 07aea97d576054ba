#include "app/about_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "app/menu_captions.h"

namespace tavolin {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(captions::kAbout));
  setFixedSize(265, 106);
  auto* version = new QLabel(QString::fromUtf8(captions::kAboutVersion), this);
  QFont big = version->font();
  big.setPixelSize(16);
  version->setFont(big);
  version->move(40, 24);
  auto* line = new QLabel(QString::fromUtf8(captions::kAboutLine), this);
  line->move(40, 48);
  auto* ok = new QPushButton(QString::fromUtf8(captions::kOk), this);
  ok->setGeometry(176, 72, 75, 25);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

}  // namespace tavolin
