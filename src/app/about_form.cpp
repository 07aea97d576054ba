#include "app/about_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/menu_captions.h"
#include "skin/translucency_notice.h"

namespace tavolin {

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(captions::kAbout));
  auto* version = new QLabel(QString::fromUtf8(captions::kAboutVersion), this);
  QFont big = version->font();
  big.setPixelSize(16);
  version->setFont(big);
  auto* line = new QLabel(QString::fromUtf8(captions::kAboutLine), this);
  auto* notice = new QPushButton(QString::fromUtf8(captions::kTranslucencyNotice), this);
  connect(notice, &QPushButton::clicked, this, [] { TTranslucencyNotice::Show(); });
  auto* ok = new QPushButton(QString::fromUtf8(captions::kOk), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Laid out, not placed: the texts take the room their font needs.
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(notice);
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(40, 20, 14, 10);
  layout->addWidget(version);
  layout->addWidget(line);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
}

}  // namespace tavolin
