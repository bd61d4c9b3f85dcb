// The kept network ports as text, the add dialog's check of an address, and the words of a
// network failure, as tables.
#include <QTest>

#include "platform/network_failure.h"
#include "ui/port/network_failure_text.h"
#include "ui/port/network_port_entries.h"

// Checks the text work behind network ports without building a window. Each test slot runs once
// per row of the _data slot of the same name, where there is one. Entries go to text and back,
// typed addresses come back normalised or refused, and a failure kind is turned into an Outcome
// and read out again before its words are compared. The declaration here lets a QVariant hold the
// entry list, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(ui::NetworkPortEntries)

class NetworkPortEntriesTest : public QObject {
  Q_OBJECT

 private slots:
  void theTextReadsBack_data() {
    QTest::addColumn<ui::NetworkPortEntries>("entries");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << ui::NetworkPortEntries{} << "";
    QTest::newRow("one without a name")
        << ui::NetworkPortEntries{{"tcp://10.0.0.7:4001", ""}} << "tcp://10.0.0.7:4001";
    // The first blank ends the address, so "Rack 3, board A" comes back whole, with its own blanks
    // and comma. Brackets and the zone %eth0 stay in the address. Entries are joined by one
    // newline, with none after the last.
    QTest::newRow("names with blanks, IPv6")
        << ui::NetworkPortEntries{{"tcp://10.0.0.7:4001", "Rack 3, board A"},
                                  {"rfc2217://[fe80::1%eth0]:7000", "机架 3"}}
        << "tcp://10.0.0.7:4001 Rack 3, board A\nrfc2217://[fe80::1%eth0]:7000 机架 3";
  }
  // Both directions are compared with the same written-out text, so a writer and a reader that
  // were wrong in the same way would not pass.
  void theTextReadsBack() {
    QFETCH(ui::NetworkPortEntries, entries);
    QFETCH(QString, text);
    QCOMPARE(ui::NetworkPortEntriesToText(entries), text);
    QCOMPARE(ui::NetworkPortEntriesFromText(text), entries);
  }

  // A line break inside a name would start a new line and be read as another entry. The inner one
  // becomes a blank and the one at the end goes: "two\nlines\r" reads back as "two lines".
  void aNameKeepsToItsLine() {
    const ui::NetworkPortEntries entries{{"tcp://h:1", "two\nlines\r"}};
    QCOMPARE(ui::NetworkPortEntriesFromText(ui::NetworkPortEntriesToText(entries)),
             (ui::NetworkPortEntries{{"tcp://h:1", "two lines"}}));
  }

  // Six lines give two entries. The first has no scheme, 99999 is above 65535 and the third is
  // blank. Port 0400 is read as decimal 400 and the scheme is lowered while the host keeps its
  // capital, so the fifth line repeats the fourth; the first of the two keeps its place and its
  // name.
  void linesThatAreNoEntryAreLeftOut() {
    const QString text = QStringLiteral(
        "ttyUSB0 a local port\n"
        "tcp://h:99999 too high\n"
        "\n"
        "TCP://Host:0400 kept, as the name reads\n"
        "tcp://Host:400 the same address again\n"
        "rfc2217://[::1]:7");
    QCOMPARE(ui::NetworkPortEntriesFromText(text),
             (ui::NetworkPortEntries{{"tcp://Host:400", "kept, as the name reads"},
                                     {"rfc2217://[::1]:7", ""}}));
  }

