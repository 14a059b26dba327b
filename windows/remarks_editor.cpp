/*
 * RemarksEditor holds the remarks window's state: the remarks files, the selected file, that
 * file's item names, one check flag per name, and the selected item's fields. Selection cascades:
 * SelectFileByName re-lists the files, SelectFile reads the names and clears every check, and
 * SelectItem reads the item. Each change writes the INI file first and then re-reads it through
 * RefillFiles, so the lists follow the file. An index of -1 means no selection throughout.
 */
#include "windows/remarks_editor.h"

#include "mapview/canvas.h"
#include "platform/file_io.h"
#include "platform/ini_profile.h"
#include "platform/ini_quoting.h"
#include "platform/services.h"
#include "platform/text.h"
#include "state/language.h"

namespace vantorel {

namespace {

void Warn(const std::string& text, const std::string& caption) {
  ShowMessage(text, caption, MsgButtons::Ok, MsgIcon::Warning);
}

void WarnCreateFailed() {
  Warn(Translate("remark.create_failed", "新建项目时出错！"), Translate("remark.create_failed.title", "新建项目"));
}

void WarnWriteFailed() {
  Warn(Translate("remark.save_failed", "写入备注文件时出错！"), Translate("remark.save_failed.title", "备注标记"));
}

// Yes / No with No preselected.
bool AskYesNo(const std::string& text, const std::string& caption) {
  return ShowMessage(text, caption, MsgButtons::YesNo, MsgIcon::Question, 1) == MsgResult::Yes;
}

}  // namespace

std::string RemarksEditor::SelectedFileName() const {
  return selected_file_ < 0 ? std::string() : files_[static_cast<std::size_t>(selected_file_)];
}

std::string RemarksEditor::SelectedFilePath() const {
  return selected_file_ < 0 ? std::string() : RemarksFilePath(SelectedFileName());
}

// Keeps the same file when it is still listed, else falls back to the first file, or to -1 when
// none is left. The names are re-read, every check is cleared and item 0 is selected.
void RemarksEditor::RefillFiles() { SelectFileByName(SelectedFileName()); }

void RemarksEditor::SelectFileByName(const std::string& name) {
  files_ = ListRemarksFiles();
  int index = files_.empty() ? -1 : 0;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    // The last match wins.
    if (files_[i] == name) index = static_cast<int>(i);
  }
  SelectFile(index);
}

// checked_ is kept the same size as names_; DrawChecked relies on that when it indexes without a
// bounds check.
void RemarksEditor::SelectFile(int index) {
  selected_file_ = (index >= 0 && static_cast<std::size_t>(index) < files_.size()) ? index : -1;
  names_.clear();
  if (selected_file_ >= 0) names_ = ReadRemarkNames(SelectedFilePath());
  checked_.assign(names_.size(), false);
  SelectItem(names_.empty() ? -1 : 0);
}

bool RemarksEditor::Checked(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < checked_.size() && checked_[static_cast<std::size_t>(index)];
}

void RemarksEditor::SetChecked(int index, bool checked) {
  if (index >= 0 && static_cast<std::size_t>(index) < checked_.size())
    checked_[static_cast<std::size_t>(index)] = checked;
}

void RemarksEditor::SetAllChecked(bool checked) { checked_.assign(names_.size(), checked); }

void RemarksEditor::SelectItem(int index) {
  selected_item_ = (index >= 0 && static_cast<std::size_t>(index) < names_.size()) ? index : -1;
  item_ = selected_item_ < 0 ? RemarkItem{}
                             : ReadRemarkItem(SelectedFilePath(), names_[static_cast<std::size_t>(selected_item_)]);
}

// item_ is not updated here; the saved fields are read back only when an item is selected again.
bool RemarksEditor::SaveItem(const RemarkItem& fields) {
  if (selected_item_ < 0) return false;
  if (!WriteRemarkItem(SelectedFilePath(), names_[static_cast<std::size_t>(selected_item_)], fields)) {
    WarnWriteFailed();
    return false;
  }
  return true;
}

