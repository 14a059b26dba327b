#include "state/ui/caption_fit.h"

#include <algorithm>

namespace vantorel {
namespace {

constexpr int kParentMargin = 4;

int MissingWidth(const QWidget* caption) { return caption->sizeHint().width() - caption->width(); }

void Grow(QWidget* caption, QWidget* box, int grow) {
  grow = std::min(grow, box->width() / 2);
  if (grow <= 0) return;
  caption->resize(caption->width() + grow, caption->height());
  box->setGeometry(box->x() + grow, box->y(), box->width() - grow, box->height());
}

}  // namespace

void FitCaptionBeside(QWidget* caption, QWidget* box) {
  if (caption != nullptr && box != nullptr) Grow(caption, box, MissingWidth(caption));
}

void FitCaptionColumn(std::initializer_list<CaptionRow> rows) {
  int grow = 0;
  for (const CaptionRow& row : rows) {
    if (row.caption != nullptr && row.box != nullptr) grow = std::max(grow, MissingWidth(row.caption));
  }
  for (const CaptionRow& row : rows) {
    if (row.caption != nullptr && row.box != nullptr) Grow(row.caption, row.box, grow);
  }
}

void FitCaptionWithin(QWidget* caption, int left_limit) {
  if (caption == nullptr || caption->parentWidget() == nullptr) return;
  const int missing = MissingWidth(caption);
  if (missing <= 0) return;
  const int right_limit = caption->parentWidget()->width() - kParentMargin;
  const int width = std::min(caption->width() + missing, right_limit - std::min(left_limit, caption->x()));
  const int x = std::max(std::min(caption->x(), right_limit - width), std::min(left_limit, caption->x()));
  caption->setGeometry(x, caption->y(), std::max(width, caption->width()), caption->height());
}

}  // namespace vantorel
