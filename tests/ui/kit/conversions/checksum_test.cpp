// Checksums for hexadecimal sends: each against its published check value for "123456789",
// and the Modbus CRC against request frames as the protocol's documents print them.
#include <QTest>

#include "ui/kit/conversions/checksum.h"

using ui::Checksum;

// Checks ChecksumValue, the number, and ChecksumBytes, the bytes appended to a frame, against
// tables and a few fixed cases. The two are compared separately because the byte order of a wide
// checksum depends on its kind. Kinds travel through the table as int and are cast back to
// Checksum before use.
class ChecksumTest : public QObject {
  Q_OBJECT

 private slots:
  void checkValues_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<qulonglong>("value");
    QTest::addColumn<QByteArray>("appended");
    // The characters 31h to 39h add up to 1DDh; only the low byte, DD, is kept.
    QTest::newRow("SUM-8") << int(Checksum::Sum8) << 0xDDull << QByteArray("\xDD");
    QTest::newRow("XOR-8") << int(Checksum::Xor8) << 0x31ull << QByteArray("\x31");
    QTest::newRow("CRC-8") << int(Checksum::Crc8) << 0xF4ull << QByteArray("\xF4");
    // 4B37h goes out as 37 4B, while 29B1h in the next row goes out as 29 B1.
    QTest::newRow("CRC-16/MODBUS, low byte first")
        << int(Checksum::Crc16Modbus) << 0x4B37ull << QByteArray("\x37\x4B");
    QTest::newRow("CRC-16/CCITT-FALSE, high byte first")
        << int(Checksum::Crc16CcittFalse) << 0x29B1ull << QByteArray("\x29\xB1");
    QTest::newRow("CRC-32, low byte first")
        << int(Checksum::Crc32) << 0xCBF43926ull << QByteArray("\x26\x39\xF4\xCB");
    QTest::newRow("none") << int(Checksum::None) << 0ull << QByteArray();
  }
  void checkValues() {
    QFETCH(int, kind);
    QFETCH(qulonglong, value);
    QFETCH(QByteArray, appended);
    const auto checksum = static_cast<Checksum>(kind);
    QCOMPARE(qulonglong(ui::ChecksumValue(checksum, "123456789")), value);
    const std::string bytes = ui::ChecksumBytes(checksum, "123456789");
    QCOMPARE(QByteArray(bytes.data(), qsizetype(bytes.size())), appended);
  }

  void modbusFrames_data() {
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("crc");
    // Read holding registers 108 to 110 of device 17, as the application protocol's example.
    QTest::newRow("read 3 registers of device 17")
        << QByteArray::fromHex("1103006B0003") << QByteArray::fromHex("7687");
    // Read 10 holding registers from 0 of device 1, the usual first frame of a bring-up.
    QTest::newRow("read 10 registers of device 1")
        << QByteArray::fromHex("01030000000A") << QByteArray::fromHex("C5CD");
  }
  void modbusFrames() {
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, crc);
    // The size goes along because the frames hold zero bytes: read as a C string, 11 03 00 6B 00
    // 03 would end after 11 03.
    const std::string bytes =
        ui::ChecksumBytes(Checksum::Crc16Modbus, std::string_view(frame.data(), frame.size()));
    QCOMPARE(QByteArray(bytes.data(), qsizetype(bytes.size())), crc);
  }

  void emptyFrameGivesTheStartingValues() {
    // With no byte to work on, the Modbus CRC is its starting value, FFFFh. CRC-32 also starts
    // with all bits set, but its final inversion turns them to 0.
    QCOMPARE(ui::ChecksumValue(Checksum::Crc16Modbus, ""), 0xFFFFul);
    QCOMPARE(ui::ChecksumValue(Checksum::Crc32, ""), 0ul);
    QCOMPARE(ui::ChecksumValue(Checksum::Sum8, ""), 0ul);
  }

  void namesReadBack() {
    for (Checksum kind : ui::kChecksums)
      QCOMPARE(int(ui::ChecksumNamed(ui::ChecksumName(kind))), int(kind));
    // A name that belongs to no kind reads as None.
    QCOMPARE(int(ui::ChecksumNamed("CRC-99")), int(Checksum::None));
  }
};

QTEST_APPLESS_MAIN(ChecksumTest)
#include "checksum_test.moc"
