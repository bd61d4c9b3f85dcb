/*
 * Walks a root widget and its descendants and turns their texts into labelled lines. VisibleTexts
 * asks each widget for the texts its kind carries and hands them to Add, which drops blank ones;
 * AddAction does the same for actions and descends into their menus. One seen set is shared by the
 * whole walk, so an action reached twice is listed once. Hidden widgets are not filtered out.
 */
#include "tests/ui/support/visible_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>
#include <set>

namespace ui_test {
namespace {

void Add(QStringList& texts, const QObject& where, const char* kind, const QString& text) {
  if (text.trimmed().isEmpty()) return;
  texts << QStringLiteral("%1 (%2): %3").arg(where.objectName(), QLatin1String(kind), text);
}

void AddAction(QStringList& texts, const QAction& action, std::set<const QAction*>& seen) {
  // The same action can sit on a window, a toolbar and a menu; insert reports false the second
  // time, which also ends the recursion.
  if (!seen.insert(&action).second || action.isSeparator()) return;
  Add(texts, action, "action", action.text());
  // QAction makes a tooltip from its text when none is set, so "&Open" with the tooltip "Open"
  // adds no second line.
  if (action.toolTip() != action.text().remove(QLatin1Char('&')))
    Add(texts, action, "action tooltip", action.toolTip());
  if (QMenu* menu = action.menu())
    for (const QAction* item : menu->actions())
      AddAction(texts, *item, seen);
}

}  // namespace

QStringList VisibleTexts(const QWidget& root) {
  QStringList texts;
  std::set<const QAction*> seen;
  // findChildren leaves out the widget it is called on, so the root goes in first.
  QList<const QWidget*> widgets{&root};
  for (const QWidget* child : root.findChildren<QWidget*>())
    widgets << child;
  for (const QWidget* widget : widgets) {
    if (widget->isWindow()) Add(texts, *widget, "title", widget->windowTitle());
    Add(texts, *widget, "tooltip", widget->toolTip());
    if (auto* label = qobject_cast<const QLabel*>(widget))
      Add(texts, *widget, "text", label->text());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
      Add(texts, *widget, "text", button->text());
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
      Add(texts, *widget, "title", group->title());
    if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
      Add(texts, *widget, "text", edit->text());
      Add(texts, *widget, "placeholder", edit->placeholderText());
    }
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(widget))
      Add(texts, *widget, "placeholder", memo->placeholderText());
    if (auto* box = qobject_cast<const QComboBox*>(widget))
      for (int i = 0; i < box->count(); ++i)
        Add(texts, *widget, "item", box->itemText(i));
    if (auto* menu = qobject_cast<const QMenu*>(widget)) Add(texts, *widget, "menu", menu->title());
    for (const QAction* action : widget->actions())
      AddAction(texts, *action, seen);
  }
  return texts;
}

}  // namespace ui_test
