// Reconnecting's decisions on the object alone: a scripted port list (the names listed, what each
// is), a clock the test moves, and a reopen that opens or fails as the test says. Whether a loss
// is waited for, where the device is found back, when the next try comes, and how the count of
// tries goes on or starts afresh.
#include <QMenu>
#include <QTest>
#include <chrono>
#include <map>
#include <optional>

#include "platform/outcome.h"
#include "tests/support/this_system.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/kit/settings/settings_store.h"
#include "ui/port/port_reconnect.h"

namespace {

using std::chrono::milliseconds;

// The pause before the planned try, in milliseconds; kNoTry when none is planned.
constexpr qint64 kNoTry = -1;
qint64 PlannedMs(const ui::PortReconnect& reconnect) {
  const std::optional<milliseconds> planned = reconnect.PlannedTry();
  return planned ? planned->count() : kNoTry;
}

const QString kHeld = QStringLiteral("ttyUSB0");
const QString kById = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0");

// The port list as the test scripts it: the names the box lists, and what each port is.
class ScriptedPortList final : public ui::PortList {
 public:
  QStringList listed;
  bool readable = true;  // false: the system's list cannot be read now
  std::map<QString, platform::PortIdentity> identities;

  QStringList Listed() const override { return listed; }
  std::optional<bool> ListsNow(const QString& Name) const override {
    if (!readable) return std::nullopt;
    return listed.contains(Name);
  }
  platform::PortIdentity Describe(const QString& Name) const override {
    const auto known = identities.find(Name);
    return known != identities.end() ? known->second : platform::PortIdentity{};
  }
};

platform::PortIdentity VirtualPort() {
  platform::PortIdentity identity;
  identity.pseudoTerminal = true;
  return identity;
}

platform::PortIdentity Adapter(const QString& serial, const QString& byId = {}) {
  platform::PortIdentity identity;
  identity.vendor = "FTDI";
  identity.model = "FT232R USB UART";
  identity.serialNumber = serial.toStdString();
  identity.byIdLink = byId.toStdString();
  return identity;
}

// What a hang-up says.
enum class Loss { NoReason, DeviceGone, AccessLost };

std::optional<platform::Outcome> ReasonOf(Loss loss) {
  switch (loss) {
    case Loss::NoReason:
      return std::nullopt;
    case Loss::DeviceGone:
      return platform::Outcome::DeviceGone();
    case Loss::AccessLost:
      return platform::Outcome::Of(platform::Status::Failed, test_support::AccessDeniedCode());
  }
  return std::nullopt;
}

// The object with what the window would give it.
class Rig {
 public:
  Rig()
      : settings_(scratch_.Path() + QStringLiteral("/settings.ini")),
        reconnect(
            menu_, settings_, ports,
            [this](const QString& Name) {
              reopened.append(Name);
              // The window's epilogue of an open tells the object, as here.
              if (reopens) reconnect.Opened(Name);
              return reopens;
            },
            nullptr, [this] { return now; }) {
    QObject::connect(&reconnect, &ui::PortReconnect::WaitStarted, [this] {
      ++waitsStarted;
      tryPlannedWhenTold = reconnect.PlannedTry().has_value();
      if (endWaitWhenTold) reconnect.EndWait();
    });
  }

  QAction& AutoReconnect() { return *menu_.actions().at(0); }

  // The user opens the held port, listed; it is used for `lasted`, then lost for `loss` with
  // `after` listed; the window then reads the list.
  bool OpenAndLose(Loss loss, const QStringList& after, milliseconds lasted = milliseconds(0)) {
    ports.listed = {kHeld};
    reconnect.Opened(kHeld);
    now += lasted;
    return Lose(loss, after);
  }
  bool Lose(Loss loss, const QStringList& after) {
    ports.listed = after;
    const bool waits = reconnect.WaitsAfter(ReasonOf(loss));
    if (waits) reconnect.ListChanged();
    return waits;
  }

