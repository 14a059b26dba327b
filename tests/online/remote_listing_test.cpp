// ListRemoteBdeckFiles against loopback servers: each kind of source, order and failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "online/remote_listing.h"
#include "tests/online/local_servers.h"

namespace vantorel {
namespace {

using testing_online::Servers;
using Items = std::vector<std::string>;

// The FTP folder is expected to give kListed with replace_list set and exactly these three
// entries, newest first, so anything else the served folder holds must be left out of the items.
TEST(ListingOnline, FtpFolderNewestFirstWithoutFoldersAndOddNames) {
  const ListingResult r = ListRemoteBdeckFiles(Servers().Ftp("/atcf/btk/"));
  EXPECT_EQ(r.status, ListingStatus::kListed);
  EXPECT_TRUE(r.replace_list);
  EXPECT_EQ(r.items, (Items{"bal092022.dat - 2023-09-15 12:00", "bwp012014.dat - 2023-09-15 06:00",
                            "bwp022014.dat - 2023-09-14 00:00"}));
  // Each item is the 13-character file name, " - " and a 16-character "yyyy-mm-dd hh:mm" time: 13
  // + 3 + 16 = 32.
  for (const std::string& item : r.items) EXPECT_EQ(item.size(), 32u);
}

TEST(ListingOnline, FtpServerWithoutMlsdIsListedWithList) {
  const ListingResult r = ListRemoteBdeckFiles(Servers().FtpWithoutMlsd("/atcf/btk/"));
  EXPECT_EQ(r.status, ListingStatus::kListed);
  // LIST shows only the date for files older than half a year; equal times may come in any order.
  ASSERT_EQ(r.items.size(), 3u);
  // When the server only has LIST, both 2023-09-15 files show 00:00, so their order is not fixed.
  // Sorting a copy of the first two compares them as a set, while the older third file must still
  // come last.
  Items first_two(r.items.begin(), r.items.begin() + 2);
  std::sort(first_two.begin(), first_two.end());
  EXPECT_EQ(first_two, (Items{"bal092022.dat - 2023-09-15 00:00", "bwp012014.dat - 2023-09-15 00:00"}));
  EXPECT_EQ(r.items[2], "bwp022014.dat - 2023-09-14 00:00");
}

// These are a missing folder, an empty one, a folder of other files, loopback port 1 where nothing
// is expected to listen, and an address with no host. Every FTP failure gives kNoContent with
// replace_list false, so the caller keeps the list it had. The HTTP failures below clear the list
// instead.
TEST(ListingOnline, FtpFailuresKeepTheOldList) {
  const auto& s = Servers();
  for (const std::string& source : {s.Ftp("/nowhere/"), s.Ftp("/empty/"), s.Ftp("/atcf/fst/"),
                                    std::string("ftp://127.0.0.1:1/atcf/btk/"), std::string("ftp://:21/x/")}) {
    const ListingResult r = ListRemoteBdeckFiles(source);
    EXPECT_EQ(r.status, ListingStatus::kNoContent) << source;
    EXPECT_FALSE(r.replace_list) << source;
    EXPECT_TRUE(r.items.empty()) << source;
  }
}

// Both page layouts are parsed: one with "15-Sep-2023" dates and one with ISO dates. The dates are
// copied as the page writes them, and on the second layout that includes a trailing blank.
TEST(ListingOnline, DirectoryPagesInBothForms) {
  const auto& s = Servers();
  ListingResult r = ListRemoteBdeckFiles(s.Http("/jtwc/?C=M;O=D"));
  EXPECT_EQ(r.status, ListingStatus::kListed);
  EXPECT_EQ(r.items, (Items{"bal092022.dat - 15-Sep-2023 12:00", "bwp012014.dat - 15-Sep-2023 06:00"}));
  r = ListRemoteBdeckFiles(s.Https("/nhc/?C=M;O=D"));
  EXPECT_EQ(r.status, ListingStatus::kListed);
  EXPECT_EQ(r.items, (Items{"bal092022.dat - 2023-09-15 12:00 ", "bwp022014.dat - 2023-09-14 00:00 "}));
}

TEST(ListingOnline, MirrorPage) {
  const auto& s = Servers();
  ListingResult r = ListRemoteBdeckFiles(s.Https("/mirror/?C=M;O=D"));
  EXPECT_EQ(r.status, ListingStatus::kListed);
  EXPECT_EQ(r.items, (Items{"bwp012014.dat - 2023-09-15 12:00", "bal092022.dat - 2023-09-15 06:00"}));
  // A mirror page that yields no file names still counts as listed. replace_list is set with no
  // items, so the old list is cleared without any message.
  r = ListRemoteBdeckFiles(s.Http("/mirror-nofn/"));
  EXPECT_EQ(r.status, ListingStatus::kListed);  // emptied, no message
  EXPECT_TRUE(r.replace_list);
  EXPECT_TRUE(r.items.empty());
}

TEST(ListingOnline, PagesThatGiveNothing) {
  const auto& s = Servers();
  // Links without date cells: an empty list and no message.
  ListingResult r = ListRemoteBdeckFiles(s.Http("/nomatch/"));
  // kListed here, as opposed to kNoContent, is what keeps the message from being shown.
  EXPECT_EQ(r.status, ListingStatus::kListed);
  EXPECT_TRUE(r.items.empty());
  // Error pages, refused certificates and dead servers: the list is emptied and the message shown.
  for (const std::string& source : {s.Http("/missing/?C=M;O=D"), s.HttpsWrongName("/nhc/"), s.Http("/loop"),
                                    std::string("http://127.0.0.1:1/"), std::string("file:///etc/")}) {
    // Unlike the FTP failures, every one of these sets replace_list, so the shown list is emptied.
    // The file: address counts as a failure too.
    r = ListRemoteBdeckFiles(source);
    EXPECT_EQ(r.status, ListingStatus::kNoContent) << source;
    EXPECT_TRUE(r.replace_list) << source;
    EXPECT_TRUE(r.items.empty()) << source;
  }
}

// The flag is already set before either call, so both the slow HTTP page and the FTP folder must
// return kCancelled and leave the current list in place.
TEST(ListingOnline, CancelledListingKeepsTheList) {
  std::atomic<bool> cancel{true};
  ListingResult r = ListRemoteBdeckFiles(Servers().Http("/slow"), &cancel);
  EXPECT_EQ(r.status, ListingStatus::kCancelled);
  EXPECT_FALSE(r.replace_list);
  r = ListRemoteBdeckFiles(Servers().Ftp("/atcf/btk/"), &cancel);
  EXPECT_EQ(r.status, ListingStatus::kCancelled);
  EXPECT_FALSE(r.replace_list);
}

}  // namespace
}  // namespace vantorel
