// A numbered set of small pictures of one size, looked up by index.
#pragma once

#include <QPixmap>
#include <vector>

namespace ui {

class TImageList {
 public:
  void Add(QPixmap Image) { images_.push_back(std::move(Image)); }
  int Count() const { return static_cast<int>(images_.size()); }
  // False, with Bitmap untouched, when there is no image of that index.
  bool GetBitmap(int Index, QPixmap& Bitmap) const {
    if (Index < 0 || Index >= Count()) return false;
    Bitmap = images_[static_cast<std::size_t>(Index)];
    return true;
  }

 private:
  std::vector<QPixmap> images_;
};

}  // namespace ui
