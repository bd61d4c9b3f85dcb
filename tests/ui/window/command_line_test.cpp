// The command line as a table: arguments to the settings the window starts with, the question
// answered without a window, or the one-line message and exit status of a bad argument.
#include <QStringList>
#include <QTest>
#include <string>
#include <vector>

#include "ui/window/command_line.h"

// Checks the reading of the command line without opening a window. Two tables drive it: one pairs
// arguments with the whole CommandLine expected from ui::ReadCommandLine, the other pairs a bad
// argument with its exact message. The small builders in the unnamed namespace make the expected
// values, and Describe turns a mismatch into text. A last test compares the help and version
// texts. The metatype declared here lets a CommandLine be a column of a Qt Test table, so it has
// to stand at global scope, ahead of the test class.
Q_DECLARE_METATYPE(ui::CommandLine)

namespace {

using ui::CommandAction;
using ui::CommandLine;

// The lists hold no program name: the first entry is already the first real argument, and
// ReadCommandLine is called that way.
std::vector<std::string> Arguments(const QStringList& list) {
  std::vector<std::string> arguments;
  for (const QString& argument : list)
    arguments.push_back(argument.toStdString());
  return arguments;
}

// The action, language and message keep their defaults, so a row built with this also demands that
// the parser left them alone.
CommandLine Starting(ui::StartSettings start, bool platformGiven = false) {
  CommandLine line;
  line.start = std::move(start);
  line.platformGiven = platformGiven;
  return line;
}

// Leaves the rate, bits, parity, stop bits and flow unset. A parser that filled in a default rate
// would fail these rows, since unset and default are different results.
CommandLine PortOnly(const std::string& port) {
  ui::StartSettings start;
  start.port = port;
  return Starting(start);
}

// Takes the line by value and returns the changed copy, so it can wrap another builder, as in
// InLanguage("zh", PortOnly("ttyUSB0")).
CommandLine InLanguage(const std::string& language, CommandLine line = {}) {
  line.language = language;
  return line;
}

CommandLine Answering(CommandAction action) {
  CommandLine line;
  line.action = action;
  return line;
}

// Used for the failure message alone. Optional settings appear only when they hold a value; those
// marked # print the enumerator's number, not the setting's own figure. A field added to
// CommandLine should be added here too, or two unequal lines could read the same in a failure.
std::string Describe(const CommandLine& line) {
  const ui::StartSettings& s = line.start;
  std::string text = "action " + std::to_string(int(line.action)) + " port '" + s.port + "'";
  if (s.baudRate) text += " baud " + std::to_string(*s.baudRate);
  if (s.byteSize) text += " bits#" + std::to_string(int(*s.byteSize));
  if (s.parity) text += " parity#" + std::to_string(int(*s.parity));
  if (s.stopBits) text += " stop#" + std::to_string(int(*s.stopBits));
  if (s.flow) text += " flow#" + std::to_string(int(*s.flow));
  if (s.open) text += " open";
  if (!s.script.empty()) text += " script '" + s.script + "'";
  if (line.platformGiven) text += " platform";
  if (!line.language.empty()) text += " lang " + line.language;
  if (!line.message.empty()) text += " message '" + line.message + "'";
  return text;
}

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the complete expected line, not just the setting it is named for, so a stray
  // change to another field fails it as well. The column names must match the names fetched in
  // readsTheSettings.
  void readsTheSettings_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine>("expected");

