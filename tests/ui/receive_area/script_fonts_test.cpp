// The receive area holds every installed face open only while it chooses the fonts of the scripts
// that Qt lays out through OpenType tables: from the first character of one of them until the
// event loop has chosen the rest, once, and never for other text.
#include <QApplication>
#include <QTest>

#include "ui/receive_area/receive_log_view.h"
#include "ui/receive_area/script_fonts.h"

class ScriptFontsTest : public QObject {
  Q_OBJECT

 private slots:
  void otherTextHoldsNothing_data() {
    QTest::addColumn<uint>("code");
    QTest::newRow("Latin") << uint(U'é');
    QTest::newRow("CJK") << uint(U'中');
    QTest::newRow("Arabic") << uint(U'ع');
    QTest::newRow("replacement character") << uint(0xFFFD);
    QTest::newRow("beyond the BMP") << uint(0x1F600);
  }
  void otherTextHoldsNothing() {
    QFETCH(uint, code);
    ui::ScriptFonts fonts(ui::TReceiveLogView().font());
    fonts.Meet(code);
    QVERIFY(!fonts.Choosing());
  }

  void theFirstOpenTypeScriptHoldsTheFacesUntilAllAreChosen() {
#ifdef _WIN32
    QSKIP("Windows' font engines open nothing per face");
#endif
    ui::ScriptFonts fonts(ui::TReceiveLogView().font());
    fonts.Meet(U'A');
    QVERIFY(!fonts.Choosing());
    fonts.Meet(0x0915);  // Devanagari
    QVERIFY(fonts.Choosing());
    // One script per turn, so the window answers in between.
    QCoreApplication::processEvents();
    QVERIFY(fonts.Choosing());
    QTRY_VERIFY(!fonts.Choosing());
    // Chosen once: later scripts of the kind find their fonts chosen and hold nothing.
    for (char32_t sample : ui::ScriptFonts::Samples()) {
      fonts.Meet(sample);
      QVERIFY(!fonts.Choosing());
    }
  }

  void everySampleIsOfAScriptOfItsOwn() {
    const auto& samples = ui::ScriptFonts::Samples();
    for (std::size_t i = 0; i < samples.size(); ++i) {
      QVERIFY(QChar::script(samples[i]) > QChar::Script_Latin);
      for (std::size_t j = 0; j < i; ++j)
        QVERIFY(QChar::script(samples[i]) != QChar::script(samples[j]));
    }
  }
};

QTEST_MAIN(ScriptFontsTest)
#include "script_fonts_test.moc"
