/*
 * Builds the remark dialog: a remark-file list, a checkable list of that file's items, boxes for
 * an item's text, position, size and colour, and the buttons that edit, save, delete, create and
 * draw items. The file, item and check state lives in editor_. Each handler calls editor_ and then
 * redraws from it through ShowFiles, which calls ShowItems, which calls ShowChecks and ShowItem.
 * QSignalBlocker stops that refilling from triggering the selection handlers again. Focus in an
 * edit field makes Save the default button; any redraw makes Draw the default again. When
 * Globals().auto_remark_file is set, both entry points draw that file straight away and show no
 * window.
 */
#include "windows/ui/remarks_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include "mapview/canvas.h"
#include "platform/ini_profile.h"
#include "platform/services.h"
#include "state/globals.h"
#include "state/ui/plain_label.h"
#include "state/ui/window_sizing.h"
#include "state/ui/window_texts.h"
#include "state/ui/caption_fit.h"

namespace vantorel {

namespace {

// The size of the window's client area: the fixed control rectangles below lie within 360 by 252,
// and the same size is passed to SizeAndCentreWindow.
constexpr int kClientWidth = 360;
constexpr int kClientHeight = 252;

// Both conversions use UTF-8, the encoding of QString's std::string conversions.
QString Plain(const std::string& text) { return QString::fromStdString(text); }
std::string Std(const QString& text) { return text.toStdString(); }

QPushButton* MakeButton(const QString& text, QWidget* parent, const QRect& at) {
  auto* button = new QPushButton(text, parent);
  button->setGeometry(at);
  // Only the draw and save buttons take turns as the default button.
  button->setAutoDefault(false);
  return button;
}

QLineEdit* MakeBox(QWidget* parent, const QRect& at) {
  auto* box = new QLineEdit(parent);
  box->setGeometry(at);
  // What a profile value can hold; a longer text would be cut on reading.
  box->setMaxLength(static_cast<int>(kIniValueCap / 4));
  return box;
}

}  // namespace

RemarksWindow::RemarksWindow(Canvas& map_canvas, QWidget* parent)
    : QDialog(parent), map_canvas_(map_canvas), texts_(std::make_unique<WindowTexts>()) {
  setWindowTitle(QStringLiteral("备注标记"));
  // Removes the title-bar help button.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  resize(kClientWidth, kClientHeight);

  file_label = MakePlainLabel(QStringLiteral("&F.文件："), this, QRect(4, 6, 56, 20));
  file_list = new QComboBox(this);
  file_list->setGeometry(60, 4, 220, 24);
  file_label->setBuddy(file_list);
  new_file_button = MakeButton(QStringLiteral("&N.添加"), this, QRect(284, 4, 72, 24));

  list_group = new QGroupBox(QStringLiteral("备选列表："), this);
  list_group->setGeometry(4, 32, 164, 174);
  item_list = new QListWidget(list_group);
  item_list->setGeometry(6, 18, 152, 120);
  // Only one row is current at a time; ticks are the check marks, separate from the selection.
  item_list->setSelectionMode(QAbstractItemView::SingleSelection);
  select_all_button = MakeButton(QStringLiteral("&A.全选"), list_group, QRect(6, 142, 74, 26));
  unselect_all_button = MakeButton(QStringLiteral("&U.全不选"), list_group, QRect(84, 142, 74, 26));

  option_group = new QGroupBox(QStringLiteral("备注选项："), this);
  option_group->setGeometry(172, 32, 184, 174);
  text_label = MakePlainLabel(QStringLiteral("文本："), option_group, QRect(6, 20, 44, 22));
  text_box = MakeBox(option_group, QRect(50, 20, 128, 22));
  position_label = MakePlainLabel(QStringLiteral("位置："), option_group, QRect(6, 46, 44, 22));
  x_box = MakeBox(option_group, QRect(50, 46, 62, 22));
  y_box = MakeBox(option_group, QRect(116, 46, 62, 22));
  size_label = MakePlainLabel(QStringLiteral("大小："), option_group, QRect(6, 72, 44, 22));
  size_box = MakeBox(option_group, QRect(50, 72, 62, 22));
  colour_label = MakePlainLabel(QStringLiteral("颜色："), option_group, QRect(6, 98, 44, 22));
  // It has no caption: its look comes from the style sheet that SetPickerColour sets.
  colour_picker = MakeButton(QString(), option_group, QRect(50, 98, 128, 22));
  delete_button = MakeButton(QStringLiteral("&D.删除"), option_group, QRect(6, 122, 56, 24));
  cancel_button = MakeButton(QStringLiteral("&C.取消"), option_group, QRect(64, 122, 56, 24));
  save_button = MakeButton(QStringLiteral("&S.保存"), option_group, QRect(122, 122, 56, 24));
  create_button = MakeButton(QStringLiteral("&I.新建项目"), option_group, QRect(6, 148, 172, 22));

  draw_button = MakeButton(QStringLiteral("&R.将所选的备注进行标记"), this, QRect(4, 210, 352, 38));
  QFont big = draw_button->font();
  // The draw button's font is three points larger than the default.
  big.setPointSize(big.pointSize() + 3);
  draw_button->setFont(big);

  // currentIndexChanged also fires on changes made by code, which is why ShowFiles blocks the
  // list's signals while it refills it.
  connect(file_list, &QComboBox::currentIndexChanged, this, [this](int index) { OnRemarksFileSelected(index); });
  connect(item_list, &QListWidget::currentRowChanged, this, [this](int row) { OnRemarksItemSelected(row); });
  // itemChanged fires on every change to an item, including its tick; the row number is the
  // editor's item index. ShowItems and ShowChecks block these signals, so their own ticking is not
  // sent back.
  connect(item_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    editor_.SetChecked(item_list->row(item), item->checkState() == Qt::Checked);
  });
  connect(new_file_button, &QPushButton::clicked, this, [this] { OnRemarksNewFileClicked(); });
  connect(select_all_button, &QPushButton::clicked, this, [this] { OnRemarksSelectAllClicked(); });
  connect(unselect_all_button, &QPushButton::clicked, this, [this] { OnRemarksUnselectAllClicked(); });
  connect(colour_picker, &QPushButton::clicked, this, [this] { OnRemarksColourClicked(); });
  connect(delete_button, &QPushButton::clicked, this, [this] { OnRemarksDeleteItemClicked(); });
  connect(cancel_button, &QPushButton::clicked, this, [this] { OnRemarksRevertClicked(); });
  connect(save_button, &QPushButton::clicked, this, [this] { OnRemarksSaveItemClicked(); });
  connect(create_button, &QPushButton::clicked, this, [this] { OnRemarksNewItemClicked(); });
  connect(draw_button, &QPushButton::clicked, this, [this] { OnRemarksDrawClicked(); });
  // The filter sees focus entering any of these fields and makes Save the default button.
  for (QWidget* field : {static_cast<QWidget*>(text_box), static_cast<QWidget*>(x_box), static_cast<QWidget*>(y_box),
                         static_cast<QWidget*>(size_box), static_cast<QWidget*>(colour_picker)}) {
    field->installEventFilter(this);
  }

