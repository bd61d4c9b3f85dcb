// Characters beyond ASCII drawn from their kept glyph runs must look exactly as the painter's
// text call draws them: fallback fonts, marks and characters no font has alike, in any pen, and
// still after the cache has started again.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "ui/receive/receive_area/cluster_glyphs.h"
#include "ui/receive/receive_area/receive_log_view.h"

namespace {

QFont ViewFont() {
  const ui::TReceiveLogView view;
  return view.font();
}

QImage Blank() {
  QImage image(64, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage AsText(const QFont& font, const QString& text, const QColor& ink) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QPointF(8, 28), text);
  return image;
}

QImage AsGlyphs(ui::ClusterGlyphs& glyphs, const QString& text, const QColor& ink) {
  QImage image = Blank();
  QPainter painter(&image);
  painter.setFont(QFont(QStringLiteral("Sans"), 30));  // not the one the glyphs come in
  painter.setPen(ink);
  glyphs.Draw(painter, QPointF(8, 28), text);
  return image;
}

}  // namespace

class ClusterGlyphsTest : public QObject {
  Q_OBJECT

 private slots:
  void charactersLookAsTheTextCallDrawsThem_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("CJK") << QStringLiteral("中");
    QTest::newRow("fullwidth form") << QStringLiteral("Ａ");
    QTest::newRow("Greek") << QStringLiteral("Ω");
    QTest::newRow("Cyrillic") << QStringLiteral("Ж");
    QTest::newRow("Latin with a mark of its own") << QStringLiteral("é");
    QTest::newRow("a mark alone") << QString(QChar(0x0301));
    QTest::newRow("Hebrew") << QStringLiteral("א");
    QTest::newRow("Arabic") << QStringLiteral("ع");
    QTest::newRow("replacement character") << QString(QChar(0xFFFD));
    QTest::newRow("unassigned") << QString(QChar(0x0378));
    QTest::newRow("beyond the BMP") << QString::fromUcs4(U"\U0001F600", 1);
  }
  void charactersLookAsTheTextCallDrawsThem() {
    QFETCH(QString, text);
    const QFont font = ViewFont();
    ui::ClusterGlyphs glyphs(font);
    for (const QColor& ink : {QColor(Qt::black), QColor(0x1F, 0x5F, 0xBF)}) {
      const QImage expected = AsText(font, text, ink);
      // Twice: the second comes from the runs kept by the first, in another pen.
      QCOMPARE(AsGlyphs(glyphs, text, ink), expected);
      QCOMPARE(AsGlyphs(glyphs, text, ink), expected);
    }
    // The comparison means something: the font draws.
    QVERIFY(AsText(font, QStringLiteral("Ж"), Qt::black) != Blank());
  }

  void charactersStillDrawRightAfterTheCacheStartsAgain() {
    const QFont font = ViewFont();
    ui::ClusterGlyphs glyphs(font);
    const QString first = QStringLiteral("Ж");
    QCOMPARE(AsGlyphs(glyphs, first, Qt::black), AsText(font, first, Qt::black));
    QImage scratch = Blank();
    {
      QPainter painter(&scratch);
      for (std::size_t i = 0; i <= ui::ClusterGlyphs::kMaxKept; ++i)
        glyphs.Draw(painter, QPointF(8, 28), QString(QChar(static_cast<char16_t>(0x4E00 + i))));
    }
    QCOMPARE(AsGlyphs(glyphs, first, Qt::black), AsText(font, first, Qt::black));
    const QString late = QString(QChar(static_cast<char16_t>(0x4E00 + 5)));
    QCOMPARE(AsGlyphs(glyphs, late, Qt::black), AsText(font, late, Qt::black));
  }
};

QTEST_MAIN(ClusterGlyphsTest)
#include "cluster_glyphs_test.moc"
