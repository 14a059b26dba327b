/*
 * Widens captions and combo boxes from their size hints. MissingWidth measures a caption's
 * shortfall, and Grow takes that room from the neighbouring box, capped at half the box's current
 * width. The combo helpers measure items through the view or the font metrics. Null widgets are
 * ignored throughout.
 */
#include "state/ui/caption_fit.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace vantorel {
namespace {

constexpr int kParentMargin = 4;

int MissingWidth(const QWidget* caption) { return caption->sizeHint().width() - caption->width(); }

void Grow(QWidget* caption, QWidget* box, int grow) {
  // The cap comes from the current width: a 100-pixel box gives up at most 50.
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
  // Starting at 0 leaves a column where every caption fits untouched; shortfalls of 3 and 7 grow
  // every complete row by 7, each capped by its own box.
  int grow = 0;
  for (const CaptionRow& row : rows) {
    if (row.caption != nullptr && row.box != nullptr) grow = std::max(grow, MissingWidth(row.caption));
  }
  for (const CaptionRow& row : rows) {
    if (row.caption != nullptr && row.box != nullptr) Grow(row.caption, row.box, grow);
  }
}

int WidestItemWidth(const QAbstractItemView* view) {
  const QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
  if (model == nullptr) return 0;
  int widest = 0;
  for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
    widest = std::max(widest, view->sizeHintForIndex(model->index(row, 0, view->rootIndex())).width());
  }
  return widest;
}

void FitDropDownToItems(QComboBox* box) {
  if (box == nullptr) return;
  QAbstractItemView* view = box->view();
  int width = WidestItemWidth(view) + 2 * view->frameWidth();
  // More items than maxVisibleItems means the drop-down scrolls, so the scroll bar's width is
  // added.
  if (box->count() > box->maxVisibleItems()) width += view->verticalScrollBar()->sizeHint().width();
  view->setMinimumWidth(width);
}

int ComboBoxWidthForItems(const QComboBox* box) {
  if (box == nullptr) return 0;
  QStyleOptionComboBox option;
  option.initFrom(box);
  option.editable = box->isEditable();
  option.frame = box->hasFrame();
  // The box's width less its edit field's width is the frame and arrow room, which is added back
  // to the widest text.
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
  int widest = 0;
  for (int i = 0; i < box->count(); ++i) widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
  // The style draws the item 1 pixel in from each side of its field.
  return widest + 2 + box->width() - field.width();
}

void FitComboBoxToItems(QComboBox* box) {
  if (box == nullptr) return;
  FitDropDownToItems(box);
  box->setMinimumWidth(ComboBoxWidthForItems(box));
}

void FitDropDownsOf(QWidget* window) {
  if (window == nullptr) return;
  for (QComboBox* box : window->findChildren<QComboBox*>()) FitDropDownToItems(box);
}

void FitCaptionWithin(QWidget* caption, int left_limit) {
  if (caption == nullptr || caption->parentWidget() == nullptr) return;
  const int missing = MissingWidth(caption);
  if (missing <= 0) return;
  const int right_limit = caption->parentWidget()->width() - kParentMargin;
  // With a parent 200 wide (right limit 196), caption x 150 width 40 missing 20 and left_limit
  // 100: width 60, then x = max(min(150, 136), 100) = 136, moving left only as far as needed.
  const int width = std::min(caption->width() + missing, right_limit - std::min(left_limit, caption->x()));
  const int x = std::max(std::min(caption->x(), right_limit - width), std::min(left_limit, caption->x()));
  caption->setGeometry(x, caption->y(), std::max(width, caption->width()), caption->height());
}

}  // namespace vantorel