  texts_->AddWindowTitle(this, "remark.title");
  texts_->Add(file_label, "remark.unit.file");
  texts_->Add(new_file_button, "remark.unit.new_file");
  texts_->Add(list_group, "remark.unit.list");
  texts_->Add(select_all_button, "remark.unit.select_all");
  texts_->Add(unselect_all_button, "remark.unit.unselect_all");
  texts_->Add(option_group, "remark.unit.option");
  texts_->Add(text_label, "remark.unit.text");
  texts_->Add(position_label, "remark.unit.position");
  texts_->Add(size_label, "remark.unit.size");
  texts_->Add(colour_label, "remark.unit.color");
  texts_->Add(delete_button, "remark.unit.delete");
  texts_->Add(cancel_button, "remark.unit.cancel");
  texts_->Add(save_button, "remark.unit.save");
  texts_->Add(create_button, "remark.unit.create");
  texts_->Add(draw_button, "remark.unit.draw");
  // The texts are applied when the window is first activated, that is, once exec shows it.
  ApplyOnFirstActivation(this, [this] { ApplyRemarksWindowLanguage(); });
}

RemarksWindow::~RemarksWindow() = default;

void RemarksWindow::ApplyRemarksWindowLanguage() {
  texts_->Apply();
  // Comes after Apply, because the applied captions may be wider or narrower than the built-in
  // ones.
  FitCaptionColumn({{text_label, text_box}, {position_label, x_box}, {size_label, size_box},
                    {colour_label, colour_picker}});
}

