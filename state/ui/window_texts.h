#pragma once
// The per-window language pattern: a window lists its captions once, as (unit, key) pairs in a
// fixed order, and applies them when first shown or activated and again when the user saves a
// language.
// Apply does nothing unless the current language file exists; each caption is set to
// Translate(key) with its current text as the default, so a key missing from the file leaves
// the caption as it is and an empty value empties it. Units that have gone are skipped.
#include <QPointer>
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QObject;
class QTabWidget;
class QWidget;

namespace vantorel {

class WindowTexts {
 public:
  using Getter = std::function<QString()>;
  using Setter = std::function<void(const QString&)>;

  void AddWindowTitle(QWidget* window, std::string key);
  void Add(QLabel* label, std::string key);  // the label shows plain text from then on
  void Add(QAbstractButton* button, std::string key);
  void Add(QGroupBox* box, std::string key);
  void Add(QAction* action, std::string key);
  void Add(QMenu* menu, std::string key);  // the menu's title as shown in its parent
  void AddTabText(QTabWidget* tabs, int index, std::string key);
  // The items a combo box holds now, through their keys "<prefix>0", "<prefix>1", ...
  void AddListItems(QComboBox* list, const std::string& prefix);
  // A hint (tooltip) that now reads `hint`; `show` gives Qt the text to show (see HintText).
  void AddHint(QObject* owner, std::string key, const QString& hint, Setter show);
  // Any other caption-like property (a dialog filter, a tab text): `owner` guards the calls.
  void AddCustom(QObject* owner, std::string key, Getter get, Setter set);

  // Returns false (and changes nothing) when the current language file does not exist.
  bool Apply() const;

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    QPointer<QObject> owner;
    std::string key;
    Getter get;
    Setter set;
  };
  std::vector<Entry> entries_;
};

// Runs `apply` once, when `window` is first shown or first activated, whichever comes first (its
// first-activation handler, which does nothing else; a window shown without being activated
// gets its texts too). The filter lives as long as the window.
void ApplyOnFirstActivation(QWidget* window, std::function<void()> apply);

// A hint as Qt should get it: plain text that Qt would take for markup is escaped, so a
// translation's tags show as written.
QString HintText(const QString& plain);

// A translated text for a Qt caption: UTF-8 to QString, CR LF to the "\n" Qt lays out.
QString ToCaption(const std::string& text);

}  // namespace vantorel
