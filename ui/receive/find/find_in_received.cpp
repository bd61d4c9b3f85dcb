// Finding in the receive area: a small box (Ctrl+F) with the text to find and next / previous.
// The search is a scan of the area's bytes (byte_search.h), so it reaches the whole log, not
// only the rows on screen, and a match is what the area shows as the text (shown_search.h).
// Text is looked for in the encoding chosen; one the encoding cannot hold is refused, and the
// box says so. In hexadecimal mode the area holds the bytes' digit groups, so the digits typed
// are put in that same form ("41 42") and found there. Threads: see frm_main.h.
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>

#include "ui/kit/conversions/hex_text.h"
#include "ui/window/frm_main.h"
#include "ui/receive/receive_area/hex_text_display.h"
#include "ui/receive/receive_area/shown_search.h"
#include "ui/receive/receive_area/text_to_find.h"

namespace ui {

bool TFrmMain::FindInReceived(const QString& What, bool Backward, QString* Refusal) {
  const bool hex = cbRecHex.isChecked();
  QByteArray needle;
  if (hex) {
    const QByteArray typed = What.toLatin1();
    const std::string bytes =
        HexTextToBytes(std::string_view(typed.constData(), std::size_t(typed.size())), false);
    needle = BytesToHexText(QByteArrayView(bytes.data(), qsizetype(bytes.size()))).toLatin1();
  } else {
    const TextEncoding encoding = ViewFeature.Encoding();
    const std::optional<QByteArray> bytes = TextToFind(What, encoding);
    if (!bytes) {
      if (Refusal)
        *Refusal =
            QStringLiteral("当前编码（%1）无法表示“%2”").arg(EncodingMenuText(encoding), What);
      return false;
    }
    needle = *bytes;
  }
  if (needle.isEmpty()) return false;
  const ReceiveText& text = Memo1.Content();
  const ShownForm form = hex ? ShownForm::HexGroups : ShownForm::Text;
  // On from the selection: a match selected now is passed over, in either direction.
  qint64 found = Backward
                     ? FindShownBackward(text, form, needle, Memo1.SelStart())
                     : FindShownForward(text, form, needle,
                                        Memo1.SelStart() + (Memo1.SelEnd() > Memo1.SelStart()));
  // Round again from the other end, as find boxes do.
  if (found < 0)
    found = Backward ? FindShownBackward(text, form, needle, text.Size())
                     : FindShownForward(text, form, needle, 0);
  if (found < 0) return false;
  Memo1.ShowSelection(found, found + needle.size());
  return true;
}

void TFrmMain::OpenFind() {
  if (!FindBox) {
    FindBox = std::make_unique<QDialog>(this);
    FindBox->setObjectName(QStringLiteral("FindBox"));
    FindBox->setWindowTitle(QStringLiteral("查找"));
    auto* rows = new QVBoxLayout(FindBox.get());
    auto* line = new QHBoxLayout;
    auto* what = new QLineEdit(FindBox.get());
    what->setObjectName(QStringLiteral("FindWhat"));
    auto* next = new QPushButton(QStringLiteral("下一个"), FindBox.get());
    next->setObjectName(QStringLiteral("FindNext"));
    next->setDefault(true);
    auto* previous = new QPushButton(QStringLiteral("上一个"), FindBox.get());
    previous->setObjectName(QStringLiteral("FindPrevious"));
    auto* result = new QLabel(FindBox.get());
    result->setObjectName(QStringLiteral("FindResult"));
    line->addWidget(what, 1);
    line->addWidget(next);
    line->addWidget(previous);
    rows->addLayout(line);
    rows->addWidget(result);
    const auto find = [this, what, result](bool backward) {
      QString refusal;
      const bool found = FindInReceived(what->text(), backward, &refusal);
      result->setText(found               ? QString()
                      : refusal.isEmpty() ? QStringLiteral("找不到“%1”").arg(what->text())
                                          : refusal);
    };
    connect(next, &QPushButton::clicked, FindBox.get(), [find] { find(false); });
    connect(previous, &QPushButton::clicked, FindBox.get(), [find] { find(true); });
  }
  auto* what = FindBox->findChild<QLineEdit*>(QStringLiteral("FindWhat"));
  what->setPlaceholderText(cbRecHex.isChecked() ? QStringLiteral("十六进制，如 0D 0A")
                                                : QStringLiteral("文本"));
  FindBox->show();
  FindBox->raise();
  FindBox->activateWindow();
  what->setFocus();
  what->selectAll();
}

}  // namespace ui
