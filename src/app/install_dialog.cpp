/*
 * Lays out the question asked before a skin package is installed: the preview if there is one, a
 * table of the manifest's fields, the warning about scripts, and the two buttons. The dialog
 * unpacks nothing itself; the user's choice comes back as the usual accepted or rejected result of
 * QDialog.
 */
#include "app/install_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "skin/ui_text.h"

namespace tavolin {
namespace {

// QT_TRANSLATE_NOOP only marks a text for the translation tools; the lookup happens in UiText when
// the dialog is built.
constexpr const char* kTitle = QT_TRANSLATE_NOOP("Tavolin", "スキンのインストール");
constexpr const char* kName = QT_TRANSLATE_NOOP("Tavolin", "名前");
constexpr const char* kAuthor = QT_TRANSLATE_NOOP("Tavolin", "作者");
constexpr const char* kVersion = QT_TRANSLATE_NOOP("Tavolin", "バージョン");
constexpr const char* kDescription = QT_TRANSLATE_NOOP("Tavolin", "説明");
constexpr const char* kWarning = QT_TRANSLATE_NOOP(
    "Tavolin",
    "このスキンはスクリプトを実行します。スクリプトはあなたの権限でファイルを読み書きし、"
    "ネットワークにつなぎ、プログラムを起動できます。信頼できる作者のスキンだけをインストールしてください。");
constexpr const char* kInstall = QT_TRANSLATE_NOOP("Tavolin", "インストール");
constexpr const char* kCancel = QT_TRANSLATE_NOOP("Tavolin", "キャンセル");
constexpr int kPreviewSide = 320;

// The value comes from the package and lands in rich text, so it is escaped: "<b>" is shown as
// typed instead of changing the layout. Passing both texts to one arg() call keeps a "%1" or "%2"
// inside a text from being replaced in turn.
QString row(const char* caption, const std::string& value) {
  return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
      .arg(UiText(caption), QString::fromStdString(value).toHtmlEscaped());
}

}  // namespace

TInstallDialog::TInstallDialog(const TSkinPackage& package, QWidget* parent) : QDialog(parent) {
  setWindowTitle(UiText(kTitle));
  auto* layout = new QVBoxLayout(this);
  QPixmap picture;
  // A package without a preview, or with one that Qt cannot decode, is still shown. preview_ then
  // stays null, which is what HasPreview reports.
  if (!package.preview.empty() &&
      picture.loadFromData(reinterpret_cast<const uchar*>(package.preview.data()),
                           static_cast<uint>(package.preview.size()))) {
    preview_ = new QLabel(this);
    // Only shrinks, keeping the proportions: 640x480 becomes 320x240, while 100x80 is shown as it
    // is.
    preview_->setPixmap(picture.width() > kPreviewSide || picture.height() > kPreviewSide
                            ? picture.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : picture);
    preview_->setAlignment(Qt::AlignCenter);
    layout->addWidget(preview_);
  }
  const TSkinManifest& m = package.manifest;
  details_ = new QLabel(this);
  details_->setTextFormat(Qt::RichText);
  details_->setText("<table>" + row(kName, m.name) + row(kAuthor, m.author) + row(kVersion, m.version) +
                    row(kDescription, m.description) + "</table>");
  layout->addWidget(details_);
  warning_ = new QLabel(UiText(kWarning), this);
  warning_->setWordWrap(true);
  layout->addWidget(warning_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(UiText(kInstall), QDialogButtonBox::AcceptRole);
  // Cancel is the default: Enter pressed by reflex installs nothing.
  buttons->addButton(UiText(kCancel), QDialogButtonBox::RejectRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString TInstallDialog::ShownText() const { return details_->text() + "\n" + warning_->text(); }

bool TInstallDialog::HasPreview() const { return preview_ != nullptr; }

}  // namespace tavolin
