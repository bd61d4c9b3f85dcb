#include "ui/receive/receive_area/script_fonts.h"

#include <QChar>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <atomic>

#include "platform/font_lookup.h"

namespace ui {
namespace {

int Advance(const QFont& font, char32_t code) {
  return QFontMetrics(font).horizontalAdvance(QString::fromUcs4(&code, 1));
}

// As Qt looks through the faces for a script's font, it warns of each face that lacks the
// script's tables: hundreds of lines for the steps, which look on purpose, at every start. While
// a step chooses, those lines are left out and every other message goes to the handler that was
// there (Qt's handler is the process's; it is put back as the step ends, on the main thread).
std::atomic<QtMessageHandler> outerHandler{nullptr};

void LeaveOutFaceLookups(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg && text.contains(u"OpenType support missing for")) return;
  if (const QtMessageHandler outer = outerHandler.load()) outer(type, context, text);
}

class FaceLookupsLeftOut {
 public:
  FaceLookupsLeftOut() { outerHandler.store(qInstallMessageHandler(LeaveOutFaceLookups)); }
  ~FaceLookupsLeftOut() { qInstallMessageHandler(outerHandler.exchange(nullptr)); }
  FaceLookupsLeftOut(const FaceLookupsLeftOut&) = delete;
  FaceLookupsLeftOut& operator=(const FaceLookupsLeftOut&) = delete;
};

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
  QObject::connect(&nextTurn_, &QTimer::timeout, [this] { Step(); });
  if (platform::FontLookupOpensEachFace()) {
    toChoose_ = Samples();
    nextTurn_.start();
  }
}

void ScriptFonts::OpenFace() {
  if (!listed_) {
    listed_ = true;
    families_ = QFontDatabase::families();
    if (families_.size() > kMostHeld) families_.resize(kMostHeld);
    std::reverse(families_.begin(), families_.end());  // taken from the back, in their order
  }
  if (families_.empty()) return;
  QFont face(font_);
  face.setFamilies({families_.takeLast()});
  face.setStyleStrategy(QFont::NoFontMerging);
  Advance(face, U'0');  // opens the face
  held_.push_back(face);
}

void ScriptFonts::Meet(char32_t code) {
  if (!Choosing()) return;
  const QChar::Script script = QChar::script(code);
  const auto unchosen = std::find_if(toChoose_.begin(), toChoose_.end(), [&](char32_t sample) {
    return QChar::script(sample) == script;
  });
  if (unchosen == toChoose_.end()) return;
  // Its font is chosen as the caller measures it, now: with every face held.
  toChoose_.erase(unchosen);
  do
    OpenFace();
  while (!families_.empty());
}

void ScriptFonts::Step() {
  if (!listed_ || !families_.empty()) {
    OpenFace();
    return;
  }
  if (!toChoose_.empty()) {
    const FaceLookupsLeftOut quiet;
    Advance(font_, toChoose_.back());
    toChoose_.pop_back();
  }
  if (toChoose_.empty()) {
    nextTurn_.stop();
    held_.clear();
  }
}

}  // namespace ui
