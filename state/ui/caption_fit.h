#pragma once
// Captions of fixed-size windows come from language files and from the fonts a desktop has, so
// they may need a few pixels more than the window's first layout gives them. These helpers widen a
// caption to what its text needs and take the room from the control beside it, so whole words
// show; they never make a control narrower than its first size.
#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>
#include <initializer_list>

namespace vantorel {

// Widens `caption` to its text; `box`, on its right, gives up the room (its left edge moves
// right), down to half its first width.
void FitCaptionBeside(QWidget* caption, QWidget* box);

// The same for a column of captions with their boxes: every row grows by what the widest caption
// needs, so the boxes stay in line.
struct CaptionRow {
  QWidget* caption;
  QWidget* box;
};
void FitCaptionColumn(std::initializer_list<CaptionRow> rows);

// Lets the drop-down of a combo box show its widest item whole, however narrow the closed box is.
// Call it again after the items' texts change (a language applied).
void FitDropDownToItems(QComboBox* box);
// A closed combo box placed by a layout asks for the width of its widest item, so the layout
// takes the room from the controls beside it; the drop-down fits as above.
void FitComboBoxToItems(QComboBox* box);
// The width a closed combo box needs to show its widest item whole (pixels).
int ComboBoxWidthForItems(const QComboBox* box);

// FitDropDownToItems for every combo box of `window`.
void FitDropDownsOf(QWidget* window);

// The widest item of a list or drop-down, as its view would draw it (pixels).
int WidestItemWidth(const QAbstractItemView* view);

// Widens `caption` to its text, within its parent's width less a 4-pixel margin; where the
// right side has no room it moves left, not past `left_limit`.
void FitCaptionWithin(QWidget* caption, int left_limit);

}  // namespace vantorel
