// Listing rules that need no server: addresses, times, names and the two page kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <tuple>

#include "online/internet_client.h"
#include "online/remote_download.h"
#include "online/remote_listing.h"
#include "platform/file_io.h"
#include "platform/scripted_services.h"
#include "platform/text.h"
#include "state/globals.h"

namespace vantorel {
namespace {

// UrlHost keeps the text before the first colon. UrlPort reads the digits after that colon and
// stops at the next one, so "host:80:90" gives 80. "host:" gives 0 rather than the default, and
// text with no colon takes the default port.
TEST(UrlParts, HostAndPort) {
  struct Case {
    const char* text;
    int default_port;
    const char* host;
    int port;
  } cases[] = {
      {"ftp.example.org", 21, "ftp.example.org", 21},
      {"ftp.example.org:2121", 21, "ftp.example.org", 2121},
      {"host:", 21, "host", 0},
      {"host:80:90", 21, "host", 80},
      {"host", 8080, "host", 8080},
      {"", 21, "", 21},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UrlHost(c.text), c.host) << c.text;
    EXPECT_EQ(UrlPort(c.text, c.default_port), c.port) << c.text;
  }
  // Called with one argument, UrlPort falls back to port 21.
  EXPECT_EQ(UrlPort("x"), 21);
}

// The scheme matches without regard to case and the port defaults to 21. The folder URL always
// ends in a slash, and an address with no path gets "/".
TEST(UrlParts, FtpAddressSplitsAtTheFirstSlashAfterTheHost) {
  FtpAddress a = SplitFtpAddress("ftp://host:2121/atcf/btk/");
  EXPECT_EQ(a.host, "host");
  EXPECT_EQ(a.port, 2121);
  EXPECT_EQ(a.path, "/atcf/btk/");
  EXPECT_EQ(FtpFolderUrl(a), "ftp://host:2121/atcf/btk/");
  a = SplitFtpAddress("FTP://host/atcf/fst");
  EXPECT_EQ(a.port, 21);
  EXPECT_EQ(FtpFolderUrl(a), "ftp://host:21/atcf/fst/");
  EXPECT_EQ(SplitFtpAddress("ftp://host").path, "/");
  // Addresses that cannot name a server are never fetched.
  EXPECT_EQ(FtpFolderUrl(SplitFtpAddress("ftp://host:0/x/")), "");
  EXPECT_EQ(FtpFolderUrl(SplitFtpAddress("ftp://host:70000/x/")), "");
  EXPECT_EQ(FtpFolderUrl(SplitFtpAddress("ftp://user@host/x/")), "");
  EXPECT_EQ(FtpFolderUrl(SplitFtpAddress("ftp:///x/")), "");
  EXPECT_EQ(FtpFolderUrl(SplitFtpAddress("ftp://host/a b/\r\nDELE x/")), "");
}

// The scheme check ignores case. Beyond the scheme, an empty host, a blank or a line break also
// makes a URL unfetchable.
TEST(UrlParts, OnlyHttpHttpsAndFtpAreFetched) {
  EXPECT_TRUE(IsFetchableUrl("http://h/x"));
  EXPECT_TRUE(IsFetchableUrl("HTTPS://h/x"));
  EXPECT_TRUE(IsFetchableUrl("ftp://h:21/x/"));
  for (const char* bad : {"file:///etc/passwd", "gopher://h/", "dict://h/", "https:///x", "http://h/a b", "http://h/\n",
                          "javascript:alert(1)", ""}) {
    EXPECT_FALSE(IsFetchableUrl(bad)) << bad;
  }
}

// Everything after the last slash, a query included, is replaced by the file name. A URL without a
// path gets a slash before the name.
TEST(UrlParts, RemoteFileUrlReplacesWhatFollowsTheLastSlash) {
  EXPECT_EQ(RemoteFileUrl("https://h/PS/TROP/DATA/ATCF/JTWC/?C=M;O=D", "bwp012023.dat"),
            "https://h/PS/TROP/DATA/ATCF/JTWC/bwp012023.dat");
  EXPECT_EQ(RemoteFileUrl("https://h/PS/TROP/DATA/ATCF/JTWC/", "wp012023.fst"),
            "https://h/PS/TROP/DATA/ATCF/JTWC/wp012023.fst");
  EXPECT_EQ(RemoteFileUrl("http://h", "bwp012023.dat"), "http://h/bwp012023.dat");
}

// Month, day, hour, minute and second are padded to two digits and the year to four, as "0099"
// shows. The last argument selects the form of the text, and without it the full date and time
// with seconds is written.
TEST(ListingTimeText, FormatAndZeroPad) {
  const ListingTime t{2023, 9, 5, 6, 7, 8};
  EXPECT_EQ(FormatListingTime(t, "-", " ", ":", 17), "2023-09-05 06:07");
  EXPECT_EQ(FormatListingTime(t, "-", " ", ":"), "2023-09-05 06:07:08");
  EXPECT_EQ(FormatListingTime(t, "/", "T", ".", 6), "09/05");
  EXPECT_EQ(FormatListingTime(t, "-", " ", ":", 24), "06:07");
  EXPECT_EQ(FormatListingTime(t, "-", " ", ":", 0), "");
  EXPECT_EQ(FormatListingTime({99, 1, 1, 0, 0, 0}, "-", " ", ":", 1), "0099");
  // ZeroPad pads but never cuts, so 2023 stays whole at width 2. The minus sign of -5 counts
  // toward width 3, and width 0 leaves the number as it is.
  EXPECT_EQ(ZeroPad(7, 2), "07");
  EXPECT_EQ(ZeroPad(2023, 2), "2023");
  EXPECT_EQ(ZeroPad(-5, 3), "-05");
  EXPECT_EQ(ZeroPad(5, 0), "5");
  EXPECT_EQ(ZeroPad(5, 100000).size(), 64u);  // a silly width is bounded
}

// Descending order puts 12:00:01 first and the 2022 entry last: d, b, a, c. The attribute 16 moves
// with "b", because every parallel list is permuted with the same moves.
TEST(ListingTimeText, SortCarriesParallelListsAlong) {
  std::vector<ListingTime> times = {
      {2023, 9, 15, 6, 0, 0}, {2023, 9, 15, 12, 0, 0}, {2022, 1, 1, 0, 0, 0}, {2023, 9, 15, 12, 0, 1}};
  std::vector<int> attributes = {0, 16, 0, 0};
  std::vector<std::string> names = {"a", "b", "c", "d"};
  SortByListingTime(times, true, &attributes, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"d", "b", "a", "c"}));
  EXPECT_EQ(attributes, (std::vector<int>{0, 16, 0, 0}));
  // The first call reordered times in place, so the ascending pass simply reverses the names; the
  // null attribute list is skipped.
  SortByListingTime(times, false, nullptr, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b", "d"}));
  // A parallel list shorter than the times is never indexed past its end.
  std::vector<std::string> short_names = {"only"};
  SortByListingTime(times, true, nullptr, &short_names);
  EXPECT_EQ(short_names.size(), 1u);
}

