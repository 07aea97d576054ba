#include "app/install_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavolin {
namespace {

constexpr const char* kTitle = "スキンのインストール";
constexpr const char* kName = "名前";
constexpr const char* kAuthor = "作者";
constexpr const char* kVersion = "バージョン";
constexpr const char* kDescription = "説明";
constexpr const char* kWarning =
    "このスキンはスクリプトを実行します。スクリプトはあなたの権限でファイルを読み書きし、"
    "ネットワークにつなぎ、プログラムを起動できます。信頼できる作者のスキンだけをインストールしてください。";
constexpr const char* kInstall = "インストール";
constexpr const char* kCancel = "キャンセル";
constexpr int kPreviewSide = 320;

QString row(const char* caption, const std::string& value) {
  return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
      .arg(QString::fromUtf8(caption), QString::fromStdString(value).toHtmlEscaped());
}

}  // namespace

TInstallDialog::TInstallDialog(const TSkinPackage& package, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(kTitle));
  auto* layout = new QVBoxLayout(this);
  QPixmap picture;
  if (!package.preview.empty() &&
      picture.loadFromData(reinterpret_cast<const uchar*>(package.preview.data()),
                           static_cast<uint>(package.preview.size()))) {
    preview_ = new QLabel(this);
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
  warning_ = new QLabel(QString::fromUtf8(kWarning), this);
  warning_->setWordWrap(true);
  layout->addWidget(warning_);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QString::fromUtf8(kInstall), QDialogButtonBox::AcceptRole);
  // Cancel is the default: Enter pressed by reflex installs nothing.
  buttons->addButton(QString::fromUtf8(kCancel), QDialogButtonBox::RejectRole)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QString TInstallDialog::ShownText() const { return details_->text() + "\n" + warning_->text(); }

bool TInstallDialog::HasPreview() const { return preview_ != nullptr; }

}  // namespace tavolin
