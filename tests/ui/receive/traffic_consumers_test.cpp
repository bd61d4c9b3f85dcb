// A consumer registered from outside the window's class sees every received chunk in order, with
// the receive worker's read time, whatever the receive area does (stopped, auto-cleaned,
// cleared), and every send the port took; the device is a pseudo-terminal the test plays.
#include <QDateTime>
#include <QTest>
#include <string>
#include <vector>

#include "tests/ui/support/receive_window.h"
#include "ui/kit/traffic.h"

namespace {

struct Recorder final : ui::ReceivedBytesConsumer, ui::SentBytesConsumer {
  std::string received;
  std::vector<qint64> readTimes;
  std::string sent;
  void TakeReceived(QByteArrayView Chunk, qint64 ReadTime) override {
    received.append(Chunk.data(), static_cast<std::size_t>(Chunk.size()));
    readTimes.push_back(ReadTime);
  }
  void TakeSent(QByteArrayView Bytes, qint64) override {
    sent.append(Bytes.data(), static_cast<std::size_t>(Bytes.size()));
  }
};

}  // namespace

class TrafficConsumersTest : public QObject {
  Q_OBJECT

 private slots:
  void aRegisteredConsumerSeesEveryChunkInOrder() {
    ui_test::ReceivingWindow window;
    Recorder recorder;
    window->Received.Add(recorder);
    window->Sent.Add(recorder);
    std::string written;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const auto write = [&](const std::string& bytes) {
      written += bytes;
      QVERIFY(window.Device().WriteToSlave(bytes));
      QTRY_COMPARE_WITH_TIMEOUT(recorder.received.size(), written.size(), 10000);
    };

    write("shown\r\n");
    // A stopped display takes nothing, and the consumer still takes everything.
    QTest::mouseClick(&window->btnStopShow, Qt::LeftButton);
    const qint64 shownBytes = window->Memo1.Log().Size();
    write(std::string("while stopped\0\r\n", 16));
    QCOMPARE(window->Memo1.Log().Size(), shownBytes);
    QTest::mouseClick(&window->btnStopShow, Qt::LeftButton);
    // Auto-clean (on at start) clears the area past 50 lines; the consumer keeps every byte.
    QVERIFY(window->cbAutoClean.isChecked());
    std::string lines;
    for (int i = 0; i < 120; ++i)
      lines += "line " + std::to_string(i) + "\r\n";
    write(lines);
    QVERIFY(window->Memo1.LineCount() < 120);
    QTest::mouseClick(&window->Button6, Qt::LeftButton);  // clear
    write("after the clear");

    QCOMPARE(recorder.received, written);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    for (std::size_t i = 0; i < recorder.readTimes.size(); ++i) {
      QVERIFY(recorder.readTimes[i] >= before - 1 && recorder.readTimes[i] <= after);
      if (i > 0) QVERIFY(recorder.readTimes[i] >= recorder.readTimes[i - 1]);
    }

    // What the port took for sending reaches it too, as it went on the line.
    window->Memo2.setPlainText(QStringLiteral("ping"));
    QTest::mouseClick(&window->btnSend, Qt::LeftButton);
    QCOMPARE(recorder.sent, std::string("ping"));
    QCOMPARE(window.Device().ReadFromSlave(4), std::optional<std::string>("ping"));

    // One that leaves sees nothing more.
    window->Received.Remove(recorder);
    window->Sent.Remove(recorder);
    const std::size_t seen = recorder.received.size();
    QVERIFY(window.Device().WriteToSlave("unseen"));
    QVERIFY(ui_test::ShowsRx(*window, static_cast<qint64>(written.size() + 6)));
    QCOMPARE(recorder.received.size(), seen);
  }

  // A consumer that leaves while a chunk is handed out (a capture whose write failed) is skipped
  // from then on; the others still get that chunk and the next.
  void aConsumerMayLeaveWhileAChunkIsHandedOut() {
    struct Leaving final : ui::ReceivedBytesConsumer {
      ui::ReceivedConsumers* list = nullptr;
      int taken = 0;
      void TakeReceived(QByteArrayView, qint64) override {
        ++taken;
        list->Remove(*this);
      }
    };
    ui::ReceivedConsumers list;
    Leaving leaving;
    leaving.list = &list;
    Recorder after;
    list.Add(leaving);
    list.Add(after);
    list.Hand(QByteArrayView("a"), qint64(1));
    list.Hand(QByteArrayView("b"), qint64(2));
    QCOMPARE(leaving.taken, 1);
    QCOMPARE(after.received, std::string("ab"));
    QCOMPARE(list.Size(), std::size_t(1));
  }
};

QTEST_MAIN(TrafficConsumersTest)
#include "traffic_consumers_test.moc"
