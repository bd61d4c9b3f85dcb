// The window's pictures, drawn in code; the package's icon files are drawn by the same code.
// Each is drawn at the density it is shown at (`ratio` device pixels to a logical one, as the
// screen has it: 1.5 at 150 %), never scaled up from a small bitmap, so it stays sharp.
#pragma once

#include <QIcon>
#include <QPixmap>

class QPainter;

namespace ui {

// Sizes are logical pixels.
QPixmap PortOpenLamp(qreal ratio = 1);    // 32 × 32, lit
QPixmap PortClosedLamp(qreal ratio = 1);  // 32 × 32, dark
QPixmap NormalWindowGlyph(
    qreal ratio = 1);  // 16 × 16, a pin lying loose: the window stacks as usual
QPixmap PinnedWindowGlyph(qreal ratio = 1);  // 16 × 16, a pin pushed in: the window stays on top
QIcon ExitGlyph();    // 16 × 16, a door with an arrow leading out; drawn anew for each density
QIcon ProgramIcon();  // title bar and task bar; drawn anew for each size and density

// The density of the screens the window may be shown on: the highest of them.
qreal ScreenPixelRatio();

// Paints the program's icon into the square (0, 0, size, size). The window's icon and the
// icon files that the package installs are both drawn by it.
void PaintProgramIcon(QPainter& p, int size);

}  // namespace ui
