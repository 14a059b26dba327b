/*
 * Builds the main window's menu bar, the hidden pop-up menus and the window-level shortcuts,
 * keeping each action and submenu in maps by key, with order_ recording the order they were built
 * in. Items start disabled and become usable once Connect stores a command for them; a triggered
 * action looks up its command in commands_. SyncFromOptions sets the checks from the current
 * options. SetTopMenusEnabled locks every top menu except Help and saves each item's enabled
 * state. While the lock holds, Connect and SetItemEnabled write to that saved state, which
 * unlocking restores. AddTexts hands the text keys to WindowTexts.
 */
#include "app/ui/main_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <span>

#include "app/main_commands.h"
#include "app/open_files.h"
#include "mapview/ace_grid.h"
#include "state/display_scale.h"
#include "state/options.h"
#include "state/ui/window_texts.h"

namespace vantorel {

namespace {
// Name of the Qt property holding each object's text key. It is kept apart from the object name
// because the three label menus' items share text keys while their object names differ.
const char* const kTextKey = "vantorelTextKey";

void SetTextKey(QObject* object, const std::string& key) { object->setProperty(kTextKey, QString::fromStdString(key)); }
std::string TextKeyOf(const QObject* object) { return object->property(kTextKey).toString().toStdString(); }

// The name Group() knows an option group's exclusive group by.
const char* GroupName(OptionGroup group) {
  switch (group) {
    case OptionGroup::kViewMode:
      return "view";
    case OptionGroup::kIntensity:
      return "intensity";
    case OptionGroup::kForecast:
      return "forecast";
    case OptionGroup::kRadii:
      return "radii";
    case OptionGroup::kTracking:
      return "tracking";
  }
  return "";
}
}  // namespace

// The order matters: Connect only finds items that Build has made, and SyncFromOptions needs every
// group and checkable item to exist.
MainMenu::MainMenu(QMainWindow* window) : QObject(window), window_(window) {
  Build();
  ConnectCoreCommands();
  SyncFromOptions();
}

MainMenu::~MainMenu() = default;

// Every item goes into actions_ under its key and is appended to order_, which AllActions and
// AddTexts walk.
QAction* MainMenu::Add(QMenu* menu, const std::string& key, const QString& caption, const char* shortcut) {
  auto* action = new QAction(caption, menu);
  action->setObjectName(QString::fromStdString(key));
  SetTextKey(action, key);
  // Disabled until its command is connected: an item without one does nothing.
  action->setEnabled(false);
  menu->addAction(action);
  actions_[key] = action;
  order_.push_back(key);
  // The command is looked up at trigger time, so Connect can set or replace it after the item is
  // built; an item with no stored command, or an empty one, does nothing.
  connect(action, &QAction::triggered, this, [this, action] {
    const auto it = commands_.find(action);
    if (it != commands_.end() && it->second) it->second();
  });
  if (shortcut != nullptr) BindShortcut(action, shortcut);
  return action;
}

QMenu* MainMenu::AddMenu(QMenu* parent, const std::string& key, const QString& caption, bool hidden) {
  QMenu* menu = parent != nullptr ? parent->addMenu(caption) : window_->menuBar()->addMenu(caption);
  menu->setObjectName(QString::fromStdString(key));
  SetTextKey(menu, key);
  // A hidden menu stays in menus_ and can still be reached by key; only its entry in the parent is
  // not shown.
  if (hidden) menu->menuAction()->setVisible(false);
  menus_[key] = menu;
  order_.push_back(key);
  // Only top-level menus enter top_menus_, the list SetTopMenusEnabled walks.
  if (parent == nullptr) top_menus_.push_back(menu);
  return menu;
}

void MainMenu::BindShortcut(QAction* action, const char* sequence) {
  // The captions already name their keys ("（Ctrl+O）"), so the shortcut lives on the window and
  // follows its item's enabled state: a disabled item's key does nothing.
  auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(sequence)), window_);
  // With Qt::WindowShortcut the key works anywhere in the main window, without the menu being
  // open.
  shortcut->setContext(Qt::WindowShortcut);
  // The shortcut starts in the item's current state, and the connection below keeps the two alike
  // after that.
  shortcut->setEnabled(action->isEnabled());
  shortcut->setObjectName(action->objectName() + ".shortcut");
  connect(action, &QAction::enabledChanged, shortcut, &QShortcut::setEnabled);
  // The key triggers the action itself, so it runs the same stored command as a click on the item.
  connect(shortcut, &QShortcut::activated, action, [action] {
    if (action->isEnabled()) action->trigger();
  });
}

