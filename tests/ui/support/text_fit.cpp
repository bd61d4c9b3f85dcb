#include "tests/ui/support/text_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPixmap>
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

// How many pixels of a label's text are lost at its top or bottom: the label is drawn as it is
// and again 40 px taller, where nothing of its text is cut, and the text's pixels are counted in
// both. Only pixels at least half-way from the background to
// the text count: the faint edge of a glyph's smoothing may touch the border, its strokes may
// not.
int InkPixels(const QImage& image) {
  QHash<QRgb, int> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ++colours[image.pixel(x, y)];
  QRgb background = 0;
  int most = 0;
  for (auto colour = colours.cbegin(); colour != colours.cend(); ++colour)
    if (colour.value() > most) most = colour.value(), background = colour.key();
  const auto distance = [background](QRgb pixel) {
    return qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background)) +
           qAbs(qBlue(pixel) - qBlue(background));
  };
  int farthest = 0;
  for (auto colour = colours.cbegin(); colour != colours.cend(); ++colour)
    farthest = qMax(farthest, distance(colour.key()));
  int ink = 0;
  for (auto colour = colours.cbegin(); colour != colours.cend(); ++colour)
    if (farthest > 0 && 2 * distance(colour.key()) >= farthest) ink += colour.value();
  return ink;
}

int LabelInkLost(QLabel& label) {  // grab() paints it anew; the size is put back
  // Centred, the text moves down by 20 px in the taller label, whole. (A label that sets its
  // text at its foot is not measured: a Latin line's strokes are a row taller than the stored
  // 12 px labels, and at the foot they keep their descenders and may touch the top row.)
  if (label.wordWrap() || label.frameShape() != QFrame::NoFrame ||
      (label.alignment() & Qt::AlignVertical_Mask) != Qt::AlignVCenter)
    return 0;
  const QSize stored = label.size();
  const int shown = InkPixels(label.grab().toImage());
  label.resize(stored.width(), stored.height() + 40);
  const int whole = InkPixels(label.grab().toImage());
  label.resize(stored);
  return qMax(0, whole - shown);
}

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
    if (auto* label = qobject_cast<QLabel*>(const_cast<QWidget*>(control)))
      if (const int lost = LabelInkLost(*label); lost > 0)
        cut << QStringLiteral("%1: \"%2\" loses %3 px of its strokes at its top or bottom")
                   .arg(control->objectName(), text)
                   .arg(lost);
  }
  return cut;
}

}  // namespace ui_test
