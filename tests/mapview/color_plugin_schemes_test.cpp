// Loads each colour plug-in the build put into the program folder, as the program does
// (dlopen by absolute path), and checks its colours and its behaviour on hostile input.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vantorel {
namespace {

using KtsToColor = std::uint32_t (*)(std::int32_t, const char*);

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | (g << 8) | (b << 16); }

class Plugin {
 public:
  explicit Plugin(const std::string& file) {
    const std::string path = std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/" + file;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) fn_ = reinterpret_cast<KtsToColor>(dlsym(handle_, "KTStoColor"));
  }
  ~Plugin() {
    if (handle_) dlclose(handle_);
  }
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  KtsToColor fn() const { return fn_; }

 private:
  void* handle_ = nullptr;
  KtsToColor fn_ = nullptr;
};

struct Case {
  std::int32_t wind_kt;
  const char* type;
  std::uint32_t colour;
};

struct Scheme {
  const char* file;
  std::vector<Case> cases;
};

const std::vector<Scheme>& Schemes() {
  static const std::vector<Case> saffir_simpson = {
      {0, "XX", Rgb(192, 192, 192)},  {-5, "TD", Rgb(192, 192, 192)},   {20, "TD", Rgb(94, 186, 255)},
      {33, "XX", Rgb(94, 186, 255)},  {34, "TS", Rgb(0, 250, 244)},     {63, "TS", Rgb(0, 250, 244)},
      {64, "HU", Rgb(255, 255, 204)}, {82, "TY", Rgb(255, 255, 204)},   {83, "TY", Rgb(255, 231, 117)},
      {96, "ST", Rgb(255, 193, 64)},  {113, "ST", Rgb(255, 143, 32)},   {137, "ST", Rgb(255, 96, 96)},
      {185, "ST", Rgb(255, 96, 96)},  {30, "SD", Rgb(150, 200, 230)},   {45, "SS", Rgb(150, 230, 225)},
      {60, "EX", Rgb(204, 204, 204)}, {60, "ET", Rgb(204, 204, 204)},   {40, "PT", Rgb(204, 204, 204)},
      {20, "LO", Rgb(150, 150, 150)}, {25, "WV", Rgb(150, 150, 150)},   {25, "DB", Rgb(150, 150, 150)},
      {30, "MD", Rgb(150, 150, 150)}, {70, "", Rgb(255, 255, 204)},     {70, "ZZ", Rgb(255, 255, 204)},
      {60, "ex", Rgb(204, 204, 204)}, {60, " EX ", Rgb(204, 204, 204)}, {70, nullptr, Rgb(255, 255, 204)},
  };
  static const std::vector<Case> cma = {
      {0, "XX", Rgb(180, 180, 180)},  {15, "TD", Rgb(170, 215, 170)}, {22, "TD", Rgb(40, 220, 40)},
      {34, "TS", Rgb(60, 140, 255)},  {48, "TS", Rgb(255, 245, 20)},  {64, "TY", Rgb(255, 165, 20)},
      {81, "TY", Rgb(240, 40, 255)},  {99, "TY", Rgb(240, 40, 255)},  {100, "ST", Rgb(255, 30, 30)},
      {30, "SD", Rgb(150, 190, 150)}, {40, "SS", Rgb(140, 170, 230)}, {50, "EX", Rgb(210, 210, 210)},
      {20, "LO", Rgb(140, 140, 140)}, {50, "et", Rgb(210, 210, 210)},
  };
  static const std::vector<Case> jma = {
      {0, "XX", Rgb(180, 180, 180)},  {30, "TD", Rgb(128, 204, 255)}, {34, "TS", Rgb(64, 230, 160)},
      {48, "TS", Rgb(200, 240, 60)},  {64, "TY", Rgb(255, 200, 40)},  {85, "TY", Rgb(255, 110, 40)},
      {105, "TY", Rgb(235, 30, 90)},  {30, "SD", Rgb(170, 190, 220)}, {40, "SS", Rgb(160, 220, 200)},
      {50, "EX", Rgb(220, 200, 230)}, {20, "LO", Rgb(150, 150, 170)},
  };
  static const std::vector<Scheme> schemes = {
      {"color.dll", saffir_simpson},
      {"Color/SaffirSimpson.dll", saffir_simpson},
      {"Color/CMA.dll", cma},
      {"Color/JMA.dll", jma},
  };
  return schemes;
}

