#pragma once
// What the remarks window does, without its widgets: the list of remarks files, the selected
// file's item names (ItemNames()) with their check marks, the selected item's fields, and
// the flows behind the buttons (new file, new item, save, revert, delete, select all / none,
// write on the map). Questions and warnings go through the service seam. The window shows this
// state and passes its boxes' texts in; tests drive it headless.
#include <functional>
#include <string>
#include <vector>

#include "windows/remarks_file.h"

namespace vantorel {

class Canvas;

// What a button's flow came to.
enum class RemarksOutcome {
  kNothing,  // cancelled, declined or not possible: nothing changed, nothing shown
  kDone,     // the change is written and the lists are filled again
  kRefused,  // the input was refused with a message
  kFailed,   // a write failed; a message said so
};

class RemarksEditor {
 public:
  // RefillRemarkFiles: lists the folder's files again and selects the file that was selected
  // (by name, as the list is in name order and a new file shifts the others), else the first;
  // then loads it as OnRemarksFileSelected does.
  void RefillFiles();
  const std::vector<std::string>& Files() const { return files_; }
  int SelectedFile() const { return selected_file_; }
  std::string SelectedFileName() const;
  std::string SelectedFilePath() const;  // empty without a selected file

  // OnRemarksFileSelected (-1: none): reads "Draw" into the item names, clears the check marks
  // and selects the first item (or none).
  void SelectFile(int index);
  const std::vector<std::string>& ItemNames() const { return names_; }

  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  void SetAllChecked(bool checked);  // select all / unselect all

  // OnRemarksItemSelected (-1: none): loads the item's fields from the file.
  void SelectItem(int index);
  int SelectedItem() const { return selected_item_; }
  const RemarkItem& Item() const { return item_; }

  // Save: writes the fields as typed into the selected item's section. A failed write is
  // reported. False without a selected item or when the write failed.
  bool SaveItem(const RemarkItem& fields);
  // Cancel: the selected item is read from the file again.
  void RevertItem() { SelectItem(selected_item_); }

  // The three flows with their input boxes, questions and warnings.
  RemarksOutcome NewFile();
  RemarksOutcome NewItem();
  RemarksOutcome DeleteItem();

  // Writes the checked items on the canvas in list order, each selected and read from the file
  // (unsaved edits do not count), then sets the canvas font back. `on_item` runs after each
  // item is selected (the window shows it). Returns how many were written.
  int DrawChecked(Canvas& canvas, const std::function<void(int index)>& on_item = {});

 private:
  void SelectFileByName(const std::string& name);

  std::vector<std::string> files_;
  int selected_file_ = -1;
  std::vector<std::string> names_;
  std::vector<bool> checked_;
  int selected_item_ = -1;
  RemarkItem item_;
};

}  // namespace vantorel
