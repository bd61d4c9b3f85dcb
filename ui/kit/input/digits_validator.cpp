#include "ui/kit/input/digits_validator.h"

#include <algorithm>

namespace ui {
namespace {

bool IsDigit(QChar c) {
  return c.unicode() >= u'0' && c.unicode() <= u'9';
}

}  // namespace

DigitsValidator::DigitsValidator(QLineEdit& Edit, QStringList WholeTexts)
    : QValidator(&Edit), wholeTexts_(std::move(WholeTexts)), lastText_(Edit.text()) {
  connect(&Edit, &QLineEdit::textChanged, this, [this](const QString& text) { lastText_ = text; });
}

QValidator::State DigitsValidator::validate(QString& input, int& pos) const {
  if (input == lastText_ || wholeTexts_.contains(input)) return Acceptable;

  // What the edit inserted lies between the part it kept at the front and the part at the back.
  const qsizetype shorter = std::min(input.size(), lastText_.size());
  qsizetype front = 0;
  while (front < shorter && input[front] == lastText_[front])
    ++front;
  qsizetype back = 0;
  while (back < shorter - front &&
         input[input.size() - 1 - back] == lastText_[lastText_.size() - 1 - back]) {
    ++back;
  }
  const qsizetype insertedEnd = input.size() - back;

  QString cleaned = input.left(front);
  qsizetype newPos = pos;
  for (qsizetype i = front; i < insertedEnd; ++i) {
    if (IsDigit(input[i])) {
      cleaned.append(input[i]);
    } else if (i < pos) {
      --newPos;  // the cursor stood after a character that goes
    }
  }
  if (cleaned.size() == insertedEnd) return Acceptable;  // nothing to take out
  cleaned.append(input.mid(insertedEnd));
  input = cleaned;
  pos = static_cast<int>(std::clamp<qsizetype>(newPos, 0, input.size()));
  return Acceptable;
}

}  // namespace ui