    QTest::newRow("nothing: the window as it starts") << QStringList{} << CommandLine{};
    ui::StartSettings scripted;
    scripted.port = "ttyUSB0";
    scripted.open = true;
    scripted.script = "scripts/linux-login.lua";
    QTest::newRow("a script after the open")
        << QStringList{"ttyUSB0", "--open", "--script", "scripts/linux-login.lua"}
        << Starting(scripted);
    QTest::newRow("English for the run") << QStringList{"--lang", "en"} << InLanguage("en");
    // The value is expected in lower case whatever the user typed: ZH becomes zh. The same row
    // shows that an option joined with = does not swallow the port after it.
    QTest::newRow("Chinese, written with =, in capitals")
        << QStringList{"--lang=ZH", "ttyUSB0"} << InLanguage("zh", PortOnly("ttyUSB0"));
    QTest::newRow("a device's name") << QStringList{"ttyUSB0"} << PortOnly("ttyUSB0");
    QTest::newRow("its path under /dev is its name in the box")
        << QStringList{"/dev/ttyUSB0"} << PortOnly("ttyUSB0");
    // Only a single name directly under /dev is shortened. Here pts/3 would remain, which still
    // holds a slash, so the full path is kept.
    QTest::newRow("a deeper path stays a path")
        << QStringList{"/dev/pts/3"} << PortOnly("/dev/pts/3");
    QTest::newRow("a path elsewhere stays a path")
        << QStringList{"/tmp/vport"} << PortOnly("/tmp/vport");
    // Cutting the prefix here would leave an empty name, and an empty port is refused in the other
    // table.
    QTest::newRow("/dev/ alone is a path") << QStringList{"/dev/"} << PortOnly("/dev/");
    QTest::newRow("a Windows port") << QStringList{"COM5"} << PortOnly("COM5");
    QTest::newRow("an RFC 2217 port")
        << QStringList{"rfc2217://lab-pi.local:2217"} << PortOnly("rfc2217://lab-pi.local:2217");
    QTest::newRow("a raw TCP port")
        << QStringList{"tcp://127.0.0.1:4000"} << PortOnly("tcp://127.0.0.1:4000");
    // The scheme comes back in lower case, while the brackets stay: they keep the colons of the
    // IPv6 address apart from the one before the port number.
    QTest::newRow("a network port as its address reads")
        << QStringList{"RFC2217://[::1]:2000"} << PortOnly("rfc2217://[::1]:2000");
    // Without the -- before it, an argument like this would be refused as an unknown option.
    QTest::newRow("a port after -- may start with a dash")
        << QStringList{"--", "-odd"} << PortOnly("-odd");

    // One expected value serves the next two rows, so the order of the arguments and the joined or
    // separate form of a value must make no difference.
    ui::StartSettings every;
    every.port = "ttyUSB0";
    every.baudRate = 115200;
    every.byteSize = serial::TByteSize::_7;
    every.parity = serial::TParity::Even;
    every.stopBits = serial::TStopBits::_2;
    every.flow = ui::FlowControl::RtsCts;
    every.open = true;
    QTest::newRow("every setting, port first")
        << QStringList{"ttyUSB0", "-b",         "115200", "--databits", "7",       "--parity",
                       "even",    "--stopbits", "2",      "--flow",     "rts-cts", "--open"}
        << Starting(every);
    QTest::newRow("every setting, port last, values joined")
        << QStringList{"--open",       "--flow=rts-cts", "--stopbits=2", "--parity=even",
                       "--databits=7", "--baud=115200",  "ttyUSB0"}
        << Starting(every);

    auto rate = [](serial::Cardinal baud) {
      ui::StartSettings start;
      start.baudRate = baud;
      return Starting(start);
    };
    QTest::newRow("-b with its value joined") << QStringList{"-b9600"} << rate(9600);
    QTest::newRow("--baud with its value after") << QStringList{"--baud", "250000"} << rate(250000);
    QTest::newRow("the lowest rate") << QStringList{"-b", "1"} << rate(1);
    // This is 2^31 - 1, the upper limit; the refused table holds the next number, 2147483648.
    QTest::newRow("the highest rate") << QStringList{"-b", "2147483647"} << rate(2147483647);
    // A repeated option replaces its earlier value, unlike a second port, which is refused.
    QTest::newRow("a later rate wins") << QStringList{"-b", "1200", "-b", "2400"} << rate(2400);

