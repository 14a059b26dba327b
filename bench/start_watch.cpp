// Loaded into a starting program with LD_PRELOAD by bench_start. Reports moments as lines
// "<what> <monotonic ns> <peak resident KiB so far>" on the file descriptor named by
// VANTOREL_START_WATCH_FD:
//   shown    the watched window is first shown;
//   exposed  it is first exposed; without a batch it is then closed the normal way (the
//            program saves its settings and ends) and the report ends here;
//   drawn    (batch) the end-of-run report box came up: the drawing run is over. The box is
//            answered No, so the program ends, and the report ends here.
// VANTOREL_START_WATCH_CLASS names the watched window's class; empty watches any top-level
// window. VANTOREL_START_WATCH_BATCH=1 answers the command-line window with its first mode
// (each file drawn and its picture saved). VANTOREL_START_WATCH_NO_FIX_PAUSE=1 sets the
// program's pause per fix to 0 ms through its own SetFixPauseMilliseconds, found in its
// symbol table, and reports "pause_out 1" (or "pause_out 0" when it is not there).
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool EnvOn(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

int ReportFd() {
  const char* fd = std::getenv("VANTOREL_START_WATCH_FD");
  return fd != nullptr ? std::atoi(fd) : -1;
}

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

void Report(const char* what, bool last) {
  const int fd = ReportFd();
  if (fd < 0) return;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const std::string line = std::string(what) + " " +
                           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) + " " +
                           std::to_string(PeakResidentKb()) + "\n";
  (void)!::write(fd, line.data(), line.size());
  if (last) ::close(fd);
}

// The load address of the program itself: the first object dl_iterate_phdr names.
ElfW(Addr) ProgramBase() {
  ElfW(Addr) base = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        *static_cast<ElfW(Addr)*>(data) = info->dlpi_addr;
        return 1;
      },
      &base);
  return base;
}

// A function of the program's symbol table (not exported, so dlsym cannot see it); null when
// the program carries no such symbol.
void* ProgramFunction(const char* name) {
  const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size < static_cast<off_t>(sizeof(ElfW(Ehdr)))) {
    ::close(fd);
    return nullptr;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (map == MAP_FAILED) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(map);
  const auto* header = reinterpret_cast<const ElfW(Ehdr)*>(bytes);
  const auto within = [size](std::size_t offset, std::size_t length) { return offset <= size && length <= size - offset; };
  void* found = nullptr;
  if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) == 0 &&
      within(header->e_shoff, std::size_t{header->e_shnum} * sizeof(ElfW(Shdr)))) {
    const auto* sections = reinterpret_cast<const ElfW(Shdr)*>(bytes + header->e_shoff);
    for (int i = 0; i < header->e_shnum && found == nullptr; ++i) {
      const ElfW(Shdr)& table = sections[i];
      if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
      const ElfW(Shdr)& names = sections[table.sh_link];
      if (!within(table.sh_offset, table.sh_size) || !within(names.sh_offset, names.sh_size)) continue;
      const auto* symbols = reinterpret_cast<const ElfW(Sym)*>(bytes + table.sh_offset);
      const char* text = reinterpret_cast<const char*>(bytes + names.sh_offset);
      const std::size_t count = table.sh_size / sizeof(ElfW(Sym));
      for (std::size_t k = 0; k < count; ++k) {
        const ElfW(Sym)& symbol = symbols[k];
        if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0 || symbol.st_name >= names.sh_size) continue;
        if (::strnlen(text + symbol.st_name, names.sh_size - symbol.st_name) == std::strlen(name) &&
            std::strcmp(text + symbol.st_name, name) == 0) {
          found = reinterpret_cast<void*>(ProgramBase() + symbol.st_value);
          break;
        }
      }
    }
  }
  ::munmap(map, size);
  return found;
}

// The program's pause per fix to 0 ms; whether that was possible.
bool TakeOutFixPause() {
  using SetPause = void (*)(int);
  void* set_pause = ProgramFunction("_ZN8vantorel23SetFixPauseMillisecondsEi");
  if (set_pause == nullptr) return false;
  reinterpret_cast<SetPause>(set_pause)(0);
  return true;
}

bool WatchedWindow(QWidget* widget) {
  const char* wanted = std::getenv("VANTOREL_START_WATCH_CLASS");
  return wanted == nullptr || *wanted == '\0' || widget->inherits(wanted);
}

// The command-line window answered: its first mode (each file drawn and saved), then start.
void AnswerCommandLineWindow(QWidget* window) {
  QRadioButton* mode = nullptr;
  for (QRadioButton* radio : window->findChildren<QRadioButton*>()) {
    if (radio->text().contains(QStringLiteral("&1"))) mode = radio;
  }
  const auto buttons = window->findChildren<QPushButton*>();
  if (mode == nullptr || buttons.isEmpty()) return;
  mode->click();
  buttons.front()->click();  // the start button comes first
}

class ExposeWatch : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) OnShow(watched);
    if (event->type() == QEvent::Expose) OnExpose(watched);
    return false;
  }

 private:
  void OnShow(QObject* watched) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !widget->isWindow()) return;
    if (!shown_ && !widget->inherits("vantorel::CommandLineWindow") && WatchedWindow(widget)) {
      shown_ = true;
      Report("shown", false);
    }
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (!batch_ || drawn_ || !shown_ || box == nullptr) return;
    QAbstractButton* no = box->button(QMessageBox::No);
    if (no == nullptr) return;  // not the end-of-run report
    drawn_ = true;
    Report("drawn", true);
    QTimer::singleShot(0, no, [no] { no->click(); });
  }

  void OnExpose(QObject* watched) {
    auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr || !window->isExposed()) return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->windowHandle() != window) continue;
      if (batch_ && !answered_ && widget->inherits("vantorel::CommandLineWindow")) {
        answered_ = true;
        QTimer::singleShot(0, widget, [widget] { AnswerCommandLineWindow(widget); });
        return;
      }
      if (exposed_ || widget->inherits("vantorel::CommandLineWindow") || !WatchedWindow(widget)) continue;
      exposed_ = true;
      Report("exposed", !batch_);
      if (!batch_) QTimer::singleShot(0, widget, [widget] { widget->close(); });
      return;
    }
  }

  bool batch_ = EnvOn("VANTOREL_START_WATCH_BATCH");
  bool answered_ = false, shown_ = false, exposed_ = false, drawn_ = false;
};

void InstallExposeWatch() {
  if (EnvOn("VANTOREL_START_WATCH_NO_FIX_PAUSE")) Report(TakeOutFixPause() ? "pause_out 1" : "pause_out 0", false);
  QCoreApplication::instance()->installEventFilter(new ExposeWatch());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallExposeWatch)