// The pattern ignores case and needs the full two-digit number and four-digit year. A storm id is
// two letters and six digits, and an extension is exactly three letters or digits. A safe name
// starts with b in either case and holds no slash, "..", or quote.
TEST(RemoteNames, PatternAndSafetyChecks) {
  EXPECT_TRUE(MatchesFilePattern("bwp012023.dat", kBdeckPattern));
  EXPECT_TRUE(MatchesFilePattern("BWP012023.DAT", kBdeckPattern));
  EXPECT_FALSE(MatchesFilePattern("bwp0123.dat", kBdeckPattern));
  EXPECT_FALSE(MatchesFilePattern("awp012023.dat", kBdeckPattern));
  EXPECT_TRUE(MatchesFilePattern("x.dat", "*.DAT"));
  EXPECT_FALSE(MatchesFilePattern("x.datx", "*.dat"));

  EXPECT_TRUE(IsValidStormId("wp012023"));
  EXPECT_TRUE(IsValidFileExtension("dat"));
  EXPECT_TRUE(IsValidFileExtension("D4t"));
  for (const char* id : {"", "wp01202", "wp0120234", "w1012023", "wp01202x", "../x/../", "wp01 023"}) {
    EXPECT_FALSE(IsValidStormId(id)) << id;
  }
  for (const char* ext : {"", "da", "data", "d/t", ".da", "d t"}) EXPECT_FALSE(IsValidFileExtension(ext)) << ext;
  EXPECT_TRUE(IsSafeBdeckFileName("bwp012023.dat"));
  EXPECT_TRUE(IsSafeBdeckFileName("Bal092022.txt"));
  for (const char* name : {"../x", "b../../x.dat", "b..012023.dat", "bwp012023/dat", "bwp012023.d/t", "xwp012023.dat",
                           "bwp012023.dat\""}) {
    EXPECT_FALSE(IsSafeBdeckFileName(name)) << name;
  }
}