    ui::StartSettings fiveBits;
    fiveBits.byteSize = serial::TByteSize::_5;
    fiveBits.stopBits = serial::TStopBits::_1_5;
    QTest::newRow("5 data bits and 1.5 stop bits")
        << QStringList{"--databits", "5", "--stopbits", "1.5"} << Starting(fiveBits);
    ui::StartSettings mark;
    mark.parity = serial::TParity::Mark;
    mark.stopBits = serial::TStopBits::_1;
    mark.flow = ui::FlowControl::XonXoff;
    QTest::newRow("words in any case")
        << QStringList{"--parity", "MARK", "--stopbits", "1", "--flow", "XON-XOFF"}
        << Starting(mark);
    ui::StartSettings space;
    space.parity = serial::TParity::Space;
    // An explicit none is a value that is set, not the same as leaving --flow out: the optional
    // holds FlowControl::None, and the comparison tells the two apart.
    space.flow = ui::FlowControl::None;
    space.byteSize = serial::TByteSize::_8;
    QTest::newRow("space, no flow control, 8 bits")
        << QStringList{"--parity", "space", "--flow", "none", "--databits", "8"} << Starting(space);
    ui::StartSettings odd;
    odd.parity = serial::TParity::Odd;
    odd.byteSize = serial::TByteSize::_6;
    QTest::newRow("odd, 6 bits") << QStringList{"--parity=odd", "--databits=6"} << Starting(odd);
    // The lambda is called on the spot to build a value used in this row alone.
    QTest::newRow("parity none") << QStringList{"--parity", "none"} << [] {
      ui::StartSettings none;
      none.parity = serial::TParity::None;
      return Starting(none);
    }();

    // Qt's window options are passed over, for QApplication to take.
    ui::StartSettings port;
    port.port = "ttyS0";
    // The value has to be skipped together with its option. Otherwise offscreen would count as the
    // port and ttyS0 as a second one. The true records that a platform was named.
    QTest::newRow("-platform and its value, for Qt")
        << QStringList{"-platform", "offscreen", "ttyS0"} << Starting(port, true);
    QTest::newRow("--platform, as Qt reads it too")
        << QStringList{"--platform", "xcb", "ttyS0"} << Starting(port, true);
    // The joined form must not take the next argument, the separate form must, and -reverse takes
    // none. platformGiven stays false, as only the platform option sets it.
    QTest::newRow("Qt's -style with its value joined or after")
        << QStringList{"-style=fusion", "ttyS0", "-style", "windows", "-reverse"} << Starting(port);
    QTest::newRow("Qt's -display's value is no port")
        << QStringList{"-display", ":1", "ttyS0"} << Starting(port);
    QTest::newRow("Qt's debugger option with its value")
        << QStringList{"-qmljsdebugger=port:3768", "ttyS0"} << Starting(port);

