// The window's words. Every text a user sees is written in Chinese, its source language, as
// Words::tr("…"); a table of texts marks its entries QT_TRANSLATE_NOOP("Words", "…") and hands
// each to Words::tr where it is shown. One context for the whole program: a translator sees each
// text once, and lupdate (tools/update-translations.sh) finds every one of them.
#pragma once

#include <QCoreApplication>

namespace ui {

class Words {
  Q_DECLARE_TR_FUNCTIONS(Words)
};

}  // namespace ui