  ScriptedPortList ports;
  milliseconds now{100000};
  bool reopens = true;  // whether the next reopen opens
  QStringList reopened;
  int waitsStarted = 0;
  bool tryPlannedWhenTold = false;
  bool endWaitWhenTold = false;

 private:
  ui_test::ScratchFolder scratch_;
  ui::SettingsStore settings_;
  QMenu menu_;

 public:
  ui::PortReconnect reconnect;
};

}  // namespace

Q_DECLARE_METATYPE(Loss)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(platform::PortIdentity)

class PortReconnectTest : public QObject {
  Q_OBJECT

 private slots:
  // A loss is waited for only with 自动重连 on and when the device went away: a port the list
  // no longer names whatever the failure, a listed one only by a failure that says it left. A
  // list that cannot be read leaves it to the failure. The first try comes after the shortest
  // pause, never at once.
  void whetherALossIsWaitedFor_data() {
    QTest::addColumn<bool>("autoReconnect");
    QTest::addColumn<Loss>("loss");
    QTest::addColumn<std::optional<bool>>("listedNow");
    QTest::addColumn<bool>("waits");
    const std::optional<bool> listed = true, gone = false, unreadable = std::nullopt;
    QTest::newRow("off") << false << Loss::DeviceGone << gone << false;
    QTest::newRow("no reason known") << true << Loss::NoReason << gone << false;
    QTest::newRow("device gone, still listed") << true << Loss::DeviceGone << listed << true;
    QTest::newRow("device gone, not listed") << true << Loss::DeviceGone << gone << true;
    QTest::newRow("access lost, still listed") << true << Loss::AccessLost << listed << false;
    QTest::newRow("access lost, not listed") << true << Loss::AccessLost << gone << true;
    QTest::newRow("access lost, list unreadable")
        << true << Loss::AccessLost << unreadable << false;
    QTest::newRow("device gone, list unreadable") << true << Loss::DeviceGone << unreadable << true;
  }
  void whetherALossIsWaitedFor() {
    QFETCH(bool, autoReconnect);
    QFETCH(Loss, loss);
    QFETCH(std::optional<bool>, listedNow);
    QFETCH(bool, waits);
    Rig rig;
    rig.AutoReconnect().setChecked(autoReconnect);
    rig.ports.listed = {kHeld};
    rig.reconnect.Opened(kHeld);
    if (listedNow == false) rig.ports.listed.clear();
    rig.ports.readable = listedNow.has_value();
    QCOMPARE(rig.reconnect.WaitsAfter(ReasonOf(loss)), waits);
    QCOMPARE(rig.reconnect.Waiting(), waits);
    QCOMPARE(rig.waitsStarted, waits ? 1 : 0);
    QCOMPARE(PlannedMs(rig.reconnect), waits ? 200 : kNoTry);
    QVERIFY(rig.reopened.isEmpty());
  }

