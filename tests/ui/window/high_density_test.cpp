// The window on a dense screen (run at 100 %, 150 % and 200 %, QT_SCALE_FACTOR as the test's
// environment sets it): its pictures are drawn at the screen's density, not scaled up from
// small bitmaps, and no stored control's text is wider than the control, in either language.
#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <memory>

#include "tests/ui/support/scratch_port_list.h"
#include "tests/ui/support/text_fit.h"
#include "ui/window/frm_main.h"
#include "ui/window/language.h"
#include "ui/window/pictures.h"

namespace {

QImage Pixels(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// How many device pixels a logical `size` takes at the screen's density.
QSize DevicePixels(QSize size) {
  const qreal density = qApp->devicePixelRatio();
  return QSize(qRound(size.width() * density), qRound(size.height() * density));
}

// The picture as it would look had it been drawn at 100 % and scaled up.
QImage ScaledUp(const QPixmap& plain, QSize to) {
  return Pixels(plain).scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

class HighDensityTest : public QObject {
  Q_OBJECT

  ui_test::ScratchPortList ports_;

  std::unique_ptr<ui::TFrmMain> MakeWindow(ui::Language language = ui::Language::Chinese) {
    ui::TFrmMainPlatform platform;
    platform.WindowLanguage = language;
    platform.PortListSource = ports_.Source();
    auto window = std::make_unique<ui::TFrmMain>(std::move(platform));
    window->show();
    return window;
  }

 private slots:
  void theLampsAreDrawnAtTheScreensDensity() {
    auto window = MakeWindow();
    const struct {
      const QLabel& lamp;
      QPixmap plain;
    } lamps[] = {{window->ImageOn, ui::PortOpenLamp()}, {window->ImageOff, ui::PortClosedLamp()}};
    for (const auto& lamp : lamps) {
      const QPixmap shown = lamp.lamp.pixmap();
      QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(32, 32));
      QCOMPARE(shown.size(), DevicePixels(QSize(32, 32)));
      if (qApp->devicePixelRatio() > 1)  // more detail than the small bitmap scaled up
        QVERIFY(Pixels(shown) != ScaledUp(lamp.plain, shown.size()));
    }
  }

  void theIconsAreDrawnForEachDensity() {
    auto window = MakeWindow();
    const qreal density = qApp->devicePixelRatio();
    const struct {
      const char* what;
      QIcon icon;
      QSize size;
    } icons[] = {{"exit", window->BitBtn1.icon(), window->BitBtn1.iconSize()},
                 {"pin", window->SpeedButton1.icon(), window->SpeedButton1.iconSize()},
                 {"program", ui::ProgramIcon(), QSize(32, 32)}};
    for (const auto& icon : icons) {
      const QPixmap pixmap = icon.icon.pixmap(icon.size, density);
      QCOMPARE(pixmap.size(), DevicePixels(icon.size));
      const QPixmap plain = icon.icon.pixmap(icon.size, 1.0);
      if (density > 1) QVERIFY2(Pixels(pixmap) != ScaledUp(plain, pixmap.size()), icon.what);
    }
  }

  void noStoredTextIsCutOff_data() {
    QTest::addColumn<ui::Language>("language");
    QTest::newRow("Chinese") << ui::Language::Chinese;
    QTest::newRow("English") << ui::Language::English;
  }
  void noStoredTextIsCutOff() {
    QFETCH(ui::Language, language);
    const ui::LanguageTranslator translator(language);
    QCOMPARE(translator.InEffect(), language);
    // Wine's offscreen platform has no fonts at all: widths there are of stand-in glyphs.
    if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty())
      QSKIP("no font on this platform draws Chinese");
    auto window = MakeWindow(language);
    const QStringList cut = ui_test::TextsWiderThanControls(*window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
  }
};

QTEST_MAIN(HighDensityTest)
#include "high_density_test.moc"
