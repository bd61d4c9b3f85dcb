// The paced file sender on its own, with the port played by the test: how many pieces go before
// the send worker asks for more, what a refusal and a stop drop, and a file that fails while
// being read (which no real file here can be made to do).
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/support/scratch_folder.h"
#include "ui/send/file_sender.h"

namespace {

using ui::FileSender;

// A file whose reads fail once a given number of bytes has been read.
class FailingFile : public QFile {
 public:
  FailingFile(const QString& name, qint64 failAt) : QFile(name), failAt_(failAt) {}

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (pos() >= failAt_) {
      setErrorString(QStringLiteral("Input/output error"));
      return -1;
    }
    return QFile::readData(data, qMin(maxSize, failAt_ - pos()));
  }

 private:
  qint64 failAt_;
};

// The port as the sender sees it: takes pieces (or refuses them) and tells what it saw.
struct PlayedPort {
  bool open = true;
  bool accepts = true;
  std::vector<std::string> pieces;
  std::vector<QString> failures;  // files that could not be read: "name: reason"
  struct CutShort {
    QString name;
    qint64 handed;
    qint64 total;
  };
  std::vector<CutShort> cutShort;  // files the port stopped taking

  std::unique_ptr<FileSender> Sender() {
    return std::make_unique<FileSender>(
        [this](std::string_view piece) {
          if (!accepts) return false;
          pieces.emplace_back(piece);
          return true;
        },
        [this] { return open; },
        [this](const QString& name, const QString& reason, qint64 handed, qint64 total) {
          if (reason.isEmpty())
            cutShort.push_back({name, handed, total});
          else
            failures.push_back(name + ": " + reason);
        },
        nullptr);
  }
  std::string All() const {
    std::string all;
    for (const std::string& piece : pieces)
      all += piece;
    return all;
  }
};

QByteArray Lines(qsizetype atLeast) {
  QByteArray text;
  for (int line = 0; text.size() < atLeast; ++line)
    text += "line " + QByteArray::number(line) + "\n";
  return text;
}

std::unique_ptr<QFile> Opened(std::unique_ptr<QFile> file) {
  if (!file->open(QIODevice::ReadOnly)) qWarning("cannot open %s", qPrintable(file->fileName()));
  return file;
}

}  // namespace

class FileSenderTest : public QObject {
  Q_OBJECT

 private:
  ui_test::ScratchFolder files_;

 private slots:
  void piecesGoInRoundsWhenTheQueueRunsDry() {
    const qsizetype piece = qsizetype(FileSender::kPieceSize);
    const QByteArray content = Lines(10 * piece);
    PlayedPort port;
    auto sender = port.Sender();
    sender->Add(Opened(std::make_unique<QFile>(files_.MakeFile("rounds.txt", content))));
    QCOMPARE(int(port.pieces.size()), FileSender::kPiecesInFlight);
    for (const std::string& sent : port.pieces)
      QVERIFY(sent.size() >= std::size_t(piece));  // whole pieces, line ends added
    sender->SendQueueEmpty();
    QCOMPARE(int(port.pieces.size()), 2 * FileSender::kPiecesInFlight);
    for (int round = 0; round < 20; ++round)
      sender->SendQueueEmpty();
    QByteArray sent = content;
    sent.replace("\n", "\r\n");
    QVERIFY(QByteArray::fromStdString(port.All()) == sent);
  }

  void refusedPieceDropsTheRest() {
    PlayedPort port;
    auto sender = port.Sender();
    const QByteArray content = Lines(10 * qsizetype(FileSender::kPieceSize));
    sender->Add(Opened(std::make_unique<QFile>(files_.MakeFile("refused.txt", content))));
    sender->Add(Opened(std::make_unique<QFile>(files_.MakeFile("after.txt", "after\n"))));
    port.accepts = false;
    sender->SendQueueEmpty();
    port.accepts = true;
    sender->SendQueueEmpty();
    QCOMPARE(int(port.pieces.size()), FileSender::kPiecesInFlight);  // only the first round
    // The file is told as cut short, with the part of it that the port took.
    QTRY_COMPARE(port.cutShort.size(), std::size_t(1));
    QVERIFY(port.cutShort[0].name.endsWith(QStringLiteral("refused.txt")));
    QCOMPARE(port.cutShort[0].handed, FileSender::kPiecesInFlight * qint64(FileSender::kPieceSize));
    QCOMPARE(port.cutShort[0].total, qint64(content.size()));
  }

  void stopTellsAFileUnderWayAndNoOther() {
    PlayedPort port;
    auto sender = port.Sender();
    sender->Stop();  // nothing under way: nothing to tell
    const QByteArray content = Lines(10 * qsizetype(FileSender::kPieceSize));
    sender->Add(Opened(std::make_unique<QFile>(files_.MakeFile("stopped.txt", content))));
    sender->SendQueueEmpty();
    sender->Stop();
    QTRY_COMPARE(port.cutShort.size(), std::size_t(1));
    QCOMPARE(port.cutShort[0].handed,
             2 * FileSender::kPiecesInFlight * qint64(FileSender::kPieceSize));
    QCOMPARE(port.cutShort[0].total, qint64(content.size()));
    // A file the port never took any of (a closed port) goes silently, as any refused send.
    port.accepts = false;
    sender->Add(Opened(std::make_unique<QFile>(files_.MakeFile("closed.txt", "abc\n"))));
    QTest::qWait(50);
    QCOMPARE(port.cutShort.size(), std::size_t(1));
    QVERIFY(port.failures.empty());
  }

  void closedPortIsNoticedWhileWaiting() {
    PlayedPort port;
    auto sender = port.Sender();
    const QByteArray content = Lines(10 * qsizetype(FileSender::kPieceSize));
    sender->Add(Opened(std::make_unique<QFile>(files_.MakeFile("waiting.txt", content))));
    auto* watch = sender->findChild<QTimer*>();  // the sender's look at the port
    QVERIFY(watch && watch->isActive());
    port.open = false;  // closed without a word, as a pulled device's port is
    QTRY_VERIFY_WITH_TIMEOUT(!watch->isActive(), 10000);
    port.open = true;
    sender->SendQueueEmpty();  // a report from a port opened anew finds nothing left to send
    QCOMPARE(int(port.pieces.size()), FileSender::kPiecesInFlight);
  }

  void readFailureIsReportedAndTheNextFileGoes() {
    const QByteArray content = Lines(3 * qsizetype(FileSender::kPieceSize));
    PlayedPort port;
    auto sender = port.Sender();
    const QString name = files_.MakeFile("failing.txt", content);
    sender->Add(Opened(std::make_unique<FailingFile>(name, qint64(FileSender::kPieceSize) + 10)));
    sender->Add(Opened(std::make_unique<QFile>(files_.MakeFile("next.txt", "next\n"))));
    for (int round = 0; round < 5; ++round)
      sender->SendQueueEmpty();
    QTRY_COMPARE(port.failures.size(), std::size_t(1));
    QCOMPARE(port.failures.front(), name + QStringLiteral(": Input/output error"));
    QVERIFY(port.All().size() < std::size_t(content.size()));  // the failed file stops
    QVERIFY(port.cutShort.empty());
    QVERIFY(QByteArray::fromStdString(port.All()).endsWith("next\r\n"));
  }
};

QTEST_MAIN(FileSenderTest)
#include "file_sender_test.moc"
