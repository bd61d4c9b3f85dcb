#include "tests/ui/support/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>

namespace ui_test {
namespace {

QString WithoutMnemonic(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  return text;
}

// The width a control leaves for its text, or -1 for a control whose text may wrap or scroll.
int RoomForText(const QWidget& control) {
  const QStyle& style = *control.style();
  if (auto* label = qobject_cast<const QLabel*>(&control)) {
    if (label->wordWrap() || label->textFormat() == Qt::RichText) return -1;
    const int indent = label->indent() > 0 ? label->indent() : 0;
    return label->contentsRect().width() - indent;
  }
  if (qobject_cast<const QCheckBox*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(&control);
    return control.width() - style.pixelMetric(QStyle::PM_IndicatorWidth, &option, &control) -
           style.pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, &control);
  }
  if (qobject_cast<const QRadioButton*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(&control);
    return control.width() -
           style.pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, &control) -
           style.pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, &control);
  }
  if (auto* button = qobject_cast<const QPushButton*>(&control)) {
    QStyleOptionButton option;
    option.initFrom(&control);
    int room = style.subElementRect(QStyle::SE_PushButtonContents, &option, &control).width();
    if (!button->icon().isNull())
      room -= button->iconSize().width() + 4;  // the icon and its gap, as QPushButton lays them
    return room;
  }
  return -1;
}

QString TextOf(const QWidget& control) {
  if (auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&control))
    return WithoutMnemonic(button->text());
  return {};
}

}  // namespace

QStringList TextsWiderThanControls(const QWidget& root) {
  QStringList cut;
  for (const QWidget* control : root.findChildren<QWidget*>()) {
    if (!control->isVisibleTo(&root)) continue;
    const QString text = TextOf(*control);
    if (text.trimmed().isEmpty()) continue;
    const int room = RoomForText(*control);
    if (room < 0) continue;
    int needs = 0;
    const QFontMetrics metrics(control->font());
    for (const QString& line : text.split(QLatin1Char('\n')))
      needs = qMax(needs, metrics.horizontalAdvance(line));
    if (needs > room)
      cut << QStringLiteral("%1: \"%2\" needs %3 px, has %4 px")
                 .arg(control->objectName(), text)
                 .arg(needs)
                 .arg(room);
  }
  return cut;
}

}  // namespace ui_test