void RemarksWindow::OnRemarksWindowCreated(QWidget* centre_over) {
  SizeAndCentreWindow(this, kClientWidth, kClientHeight, centre_over);
  // Run before exec, so the lists are filled when the window appears.
  RefillRemarkFiles();
}

void RemarksWindow::RefillRemarkFiles() {
  editor_.RefillFiles();
  ShowFiles();
}

void RemarksWindow::OnRemarksFileSelected(int index) {
  // The editor's selection changes first; ShowItems then reads the new file's items from it.
  editor_.SelectFile(index);
  ShowItems();
}

void RemarksWindow::OnRemarksItemSelected(int index) {
  editor_.SelectItem(index);
  ShowItem();
}

void RemarksWindow::OnRemarksNewFileClicked() {
  // Only a created file refills the lists.
  if (editor_.NewFile() == RemarksOutcome::kDone) ShowFiles();
}

void RemarksWindow::OnRemarksNewItemClicked() {
  // A refused name changed nothing: the boxes keep what is typed in them, the list its marks.
  const RemarksOutcome outcome = editor_.NewItem();
  // Any other outcome leaves the window as it is.
  if (outcome == RemarksOutcome::kDone || outcome == RemarksOutcome::kFailed) ShowFiles();
}

void RemarksWindow::OnRemarksSaveItemClicked() {
  // The typed values go to the editor as they are; Draw becomes the default again.
  editor_.SaveItem(TypedItem());
  MakeSaveDefault(false);
}

void RemarksWindow::OnRemarksRevertClicked() {
  // The stored values are shown again, replacing what was typed.
  editor_.RevertItem();
  ShowItem();
}

void RemarksWindow::OnRemarksDeleteItemClicked() {
  // Anything but kNothing means the item list changed, so everything is redrawn.
  if (editor_.DeleteItem() != RemarksOutcome::kNothing) ShowFiles();
  MakeSaveDefault(false);
}

void RemarksWindow::OnRemarksSelectAllClicked() {
  editor_.SetAllChecked(true);
  ShowChecks();
}

void RemarksWindow::OnRemarksUnselectAllClicked() {
  editor_.SetAllChecked(false);
  ShowChecks();
}

void RemarksWindow::OnRemarksColourClicked() {
  // When no colour comes back, the picker keeps its colour.
  if (const std::optional<std::uint32_t> chosen = Svc().ColourDialog(picked_colour_)) SetPickerColour(*chosen);
}

void RemarksWindow::OnRemarksFieldFocused() { MakeSaveDefault(true); }

void RemarksWindow::OnRemarksDrawClicked() {
  // Only direct children are disabled; disabling a group box disables the controls inside it as
  // well.
  for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->setEnabled(false);
  // For each item drawn, its row is selected with the list's signals blocked, so
  // OnRemarksItemSelected does not run, and the item's values are shown.
  editor_.DrawChecked(map_canvas_, [this](int index) {
    const QSignalBlocker block(item_list);
    item_list->setCurrentRow(index);
    ShowItem();
  });
  // The window closes once the drawing is done.
  accept();
}

// Position and size are kept as the typed text; nothing is parsed here.
RemarkItem RemarksWindow::TypedItem() const {
  RemarkItem item;
  item.text = Std(text_box->text());
  item.x = Std(x_box->text());
  item.y = Std(y_box->text());
  item.size = Std(size_box->text());
  item.red = RedOf(picked_colour_);
  item.green = GreenOf(picked_colour_);
  item.blue = BlueOf(picked_colour_);
  return item;
}

bool RemarksWindow::eventFilter(QObject* watched, QEvent* event) {
  // The event is not consumed: the field still gets its focus.
  if (event->type() == QEvent::FocusIn) OnRemarksFieldFocused();
  return QDialog::eventFilter(watched, event);
}

void RemarksWindow::ShowFiles() {
  {
    // Without this block, clear, addItem and setCurrentIndex would each call OnRemarksFileSelected
    // and change the editor's selection.
    const QSignalBlocker block(file_list);
    file_list->clear();
    for (const std::string& name : editor_.Files()) file_list->addItem(Plain(name));
    // -1 from the editor, meaning no file, leaves no entry current.
    file_list->setCurrentIndex(editor_.SelectedFile());
  }
  ShowItems();
}