// A cancel or an empty name returns without a message. An existing file is emptied only after the
// user confirms, and the file is written empty before its empty name list.
RemarksOutcome RemarksEditor::NewFile() {
  const std::optional<std::string> typed =
      Svc().InputBox(Translate("remark.new_file", "请输入新的备注文件名（无后缀）："),
                     Translate("remark.new_file.title", "新建备注文件"), "");
  if (!typed || typed->empty()) return RemarksOutcome::kNothing;
  const std::string& stem = *typed;
  // "../Settings" would otherwise replace the settings file with an empty remarks file.
  if (!IsRemarksFileStem(stem)) {
    Warn(Translate("remark.bad_file_name", "备注文件名不能包含“/”、“\\”或控制字符，也不能以“.”开头。"),
         Translate("remark.bad_file_name.title", "新建备注文件"));
    return RemarksOutcome::kRefused;
  }
  MakeDirectoryPath(RemarksFolderPath());
  const std::string file_name = stem + ".ini";
  const std::string path = RemarksFilePath(file_name);
  if (FileExists(path) &&
      !AskYesNo(TranslateFormat("remark.overwrite_confirm",
                                "备注文件 %s.ini 已经存在。\\n是否继续执行并清除已有的全部数据？", {stem}),
                Translate("remark.overwrite_confirm.title", "新建备注文件"))) {
    return RemarksOutcome::kNothing;
  }
  if (!WriteFileAtomic(path, "") || !WriteRemarkNames(path, {})) {
    WarnCreateFailed();
    return RemarksOutcome::kFailed;
  }
  // The new file is the one the user goes on with.
  SelectFileByName(file_name);
  return RemarksOutcome::kDone;
}

// The item's section is written before the name list. If the list write fails, RefillFiles
// re-reads whatever list the file holds. On success RefillFiles also re-reads the names, clears
// the checks and selects item 0.
RemarksOutcome RemarksEditor::NewItem() {
  if (selected_file_ < 0) return RemarksOutcome::kNothing;
  const std::optional<std::string> typed = Svc().InputBox(Translate("remark.create", "请输入新的项目名："),
                                                          Translate("remark.create.title", "新建项目"), "");
  if (!typed) return RemarksOutcome::kNothing;
  switch (CheckNewRemarkName(*typed, names_)) {
    case RemarkNameCheck::kIgnored:
      return RemarksOutcome::kNothing;
    case RemarkNameCheck::kHasComma:
      Warn(Translate("remark.item_has_comma", "项目名不能包含“,”。"),
           Translate("remark.item_has_comma.title", "新建项目"));
      return RemarksOutcome::kRefused;
    case RemarkNameCheck::kDuplicate:
      // A second item of the same name would share the first one's section: saving one would
      // change both, deleting one would delete both.
      Warn(TranslateFormat("remark.item_exists", "项目 %s 已经存在。", {std::string(TrimSpacesAndTabs(*typed))}),
           Translate("remark.item_exists.title", "新建项目"));
      return RemarksOutcome::kRefused;
    case RemarkNameCheck::kOk:
      break;
  }
  // The section keeps the name without its outer blanks; "Draw" holds it the same way.
  const std::string name(TrimSpacesAndTabs(*typed));
  const std::string file = SelectedFilePath();
  std::vector<std::string> names = names_;
  names.push_back(name);
  // A list too long to read back whole would lose its last names: refused before any write.
  if (RemarkDrawValue(names).size() > kIniValueCap || !IniWrite(file, name, "Text", QuotedIniValue(""))) {
    WarnCreateFailed();
    return RemarksOutcome::kFailed;
  }
  if (!WriteRemarkNames(file, names)) {
    WarnCreateFailed();
    RefillFiles();
    return RemarksOutcome::kFailed;
  }
  names_ = names;
  RefillFiles();
  return RemarksOutcome::kDone;
}

// The section is deleted before the name list is rewritten. Either way, RefillFiles re-reads the
// list the file now holds.
RemarksOutcome RemarksEditor::DeleteItem() {
  if (selected_item_ < 0) return RemarksOutcome::kNothing;
  const std::string name = names_[static_cast<std::size_t>(selected_item_)];
  if (!AskYesNo(TranslateFormat("remark.delete_confirm", "确定删除项目 %s？", {name}),
                Translate("remark.delete_confirm.title", "删除项目"))) {
    return RemarksOutcome::kNothing;
  }
  const std::string file = SelectedFilePath();
  if (!IniDeleteSection(file, name)) {
    WarnWriteFailed();
    return RemarksOutcome::kFailed;
  }
  std::vector<std::string> names = names_;
  names.erase(names.begin() + selected_item_);
  const bool written = WriteRemarkNames(file, names);
  if (!written) WarnWriteFailed();
  RefillFiles();
  return written ? RemarksOutcome::kDone : RemarksOutcome::kFailed;
}

// Each checked item is loaded through SelectItem, reported to on_item and then drawn, so the
// selection ends on the last drawn item. Example: checks {false, true, true} draw items 1 and 2,
// return 2 and leave item 2 selected. The font is reset once, even when nothing was drawn.
int RemarksEditor::DrawChecked(Canvas& canvas, const std::function<void(int index)>& on_item) {
  int drawn = 0;
  for (std::size_t i = 0; i < names_.size(); ++i) {
    if (!checked_[i]) continue;
    SelectItem(static_cast<int>(i));
    if (on_item) on_item(static_cast<int>(i));
    DrawRemarkItem(canvas, item_);
    ++drawn;
  }
  ResetCanvasFontAfterRemarks(canvas);
  return drawn;
}

}  // namespace vantorel