// The page has a parent link, a proper item, an item without a right-aligned cell, and two hrefs
// that would leave the folder; only the first and last b-deck items survive.
constexpr const char* kOldPage =
    "<table>\r\n"
    "<tr><td><a href=\"/\">Parent Directory</a></td></tr>\r\n"
    "<tr><td><a href=\"bal092022.dat\">bal092022.dat</a></td><td align=\"right\">15-Sep-2023 12:00  </td></tr>\r\n"
    "<tr><td><a href=\"bwp012023.dat\">bwp012023.dat</a></td><td>nothing right-aligned</td></tr>\r\n"
    "<tr><td><a href=\"../x\">../x</a></td><td align=\"right\">15-Sep-2023 12:00  </td></tr>\r\n"
    "<tr><td><a href=\"b../../x.dat\">x</a></td><td align=\"right\">15-Sep-2023 12:00  </td></tr>\r\n"
    "<tr><td><a href=\"bwp022023.dat\">bwp022023.dat</a></td><td align=\"right\">14-Sep-2023 00:00</td></tr>";

// Each item joins the href name with " - " and the 17 bytes after the right-aligned cell's tag.
// "15-Sep-2023 12:00  " is cut to "15-Sep-2023 12:00", while the shorter ISO form keeps one blank.
TEST(DirectoryPage, ScrapesNameAndTheSeventeenBytesAfterTheRightCell) {
  EXPECT_EQ(ParseDirectoryPage(kOldPage),
            (std::vector<std::string>{"bal092022.dat - 15-Sep-2023 12:00", "bwp022023.dat - 14-Sep-2023 00:00"}));
  // Apache 2.4 form: the time stands as it is, its first trailing blank included.
  EXPECT_EQ(ParseDirectoryPage("<td><a href=\"bwp012023.dat\">b</a></td><td align=\"right\">2023-09-15 12:00  "
                               "</td>\n"),
            (std::vector<std::string>{"bwp012023.dat - 2023-09-15 12:00 "}));
  // A line cut short gives what is there, never reads past it.
  EXPECT_EQ(ParseDirectoryPage("<a href=\"bwp012023.dat\"<td align=\"right\">15-Sep"),
            (std::vector<std::string>{"bwp012023.dat - 15-Sep"}));
  // A name cut off before its closing quote gives nothing, as do a name with no right-aligned cell
  // on its line and an empty page.
  EXPECT_TRUE(ParseDirectoryPage("<a href=\"bwp01").empty());
  EXPECT_TRUE(ParseDirectoryPage("<a href=\"bwp012023.dat\">x</a> no cell\n").empty());
  EXPECT_TRUE(ParseDirectoryPage("").empty());
}

