/*
 * Turns the user's pattern into file names, and into an expression that recognises those names
 * later. Both go through Pieces, which splits the pattern into literals and fields, and both pass
 * literals through Safe, so a change to how a piece is written has to be made in LogFileName and
 * LogNameMatcher alike. An empty pattern counts as the default throughout.
 */
#include "ui/log/log_name_pattern.h"

#include <QStringList>
#include <vector>

namespace ui {
namespace {

bool Unsafe(QChar c) {
  return c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c);
}

// Each run of unsafe characters becomes one "_".
QString Safe(QStringView text) {
  QString safe;
  safe.reserve(text.size());
  bool inRun = false;
  for (const QChar c : text) {
    if (!Unsafe(c)) {
      safe += c;
      inRun = false;
    } else if (!inRun) {
      safe += u'_';
      inRun = true;
    }
  }
  return safe;
}

// Names Windows keeps for its devices, whatever the extension.
bool DeviceName(QStringView stem) {
  static const QStringList kNames = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                     QStringLiteral("AUX"), QStringLiteral("NUL")};
  if (kNames.contains(stem.toString(), Qt::CaseInsensitive)) return true;
  // COM1 to COM9 and LPT1 to LPT9; COM10 has five characters and passes.
  return stem.size() == 4 &&
         (stem.startsWith(u"COM", Qt::CaseInsensitive) ||
          stem.startsWith(u"LPT", Qt::CaseInsensitive)) &&
         stem[3] >= u'1' && stem[3] <= u'9';
}

// A piece of the pattern: text that stands for itself, or a field ('p' for the port).
struct Piece {
  QChar field;  // 0: literal
  QString text;
};

// A field ends the literal before it, while "%%" is joined to the text around it: "a%%b%n" gives
// the literal "a%b" and the field n.
std::vector<Piece> Pieces(const QString& pattern) {
  std::vector<Piece> pieces;
  QString literal;
  const auto flush = [&] {
    if (!literal.isEmpty()) pieces.push_back({QChar(), literal});
    literal.clear();
  };
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    // A percent sign at the very end has nothing after it and stays as text.
    if (pattern[i] != u'%' || i + 1 >= pattern.size()) {
      literal += pattern[i];
      continue;
    }
    const QChar next = pattern[i + 1];
    if (QStringView(pattern).mid(i + 1).startsWith(u"port")) {
      flush();
      pieces.push_back({u'p', {}});
      // The loop's own ++i makes it five, the length of "%port".
      i += 4;
    } else if (QStringView(u"YymdHMSn").contains(next)) {
      flush();
      pieces.push_back({next, {}});
      ++i;
    } else if (next == u'%') {
      literal += u'%';
      ++i;
    } else {
      // Only the sign is taken here, so the next character is read as usual: "%x" stays "%x".
      literal += u'%';  // not a field: stands for itself
    }
  }
  flush();
  return pieces;
}

QString TwoDigits(int value) {
  return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

const QString& Effective(const QString& pattern) {
  return pattern.isEmpty() ? kDefaultLogPattern : pattern;
}

}  // namespace

QString SafePortName(const QString& Port) {
  QStringView name(Port);
  // "/dev/ttyUSB0" becomes "ttyUSB0"; "/dev/pts/3" becomes "pts_3".
  if (name.startsWith(u"/dev/")) name = name.mid(5);
  return Safe(name);
}

QString LogFileName(const QString& Pattern, const QString& Port, const QDateTime& At, int Counter,
                    const QString& Extension) {
  const QDate date = At.date();
  const QTime time = At.time();
  QString name;
  for (const Piece& piece : Pieces(Effective(Pattern))) {
    switch (piece.field.unicode()) {
      case 0:
        name += Safe(piece.text);
        break;
      case 'p':
        name += SafePortName(Port);
        break;
      case 'Y':
        name += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        break;
      case 'y':
        name += TwoDigits(date.year() % 100);
        break;
      case 'm':
        name += TwoDigits(date.month());
        break;
      case 'd':
        name += TwoDigits(date.day());
        break;
      case 'H':
        name += TwoDigits(time.hour());
        break;
      case 'M':
        name += TwoDigits(time.minute());
        break;
      case 'S':
        name += TwoDigits(time.second());
        break;
      case 'n':
        // Three digits are the least, not the most: 7 gives 007 and 1000 stays 1000, which is why
        // the matcher takes three or more.
        name += QStringLiteral("%1").arg(Counter, 3, 10, QLatin1Char('0'));
        break;
      default:
        break;
    }
  }
  // A pattern of "%port" alone with an empty port name would leave only the extension.
  if (name.isEmpty()) name = QStringLiteral("_");
  // Only the part before the first dot decides: "nul.a" becomes "nul_.a", and "COM1" becomes
  // "COM1_" before the extension is added.
  const qsizetype dot = name.indexOf(u'.');
  const qsizetype stem = dot < 0 ? name.size() : dot;
  if (DeviceName(QStringView(name).first(stem))) name.insert(stem, u'_');
  return name + Extension;
}

bool PatternCounts(const QString& Pattern) {
  for (const Piece& piece : Pieces(Effective(Pattern)))
    if (piece.field == u'n') return true;
  return false;
}

QRegularExpression LogNameMatcher(const QString& Pattern, const QString& Extension) {
  QString expression = QStringLiteral("^");
  for (const Piece& piece : Pieces(Effective(Pattern))) {
    switch (piece.field.unicode()) {
      case 0:
        expression += QRegularExpression::escape(Safe(piece.text));
        break;
      case 'p':
        // The port may differ from file to file, so any text without the refused characters fits,
        // also none.
        expression += QStringLiteral("[^<>:\"/\\\\|?*]*");
        break;
      case 'Y':
        expression += QStringLiteral("[0-9]{4}");
        break;
      case 'n':
        expression += QStringLiteral("[0-9]{3,}");
        break;
      default:
        expression += QStringLiteral("[0-9]{2}");
        break;
    }
  }
  // A device's name gets a "_"; a name taken, "-1", "-2", ...
  expression +=
      QStringLiteral("_?(-[0-9]+)?") + QRegularExpression::escape(Extension) + QStringLiteral("$");
  return QRegularExpression(expression);
}

}  // namespace ui
