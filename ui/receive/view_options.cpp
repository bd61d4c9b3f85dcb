/*
 * Builds the receive area's menu options, restores their kept states and passes later changes on.
 * Each switch is bound to its setting with a callback, then its current state is pushed to the
 * display (and, for colours, to the area). The encoding is a choice from a submenu: picking one
 * updates this object and the area before the signal goes out. The packet gap goes through the
 * display, and both its menu text and its setting are read back from there.
 */
#include "ui/receive/view_options.h"
#include "ui/kit/words.h"

#include <QInputDialog>
#include <vector>

namespace ui {
namespace {

const QString kTimestamps = QStringLiteral("view/timestamps");
const QString kStampGap = QStringLiteral("view/stamp-gap");
const QString kPacketGap = QStringLiteral("view/packet-gap-ms");
const QString kShowSent = QStringLiteral("view/show-sent");
const QString kEncoding = QStringLiteral("view/encoding");
const QString kAnsiColours = QStringLiteral("view/ansi-colours");

// The choices keep the order of kTextEncodings, because the constructor uses a choice's index
// directly as an index into that array. Leaving an entry out would shift the ones after it.
std::vector<Choice> EncodingChoices() {
  std::vector<Choice> choices;
  for (const TextEncoding encoding : kTextEncodings) {
    const QString name = QString::fromLatin1(TextEncodingName(encoding));
    // One this build cannot convert is shown, not offered.
    choices.push_back({EncodingMenuText(encoding), QStringLiteral("Encoding ") + name, name,
                       TextEncodingAvailable(encoding)});
  }
  return choices;
}

}  // namespace

QString EncodingMenuText(TextEncoding encoding) {
  return encoding == TextEncoding::System
             ? Words::tr("系统默认")
             : QString::fromLatin1(TextEncodingName(encoding)).replace(u'_', u'-');
}

// The actions are members but have the menu as their QObject parent, so this object must be
// destroyed before the menu, which would otherwise delete them as its children. The settings,
// dialog parent, display and area are held by reference and must outlive their use here.
ViewOptions::ViewOptions(SettingsStore& settings, QMenu& menu, QWidget& dialogParent,
                         ReceiveDisplay& display, TReceiveLogView& area)
    : settings_(settings),
      dialogParent_(dialogParent),
      display_(display),
      area_(area),
      timestamps_(&menu),
      stampGap_(&menu),
      packetGap_(&menu),
      showSent_(&menu),
      ansiColours_(&menu) {
  timestamps_.setText(Words::tr("时间戳"));
  timestamps_.setObjectName(QStringLiteral("Timestamps"));
  BindSwitch(timestamps_, settings_, kTimestamps, false,
             [this](bool on) { display_.SetTimestamps(on); });
  display_.SetTimestamps(timestamps_.isChecked());
  stampGap_.setText(Words::tr("时间戳显示间隔"));
  stampGap_.setObjectName(QStringLiteral("StampGap"));
  BindSwitch(stampGap_, settings_, kStampGap, false, [this](bool on) { display_.SetStampGap(on); });
  display_.SetStampGap(stampGap_.isChecked());

  const int kept = settings_.Value(kPacketGap, ReceiveDisplay::kDefaultPacketGapMs).toInt();
  // A kept value that is not a number reads as 0 and, like a negative one, falls back to the
  // default.
  display_.SetPacketGap(kept < 1 ? ReceiveDisplay::kDefaultPacketGapMs : kept);
  packetGap_.setObjectName(QStringLiteral("PacketGap"));
  // Comes after the gap is set, since the text shows the display's value.
  SetPacketGapText();
  connect(&packetGap_, &QAction::triggered, this, &ViewOptions::AskPacketGap);

  showSent_.setText(Words::tr("显示发送的数据"));
  showSent_.setObjectName(QStringLiteral("ShowSent"));
  BindSwitch(showSent_, settings_, kShowSent, false, [this](bool on) { display_.SetShowSent(on); });
  display_.SetShowSent(showSent_.isChecked());

  ansiColours_.setText(Words::tr("ANSI 颜色"));
  ansiColours_.setObjectName(QStringLiteral("AnsiColours"));
  // Area and display each hold this switch, so a change has to reach both.
  BindSwitch(ansiColours_, settings_, kAnsiColours, true, [this](bool on) {
    area_.SetAnsiColours(on);
    display_.SetAnsiColours(on);
  });
  area_.SetAnsiColours(ansiColours_.isChecked());
  display_.SetAnsiColours(ansiColours_.isChecked());

  menu.addSeparator();
  menu.addAction(&timestamps_);
  menu.addAction(&stampGap_);
  menu.addAction(&packetGap_);
  menu.addAction(&showSent_);
  menu.addAction(&ansiColours_);

  QMenu* encodings = menu.addMenu(Words::tr("编码"));
  encodings->setObjectName(QStringLiteral("EncodingMenu"));
  encodings_.emplace(*encodings, settings_, kEncoding, EncodingChoices(), [this](int index) {
    // Set before the signal, so that a slot calling Encoding() gets the new one.
    encoding_ = kTextEncodings[index];
    area_.SetEncoding(encoding_);
    emit EncodingChanged(encoding_);
  });
  // The kept choice is taken, not written back: starting writes no settings file. A kept
  // encoding this build cannot convert starts as the system's.
  encoding_ = kTextEncodings[encodings_->Chosen()];
  area_.SetEncoding(encoding_);
}

void ViewOptions::SetPacketGap(int ms) {
  display_.SetPacketGap(ms);
  SetPacketGapText();
  settings_.SetValue(kPacketGap, display_.PacketGap());
  settings_.Sync();
}

void ViewOptions::SetPacketGapText() {
  packetGap_.setText(Words::tr("十六进制分包间隔：%1 ms…").arg(display_.PacketGap()));
}

void ViewOptions::AskPacketGap() {
  bool ok = false;
  const int gap =
      QInputDialog::getInt(&dialogParent_, Words::tr("十六进制分包间隔"),
                           Words::tr("相隔超过此时间（毫秒）的数据另起一行并加时间戳："),
                           display_.PacketGap(), 1, 60000, 1, &ok);
  // Cancelling leaves ok false, and neither the gap nor the setting changes.
  if (ok) SetPacketGap(gap);
}

}  // namespace ui
