// The window's pictures, drawn in code; the package's icon files are drawn by the same code.
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace ui {

QPixmap PortOpenLamp();       // 32 × 32, lit
QPixmap PortClosedLamp();     // 32 × 32, dark
QPixmap NormalWindowGlyph();  // 16 × 16, a pin lying loose: the window stacks as usual
QPixmap PinnedWindowGlyph();  // 16 × 16, a pin pushed in: the window stays on top
QPixmap ExitGlyph();          // 16 × 16, a door with an arrow leading out
QIcon ProgramIcon();          // title bar and task bar, several sizes

// Paints the program's icon into the square (0, 0, size, size). The window's icon and the
// icon files that the package installs are both drawn by it.
void PaintProgramIcon(QPainter& p, int size);

}  // namespace ui