void MainMenu::AddGroup(QMenu* menu, const std::string& group_key,
                        const std::vector<std::pair<std::string, QString>>& items,
                        const std::vector<std::function<void()>>& commands) {
  // Owned by the menu; exclusive so that checking one item unchecks the others.
  auto* group = new QActionGroup(menu);
  group->setExclusive(true);
  groups_[group_key] = group;
  for (std::size_t i = 0; i < items.size(); ++i) {
    QAction* action = Add(menu, items[i].first, items[i].second);
    action->setCheckable(true);
    group->addAction(action);
    // Group items get their commands at once and are enabled, unlike other items, which wait for
    // Connect. commands must have at least as many entries as items, since it is indexed without a
    // check.
    commands_[action] = commands[i];
    action->setEnabled(true);
  }
}

void MainMenu::AddOptionGroup(QMenu* menu, OptionGroup group, const std::vector<QString>& captions,
                              const std::vector<std::function<void()>>& commands) {
  const std::span<const char* const> keys = OptionGroupItemKeys(group);
  std::vector<std::pair<std::string, QString>> items;
  // Stops at the shortest of the keys, captions and commands, so a list with fewer captions than
  // keys just yields fewer items; 3 keys, 3 captions and 3 commands give 3 items.
  for (std::size_t i = 0; i < keys.size() && i < captions.size() && i < commands.size(); ++i) {
    items.emplace_back(keys[i], captions[i]);
  }
  AddGroup(menu, GroupName(group), items, commands);
}

// Builds the exit, restart and force-exit items under `key`, for example key + ".restart";
// ConnectCoreCommands connects the File menu's set and the drawing-time pop-up's set alike.
void MainMenu::AddExitMenu(QMenu* parent, const std::string& key) {
  QMenu* exit = AddMenu(parent, key, QStringLiteral("&X.退出程序"));
  Add(exit, key + ".exit", QStringLiteral("&X.退出"));
  Add(exit, key + ".restart", QStringLiteral("&R.重启"));
  exit->addSeparator();
  Add(exit, key + ".force_exit", QStringLiteral("&F.强制退出"));
}

void MainMenu::Build() {
  BuildFileMenu();
  BuildWindowMenu();
  BuildSettingsMenu();
  BuildToolsMenu();
  BuildHelpMenu();
  BuildPopupMenus();
}

void MainMenu::BuildFileMenu() {
  QMenu* file = AddMenu(nullptr, "main.menu.file", QStringLiteral("&F.文件"));
  Add(file, "main.menu.file.open", QStringLiteral("&O.打开热带气旋路径文件（Ctrl+O）"), "Ctrl+O");
  Add(file, "main.menu.file.open_all", QStringLiteral("&A.打开所有路径文件"));
  QMenu* internet = AddMenu(file, "main.menu.file.internet", QStringLiteral("&I.从网络获取路径数据"));
  Add(internet, "main.menu.file.internet.btk", QStringLiteral("&1.NOAA b-deck（Ctrl+F1）"), "Ctrl+F1");
  Add(file, "main.menu.file.info", QStringLiteral("&D.气旋信息（F3）"), "F3");
  Add(file, "main.menu.file.clear", QStringLiteral("&C.清除路径数据（F1）"), "F1");
  file->addSeparator();
  AddExitMenu(file, "main.menu.file.exit");
}

