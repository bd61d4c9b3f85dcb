// The window's pictures, drawn in code so that the program ships no image files.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace ui {

QPixmap PortOpenLamp();       // 32 × 32, lit
QPixmap PortClosedLamp();     // 32 × 32, dark
QPixmap NormalWindowGlyph();  // 16 × 16, a pin lying loose: the window stacks as usual
QPixmap PinnedWindowGlyph();  // 16 × 16, a pin pushed in: the window stays on top
QPixmap ExitGlyph();          // 16 × 16, a door with an arrow leading out
QIcon ProgramIcon();          // title bar and task bar, several sizes

}  // namespace ui