// FN lists names and LM lists times in the same order, and LM entries beyond the name count are
// ignored. Seconds are dropped from each time, and "bwp0223.dat" and the unsafe path fail the
// filter.
TEST(MirrorPage, NamesTakeTheirTimesAndTheFilterKeepsFullItems) {
  const char* page =
      "<title>Orbenwick</title>\n"
      "var FN = new Array(\"bwp012023.dat\",\"bio022023.dat\",\"bwp0223.dat\",\"b../../x.dat\");\n"
      "var LM = new Array(\"2023-09-15 12:00:00\",\"2023-09-15 06:00:00\",\"2023-09-14 00:00:00\",\"2023-09-14 "
      "00:00:00\",\"2023-01-01 00:00:00\",\"2023-01-02 00:00:00\");\n";
  EXPECT_EQ(ParseMirrorPage(page),
            (std::vector<std::string>{"bwp012023.dat - 2023-09-15 12:00", "bio022023.dat - 2023-09-15 06:00"}));
}

TEST(MirrorPage, ShortTimeArraysUnreadableTimesAndMissingArrays) {
  // Fewer times than names: the names without a time fall to the filter.
  EXPECT_EQ(ParseMirrorPage("var FN = new Array(\"bwp012023.dat\",\"bio022023.dat\");\n"
                            "var LM = new Array(\"2023-09-15 12:00:00\");\n"),
            (std::vector<std::string>{"bwp012023.dat - 2023-09-15 12:00"}));
  // A time that is no date leaves its item without a time instead of failing the page.
  EXPECT_TRUE(ParseMirrorPage("var FN = new Array(\"bwp012023.dat\");\nvar LM = new Array(\"2023-02-30 "
                              "12:00\");\n")
                  .empty());
  // LM alone and a page with neither array both give an empty list.
  EXPECT_TRUE(ParseMirrorPage("var LM = new Array(\"2023-09-15 12:00:00\");\n").empty());
  EXPECT_TRUE(ParseMirrorPage("Orbenwick\nnothing here\n").empty());
  // Times before names: nothing to attach them to.
  EXPECT_EQ(ParseMirrorPage("var LM = new Array(\"2023-09-15 12:00:00\");\nvar FN = new Array(\"bwp012023.dat\");\n"),
            (std::vector<std::string>{"bwp012023.dat"}));
  // Blanks are not trimmed: a blank before a name keeps it from being a b-deck item.
  EXPECT_TRUE(
      ParseMirrorPage("var FN = new Array( \"bwp012023.dat\");\nvar LM = new Array(\"2023-09-15 12:00\");\n").empty());
  // An FN line left without its closing ");" adds no names, unlike the bare name kept when no LM
  // line follows.
  EXPECT_TRUE(ParseMirrorPage("var FN = new Array(\"bwp012023.dat\"\n").empty());
}

TEST(MirrorPage, LaterLinesRetimeTheFirstItemsAndFilterOnlyWhatChanged) {
  // Each time line times the first items of the list as it stands, then filters the whole list.
  const char* page =
      "var FN = new Array(\"bwp012014.dat\",\"bal092022.dat\",\"bwp022014.dat\");\n"
      "var LM = new Array(\"2023-09-15 12:00:00\",\"2023-09-15 06:00:00\");\n"
      "var FN = new Array(\"bwp032014.dat - 2023-09-14 00:00\",\"bad\");\n"
      "var LM = new Array();\n"
      "var LM = new Array(\"2023-09-16 00:00:00\");\n";
  // The first name is timed by both the first and the last LM line and is absent from the result.
  // The FN entry that already carries its time passes, and "bad" is dropped.
  EXPECT_EQ(ParseMirrorPage(page),
            (std::vector<std::string>{"bal092022.dat - 2023-09-15 06:00", "bwp032014.dat - 2023-09-14 00:00"}));
}

