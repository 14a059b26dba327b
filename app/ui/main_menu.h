#pragma once
// The main window's menu tree: five menus in the menu bar, the hidden menus whose items other
// windows and buttons reach, and the pop-ups (label menus, drawing-time menu). Every item carries
// its text key (as its object name) and built-in caption; option groups are exclusive checkable
// actions that show and set AppOptions(). An item stays disabled, its shortcut quiet, until its
// command is connected.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;

namespace vantorel {

class WindowTexts;
enum class OptionGroup;

class MainMenu : public QObject {
  Q_OBJECT
 public:
  // Builds the menu bar into `window` and binds the keyboard shortcuts to the window.
  explicit MainMenu(QMainWindow* window);
  ~MainMenu() override;

  // The item of a text key ("main.menu.file.open"); the scale items are "main.menu.setting.zoom.<n>"
  // for n = 1..10. Null for an unknown key.
  QAction* Action(const std::string& key) const;
  QMenu* Menu(const std::string& key) const;
  // Every item with a key, in tree order.
  std::vector<QAction*> AllActions() const;

  // Sets the command of an item and enables it (disabled until then).
  void Connect(const std::string& key, std::function<void()> command);
  // Enables or disables an item; under the drawing run's lock the change takes effect when the
  // lock ends, instead of being undone by it.
  void SetItemEnabled(const std::string& key, bool enabled);

  // The check marks show AppOptions() again (after loading settings or a command from elsewhere).
  void SyncFromOptions();

  // The drawing run's lock: the four top-level menus and every item in them, so their keyboard
  // shortcuts go quiet too. Enabling gives each item back the state it had before.
  void SetTopMenusEnabled(bool enabled);

  // The pop-ups: one for each overlay label (0 position, 1 storm name, 2 ACE) and the one shown
  // while a drawing run works.
  QMenu* LabelMenu(int label) const;
  QMenu* DrawingMenu() const { return drawing_menu_; }
  QMenu* FileMenu() const;

  // Registers every caption for the language files, in the window's key order.
  void AddTexts(WindowTexts& texts) const;

  // The exclusive group of an option; tests look at its check marks.
  QActionGroup* Group(const std::string& group_key) const;

 private:
  QAction* Add(QMenu* menu, const std::string& key, const QString& caption, const char* shortcut = nullptr);
  QMenu* AddMenu(QMenu* parent, const std::string& key, const QString& caption, bool hidden = false);
  void AddGroup(QMenu* menu, const std::string& group_key, const std::vector<std::pair<std::string, QString>>& items,
                const std::vector<std::function<void()>>& commands);
  // An option group with the keys OptionGroupItemKeys gives it, named as Group() takes it.
  void AddOptionGroup(QMenu* menu, OptionGroup group, const std::vector<QString>& captions,
                      const std::vector<std::function<void()>>& commands);
  // The exit submenu `key` with its items "<key>.exit", "<key>.restart" and "<key>.force_exit".
  void AddExitMenu(QMenu* parent, const std::string& key);
  void BindShortcut(QAction* action, const char* sequence);
  // The tree in menu-bar order: File, Window, Settings, Tools, Help, then the hidden pop-ups.
  void Build();
  void BuildFileMenu();
  void BuildWindowMenu();
  void BuildSettingsMenu();
  void BuildToolsMenu();
  void BuildHelpMenu();
  void BuildPopupMenus();
  void ConnectCoreCommands();

  QMainWindow* window_;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  std::vector<std::string> order_;  // keys of actions and menus as built, for the language texts
  std::map<std::string, QActionGroup*> groups_;
  std::map<QAction*, std::function<void()>> commands_;
  std::vector<QMenu*> top_menus_;
  std::map<QAction*, bool> enabled_before_lock_;
  QMenu* label_menus_[3] = {nullptr, nullptr, nullptr};
  QMenu* drawing_menu_ = nullptr;
  bool locked_ = false;
};

}  // namespace vantorel