  // The device went from the list and the list is read again: where it is found, if at all.
  // Its name first; else a port with its USB serial number or its /dev/serial/by-id link.
  void whereTheDeviceIsFoundBack_data() {
    QTest::addColumn<platform::PortIdentity>("held");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QList<platform::PortIdentity>>("identities");  // of the listed, in order
    QTest::addColumn<QString>("reopened");                          // empty: no try
    const platform::PortIdentity ours = Adapter("A50285BI", kById);
    const platform::PortIdentity nothing;
    QTest::newRow("under its name") << ours << QStringList{kHeld} << QList{nothing} << kHeld;
    QTest::newRow("under its name, among others")
        << ours << QStringList{"ttyS0", kHeld, "ttyUSB1"}
        << QList{nothing, nothing, Adapter("OTHER")} << kHeld;
    QTest::newRow("a new name, the same serial number")
        << ours << QStringList{"ttyS0", "ttyUSB1"} << QList{nothing, Adapter("A50285BI")}
        << "ttyUSB1";
    QTest::newRow("a new name, the same by-id link")
        << Adapter("", kById) << QStringList{"ttyUSB1"} << QList{Adapter("", kById)} << "ttyUSB1";
    QTest::newRow("its name and its serial number elsewhere: the name")
        << ours << QStringList{kHeld, "ttyUSB1"} << QList{nothing, ours} << kHeld;
    QTest::newRow("another adapter of the same kind")
        << ours << QStringList{"ttyUSB1"} << QList{Adapter("OTHER")} << "";
    QTest::newRow("not listed") << ours << QStringList{"ttyS0"} << QList{nothing} << "";
    QTest::newRow("nothing known of it, nothing of the new port")
        << nothing << QStringList{"ttyUSB1"} << QList{nothing} << "";
    QTest::newRow("nothing known of it, a virtual port")
        << VirtualPort() << QStringList{"ttyUSB1"} << QList{VirtualPort()} << "";
  }
  void whereTheDeviceIsFoundBack() {
    QFETCH(platform::PortIdentity, held);
    QFETCH(QStringList, listed);
    QFETCH(QList<platform::PortIdentity>, identities);
    QFETCH(QString, reopened);
    Rig rig;
    rig.ports.identities[kHeld] = held;
    QVERIFY(rig.OpenAndLose(Loss::DeviceGone, {}));
    // Not listed: no try is planned, none made.
    QCOMPARE(PlannedMs(rig.reconnect), kNoTry);
    QVERIFY(rig.reopened.isEmpty());

    rig.ports.identities.clear();
    for (qsizetype i = 0; i < listed.size(); ++i)
      rig.ports.identities[listed[i]] = identities[i];
    rig.ports.listed = listed;
    rig.reconnect.ListChanged();
    if (reopened.isEmpty()) {
      QVERIFY(rig.reopened.isEmpty());
      QVERIFY(rig.reconnect.Waiting());
      QCOMPARE(PlannedMs(rig.reconnect), kNoTry);
      rig.reconnect.TryNow();  // nor when a try's time comes
      QVERIFY(rig.reopened.isEmpty());
    } else {
      // At once, and once.
      QCOMPARE(rig.reopened, QStringList{reopened});
      QVERIFY(!rig.reconnect.Waiting());
      QCOMPARE(rig.reconnect.HeldPort(), reopened);
      QCOMPARE(rig.reconnect.Tries(), 1);
      QCOMPARE(PlannedMs(rig.reconnect), kNoTry);
    }
  }

  // A device that stays listed but will not open is tried after pauses that grow to 5 s and
  // stay there; a list read between tries does not bring the next one forward.
  void aTryThatFailsPlansTheNextAfterALongerPause() {
    Rig rig;
    rig.reopens = false;
    QVERIFY(rig.OpenAndLose(Loss::DeviceGone, {kHeld}));
    QVERIFY(rig.reopened.isEmpty());  // still listed: not at once
    QCOMPARE(PlannedMs(rig.reconnect), 200);
    const qint64 pauses[] = {500, 1000, 2000, 5000, 5000, 5000};
    for (int i = 0; i < int(std::size(pauses)); ++i) {
      rig.reconnect.TryNow();
      QCOMPARE(rig.reopened.size(), qsizetype(i + 1));
      QCOMPARE(rig.reconnect.Tries(), i + 1);
      QCOMPARE(PlannedMs(rig.reconnect), pauses[i]);
      rig.reconnect.ListChanged();
      QCOMPARE(rig.reopened.size(), qsizetype(i + 1));
    }
    rig.reopens = true;
    rig.reconnect.TryNow();
    QVERIFY(!rig.reconnect.Waiting());
    QCOMPARE(PlannedMs(rig.reconnect), kNoTry);
    QCOMPARE(rig.reopened.last(), kHeld);
  }