TEST(ListingSize, LargePagesAndFoldersKeepTheirOrder) {
  // 200,000 names and times on one page; every second time is unreadable, so half the items go.
  std::string names = "var FN = new Array(";
  std::string times = "var LM = new Array(";
  for (int i = 0; i < 200000; ++i) {
    char name[32];
    // Names are unique per index. i = 0 gives bwp001000.dat, and the last even index, 199998,
    // gives bwp982999.dat; odd indices get the time "x" and drop out.
    std::snprintf(name, sizeof name, "\"bwp%02d%04d.dat\",", i % 100, 1000 + i / 100);
    names += name;
    times += i % 2 == 0 ? "\"2023-09-15 12:00:00\"," : "\"x\",";
  }
  const std::vector<std::string> items = ParseMirrorPage(names + ");\n" + times + ");\n");
  ASSERT_EQ(items.size(), 100000u);
  EXPECT_EQ(items.front(), "bwp001000.dat - 2023-09-15 12:00");
  EXPECT_EQ(items.back(), "bwp982999.dat - 2023-09-15 12:00");
  // 80,000 entries sorted newest first; equal times keep the folder's order.
  std::vector<ListingTime> when;
  std::vector<int> attributes;
  std::vector<std::string> sorted_names;
  for (int i = 0; i < 80000; ++i) {
    // Month, day and hour cycle over 12, 28 and 24, so many entries share a time. The attributes
    // keep each entry's original index for the stability check.
    when.push_back({2023, 1 + i % 12, 1 + i % 28, i % 24, 0, 0});
    attributes.push_back(i);
    sorted_names.push_back(std::to_string(i));
  }
  SortByListingTime(when, true, &attributes, &sorted_names);
  // Checking is_sorted over the reversed range confirms newest-first order.
  EXPECT_TRUE(std::is_sorted(when.rbegin(), when.rend()));
  for (std::size_t i = 0; i < when.size(); ++i) {
    const int from = attributes[i];
    ASSERT_EQ(sorted_names[i], std::to_string(from));
    ASSERT_EQ(when[i], (ListingTime{2023, 1 + from % 12, 1 + from % 28, from % 24, 0, 0}));
    // Among equal times the original indices must keep rising, so the sort has to be stable.
    if (i > 0 && when[i] == when[i - 1]) {
      ASSERT_LT(attributes[i - 1], from);
    }
  }
}

TEST(FtpListingLines, MlsdAndListForms) {
  // MLSD facts may come in any order before "; " and the name. A line that holds only a size fact,
  // or no facts at all, is rejected.
  auto e = ParseMlsdLine("modify=20230915060000;perm=r;size=2190;type=file;unique=fe00; bwp012023.dat\r");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name, "bwp012023.dat");
  EXPECT_FALSE(e->is_folder);
  EXPECT_EQ(std::tie(e->year, e->month, e->day, e->hour, e->minute), std::make_tuple(2023, 9, 15, 6, 0));
  e = ParseMlsdLine("type=dir;modify=20230915060000; bxx992023.dat");
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->is_folder);
  EXPECT_FALSE(ParseMlsdLine("garbage"));
  EXPECT_FALSE(ParseMlsdLine("size=1; x"));

  // The Unix form with a year has no clock time, so the hour is 0. The current year and month are
  // passed so a form without a year can be placed.
  e = ParseListLine("-rw-r--r--   1 root     root         2190 Sep 15  2023 bwp012023.dat", 2026, 12);
  ASSERT_TRUE(e);
  EXPECT_EQ(std::tie(e->year, e->month, e->day, e->hour), std::make_tuple(2023, 9, 15, 0));
  EXPECT_EQ(e->name, "bwp012023.dat");
  // A December date with a clock time, seen in January 2027, is placed in the year before: 2026.
  e = ParseListLine("drwxr-xr-x   2 root     root         4096 Dec 14 14:13 bxx992023.dat", 2027, 1);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->is_folder);
  EXPECT_EQ(std::tie(e->year, e->month, e->day, e->hour, e->minute), std::make_tuple(2026, 12, 14, 14, 13));
  // The DOS form uses a two-digit year read as 2023 and a 12-hour clock, so 06:30PM is 18:30 and
  // 12:05AM is hour 0.
  e = ParseListLine("09-15-23  06:30PM                 2190 bwp012023.dat", 2026, 12);
  ASSERT_TRUE(e);
  EXPECT_EQ(std::tie(e->year, e->month, e->day, e->hour, e->minute), std::make_tuple(2023, 9, 15, 18, 30));
  e = ParseListLine("09-15-2023  12:05AM       <DIR>          bxx992023.dat", 2026, 12);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->is_folder);
  EXPECT_EQ(e->hour, 0);
  EXPECT_FALSE(ParseListLine("total 12", 2026, 12));
  EXPECT_FALSE(ParseListLine("", 2026, 12));
}

