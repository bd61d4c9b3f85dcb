// The 显示 menu's 编码: the device's text encoding, in which received bytes are decoded (what the
// area holds shows anew) and the send area's text, quick sends and found text are encoded. The
// system's code page is the default, as it always was; the choice is kept between runs.
// Threads: see frm_main.h.
#include <QActionGroup>
#include <QMenu>

#include "ui/window/frm_main.h"

namespace ui {
namespace {

const QString kEncoding = QStringLiteral("view/encoding");

}  // namespace

void TFrmMain::BuildEncodingMenu() {
  QMenu* menu = Menus.View->addMenu(QStringLiteral("编码"));
  menu->setObjectName(QStringLiteral("EncodingMenu"));
  auto* group = new QActionGroup(menu);
  const TextEncoding kept = TextEncodingNamed(Settings.Value(kEncoding).toString().toStdString());
  for (const TextEncoding encoding : kTextEncodings) {
    const QString name = QString::fromLatin1(TextEncodingName(encoding));
    QAction* item = menu->addAction(EncodingText(encoding));
    item->setObjectName(QStringLiteral("Encoding ") + name);
    item->setCheckable(true);
    // One this build cannot convert is shown, not offered.
    item->setEnabled(TextEncodingAvailable(encoding));
    group->addAction(item);
    item->setChecked(encoding == kept);
    connect(item, &QAction::triggered, this, [this, encoding] { SetEncoding(encoding); });
  }
  // The kept choice is taken, not written back: starting writes no settings file.
  const TextEncoding start = TextEncodingAvailable(kept) ? kept : TextEncoding::System;
  Encoding = start;
  Memo1.SetEncoding(start);
  if (start != kept) menu->findChild<QAction*>(QStringLiteral("Encoding System"))->setChecked(true);
}

QString TFrmMain::EncodingText(TextEncoding Encoding) {
  return Encoding == TextEncoding::System
             ? QStringLiteral("系统默认")
             : QString::fromLatin1(TextEncodingName(Encoding)).replace(u'_', u'-');
}

void TFrmMain::SetEncoding(TextEncoding Chosen) {
  Encoding = Chosen;
  Memo1.SetEncoding(Chosen);
  const QString name = QString::fromLatin1(TextEncodingName(Chosen));
  if (auto* item = Menus.View->findChild<QAction*>(QStringLiteral("Encoding ") + name))
    item->setChecked(true);
  Settings.SetValue(kEncoding, name);
  Settings.Sync();
}

}  // namespace ui