void MainMenu::BuildWindowMenu() {
  QMenu* view = AddMenu(nullptr, "main.menu.window", QStringLiteral("&W.界面"));
  Add(view, "main.menu.window.bak", QStringLiteral("&B.备份当前界面（Shift+F7）"), "Shift+F7");
  Add(view, "main.menu.window.refresh", QStringLiteral("&R.刷新界面（F7）"), "F7");
  view->addSeparator();
  Add(view, "main.menu.window.minimap", QStringLiteral("&M.显示地形缩略图（F2）"), "F2");
  view->addSeparator();
  QAction* fullscreen = Add(view, "main.menu.window.fullscreen", QStringLiteral("&F.全屏（F11）"), "F11");
  fullscreen->setCheckable(true);
}

void MainMenu::BuildSettingsMenu() {
  QMenu* setting = AddMenu(nullptr, "main.menu.setting", QStringLiteral("&S.设置"));
  QMenu* mode = AddMenu(setting, "main.menu.setting.view", QStringLiteral("&V.浏览形式"));
  AddOptionGroup(mode, OptionGroup::kViewMode,
                 {QStringLiteral("&0.普通"), QStringLiteral("&1.VKSR模式"), QStringLiteral("&2.WikiProject模式")},
                 {OnMainMenuViewPlain, OnMainMenuViewVksr, OnMainMenuViewWikiProject});
  mode->addSeparator();
  Add(mode, "main.menu.setting.view.setting", QStringLiteral("&S.模式设置"));
  // The latitude-longitude menu is hidden, but its items are still built, and ConnectCoreCommands
  // connects them.
  QMenu* grid = AddMenu(setting, "main.menu.setting.grid", QStringLiteral("&L.经纬度标记"), true);
  Add(grid, "main.menu.setting.grid.now", QStringLiteral("&N.立刻标记"));
  grid->addSeparator();
  Add(grid, "main.menu.setting.grid.auto", QStringLiteral("&A.自动标记"))->setCheckable(true);
  QMenu* intensity = AddMenu(setting, "main.menu.setting.intensity", QStringLiteral("&I.强度标记"));
  AddOptionGroup(intensity, OptionGroup::kIntensity,
                 {QStringLiteral("&0.每一报均标记"), QStringLiteral("&1.强度发生改变时标记"),
                  QStringLiteral("&2.不标记强度")},
                 {OnMainMenuIntensityEveryFix, OnMainMenuIntensityOnChange, OnMainMenuIntensityNone});
  QMenu* forecast = AddMenu(setting, "main.menu.setting.forecast", QStringLiteral("&F.预报标记"));
  AddOptionGroup(forecast, OptionGroup::kForecast,
                 {QStringLiteral("&0.标记预报时效"), QStringLiteral("&1.标记预报强度"),
                  QStringLiteral("&2.标记预报时效和强度"), QStringLiteral("&3.不标记预报")},
                 {OnMainMenuForecastHours, OnMainMenuForecastIntensity, OnMainMenuForecastHoursAndIntensity,
                  OnMainMenuForecastNone});
  QMenu* radii = AddMenu(setting, "main.menu.setting.radii", QStringLiteral("&R.风圈绘画"));
  AddOptionGroup(radii, OptionGroup::kRadii,
                 {QStringLiteral("&0.全部风圈绘画"), QStringLiteral("&1.最后风圈绘画"),
                  QStringLiteral("&2.绘画热带气旋部分风圈"), QStringLiteral("&3.不绘画风圈")},
                 {OnMainMenuRadiiAll, OnMainMenuRadiiLast, OnMainMenuRadiiTropicalPart, OnMainMenuRadiiNone});
  QMenu* tracking = AddMenu(setting, "main.menu.setting.tracking", QStringLiteral("&T.路径绘画跟踪"));
  AddOptionGroup(tracking, OptionGroup::kTracking,
                 {QStringLiteral("&A.始终跟踪"), QStringLiteral("&F.绘画完成跟踪"), QStringLiteral("&N.不跟踪")},
                 {OnMainMenuTrackingAlways, OnMainMenuTrackingFinished, OnMainMenuTrackingNone});
  QMenu* zoom = AddMenu(setting, "main.menu.setting.zoom", QStringLiteral("&P.显示比例"), true);
  std::vector<std::pair<std::string, QString>> scales;
  std::vector<std::function<void()>> scale_commands;
  // Builds one item per display scale n, captioned n times 10 with a percent sign: n = 5 gives "50
  // %" under the key main.menu.setting.zoom.5, and its command calls OnMainMenuZoom(5).
  for (int n = kSmallestDisplayScale; n <= kLargestDisplayScale; ++n) {
    scales.emplace_back("main.menu.setting.zoom." + std::to_string(n), QString::number(n * 10) + QStringLiteral(" %"));
    scale_commands.emplace_back([n] { OnMainMenuZoom(n); });
  }
  AddGroup(zoom, "zoom", scales, scale_commands);
  zoom->addSeparator();
  Add(zoom, "main.menu.setting.zoom.display", QStringLiteral("&D.显示地图"))->setCheckable(true);
  // The drawing-method submenu is hidden and gets no items here.
  AddMenu(setting, "main.menu.setting.method", QStringLiteral("&M.地形图绘画模式"), true);
  Add(setting, "main.menu.setting.other", QStringLiteral("&O.更多设置（F5）"), "F5");
}