TEST(FtpListingLines, LongDigitRunsNeitherOverflowNorPassAsDates) {
  // A DOS year has two or four digits; longer runs are no date at all.
  EXPECT_FALSE(ParseListLine("09-15-20231234567  06:00AM  <DIR>  name", 2026, 12));
  EXPECT_FALSE(ParseListLine("09-15-202  06:00AM  <DIR>  name", 2026, 12));
  // A modify fact longer than 14 digits reads only its first 14.
  const auto e = ParseMlsdLine("type=file;modify=2023091506000099999999999; bwp012023.dat");
  ASSERT_TRUE(e);
  EXPECT_EQ(std::tie(e->year, e->second), std::make_tuple(2023, 0));
}

// Inputs that once made the listing fuzz target fail are replayed here.
TEST(FtpListingLines, KeptFuzzCrashersParse) {
  const std::string folder = std::string(VANTOREL_TESTDATA_DIR) + "/crashers/fuzz_listing_pages";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The README in the folder is not one of the replayed inputs.
    if (!entry.is_regular_file() || entry.path().filename() == "README") continue;
    SCOPED_TRACE(entry.path().string());
    const auto text = ReadWholeFile(entry.path().string());
    ASSERT_TRUE(text);
    // Every item begins with its 13-byte b-deck name, so that prefix must pass the safety check
    // whatever the page held.
    for (const std::string& item : ParseDirectoryPage(*text)) EXPECT_TRUE(IsSafeBdeckFileName(item.substr(0, 13)));
    for (const std::string& item : ParseMirrorPage(*text)) EXPECT_TRUE(IsSafeBdeckFileName(item.substr(0, 13)));
    (void)ParseMlsdLine(*text);
    (void)ParseListLine(*text, 2024, 6);
    (void)SplitFtpAddress(*text);
    ++replayed;
  }
  // At least one file must be replayed, so an empty or misplaced folder fails instead of passing
  // silently.
  EXPECT_GE(replayed, 1);
}

// The message names the source even when it holds printf-style directives, and nothing is shown
// while an automatic slot is set.
TEST(NoContentMessage, ShownWithTheSourceExceptInTheAutomaticCycle) {
  ScriptedServices services;
  ScopedServices scoped(&services);
  ResetGlobals();
  ShowNoContentMessage("ftp://h/atcf/btk/");
  ASSERT_EQ(services.CountOf("message"), 1u);
  const auto call = services.CallsOf("message")[0];
  EXPECT_EQ(call.text, "获取 ftp://h/atcf/btk/ 的内容失败，或者此目录当前没有匹配的文件。");
  EXPECT_EQ(call.caption, "列表获取失败");
  EXPECT_EQ(call.icon, MsgIcon::Warning);
  // A source holding a format directive is shown as it is.
  ShowNoContentMessage("http://h/%s%d%n");
  EXPECT_NE(services.CallsOf("message")[1].text.find("http://h/%s%d%n"), std::string::npos);
  // A non-zero auto_update_slot marks the automatic cycle, so the count stays at 2.
  Globals().auto_update_slot = 1;
  ShowNoContentMessage("ftp://h/atcf/btk/");
  EXPECT_EQ(services.CountOf("message"), 2u);
  // The second reset keeps the slot from carrying into later tests.
  ResetGlobals();
}

}  // namespace
}  // namespace vantorel