  void addressesAreChecked_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("address");  // empty: refused
    QTest::addColumn<QString>("problem");  // a part of the words
    QTest::newRow("raw TCP, IPv4") << "tcp://192.168.1.20:4001"
                                   << "tcp://192.168.1.20:4001"
                                   << "";
    // Blanks around the typed address are dropped, not refused.
    QTest::newRow("RFC 2217, a name") << " rfc2217://rack-pi.lan:2217 "
                                      << "rfc2217://rack-pi.lan:2217"
                                      << "";
    QTest::newRow("IPv6 in brackets") << "tcp://[::1]:4000"
                                      << "tcp://[::1]:4000"
                                      << "";
    QTest::newRow("scheme in capitals") << "RFC2217://h:1"
                                        << "rfc2217://h:1"
                                        << "";
    QTest::newRow("empty") << "  "
                           << ""
                           << "请输入地址";
    QTest::newRow("a device") << "/dev/ttyUSB0"
                              << ""
                              << "开头";
    QTest::newRow("http") << "http://h:80"
                          << ""
                          << "开头";
    QTest::newRow("no port") << "tcp://h"
                             << ""
                             << "地址无效";
    QTest::newRow("port 0") << "tcp://h:0"
                            << ""
                            << "1–65535";
    QTest::newRow("a path after the port") << "tcp://h:80/x"
                                           << ""
                                           << "地址无效";
    // Without brackets the colons of the address cannot be told from the one before the port.
    QTest::newRow("IPv6 bare") << "tcp://::1:80"
                               << ""
                               << "方括号";
  }
  void addressesAreChecked() {
    QFETCH(QString, typed);
    QFETCH(QString, address);
    QFETCH(QString, problem);
    const ui::CheckedAddress checked = ui::CheckNetworkAddress(typed);
    // A refused row expects an empty address, so this also catches a bad address that was let
    // through.
    QCOMPARE(checked.address, address);
    if (problem.isEmpty()) {
      QVERIFY(checked.problem.isEmpty());
    } else {
      QVERIFY2(checked.problem.contains(problem), qPrintable(checked.problem));
    }
  }

  void failuresHaveWordsAndLostConnectionsAreWaitedOut_data() {
    // Carried as int, so the enum needs no metatype declaration; the test casts it back.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("advice");  // a part of it
    QTest::addColumn<bool>("lost");       // a hang-up for it is waited out
    using platform::NetworkFailure;
    QTest::newRow("refused") << int(NetworkFailure::Refused) << "connection refused"
                             << "（refused）" << false;
    QTest::newRow("no such host") << int(NetworkFailure::NoSuchHost) << "no such host"
                                  << "（no such host）" << false;
    QTest::newRow("timed out") << int(NetworkFailure::TimedOut) << "timed out"
                               << "（timed out）" << true;
    QTest::newRow("closed") << int(NetworkFailure::ClosedByServer) << "closed by the server"
                            << "（closed by the server）" << true;
    // A reset shares its advice with an orderly close but keeps its own term for the status line.
    QTest::newRow("reset") << int(NetworkFailure::Reset) << "connection reset"
                           << "（closed by the server）" << true;
    QTest::newRow("unreachable") << int(NetworkFailure::Unreachable) << "host unreachable"
                                 << "（unreachable）" << true;
    QTest::newRow("no answer to a setting") << int(NetworkFailure::NoAnswer) << ""
                                            << "" << false;
  }
  void failuresHaveWordsAndLostConnectionsAreWaitedOut() {
    QFETCH(int, failure);
    QFETCH(QString, term);
    QFETCH(QString, advice);
    QFETCH(bool, lost);
    const auto kind = static_cast<platform::NetworkFailure>(failure);
    // Through this system's own code for it, as the layer reports it.
    const platform::Outcome outcome = platform::NetworkOutcome(kind);
    // Two kinds that ended in the same system code could not both pass here.
    QCOMPARE(platform::NetworkFailureOf(outcome), kind);
    QCOMPARE(ui::NetworkFailureTerm(kind), term);
    const QString words = ui::NetworkFailureAdvice(kind);
    // Every string contains the empty one, so a row without advice has to ask for empty words
    // outright.
    QVERIFY2(advice.isEmpty() ? words.isEmpty() : words.contains(advice), qPrintable(words));
    QCOMPARE(ui::IsConnectionLost(outcome), lost);
  }
};

QTEST_MAIN(NetworkPortEntriesTest)
#include "network_port_entries_test.moc"