TEST(ColorPluginTest, EachSchemeGivesItsColours) {
  for (const Scheme& scheme : Schemes()) {
    Plugin plugin(scheme.file);
    ASSERT_NE(plugin.fn(), nullptr) << scheme.file << ": " << dlerror();
    for (const Case& c : scheme.cases) {
      EXPECT_EQ(plugin.fn()(c.wind_kt, c.type), c.colour)
          << scheme.file << " wind " << c.wind_kt << " type " << (c.type ? c.type : "(null)");
    }
  }
}

TEST(ColorPluginTest, HostileInputGivesAColourAndNeverCrashes) {
  const std::string long_type(100000, 'E');
  const std::string long_code = "EX" + std::string(5000, ' ') + "Q";
  const char* types[] = {
      nullptr,           "",    " ", "X", "XXX", "\xff\xfe", "\xe7\x83\xad\xe5\xb8\xa6", "ts\r\n", long_type.c_str(),
      long_code.c_str(), "\tSS"};
  const std::int32_t winds[] = {INT_MIN, INT_MIN + 1, -1000, -1, 0, 1, 500, 100000, INT_MAX};
  for (const Scheme& scheme : Schemes()) {
    Plugin plugin(scheme.file);
    ASSERT_NE(plugin.fn(), nullptr) << scheme.file;
    for (const char* type : types) {
      for (const std::int32_t wind : winds) {
        const std::uint32_t colour = plugin.fn()(wind, type);
        EXPECT_LE(colour, 0x00FFFFFFu) << scheme.file;
        EXPECT_EQ(colour, plugin.fn()(wind, type)) << scheme.file << ": the same input gives the same colour";
      }
    }
    // A type longer than a code is an unknown type, coloured like a tropical fix of that wind.
    EXPECT_EQ(plugin.fn()(70, long_type.c_str()), plugin.fn()(70, "XX")) << scheme.file;
    EXPECT_EQ(plugin.fn()(70, "\tSS"), plugin.fn()(70, "SS")) << scheme.file;
  }
}