void MainMenu::BuildToolsMenu() {
  QMenu* tool = AddMenu(nullptr, "main.menu.tool", QStringLiteral("&T.工具"));
  QMenu* capture = AddMenu(tool, "main.menu.tool.catch", QStringLiteral("&C.截取地图数据"));
  Add(capture, "main.menu.tool.catch.all", QStringLiteral("&A.全部"));
  Add(capture, "main.menu.tool.catch.track", QStringLiteral("&F.当前气旋的路径（Ctrl+S）"), "Ctrl+S");
  Add(capture, "main.menu.tool.catch.point", QStringLiteral("&N.当前气旋的定位（Ctrl+T）"), "Ctrl+T");
  capture->addSeparator();
  Add(capture, "main.menu.tool.catch.setting", QStringLiteral("&S.截取设置及自定义截取"));
  Add(capture, "main.menu.tool.catch.from_gp", QStringLiteral("&G.从GDI+截取"))->setCheckable(true);
  Add(tool, "main.menu.tool.remark", QStringLiteral("&R.备注标记（F4）"), "F4");
  QMenu* ace = AddMenu(tool, "main.menu.tool.ace", QStringLiteral("&A.ACE全球分布"));
  Add(ace, "main.menu.tool.ace.draw", QStringLiteral("&D.绘画到地图上"));
  Add(ace, "main.menu.tool.ace.reset", QStringLiteral("&R.重置"));
  ace->addSeparator();
  Add(ace, "main.menu.tool.ace.block_size", QStringLiteral("&E.修改分块大小"));
  tool->addSeparator();
  QMenu* advanced = AddMenu(tool, "main.menu.tool.advanced", QStringLiteral("&A.高级"));
  Add(advanced, "main.menu.tool.advanced.auto", QStringLiteral("&A.自动更新（F12）"), "F12");
  QMenu* other = AddMenu(tool, "main.menu.tool.other", QStringLiteral("&O.其他"));
  Add(other, "main.menu.tool.other.lost_check", QStringLiteral("&L.文件缺失检测"));
  Add(other, "main.menu.tool.other.clear_cache", QStringLiteral("&D.清除缓存文件"));
}

void MainMenu::BuildHelpMenu() {
  QMenu* help = AddMenu(nullptr, "main.menu.help", QStringLiteral("&H.帮助"));
  Add(help, "main.menu.help.language", QStringLiteral("&L.更改语言"));
  help->addSeparator();
  Add(help, "main.menu.help.guidance", QStringLiteral("&H.帮助文档"));
  Add(help, "main.menu.help.update_history", QStringLiteral("&U.更新日志"));
  Add(help, "main.menu.help.check_new", QStringLiteral("&C.检查新版本"));
  Add(help, "main.menu.help.appinfo", QStringLiteral("&Q.软件信息"));
}