void RemarksWindow::ShowItems() {
  file_list->setFocus();
  MakeSaveDefault(false);
  // The item list, Draw and New item work only with a file selected.
  const bool has_file = editor_.SelectedFile() >= 0;
  for (QWidget* w :
       {static_cast<QWidget*>(item_list), static_cast<QWidget*>(draw_button), static_cast<QWidget*>(create_button)}) {
    w->setEnabled(has_file);
  }
  {
    const QSignalBlocker block(item_list);
    item_list->clear();
    const std::vector<std::string>& names = editor_.ItemNames();
    for (const std::string& name : names) {
      auto* item = new QListWidgetItem(Plain(name), item_list);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    // A selected item of -1 leaves no row current.
    item_list->setCurrentRow(editor_.SelectedItem());
  }
  ShowChecks();
  ShowItem();
}

void RemarksWindow::ShowChecks() {
  // The boxes keep what is typed in them: only the marks change.
  const QSignalBlocker block(item_list);
  // Row i of the list is item i in the editor.
  for (int i = 0; i < item_list->count(); ++i) {
    item_list->item(i)->setCheckState(editor_.Checked(i) ? Qt::Checked : Qt::Unchecked);
  }
}

void RemarksWindow::ShowItem() {
  MakeSaveDefault(false);
  const bool has_item = editor_.SelectedItem() >= 0;
  for (QWidget* w :
       {static_cast<QWidget*>(text_box), static_cast<QWidget*>(select_all_button),
        static_cast<QWidget*>(unselect_all_button), static_cast<QWidget*>(x_box), static_cast<QWidget*>(y_box),
        static_cast<QWidget*>(size_box), static_cast<QWidget*>(colour_picker), static_cast<QWidget*>(save_button),
        static_cast<QWidget*>(cancel_button), static_cast<QWidget*>(delete_button)}) {
    w->setEnabled(has_item);
  }
  // Without a file the select buttons stay off with the list (a file's first item is selected).
  if (editor_.SelectedFile() < 0) {
    select_all_button->setEnabled(false);
    unselect_all_button->setEnabled(false);
  }
  const RemarkItem& item = editor_.Item();
  text_box->setText(Plain(item.text));
  // setText leaves the cursor at the end, and a remark longer than the box would show its tail.
  text_box->setCursorPosition(0);
  x_box->setText(Plain(item.x));
  y_box->setText(Plain(item.y));
  size_box->setText(Plain(item.size));
  SetPickerColour(item.Colour());
}

void RemarksWindow::SetPickerColour(std::uint32_t colour) {
  // Only the low 24 bits are kept; for example, 0xFF123456 becomes 0x123456.
  picked_colour_ = colour & 0xFFFFFFu;
  const QColor c(RedOf(picked_colour_), GreenOf(picked_colour_), BlueOf(picked_colour_));
  // QColor::name gives the "#rrggbb" form that the style sheet expects.
  colour_picker->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
  // The tooltip shows the three channels in decimal.
  colour_picker->setToolTip(QStringLiteral("%1, %2, %3").arg(c.red()).arg(c.green()).arg(c.blue()));
}

void RemarksWindow::MakeSaveDefault(bool save) {
  // Exactly one of Save and Draw is the default button at any time.
  save_button->setDefault(save);
  draw_button->setDefault(!save);
}

void RunRemarksWindow(Canvas& map_canvas, QWidget* parent) {
  // With an automatic file set, that file is drawn on the map and no window is opened.
  if (const std::string file_name = Globals().auto_remark_file; !file_name.empty()) {
    DrawRemarksFileAutomatically(map_canvas, file_name);
    return;
  }
  RemarksWindow window(map_canvas, parent);
  // Run before exec, so the window is sized and its lists are filled when it appears.
  window.OnRemarksWindowCreated(parent);
  window.exec();
}

void OnMainMenuRemarks(Canvas& map_canvas, QWidget* parent,
                       const std::function<void(const std::function<void()>& open_modal)>& run_modal) {
  // The same check as in RunRemarksWindow, made here before run_modal, so the modal helper is
  // never called in this case.
  if (const std::string file_name = Globals().auto_remark_file; !file_name.empty()) {
    // The unattended cycle: no window, no modal helper, no menu item enabled behind its back.
    DrawRemarksFileAutomatically(map_canvas, file_name);
    return;
  }
  auto open = [&map_canvas, parent] { RunRemarksWindow(map_canvas, parent); };
  // An empty run_modal opens the window directly.
  if (run_modal) {
    run_modal(open);
  } else {
    open();
  }
}

}  // namespace vantorel