    // A question is answered and the rest is not read.
    QTest::newRow("--help") << QStringList{"--help"} << Answering(CommandAction::ShowHelp);
    QTest::newRow("-h") << QStringList{"-h"} << Answering(CommandAction::ShowHelp);
    QTest::newRow("--help-all") << QStringList{"--help-all"}
                                << Answering(CommandAction::ShowToolkitHelp);
    QTest::newRow("--version") << QStringList{"--version"} << Answering(CommandAction::ShowVersion);
    QTest::newRow("-v") << QStringList{"-v"} << Answering(CommandAction::ShowVersion);
    QTest::newRow("--list") << QStringList{"--list"} << Answering(CommandAction::ListPorts);
    // Both --no-such and the rate x would be refused if they were reached, so the row passes only
    // when reading stops at --list.
    QTest::newRow("what comes after a question is not read")
        << QStringList{"--list", "--no-such", "-b", "x"} << Answering(CommandAction::ListPorts);
    // What was read before the question stays in the result beside the action; it is not reset.
    CommandLine listAfterSettings = Answering(CommandAction::ListPorts);
    listAfterSettings.start.port = "ttyUSB0";
    listAfterSettings.start.baudRate = 9600;
    QTest::newRow("settings before a question are read")
        << QStringList{"ttyUSB0", "-b", "9600", "--list"} << listAfterSettings;
  }

  void readsTheSettings() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine, expected);
    const CommandLine line = ui::ReadCommandLine(Arguments(arguments));
    // Compared with == and reported through Describe, so a failure shows both lines in full.
    QVERIFY2(line == expected,
             ("read " + Describe(line) + "\nwanted " + Describe(expected)).c_str());
    // Starting the window and answering a question both count as success.
    QCOMPARE(ui::ExitStatusOf(line), 0);
  }

  // The messages are compared word for word, so a change to the wording in the parser has to be
  // made here as well.
  void refusesABadArgument_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QString unknown =
        QStringLiteral("serial-terminal: unknown option '%1' (serial-terminal --help lists them)");
    QTest::newRow("an unknown option") << QStringList{"--no-such"} << unknown.arg("--no-such");
    QTest::newRow("an unknown short option") << QStringList{"-x"} << unknown.arg("-x");
    QTest::newRow("a lone dash") << QStringList{"-"} << unknown.arg("-");
    // Although -h and -v both exist, the pair is looked up as one option and refused whole. A
    // value may be joined to a short option, as in -b9600, but not another switch.
    QTest::newRow("switches do not join") << QStringList{"-hv"} << unknown.arg("-hv");
    // Unlike -style=fusion, which is passed over, this option is known only with its value as a
    // separate argument.
    QTest::newRow("Qt's -platform takes no =")
        << QStringList{"-platform=offscreen"} << unknown.arg("-platform=offscreen");
    QTest::newRow("Qt's debugger option only with its value")
        << QStringList{"-qmljsdebugger"} << unknown.arg("-qmljsdebugger");
    // The first argument that decides the outcome wins: here the refusal, and in the other table
    // the question that comes before a bad option.
    QTest::newRow("a refusal comes before a later question")
        << QStringList{"--no-such", "--help"} << unknown.arg("--no-such");

    QTest::newRow("--baud without its value")
        << QStringList{"ttyUSB0", "--baud"}
        << QStringLiteral("serial-terminal: option --baud needs a value (N)");
    // The message names the option as the user typed it, -b and not --baud.
    QTest::newRow("-b without its value")
        << QStringList{"-b"} << QStringLiteral("serial-terminal: option -b needs a value (N)");
    QTest::newRow("--parity without its value")
        << QStringList{"--parity"}
        << QStringLiteral(
               "serial-terminal: option --parity needs a value (none|odd|even|mark|space)");
    QTest::newRow("Qt's -platform without its value")
        << QStringList{"-platform"}
        << QStringLiteral("serial-terminal: option -platform needs a value (name[:options])");
    QTest::newRow("a switch with a value")
        << QStringList{"--open=yes"}
        << QStringLiteral("serial-terminal: option --open takes no value");

    const QString badRate = QStringLiteral(
        "serial-terminal: bad value '%1' for %2: the baud rate is a whole number from 1 to "
        "2147483647");
    // Covers text, zero, signs, an inner space, trailing letters, the empty value, one above the
    // limit, a number too large for 64 bits, and hexadecimal: 0x2580 would be 9600 but is not
    // accepted. With -9600 the dash does not make it an option, as --baud takes the next argument
    // for its value.
    for (const char* value : {"abc", "0", "-9600", "+9600", "96 00", "9600x", "", "2147483648",
                              "99999999999999999999", "0x2580"}) {
      QTest::addRow("baud rate '%s'", value)
          << QStringList{"--baud", value} << badRate.arg(value, "--baud");
    }
    // The joined text is split for the message: value fast, option -b.
    QTest::newRow("a bad rate joined to -b") << QStringList{"-bfast"} << badRate.arg("fast", "-b");
    QTest::newRow("9 data bits")
        << QStringList{"--databits", "9"}
        << QStringLiteral(
               "serial-terminal: bad value '9' for --databits: the data bits are 5, 6, 7 or 8");
    QTest::newRow("4 data bits")
        << QStringList{"--databits=4"}
        << QStringLiteral(
               "serial-terminal: bad value '4' for --databits: the data bits are 5, 6, 7 or 8");
    QTest::newRow("a parity that is none of them")
        << QStringList{"--parity", "sometimes"}
        << QStringLiteral(
               "serial-terminal: bad value 'sometimes' for --parity: the parity is "
               "none, odd, even, mark or space");
    QTest::newRow("a language there is no translation for")
        << QStringList{"--lang", "fr"}
        << QStringLiteral(
               "serial-terminal: bad value 'fr' for --lang: the language is zh (Chinese) or en "
               "(English)");
    QTest::newRow("3 stop bits")
        << QStringList{"--stopbits", "3"}
        << QStringLiteral(
               "serial-terminal: bad value '3' for --stopbits: the stop bits are 1, 1.5 or 2");
    QTest::newRow("a flow control that is none of them")
        << QStringList{"--flow", "hardware"}
        << QStringLiteral(
               "serial-terminal: bad value 'hardware' for --flow: the flow control "
               "is none, rts-cts or xon-xoff");

    // The 9600 between the two names belongs to -b and is not counted as a port.
    QTest::newRow("two ports") << QStringList{"ttyUSB0", "-b", "9600", "ttyUSB1"}
                               << QStringLiteral(
                                      "serial-terminal: more than one port: 'ttyUSB0' and "
                                      "'ttyUSB1'");
    QTest::newRow("an empty port")
        << QStringList{""} << QStringLiteral("serial-terminal: the port's name is empty");
    const QString badAddress = QStringLiteral(
        "serial-terminal: bad network port '%1': it is rfc2217://host:port or tcp://host:port");
    for (const char* address : {"rfc2217://lab-pi", "tcp://host:0", "tcp://:80", "tcp://host:65536",
                                "rfc2217://[::1:2000", "TCP://"}) {
      QTest::addRow("network port '%s'", address)
          << QStringList{address} << badAddress.arg(address);
    }
  }

  void refusesABadArgument() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CommandLine line = ui::ReadCommandLine(Arguments(arguments));
    QCOMPARE(line.action, CommandAction::Refuse);
    QCOMPARE(QString::fromStdString(line.message), message);
    QVERIFY(line.message.find('\n') == std::string::npos);  // one line
    QCOMPARE(ui::ExitStatusOf(line), 2);
    // Settings read before the bad argument are dropped too: in the row with two ports, neither
    // ttyUSB0 nor the rate 9600 remains.
    QCOMPARE(line.start, ui::StartSettings{});  // nothing of a refused line is used
  }

  // --help lists every option of the table, each at the start of a line of its own.
  void theHelpListsEveryOption() {
    const QString help = QString::fromStdString(ui::HelpText());
    // The spaces are part of the check. Leading ones fix the column, a trailing space means more
    // text follows on the line, and a trailing newline means the option fills its line.
    for (const char* option :
         {"  -b, --baud N ", "      --databits 5..8 ", "      --parity none|odd|even|mark|space\n",
          "      --stopbits 1|1.5|2 ", "      --flow none|rts-cts|xon-xoff\n", "      --open ",
          "      --list ", "  -h, --help ", "      --help-all ", "  -v, --version "}) {
      // The newline put in front ties the match to the start of a line, and the count of one also
      // catches an option listed twice.
      QVERIFY2(help.count(u'\n' + QString::fromLatin1(option)) == 1, option);
    }
    QVERIFY(help.startsWith(QStringLiteral("Usage: serial-terminal [PORT] [OPTION]...\n")));
    // The longer help must begin with the whole of the ordinary one, so text for Qt's options can
    // only follow it.
    const QString all = QString::fromStdString(ui::ToolkitHelpText());
    QVERIFY(all.startsWith(help));
    QVERIFY(all.contains(QStringLiteral("\n  -platform name[:options]\n")));
    QCOMPARE(QString::fromStdString(ui::VersionText()),
             QStringLiteral("serial-terminal %1\n").arg(QStringLiteral(TERMINAL_VERSION)));
  }
};

// Runs with a QCoreApplication and no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