void MainMenu::BuildPopupMenus() {
  // The pop-ups live in a hidden container menu ("右键菜单"), as the program always had them.
  QMenu* popups = window_->menuBar()->addMenu(QStringLiteral("右键菜单"));
  popups->setObjectName(QStringLiteral("main.menu.rightclick"));
  popups->menuAction()->setVisible(false);
  for (int label = 0; label < 3; ++label) {
    const std::string prefix = "main.menu.rightclick.label" + std::to_string(label + 1);
    QMenu* menu = popups->addMenu(QStringLiteral("菜单_透明标签%1").arg(label + 1));
    menu->setObjectName(QString::fromStdString(prefix));
    // The three label menus share their two text keys.
    SetTextKey(Add(menu, prefix + ".hide", QStringLiteral("&H.隐藏标签")), "main.menu.rightclick.label.hide");
    SetTextKey(Add(menu, prefix + ".modify", QStringLiteral("&P.自定义")), "main.menu.rightclick.label.modify");
    label_menus_[label] = menu;
  }
  // The drawing-time menu is kept in drawing_menu_ instead of menus_; its stop item and exit
  // submenu are still registered through Add and AddExitMenu.
  drawing_menu_ = popups->addMenu(QStringLiteral("绘画时菜单"));
  drawing_menu_->setObjectName(QStringLiteral("main.menu.rightclick.drawing"));
  Add(drawing_menu_, "main.menu.rightclick.drawing.stop", QStringLiteral("&S.终止绘画"));
  AddExitMenu(drawing_menu_, "main.menu.rightclick.drawing.exit");
}

void MainMenu::ConnectCoreCommands() {
  Connect("main.menu.file.open", OnMainMenuOpenTrackFile);
  Connect("main.menu.file.clear", OnMainMenuClearTracks);
  // The exit submenus of the File menu and of the drawing-time pop-up.
  for (const std::string menu : {"main.menu.file.exit", "main.menu.rightclick.drawing.exit"}) {
    Connect(menu + ".exit", [] { OnMainMenuExit(); });
    Connect(menu + ".restart", [] { OnMainMenuRestart(); });
    Connect(menu + ".force_exit", OnMainMenuForceExit);
  }
  Connect("main.menu.setting.grid.now", OnMainMenuDrawGridNow);
  Connect("main.menu.setting.grid.auto", OnMainMenuAutoMark);
  Connect("main.menu.setting.zoom.display", OnMainMenuShowMap);
  Connect("main.menu.tool.catch.from_gp", OnMainMenuCaptureFromGdip);
  Connect("main.menu.tool.ace.reset", OnMainMenuAceReset);
  Connect("main.menu.tool.ace.block_size", ChangeAceBlockSize);
  Connect("main.menu.tool.other.clear_cache", OnMainMenuClearCache);
  Connect("main.menu.help.guidance", OnMainMenuGuidance);
  Connect("main.menu.help.update_history", OnMainMenuUpdateHistory);
  Connect("main.menu.rightclick.drawing.stop", OnMainDrawingMenuStop);
  Connect("main.menu.rightclick.label1.hide", [] { OnLabelMenuHide(0); });
  Connect("main.menu.rightclick.label2.hide", [] { OnLabelMenuHide(1); });
  Connect("main.menu.rightclick.label3.hide", [] { OnLabelMenuHide(2); });
}

