#include "state/ui/window_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTextDocument>
#include <QWidget>
#include <memory>
#include <utility>

#include "state/language.h"

namespace vantorel {

namespace {

class FirstActivationFilter : public QObject {
 public:
  FirstActivationFilter(QWidget* window, std::function<void()> apply) : QObject(window), apply_(std::move(apply)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    // A window shown without being activated (the minimap, a notice under another window)
    // must not keep its built-in texts until it is clicked: whichever comes first, once.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::WindowActivate) && !done_) {
      done_ = true;
      watched->removeEventFilter(this);
      if (apply_) apply_();
    }
    return false;
  }

 private:
  std::function<void()> apply_;
  bool done_ = false;
};

}  // namespace

void ApplyOnFirstActivation(QWidget* window, std::function<void()> apply) {
  if (!window) return;
  window->installEventFilter(new FirstActivationFilter(window, std::move(apply)));
}

QString ToCaption(const std::string& text) {
  QString caption = QString::fromStdString(text);
  caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return caption;
}

QString HintText(const QString& plain) {
  // Qt takes a tooltip that looks like markup for rich text; then only an escaped one shows as written.
  return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain) : plain;
}

void WindowTexts::AddCustom(QObject* owner, std::string key, Getter get, Setter set) {
  entries_.push_back(Entry{QPointer<QObject>(owner), std::move(key), std::move(get), std::move(set)});
}

void WindowTexts::AddWindowTitle(QWidget* window, std::string key) {
  AddCustom(
      window, std::move(key), [window] { return window->windowTitle(); },
      [window](const QString& text) { window->setWindowTitle(text); });
}

void WindowTexts::AddTabText(QTabWidget* tabs, int index, std::string key) {
  AddCustom(
      tabs, std::move(key), [tabs, index] { return tabs->tabText(index); },
      [tabs, index](const QString& text) { tabs->setTabText(index, text); });
}

void WindowTexts::AddListItems(QComboBox* list, const std::string& prefix) {
  for (int i = 0; i < list->count(); ++i) {
    AddCustom(
        list, prefix + std::to_string(i), [list, i] { return list->itemText(i); },
        [list, i](const QString& text) { list->setItemText(i, text); });
  }
}

void WindowTexts::Add(QLabel* label, std::string key) {
  // A translation is outside text: its "<b>" shows as written, never as bold.
  label->setTextFormat(Qt::PlainText);
  AddCustom(
      label, std::move(key), [label] { return label->text(); }, [label](const QString& text) { label->setText(text); });
}

void WindowTexts::AddHint(QObject* owner, std::string key, const QString& hint, Setter show) {
  // The hint as written is kept for the next language's default; Qt is given its shown form.
  auto plain = std::make_shared<QString>(hint);
  AddCustom(
      owner, std::move(key), [plain] { return *plain; },
      [plain, show = std::move(show)](const QString& text) {
        *plain = text;
        show(HintText(text));
      });
}

void WindowTexts::Add(QAbstractButton* button, std::string key) {
  AddCustom(
      button, std::move(key), [button] { return button->text(); },
      [button](const QString& text) { button->setText(text); });
}

void WindowTexts::Add(QGroupBox* box, std::string key) {
  AddCustom(
      box, std::move(key), [box] { return box->title(); }, [box](const QString& text) { box->setTitle(text); });
}

void WindowTexts::Add(QAction* action, std::string key) {
  AddCustom(
      action, std::move(key), [action] { return action->text(); },
      [action](const QString& text) { action->setText(text); });
}

void WindowTexts::Add(QMenu* menu, std::string key) {
  AddCustom(
      menu, std::move(key), [menu] { return menu->title(); }, [menu](const QString& text) { menu->setTitle(text); });
}

bool WindowTexts::Apply() const {
  if (!LanguageFileExists()) return false;
  for (const Entry& entry : entries_) {
    if (!entry.owner) continue;
    // The caption as it stands is the default, so a key the file lacks leaves it unchanged.
    const std::string current = entry.get().toStdString();
    entry.set(ToCaption(Translate(entry.key, current)));
  }
  return true;
}

}  // namespace vantorel
