// Writes the program's icon as files for the desktop's icon theme, drawn by the same code as the
// window's icon: one PNG per size and one SVG.
//   program-icon-export NAME FOLDER SIZE...
// makes FOLDER/SIZExSIZE/apps/NAME.png for each SIZE and FOLDER/scalable/apps/NAME.svg.
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/window/pictures.h"

namespace {

bool MakeFolderFor(const QString& file) {
  const QString folder = QFileInfo(file).path();
  if (QDir().mkpath(folder)) return true;
  std::fprintf(stderr, "program-icon-export: cannot make the folder %s\n", qPrintable(folder));
  return false;
}

bool WritePng(const QString& file, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  ui::PaintProgramIcon(painter, size);
  painter.end();
  if (image.save(file, "PNG")) return true;
  std::fprintf(stderr, "program-icon-export: cannot write %s\n", qPrintable(file));
  return false;
}

// The SVG keeps the drawing's own 64 × 64 grid as its view box, so it scales like the drawing.
bool WriteSvg(const QString& file) {
  constexpr int kGrid = 64;
  QSvgGenerator svg;
  svg.setFileName(file);
  svg.setSize(QSize(kGrid, kGrid));
  svg.setViewBox(QRect(0, 0, kGrid, kGrid));
  svg.setTitle(QStringLiteral("Serial Terminal"));
  svg.setDescription(QStringLiteral("A terminal screen on a serial plug"));
  QPainter painter;
  if (!painter.begin(&svg)) {
    std::fprintf(stderr, "program-icon-export: cannot write %s\n", qPrintable(file));
    return false;
  }
  // The drawing has no text, but the generator writes the painter's font into every group, and
  // without an application that font has neither family nor size: give it both, so that the
  // file stays valid SVG.
  QFont font(QStringLiteral("sans-serif"));
  font.setPixelSize(12);
  painter.setFont(font);
  ui::PaintProgramIcon(painter, kGrid);
  return painter.end();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: program-icon-export NAME FOLDER SIZE...\n");
    return 2;
  }
  const QString name = QString::fromLocal8Bit(argv[1]);
  const QString folder = QString::fromLocal8Bit(argv[2]);
  for (int i = 3; i < argc; ++i) {
    bool number = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&number);
    if (!number || size <= 0) {
      std::fprintf(stderr, "program-icon-export: %s is no size\n", argv[i]);
      return 2;
    }
    const QString file = QStringLiteral("%1/%2x%2/apps/%3.png").arg(folder).arg(size).arg(name);
    if (!MakeFolderFor(file) || !WritePng(file, size)) return 1;
  }
  const QString svg = QStringLiteral("%1/scalable/apps/%2.svg").arg(folder, name);
  if (!MakeFolderFor(svg) || !WriteSvg(svg)) return 1;
  return 0;
}