QAction* MainMenu::Action(const std::string& key) const {
  const auto it = actions_.find(key);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* MainMenu::Menu(const std::string& key) const {
  const auto it = menus_.find(key);
  return it == menus_.end() ? nullptr : it->second;
}

QMenu* MainMenu::FileMenu() const { return Menu("main.menu.file"); }

// A label outside 0 to 2 gives null instead of reading past the three stored menus.
QMenu* MainMenu::LabelMenu(int label) const { return label >= 0 && label < 3 ? label_menus_[label] : nullptr; }

QActionGroup* MainMenu::Group(const std::string& group_key) const {
  const auto it = groups_.find(group_key);
  return it == groups_.end() ? nullptr : it->second;
}

// Follows order_, so items come in building order; menu keys in order_ find no action and are
// skipped.
std::vector<QAction*> MainMenu::AllActions() const {
  std::vector<QAction*> out;
  for (const std::string& key : order_) {
    if (QAction* action = Action(key)) out.push_back(action);
  }
  return out;
}

// An unknown key is ignored. While the lock holds, an item it saved is not enabled now: its saved
// state becomes true, so unlocking enables it. Items outside the lock, such as Help's or the
// pop-ups', are enabled at once.
void MainMenu::Connect(const std::string& key, std::function<void()> command) {
  QAction* action = Action(key);
  if (action == nullptr) return;
  commands_[action] = std::move(command);
  if (locked_ && enabled_before_lock_.count(action) != 0) {
    enabled_before_lock_[action] = true;
  } else {
    action->setEnabled(true);
  }
}

// Works like Connect: during a lock, an item the lock saved only has its saved state changed, and
// that state is applied at unlock.
void MainMenu::SetItemEnabled(const std::string& key, bool enabled) {
  QAction* action = Action(key);
  if (action == nullptr) return;
  if (locked_ && enabled_before_lock_.count(action) != 0) {
    enabled_before_lock_[action] = enabled;
  } else {
    action->setEnabled(enabled);
  }
}

void MainMenu::SyncFromOptions() {
  const Options& o = AppOptions();
  // Checks the group's item number `item` (its items in the order they were added), none when out of range.
  const auto check_group = [this](const std::string& group, int item) {
    QActionGroup* g = Group(group);
    if (g == nullptr) return;
    // Qt cannot clear an exclusive group's check by unchecking; the "no item marked" state needs this.
    g->setExclusive(false);
    const QList<QAction*> items = g->actions();
    for (qsizetype i = 0; i < items.size(); ++i) items[i]->setChecked(i == item);
    g->setExclusive(true);
  };
  for (const OptionGroup group : kAllOptionGroups) check_group(GroupName(group), CheckedOption(group));
  check_group("zoom", o.display_scale - 1);
  // These three items are used without a null check, so their keys must already exist; the
  // constructor calls this after Build.
  Action("main.menu.setting.zoom.display")->setChecked(o.show_map);
  Action("main.menu.setting.grid.auto")->setChecked(o.auto_mark);
  Action("main.menu.tool.catch.from_gp")->setChecked(o.capture_from_gdip);
}

void MainMenu::SetTopMenusEnabled(bool enabled) {
  // Does nothing when the request matches the current state, so locking twice cannot replace the
  // saved states with the already disabled ones.
  if (enabled == !locked_) return;
  if (!enabled) {
    locked_ = true;
    for (QMenu* top : top_menus_) {
      // Help stays usable while the other top menus are locked.
      if (top->objectName() == QLatin1String("main.menu.help")) continue;
      top->menuAction()->setEnabled(false);
      // findChildren searches submenus too, so their items are saved as well. Unnamed actions,
      // such as separators, and names not in actions_ are left alone.
      for (QAction* action : top->findChildren<QAction*>()) {
        if (action->objectName().isEmpty() || actions_.count(action->objectName().toStdString()) == 0) continue;
        enabled_before_lock_[action] = action->isEnabled();
        action->setEnabled(false);
      }
    }
    return;
  }
  // Re-enables every top menu, then gives each saved item back its state, including any change
  // Connect or SetItemEnabled made during the lock.
  locked_ = false;
  for (QMenu* top : top_menus_) top->menuAction()->setEnabled(true);
  for (const auto& [action, was_enabled] : enabled_before_lock_) action->setEnabled(was_enabled);
  enabled_before_lock_.clear();
}

void MainMenu::AddTexts(WindowTexts& texts) const {
  for (const std::string& key : order_) {
    if (QAction* action = Action(key)) {
      // The scale items have no text keys.
      if (key.rfind("main.menu.setting.zoom.", 0) == 0 && key != "main.menu.setting.zoom.display") continue;
      // The text key comes from the object's property, not from `key`, so the label menus' items
      // register under their shared text key.
      texts.Add(action, TextKeyOf(action));
    } else if (QMenu* menu = Menu(key)) {
      texts.Add(menu, TextKeyOf(menu));
    }
  }
}

}  // namespace vantorel
