/*
 * Meet does its work once: it measures a digit in up to kMostHeld families, keeps those fonts in
 * held_, queues the other scripts' samples in toChoose_ and starts a zero-interval timer. Each
 * timeout runs ChooseNext, which measures one sample with font_; the turn that empties the queue
 * stops the timer and releases the faces. On Windows Meet does nothing, so the timer never starts.
 */
#include "ui/receive_area/script_fonts.h"

#include <QChar>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

namespace ui {
namespace {

int Advance(const QFont& font, char32_t code) {
  return QFontMetrics(font).horizontalAdvance(QString::fromUcs4(&code, 1));
}

}  // namespace

const std::vector<char32_t>& ScriptFonts::Samples() {
  // Syriac, Thaana, N'Ko, Devanagari, Bengali, Gurmukhi, Gujarati, Oriya, Tamil, Telugu, Kannada,
  // Malayalam, Sinhala, Khmer.
  static const std::vector<char32_t> samples = {0x0710, 0x0780, 0x07CA, 0x0915, 0x0995,
                                                0x0A15, 0x0A95, 0x0B15, 0x0B95, 0x0C15,
                                                0x0C95, 0x0D15, 0x0D9A, 0x1780};
  return samples;
}

ScriptFonts::ScriptFonts(const QFont& font) : font_(font) {
  nextTurn_.setInterval(0);
  QObject::connect(&nextTurn_, &QTimer::timeout, [this] { ChooseNext(); });
}

void ScriptFonts::Meet(char32_t code) {
#ifdef _WIN32
  // Windows' font engines come from the system's own font cache: nothing is opened per face.
  (void)code;
#else
  if (met_) return;
  const QChar::Script script = QChar::script(code);
  const auto& samples = Samples();
  // Returns before met_ is set, so Latin text, for example, leaves the one-time work for later.
  if (std::none_of(samples.begin(), samples.end(),
                   [&](char32_t sample) { return QChar::script(sample) == script; }))
    return;
  met_ = true;
  const QStringList families = QFontDatabase::families();
  for (qsizetype i = 0; i < std::min<qsizetype>(families.size(), kMostHeld); ++i) {
    QFont face(font_);
    face.setFamilies({families[i]});
    face.setStyleStrategy(QFont::NoFontMerging);
    Advance(face, U'0');  // opens the face
    held_.push_back(face);
  }
  // The caller's own measuring chooses the met script's font, so 13 of the 14 samples are queued.
  for (char32_t sample : samples)
    if (QChar::script(sample) != script) toChoose_.push_back(sample);
  nextTurn_.start();
#endif
}

void ScriptFonts::ChooseNext() {
  if (!toChoose_.empty()) {
    Advance(font_, toChoose_.back());
    toChoose_.pop_back();
  }
  // Tested again after the pop: 13 samples take 13 turns, with no extra one to let go.
  if (toChoose_.empty()) {
    nextTurn_.stop();
    held_.clear();
  }
}

}  // namespace ui
