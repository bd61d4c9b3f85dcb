// Keeps everything but decimal digits out of what the user puts into a line edit, however it
// comes in: typed, pasted, dropped or composed. Texts that the program sets itself (the items of
// a combo box) pass as they are, and so does whatever the field held before: only the part that
// an edit inserts is cleaned, so pasting "12ab3" leaves "123".
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QValidator>

namespace ui {

class DigitsValidator : public QValidator {
  Q_OBJECT

 public:
  // Watches Edit's text to know what each edit inserted; Whole texts pass unchanged.
  DigitsValidator(QLineEdit& Edit, QStringList WholeTexts);

  State validate(QString& input, int& pos) const override;

 private:
  QStringList wholeTexts_;
  QString lastText_;  // the edit's text before the change being validated
};

}  // namespace ui
