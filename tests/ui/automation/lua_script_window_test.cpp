// Lua scripts run from the 自动 menu, against a pseudo-terminal the test plays a board on: the
// shipped login script logs in and runs a command (what the board received, byte for byte, and
// what the window shows); the expect forms find their match across chunks; a script stopped in a
// wait or a busy loop ends soon while the window goes on; an error is told with its file and
// line; a port that closes ends an expect with "port closed". The soak and the power-cycle
// examples count what they should.
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_serial_device.h"
#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

// Plays a board on the far end of the line, on a thread of its own: each step waits until what
// the board received holds its cue (after the last cue), then writes its reply, piece by piece.
class PlayedBoard {
 public:
  struct Step {
    std::string cue;                 // empty: at once
    std::vector<std::string> reply;  // written one piece at a time, a little apart
  };

  PlayedBoard(test_support::PtyPair& Line, std::vector<Step> Steps)
      : line_(Line), steps_(std::move(Steps)), thread_([this] { Play(); }) {}
  ~PlayedBoard() {
    stop_ = true;
    thread_.join();
  }

  std::string Received() const {
    const std::lock_guard lock(mutex_);
    return received_;
  }
  bool Done() const { return done_; }

 private:
  void Play() {
    std::size_t from = 0;
    for (const Step& step : steps_) {
      while (!stop_) {
        {
          const std::lock_guard lock(mutex_);
          const std::size_t at = received_.find(step.cue, from);
          if (at != std::string::npos) {
            from = at + step.cue.size();
            break;
          }
        }
        Read();
      }
      for (const std::string& piece : step.reply) {
        if (stop_ || !line_.WriteToSlave(piece)) return;
        std::this_thread::sleep_for(15ms);
      }
    }
    done_ = true;
    while (!stop_)
      Read();  // what comes after the last step is counted too
  }
  void Read() {
    const std::string got = line_.ReadSome(4096, 50ms);
    const std::lock_guard lock(mutex_);
    received_ += got;
  }

  test_support::PtyPair& line_;
  const std::vector<Step> steps_;
  mutable std::mutex mutex_;
  std::string received_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// A board that boots: its banner, "login:" (split across writes), "Password:", a prompt and the
// answer to "uname -a".
std::vector<PlayedBoard::Step> BootingBoard() {
  return {
      {"",
       {"U-Boot 2024.01\r\n", "Starting kernel ...\r\n\r\nWelcome to Board OS\r\n", "board lo",
        "gin: "}},
      {"root\r", {"Password: "}},
      {"secret\r", {"\r\nLast login: never\r\n", "root@board:~# "}},
      {"uname -a\r", {"uname -a\r\n", "Linux board 6.1.0 armv7l GNU/Linux\r\n", "root@board:~# "}},
  };
}

QString LabelText(ui::TFrmMain& window) {
  const auto* label = window.findChild<QLabel*>(QStringLiteral("ScriptLabel"));
  return label && label->isVisible() ? label->text() : QString();
}

QString PaneText(ui::TFrmMain& window) {
  return window.ScriptFeature->Pane().Text();
}

// The area's bytes within its note ranges (a script's log lines), one after another.
QByteArray NoteBytes(ui::TFrmMain& window) {
  const QByteArray all = window.Memo1.Bytes();
  QByteArray notes;
  for (const auto& [from, to] : window.Memo1.NoteRanges())
    notes += all.mid(from, to - from);
  return notes;
}

}  // namespace

class LuaScriptWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<ui_test::ModalWatcher> watcher_;
  std::unique_ptr<ui_test::ScratchFolder> folder_;

  // Writes Source into a file of that name and runs it.
  void Run(ui::TFrmMain& window, const QString& name, const QByteArray& source) {
    window.ScriptFeature->RunFile(folder_->MakeFile(name, source));
  }
  static bool Ends(ui::TFrmMain& window, int withinMs = 20000) {
    return QTest::qWaitFor([&] { return !window.ScriptFeature->Running(); }, withinMs);
  }
  static bool PaneShows(ui::TFrmMain& window, const QString& text, int withinMs = 10000) {
    return QTest::qWaitFor([&] { return PaneText(window).contains(text); }, withinMs);
  }

 private slots:
  void init() {
    watcher_ = std::make_unique<ui_test::ModalWatcher>();
    folder_ = std::make_unique<ui_test::ScratchFolder>();
  }
  void cleanup() {
    QVERIFY2(watcher_->boxes.empty(),
             watcher_->boxes.empty() ? "" : qPrintable(watcher_->boxes.front().text));
    watcher_.reset();
    folder_.reset();
  }

  void theAutomationMenuOffersScripts() {
    ui_test::ReceivingWindow window;
    QStringList items;
    for (QAction* item : window->menuBar()->actions())
      if (item->text() == QStringLiteral("自动"))
        for (QAction* entry : item->menu()->actions())
          items << entry->text();
    QVERIFY2(items.contains(QStringLiteral("运行脚本…")), qPrintable(items.join(u'|')));
    QVERIFY(items.contains(QStringLiteral("停止脚本")));
    auto* stop = window->findChild<QAction*>(QStringLiteral("StopScript"));
    QVERIFY(stop && !stop->isEnabled());
  }

  void theLoginScriptLogsInAndRunsTheCommand() {
    ui_test::ReceivingWindow window;
    // The shipped example, with the board's password.
    const QByteArray source =
        "USER = 'root'\nPASSWORD = 'secret'\nCOMMAND = 'uname -a'\n"
        "dofile([[" TERMINAL_SOURCE_DIR "/scripts/linux-login.lua]])\n";
    QSignalSpy ended(window->ScriptFeature.operator->(), &ui::ScriptRunner::Ended);
    Run(*window, QStringLiteral("board-login.lua"), source);
    QVERIFY(window->ScriptFeature->Running());
    QCOMPARE(LabelText(*window), QStringLiteral("脚本 board-login.lua 运行中"));
    PlayedBoard board(window.Device(), BootingBoard());
    QVERIFY2(Ends(*window), qPrintable(PaneText(*window)));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.at(0).at(0).value<ui::ScriptEnd>(), ui::ScriptEnd::Finished);
    QVERIFY2(QTest::qWaitFor([&] { return board.Done(); }), board.Received().c_str());

    // Byte for byte what the board got, and nothing more.
    QTest::qWait(200);
    QCOMPARE(QByteArray::fromStdString(board.Received()), QByteArray("root\rsecret\runame -a\r"));
    // The window shows the board's output, the script's log line in its own colour, and counts
    // the script's sends as its own.
    QVERIFY(QTest::qWaitFor(
        [&] { return window->Memo1.Text().contains(QStringLiteral("Linux board 6.1.0")); }));
    const QString shown = window->Memo1.Text();
    QVERIFY2(shown.contains(QStringLiteral("Welcome to Board OS")), qPrintable(shown));
    // On a line of its own: the prompt before it had no line end.
    QCOMPARE(NoteBytes(*window), QByteArray("\r\nlogged in as root\r\n"));
    QVERIFY2(shown.contains(QStringLiteral("root@board:~# \r\nlogged in as root\r\nuname -a")),
             qPrintable(shown));
    QVERIFY(QTest::qWaitFor([&] { return window->edTx.text() == QStringLiteral("Tx:21"); }));
    // The output pane has what it printed: the command's answer before the prompt.
    QVERIFY2(PaneText(*window).contains(QStringLiteral("Linux board 6.1.0 armv7l GNU/Linux")),
             qPrintable(PaneText(*window)));
    QCOMPARE(LabelText(*window), QStringLiteral("脚本 board-login.lua 已结束"));
  }

  void theSoakScriptCountsAnswersAndFailures() {
    ui_test::ReceivingWindow window;
    const QByteArray source =
        "REQUEST = 'AT\\r'\nANSWER = 'OK'\nROUNDS = 5\nTIMEOUT_MS = 400\n"
        "GAP_MS = 10\n"
        "dofile([[" TERMINAL_SOURCE_DIR "/scripts/soak.lua]])\n";
    Run(*window, QStringLiteral("soak-5.lua"), source);
    // The third request gets no answer.
    PlayedBoard board(window.Device(), {{"AT\r", {"OK\r\n"}},
                                        {"AT\r", {"O", "K\r\n"}},
                                        {"AT\r", {}},
                                        {"AT\r", {"OK\r\n"}},
                                        {"AT\r", {"OK\r\n"}}});
    QVERIFY2(Ends(*window), qPrintable(PaneText(*window)));
    QVERIFY2(PaneText(*window).contains(QStringLiteral("5 rounds: 4 answered, 1 failed")),
             qPrintable(PaneText(*window)));
    QCOMPARE(NoteBytes(*window), QByteArray("round 3: no answer (timeout)\r\n"));
    QTest::qWait(100);
    QCOMPARE(QByteArray::fromStdString(board.Received()), QByteArray("AT\rAT\rAT\rAT\rAT\r"));
  }

  void thePowerCycleScriptDropsAndRaisesDtr() {
    auto line = std::make_shared<test_support::FakeLine>();
    line->SetModemLines(0);  // a device with modem lines, which a pseudo-terminal has not
    ui::TFrmMainPlatform platform;
    platform.Comm.OpenDevice = test_support::OpenerFor(line);
    ui_test::ScratchFolder ports;
    platform.PortListSource = ports.PathText();
    ui::TFrmMain window(std::move(platform));
    window.ComboBox1.addItem(QStringLiteral("COM7"));
    window.ComboBox1.setCurrentIndex(window.ComboBox1.count() - 1);
    window.ComboBox1Change();
    window.show();
    window.btnSwitchClick();
    QVERIFY(window.Comm1->PortOpen());
    const std::size_t before = line->ControlCalls().size();
    const QByteArray source =
        "CYCLES = 3\nOFF_MS = 20\nBOOT_MS = 2000\n"
        "dofile([[" TERMINAL_SOURCE_DIR "/scripts/power-cycle.lua]])\n";
    window.ScriptFeature->RunFile(folder_->MakeFile(QStringLiteral("cycle.lua"), source));
    // The board boots after each DTR on, but for the second.
    int powered = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
          const std::vector<std::string> calls = line->ControlCalls();
          const auto ons = std::count(calls.begin() + std::ptrdiff_t(before), calls.end(),
                                      std::string("DTR on"));
          for (; powered < ons; ++powered)
            if (powered != 1) line->Receive("Booting...\r\nboard login: ");
          return !window.ScriptFeature->Running();
        },
        20000));
    const std::vector<std::string> calls = line->ControlCalls();
    QCOMPARE(
        std::vector<std::string>(calls.begin() + std::ptrdiff_t(before), calls.end()),
        (std::vector<std::string>{"DTR off", "DTR on", "DTR off", "DTR on", "DTR off", "DTR on"}));
    QVERIFY2(
        window.ScriptFeature->Pane().Text().contains(QStringLiteral("cycle 3: 2 booted, 1 failed")),
        qPrintable(window.ScriptFeature->Pane().Text()));
    QCOMPARE(NoteBytes(window), QByteArray("\r\ncycle 2: no \"login:\" (timeout)\r\n"));
    window.btnSwitchClick();
  }

  void expectFindsTextPatternsAndBytesAcrossChunks() {
    ui_test::ReceivingWindow window;
    Run(*window, QStringLiteral("forms.lua"), R"lua(
      local seen = {}
      on_receive(function(bytes, time)
        seen[#seen + 1] = bytes
        assert(math.type(time) == "integer" and time > 0)
      end)
      print("ready")
      local m, before, temp = expect_pattern("temp=(%d+)C", 5000)
      print("pattern", m, before, temp)
      local h, skipped = expect_hex("7E ?? 02 FF", 5000)
      print("hex", #h, h:byte(2), #skipped)
      local t, b = expect("é-end", 5000)
      print("text", t, b)
      print("gone", expect("temp", 0))
      print("seen", table.concat(seen) == "noise temp=23C rest ~U\2\255..\195\169-end", #seen > 1)
      assert(send{0x01, 0x00, 0xFF})
      assert(send_hex("41 42"))
      assert(send("\r\n"))
    )lua");
    QVERIFY(PaneShows(*window, QStringLiteral("ready")));
    // Each piece is a write of its own: the matches are split across chunks.
    for (const char* piece :
         {"noise temp=", "2", "3C rest ", "\x7E\x55", "\x02", "\xFF..\xC3", "\xA9-e", "nd"}) {
      QVERIFY(window.Device().WriteToSlave(piece));
      QTest::qWait(30);
    }
    QVERIFY2(Ends(*window), qPrintable(PaneText(*window)));
    const QString pane = PaneText(*window);
    QVERIFY2(pane.contains(QStringLiteral("pattern\ttemp=23C\tnoise \t23")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("hex\t4\t85\t6")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("text\té-end\t..")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("gone\tnil\ttimeout")), qPrintable(pane));
    // on_receive's function saw every byte, as it came, in more than one piece.
    QVERIFY2(pane.contains(QStringLiteral("seen\ttrue\ttrue")), qPrintable(pane));
    const std::optional<std::string> sent = window.Device().ReadFromSlave(7);
    QVERIFY(sent);
    QCOMPARE(QByteArray::fromStdString(*sent), QByteArray("\x01\x00\xFF"
                                                          "AB\r\n",
                                                          7));
  }

  void aRawCaptureHoldsTheDevicesBytesAndNoLogLines() {
    ui_test::ReceivingWindow window;
    ui_test::ScratchFolder captures;
    window->edPath.setText(QDir::toNativeSeparators(captures.Path()) + QDir::separator());
    window->findChild<QAction*>(QStringLiteral("CaptureForm Raw"))->trigger();
    Run(*window, QStringLiteral("capture.lua"), R"lua(
      assert(capture("start"))
      log("a note")
      print("capturing")
      assert(expect("abc", 5000))
      log("another note")
      assert(capture("stop"))
    )lua");
    QVERIFY(PaneShows(*window, QStringLiteral("capturing")));
    QVERIFY(window.Device().WriteToSlave("ab"));
    QTest::qWait(30);
    QVERIFY(window.Device().WriteToSlave("c"));
    QVERIFY2(Ends(*window), qPrintable(PaneText(*window)));
    QVERIFY2(PaneText(*window).contains(QStringLiteral("■ capture.lua 已结束")),
             qPrintable(PaneText(*window)));
    const QStringList files = QDir(captures.Path()).entryList({QStringLiteral("Cap*.bin")});
    QCOMPARE(files.size(), 1);
    QCOMPARE(ui_test::FileContents(captures.Path() + u'/' + files.front()), QByteArray("abc"));
    QCOMPARE(NoteBytes(*window), QByteArray("a note\r\n\r\nanother note\r\n"));
  }

  void theLineSettingsAreReadAndSet() {
    ui_test::ReceivingWindow window;
    Run(*window, QStringLiteral("line.lua"), R"lua(
      local l = line()
      print("before", l.baud, l.data_bits, l.parity, l.stop_bits)
      assert(line{baud = 115200, parity = "even", data_bits = 7, stop_bits = 2})
      l = line()
      print("after", l.baud, l.data_bits, l.parity, l.stop_bits)
      print("bad", pcall(line, {parity = "sometimes"}))
    )lua");
    QVERIFY2(Ends(*window), qPrintable(PaneText(*window)));
    const QString pane = PaneText(*window);
    QVERIFY2(pane.contains(QStringLiteral("before\t9600\t8\tnone\t1")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("after\t115200\t7\teven\t2")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("bad\tfalse\tline: parity is")), qPrintable(pane));
    // The component, the boxes and the line itself follow.
    QCOMPARE(window->Comm1->BaudRate(), 115200u);
    QCOMPARE(window->ComboBox2.currentText(), QStringLiteral("115200"));
    QCOMPARE(window->ComboBox3.currentText(), QStringLiteral("Even"));
    QCOMPARE(window->ComboBox4.currentText(), QStringLiteral("7"));
    QCOMPARE(window->ComboBox5.currentText(), QStringLiteral("2"));
    QVERIFY2(window->edStatus.text().contains(QStringLiteral("115200 Even 7 2")),
             qPrintable(window->edStatus.text()));
    if (const auto settings = window.Device().SlaveLineSettings()) {
      QCOMPARE(settings->baudRate, 115200u);
      QVERIFY(settings->twoStopBits);
    }
  }

  void aStoppedScriptEndsSoonWhileTheWindowGoesOn_data() {
    QTest::addColumn<QByteArray>("wait");
    QTest::newRow("in expect") << QByteArray("expect('never comes', 1e9)");
    QTest::newRow("in sleep") << QByteArray("sleep(1e9)");
    QTest::newRow("in a busy loop") << QByteArray("while true do end");
    QTest::newRow("in a busy loop that catches errors")
        << QByteArray("while true do pcall(function() while true do end end) end");
    QTest::newRow("in on_receive's function")
        << QByteArray("on_receive(function() while true do end end) sleep(1e9)");
    QTest::newRow("printing without end") << QByteArray("while true do print('flood') end");
    QTest::newRow("logging without end") << QByteArray("while true do log('flood') end");
  }
  void aStoppedScriptEndsSoonWhileTheWindowGoesOn() {
    QFETCH(QByteArray, wait);
    ui_test::ReceivingWindow window;
    Run(*window, QStringLiteral("wait.lua"), "print('waiting')\n" + wait + "\nprint('after')\n");
    // A pane that keeps its last lines has only the flood's.
    const bool flooding = wait.contains("print('flood')");
    QVERIFY(PaneShows(*window, flooding ? QStringLiteral("flood") : QStringLiteral("waiting")));
    QTest::qWait(100);  // well inside the wait
    // The window goes on meanwhile: it takes and shows what arrives, and its timers run.
    QVERIFY(window.Device().WriteToSlave("abc"));
    QVERIFY(ui_test::ShowsRx(*window, 3));
    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    QVERIFY(QTest::qWaitFor([&] { return ticked; }, 2000));
    QVERIFY(window->ScriptFeature->Running());

    QElapsedTimer took;
    took.start();
    auto* stop = window->findChild<QAction*>(QStringLiteral("StopScript"));
    QVERIFY(stop && stop->isEnabled());
    stop->trigger();
    QVERIFY(Ends(*window, 5000));
    qInfo("stopped %s in %lld ms", QTest::currentDataTag(), qint64(took.elapsed()));
    QVERIFY(!PaneText(*window).contains(QStringLiteral("after")));
    QVERIFY2(PaneText(*window).contains(QStringLiteral("■ wait.lua 已停止")),
             qPrintable(PaneText(*window)));
    QCOMPARE(LabelText(*window), QStringLiteral("脚本 wait.lua 已停止"));
    QVERIFY(!stop->isEnabled());
  }

  void anErrorIsToldWithItsFileAndLine_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("error");
    QTest::newRow("at run time") << QByteArray("print('one')\n\nlocal x = nil + 1\n")
                                 << QStringLiteral("bad.lua:3: attempt to perform arithmetic");
    QTest::newRow("raised by the script")
        << QByteArray("local function f()\n  error('no board')\nend\nf()\n")
        << QStringLiteral("bad.lua:2: no board");
    QTest::newRow("a syntax error")
        << QByteArray("print('one')\nif then\n") << QStringLiteral("bad.lua:2: unexpected symbol");
    QTest::newRow("a bad argument")
        << QByteArray("\nexpect_hex('7E 0')\n") << QStringLiteral("bad.lua:2: a lone character");
    QTest::newRow("in on_receive's function")
        << QByteArray("on_receive(function(b)\n  error('got ' .. b)\nend)\nsleep(1e9)\n")
        << QStringLiteral("bad.lua:2: got x");
  }
  void anErrorIsToldWithItsFileAndLine() {
    QFETCH(QByteArray, source);
    QFETCH(QString, error);
    ui_test::ReceivingWindow window;
    QSignalSpy ended(window->ScriptFeature.operator->(), &ui::ScriptRunner::Ended);
    Run(*window, QStringLiteral("bad.lua"), source);
    QTest::qWait(100);
    QVERIFY(window.Device().WriteToSlave("x"));  // for on_receive's function
    QVERIFY(Ends(*window));
    QCOMPARE(ended.size(), 1);
    QCOMPARE(ended.at(0).at(0).value<ui::ScriptEnd>(), ui::ScriptEnd::Failed);
    // The strip names the file and the line (the label gives way in a narrow strip; its
    // tooltip has the whole message).
    const QString where = error.left(error.indexOf(u' '));  // "bad.lua:3:"
    QVERIFY2(LabelText(*window).startsWith(QStringLiteral("脚本出错：") + where),
             qPrintable(LabelText(*window)));
    const auto* label = window->findChild<QLabel*>(QStringLiteral("ScriptLabel"));
    QVERIFY2(label->toolTip().startsWith(error), qPrintable(label->toolTip()));
    QVERIFY2(PaneText(*window).contains(QStringLiteral("✖ 出错：") + error),
             qPrintable(PaneText(*window)));
  }

  void closingThePortEndsExpect() {
    ui_test::ReceivingWindow window;
    Run(*window, QStringLiteral("closing.lua"), R"lua(
      print("waiting")
      print("expect gave", expect("never comes", 60000))
      print("then", expect("never comes", 60000))
      print("send gave", send("x"))
    )lua");
    QVERIFY(PaneShows(*window, QStringLiteral("waiting")));
    QTest::qWait(100);
    QElapsedTimer took;
    took.start();
    window->btnSwitchClick();  // closes the port
    QVERIFY(!window->Comm1->PortOpen());
    QVERIFY2(Ends(*window, 5000), qPrintable(PaneText(*window)));
    qInfo("expect ended %lld ms after the close", qint64(took.elapsed()));
    const QString pane = PaneText(*window);
    QVERIFY2(pane.contains(QStringLiteral("expect gave\tnil\tport closed")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("then\tnil\tport closed")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("send gave\tnil\tport closed")), qPrintable(pane));
  }

  void aScriptRunAgainReplacesTheOneUnderWay() {
    ui_test::ReceivingWindow window;
    Run(*window, QStringLiteral("first.lua"), "print('first') sleep(1e9)");
    QVERIFY(PaneShows(*window, QStringLiteral("first")));
    Run(*window, QStringLiteral("second.lua"), "print('second')");
    QVERIFY(Ends(*window));
    const QString pane = PaneText(*window);
    QVERIFY2(pane.contains(QStringLiteral("■ first.lua 已停止")), qPrintable(pane));
    QVERIFY2(pane.contains(QStringLiteral("■ second.lua 已结束")), qPrintable(pane));
    QCOMPARE(LabelText(*window), QStringLiteral("脚本 second.lua 已结束"));
  }

  void aMissingFileIsTold() {
    ui_test::ReceivingWindow window;
    window->ScriptFeature->RunFile(folder_->Path() + QStringLiteral("/nowhere.lua"));
    QVERIFY(!window->ScriptFeature->Running());
    QVERIFY2(LabelText(*window).startsWith(QStringLiteral("无法读取脚本")),
             qPrintable(LabelText(*window)));
  }
};

QTEST_MAIN(LuaScriptWindowTest)
#include "lua_script_window_test.moc"
