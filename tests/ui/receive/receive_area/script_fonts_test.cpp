// The receive area chooses the fonts of the scripts that Qt lays out through OpenType tables
// ahead, with every installed face held open while it does: one face or one script per turn of
// the event loop, so that the window answers in between; a character of such a script that comes
// first has every face held at once. Afterwards nothing is held, and no text holds anything again.
// Qt's warnings of the faces it looks through are left out only while a step looks.
#include <QApplication>
#include <QFontDatabase>
#include <QTest>
#include <algorithm>

#include "ui/receive/receive_area/receive_log_view.h"
#include "ui/receive/receive_area/script_fonts.h"

class ScriptFontsTest : public QObject {
  Q_OBJECT

 private:
  static int Faces() {
    return std::min<int>(static_cast<int>(QFontDatabase::families().size()),
                         ui::ScriptFonts::kMostHeld);
  }

 private slots:
  void choosesAheadOneStepPerTurnThenLetsTheFacesGo() {
    ui::ScriptFonts fonts(ui::TReceiveLogView().font());
#ifdef _WIN32
    QVERIFY(!fonts.Choosing());  // Windows' font engines open nothing per face
    return;
#endif
    QVERIFY(fonts.Choosing());
    QCOMPARE(fonts.HeldFaces(), 0);  // nothing before the event loop turns
    QVERIFY(Faces() > 1);
    QCoreApplication::processEvents();
    QCOMPARE(fonts.HeldFaces(), 1);
    QTRY_VERIFY(!fonts.Choosing());
    QCOMPARE(fonts.HeldFaces(), 0);
    // Qt's warnings reach their handler again.
    QTest::ignoreMessage(QtWarningMsg, "after the steps");
    qWarning("after the steps");
    // Chosen once: the scripts find their fonts chosen and hold nothing.
    for (char32_t sample : ui::ScriptFonts::Samples()) {
      fonts.Meet(sample);
      QVERIFY(!fonts.Choosing());
      QCOMPARE(fonts.HeldFaces(), 0);
    }
  }

  void aScriptThatComesFirstHasEveryFaceHeldAtOnce() {
#ifdef _WIN32
    QSKIP("Windows' font engines open nothing per face");
#endif
    ui::ScriptFonts fonts(ui::TReceiveLogView().font());
    QCoreApplication::processEvents();
    fonts.Meet(0x0915);  // Devanagari
    QCOMPARE(fonts.HeldFaces(), Faces());
    fonts.Meet(0x0917);  // Devanagari again: its font is chosen already
    QCOMPARE(fonts.HeldFaces(), Faces());
    QVERIFY(fonts.Choosing());  // the other scripts still come one per turn
    QCoreApplication::processEvents();
    QVERIFY(fonts.Choosing());
    QTRY_VERIFY(!fonts.Choosing());
    QCOMPARE(fonts.HeldFaces(), 0);
  }

  void otherTextOpensNothing_data() {
    QTest::addColumn<uint>("code");
    QTest::newRow("Latin") << uint(U'é');
    QTest::newRow("CJK") << uint(U'中');
    QTest::newRow("Arabic") << uint(U'ع');
    QTest::newRow("replacement character") << uint(0xFFFD);
    QTest::newRow("beyond the BMP") << uint(0x1F600);
  }
  void otherTextOpensNothing() {
    QFETCH(uint, code);
    ui::ScriptFonts fonts(ui::TReceiveLogView().font());
    fonts.Meet(code);
    QCOMPARE(fonts.HeldFaces(), 0);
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