TEST(ColorPluginTest, OnlyTheColourRoutineIsExported) {
  Plugin plugin("color.dll");
  ASSERT_NE(plugin.fn(), nullptr);
  void* handle = dlopen((std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/color.dll").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(dlsym(handle, "_ZN8vantorel12color_plugin6KindOfEPKc"), nullptr);
  dlclose(handle);
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The help texts a user reads about the colour schemes: the ReadMe the build put into the
// program folder (Help ▸ Update log) and the user's guide's source (Help ▸ User's guide).
struct HelpText {
  std::string name;
  std::string text;
};

std::vector<HelpText> HelpTexts() {
  return {{"ReadMe.txt", FileText(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/ReadMe.txt")},
          {"guide.md", FileText(std::string(VANTOREL_SOURCE_DIR) + "/assets/help/guide.md")}};
}

std::set<std::string> PluginFilesNamed(const std::string& text) {
  static const std::regex dll(R"((?:Color/)?[A-Za-z]+\.dll)");
  std::set<std::string> files;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), dll); it != std::sregex_iterator(); ++it) {
    files.insert(it->str());
  }
  return files;
}

TEST(ColorPluginHelpTest, TheHelpNamesEveryShippedSchemeAndNoOther) {
  std::set<std::string> shipped = {"color.dll"};
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Color")) {
    shipped.insert("Color/" + entry.path().filename().string());
  }
  ASSERT_GT(shipped.size(), 1u);
  for (const HelpText& help : HelpTexts()) {
    ASSERT_FALSE(help.text.empty()) << help.name;
    EXPECT_EQ(PluginFilesNamed(help.text), shipped) << help.name;
  }
}

// The ReadMe marks one entry of its scheme list "(default)": that file must colour exactly
// as the color.dll the program loads, or a user decoding the colours reads the wrong classes.
TEST(ColorPluginHelpTest, TheSchemeTheHelpCallsTheDefaultIsTheShippedColorDll) {
  const std::string readme = FileText(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/ReadMe.txt");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(readme, match, std::regex(R"(\n +(Color/[A-Za-z]+\.dll) \(default\))")));
  Plugin shipped("color.dll");
  Plugin named(match[1].str());
  ASSERT_NE(shipped.fn(), nullptr);
  ASSERT_NE(named.fn(), nullptr) << match[1].str();
  const std::int32_t winds[] = {0, 25, 34, 50, 64, 90, 100, 120, 140};
  const char* types[] = {"TD", "TS", "TY", "HU", "SS", "EX", "LO", ""};
  for (const std::int32_t wind : winds) {
    for (const char* type : types) {
      EXPECT_EQ(named.fn()(wind, type), shipped.fn()(wind, type)) << match[1].str() << " " << wind << " kt " << type;
    }
  }
}

// The English menu as the shipped language file names it: each caption as a user reads it in
// running text, without the "&" and "(&G)" marks, a leading item number ("1. ") and a trailing
// shortcut (" (F5)", " (Ctrl+O)") or "..". The pop-up menus are no path a user follows.
struct MenuItem {
  std::string caption;
  std::vector<MenuItem> children;
};

std::string PlainCaption(std::string caption) {
  static const std::regex marks(R"(\(&[A-Za-z]\)|&)");
  static const std::regex number(R"(^[0-9]+\. )");
  static const std::regex shortcut(R"(( \((Ctrl\+|Shift\+|Alt\+)?[A-Z0-9]+\)|\.\.)$)");
  caption = std::regex_replace(caption, marks, "");
  caption = std::regex_replace(caption, number, "");
  return std::regex_replace(caption, shortcut, "");
}

MenuItem EnglishMenu() {
  std::istringstream file(FileText(std::string(VANTOREL_BUILT_PROGRAM_DIR) + "/Language/English.lang"));
  std::map<std::string, std::string> captions;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t equals = line.find('=');
    if (line.rfind("main.menu.", 0) == 0 && equals != std::string::npos) {
      captions[line.substr(10, equals - 10)] = PlainCaption(line.substr(equals + 1));
    }
  }
  // A key's parent is the key without its last part: "file.exit.restart" is under "file.exit".
  std::function<void(MenuItem&, const std::string&)> add_children = [&](MenuItem& item, const std::string& prefix) {
    for (const auto& [key, caption] : captions) {
      const bool under = prefix.empty() || key.rfind(prefix + ".", 0) == 0;
      const std::string rest = prefix.empty() ? key : key.substr(std::min(key.size(), prefix.size() + 1));
      if (!under || rest.empty() || rest.find('.') != std::string::npos || key == "rightclick") continue;
      item.children.push_back({caption, {}});
      add_children(item.children.back(), key);
    }
  };
  MenuItem root;
  add_children(root, "");
  return root;
}

// Every menu path a help text quotes in English ("Tools ▸ Other ▸ Check for missing files",
// "File > Open track file (Ctrl+O)"), walked from the menu bar through the English captions,
// the longest caption first. A separator no walk reaches ("Settings of the looks ▸ VKSR look",
// a misspelt item) is a path the user cannot follow; one after a Chinese word is a Chinese path.
std::vector<std::string> MenuPathFaults(const std::string& text, const MenuItem& menu) {
  const std::string flat = std::regex_replace(text, std::regex(R"([ \t\r\n]+)"), " ");
  static const std::regex separator(R"( ?(>|▸) ?)");
  std::set<std::size_t> walked;
  std::vector<std::string> faults;
  const auto is_letter = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  const auto caption_at = [&](const MenuItem& item, std::size_t at) -> const MenuItem* {
    const MenuItem* best = nullptr;
    for (const MenuItem& child : item.children) {
      const std::size_t end = at + child.caption.size();
      if (flat.compare(at, child.caption.size(), child.caption) != 0) continue;
      if (end < flat.size() && is_letter(flat[end]) && is_letter(child.caption.back())) continue;
      if (best == nullptr || child.caption.size() > best->caption.size()) best = &child;
    }
    return best;
  };
  for (std::size_t at = 0; at < flat.size(); ++at) {
    if (at > 0 && is_letter(flat[at - 1])) continue;
    const MenuItem* item = caption_at(menu, at);
    std::size_t end = item != nullptr ? at + item->caption.size() : at;
    std::smatch sep;
    while (item != nullptr &&
           std::regex_search(flat.cbegin() + static_cast<std::ptrdiff_t>(end), flat.cend(), sep, separator,
                             std::regex_constants::match_continuous)) {
      const std::size_t next = end + static_cast<std::size_t>(sep.length(0));
      const MenuItem* child = caption_at(*item, next);
      if (child == nullptr) break;
      walked.insert(end + static_cast<std::size_t>(sep.position(1)));
      item = child;
      end = next + child->caption.size();
    }
  }
  for (auto it = std::sregex_iterator(flat.begin(), flat.end(), separator); it != std::sregex_iterator(); ++it) {
    const std::size_t at = static_cast<std::size_t>(it->position(1));
    const std::size_t before = flat.find_last_not_of(' ', at == 0 ? 0 : at - 1);
    const bool chinese = before != std::string::npos && static_cast<unsigned char>(flat[before]) >= 0x80;
    if (walked.count(at) == 0 && !chinese) {
      const std::size_t from = at < 40 ? 0 : at - 40;
      faults.push_back("\"" + flat.substr(from, 80) + "\"");
    }
  }
  return faults;
}

TEST(ColorPluginHelpTest, EveryMenuPathTheHelpQuotesIsOneTheEnglishMenuHolds) {
  const MenuItem menu = EnglishMenu();
  ASSERT_GE(menu.children.size(), 5u) << "File, Window, Settings, Tools, Help";
  for (const HelpText& help : HelpTexts()) {
    for (const std::string& fault : MenuPathFaults(help.text, menu)) {
      ADD_FAILURE() << help.name << ": no English menu path: " << fault;
    }
  }
}

// The path walk itself, over a made-up text: a path the menu holds, a wrapped one, one with a
// wrong item, and a window's page written like a menu path.
TEST(ColorPluginHelpTest, TheMenuPathWalkFindsWhatTheMenuDoesNotHold) {
  const MenuItem menu = EnglishMenu();
  EXPECT_TRUE(MenuPathFaults("Use Tools ▸ Other ▸ Check for missing files now.", menu).empty());
  EXPECT_TRUE(MenuPathFaults("**File ▸ Exit ▸ Force exit** ends", menu).empty());
  EXPECT_TRUE(MenuPathFaults("(Settings >\n   More settings\n(F5), File > Open track file (Ctrl+O))", menu).empty());
  EXPECT_TRUE(MenuPathFaults("帮助 ▸ 更改语言", menu).empty());
  EXPECT_EQ(MenuPathFaults("Tools ▸ Other ▸ Check for lost files", menu).size(), 1u);
  EXPECT_EQ(MenuPathFaults("Settings of the looks ▸ VKSR look", menu).size(), 1u);
  EXPECT_EQ(MenuPathFaults("Options > More settings", menu).size(), 1u);
}

}  // namespace
}  // namespace vantorel