  // A device that leaves the list while tries are planned is not tried until it is back.
  void aDeviceThatLeavesTheListBetweenTriesIsNotTried() {
    Rig rig;
    rig.reopens = false;
    QVERIFY(rig.OpenAndLose(Loss::DeviceGone, {kHeld}));
    rig.reconnect.TryNow();
    QCOMPARE(PlannedMs(rig.reconnect), 500);
    rig.ports.listed.clear();
    rig.reconnect.ListChanged();
    QCOMPARE(PlannedMs(rig.reconnect), kNoTry);
    rig.reconnect.TryNow();
    QCOMPARE(rig.reopened.size(), qsizetype(1));
    rig.ports.listed = {kHeld};
    rig.reconnect.ListChanged();  // back: at once, the count going on
    QCOMPARE(rig.reopened.size(), qsizetype(2));
    QCOMPARE(rig.reconnect.Tries(), 2);
    QCOMPARE(PlannedMs(rig.reconnect), 1000);
  }

  // The count of tries goes on across reopens that end within 5 s (a device that hangs up soon
  // after each open), and starts afresh after a longer open or an open of the user's.
  void theCountGoesOnOrStartsAfresh_data() {
    QTest::addColumn<int>("lastedMs");
    QTest::addColumn<bool>("userOpened");
    QTest::addColumn<int>("tries");  // when the next loss is waited for
    QTest::newRow("a short reopen") << 1000 << false << 3;
    QTest::newRow("a reopen of 5 s") << 5000 << false << 3;
    QTest::newRow("a steady reopen") << 5001 << false << 0;
    QTest::newRow("the user's open, short") << 1000 << true << 0;
  }
  void theCountGoesOnOrStartsAfresh() {
    QFETCH(int, lastedMs);
    QFETCH(bool, userOpened);
    QFETCH(int, tries);
    Rig rig;
    rig.reopens = false;
    QVERIFY(rig.OpenAndLose(Loss::DeviceGone, {kHeld}));
    rig.reconnect.TryNow();
    rig.reconnect.TryNow();
    rig.reopens = true;
    rig.reconnect.TryNow();  // the third try opens
    QVERIFY(!rig.reconnect.Waiting());
    if (userOpened) rig.reconnect.Opened(kHeld);  // the user closed it and opened it again
    rig.now += milliseconds(lastedMs);
    QVERIFY(rig.Lose(Loss::DeviceGone, {kHeld}));
    QCOMPARE(rig.reconnect.Tries(), tries);
    // The pause after the tries so far: 2 s after three, the shortest afresh.
    QCOMPARE(PlannedMs(rig.reconnect), tries == 3 ? 2000 : 200);
  }

  // The window is told of the wait before any try is planned: it may show a box about a file the
  // loss cut short, and no try may come while the box is up. A wait the user ended meanwhile
  // plans none.
  void theWindowIsToldOfTheWaitBeforeATryIsPlanned() {
    Rig rig;
    QVERIFY(rig.OpenAndLose(Loss::DeviceGone, {kHeld}));
    QCOMPARE(rig.waitsStarted, 1);
    QVERIFY(!rig.tryPlannedWhenTold);
    QCOMPARE(PlannedMs(rig.reconnect), 200);

    Rig ended;
    ended.endWaitWhenTold = true;
    QVERIFY(ended.OpenAndLose(Loss::DeviceGone, {kHeld}));
    QVERIFY(!ended.reconnect.Waiting());
    QCOMPARE(PlannedMs(ended.reconnect), kNoTry);
  }

  // The user ends the wait: the device that comes back is not opened.
  void aWaitTheUserEndedMakesNoTry() {
    Rig rig;
    QVERIFY(rig.OpenAndLose(Loss::DeviceGone, {}));
    rig.reconnect.EndWait();
    QVERIFY(!rig.reconnect.Waiting());
    rig.ports.listed = {kHeld};
    rig.reconnect.ListChanged();
    rig.reconnect.TryNow();
    QVERIFY(rig.reopened.isEmpty());
  }
};

QTEST_MAIN(PortReconnectTest)
#include "port_reconnect_test.moc"
