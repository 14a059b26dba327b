// The Internet client against loopback servers: requests as sent, failures and limits.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/internet_client.h"
#include "platform/file_io.h"
#include "tests/online/local_servers.h"

namespace vantorel {
namespace {

using testing_online::OnlyCancelEndsTransfers;
using testing_online::Servers;

// Reads a fixture from the ATCF test data folder. A missing fixture yields an empty string, which
// then fails the body comparison instead of throwing.
std::string Testdata(const std::string& name) {
  return ReadWholeFile(std::string(VANTOREL_TESTDATA_DIR) + "/atcf/" + name).value_or("");
}

// The /headers path answers with the request as the server received it, so the body shows the
// client's own request line and headers.
TEST(HttpGetOnline, SendsOneAcceptHeaderNoCacheAndTheAgentOverHttp10) {
  const TransferResult r = HttpGet(Servers().Http("/headers"));
  ASSERT_TRUE(r.ok()) << r.error;
  const std::string& h = r.body;
  EXPECT_EQ(h.rfind("GET /headers HTTP/1.0\n", 0), 0u) << h;
  std::size_t accepts = 0;
  // Every line starting with Accept: is counted, so a duplicated header fails the test just as a
  // missing one does.
  for (std::size_t at = h.find("\nAccept:"); at != std::string::npos; at = h.find("\nAccept:", at + 1)) ++accepts;
  EXPECT_EQ(accepts, 1u) << h;
  EXPECT_NE(h.find("\nAccept: */*\n"), std::string::npos) << h;
  EXPECT_NE(h.find("\nPragma: no-cache\n"), std::string::npos) << h;
  EXPECT_NE(h.find("\nCache-Control: no-cache\n"), std::string::npos) << h;
  EXPECT_NE(h.find("\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\n"), std::string::npos) << h;
}

// Covers a plain http fetch, an https fetch verified against the configured CA, and a redirect
// followed to the same fixture.
TEST(HttpGetOnline, FetchesFilesOverHttpAndVerifiedHttps) {
  TransferResult r = HttpGet(Servers().Http("/jtwc/bwp012014.dat"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, Testdata("bwp012014.dat"));
  r = HttpGet(Servers().Https("/jtwc/bal092022.dat"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, Testdata("bal092022.dat"));
  r = HttpGet(Servers().Http("/redirect-ok"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, Testdata("bwp012014.dat"));
}

// The name only labels the failure in messages; the status is what HttpGet must report for that
// URL.
struct FailureCase {
  const char* name;
  std::string url;
  TransferStatus status;
};

// Each URL reaches a different failure path, and whatever the status, no partial body may be
// handed back.
TEST(HttpGetOnline, EveryFailureGivesAnEmptyBody) {
  const auto& s = Servers();
  const FailureCase cases[] = {
      {"404 page", s.Http("/jtwc/bwp992099.dat"), TransferStatus::kHttpError},
      {"stalled server", s.Http("/stall"), TransferStatus::kFailed},
      {"dropped connection", s.Http("/drop"), TransferStatus::kFailed},
      {"announced body over the cap", s.Http("/big"), TransferStatus::kTooLarge},
      {"streamed body over the cap", s.Http("/bigstream"), TransferStatus::kTooLarge},
      {"redirect loop", s.Http("/loop"), TransferStatus::kFailed},
      {"redirect to ftp", s.Http("/redirect-ftp"), TransferStatus::kFailed},
      {"certificate for another name", s.HttpsWrongName("/nhc/"), TransferStatus::kFailed},
      {"nobody listening", "http://127.0.0.1:1/", TransferStatus::kFailed},
      {"file scheme", "file:///etc/passwd", TransferStatus::kRefusedUrl},
      {"ftp through HttpGet", s.Ftp("/atcf/btk/bwp012014.dat"), TransferStatus::kRefusedUrl},
  };
  for (const FailureCase& c : cases) {
    const TransferResult r = HttpGet(c.url);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.error;
    EXPECT_TRUE(r.body.empty()) << c.name;
  }
}

// The CA file points to a path that does not exist, so server verification cannot succeed. The
// saved settings are put back before any check, so the change never reaches later tests.
TEST(HttpGetOnline, PlainHttpsWithoutTheTestCaIsRefused) {
  const auto& s = Servers();
  InternetSettings settings = CurrentInternetSettings();
  const InternetSettings saved = settings;
  settings.ca_file = std::string(VANTOREL_TESTDATA_DIR) + "/online/no-such-ca.pem";
  SetInternetSettings(settings);
  const TransferResult r = HttpGet(s.Https("/nhc/"));
  SetInternetSettings(saved);
  EXPECT_EQ(r.status, TransferStatus::kFailed);
  EXPECT_TRUE(r.body.empty());
}

TEST(HttpGetOnline, CancelEndsATransferTheServerHolds) {
  // No time limit and a server that answers until the client leaves: only the cancel ends it.
  const auto& s = Servers();
  // With time limits held off for this scope, only the cancel flag can end the transfer.
  OnlyCancelEndsTransfers no_time_limits;
  std::atomic<bool> cancel{false};
  TransferResult r;
  std::thread worker([&] { r = HttpGet(s.Held("cancel-get"), &cancel); });
  // Waiting until the server has seen the request makes the cancel land during the transfer rather
  // than before it starts.
  EXPECT_TRUE(s.WaitSeen("cancel-get"));
  cancel = true;
  worker.join();
  EXPECT_EQ(r.status, TransferStatus::kCancelled);
  EXPECT_TRUE(r.body.empty());
}

TEST(HttpGetOnline, RedirectsNeverLeaveHttps) {
  const auto& s = Servers();
  // A source given as https is never downgraded.
  TransferResult r = HttpGet(s.Https("/redirect-http/jtwc/bwp012014.dat"));
  // Whatever the redirect leads to, a refused downgrade yields kFailed and an empty body.
  EXPECT_EQ(r.status, TransferStatus::kFailed) << r.error;
  EXPECT_TRUE(r.body.empty());
  // Plain http may move up to https, or stay where it is.
  for (const std::string& url :
       {s.Http("/redirect-https/jtwc/bwp012014.dat"), s.Http("/redirect-http/jtwc/bwp012014.dat"),
        s.Https("/redirect-https/jtwc/bwp012014.dat")}) {
    r = HttpGet(url);
    ASSERT_TRUE(r.ok()) << url << ": " << r.error;
    EXPECT_EQ(r.body, Testdata("bwp012014.dat")) << url;
  }
}

// The overall deadline of the client's settings for the lifetime of the object.
class ScopedDeadline {
 public:
  // Copying all current settings first lets the destructor restore every field, not only the
  // deadline.
  explicit ScopedDeadline(long ms) : saved_(CurrentInternetSettings()) {
    InternetSettings settings = saved_;
    settings.overall_timeout_ms = ms;
    SetInternetSettings(settings);
  }
  ~ScopedDeadline() { SetInternetSettings(saved_); }

 private:
  InternetSettings saved_;
};

TEST(TransferDeadline, EndsTransfersThatStayAboveTheLowSpeedLimit) {
  const auto& s = Servers();
  // The default overall deadline is 600000 ms. It is lowered to 1500 ms so that transfers which
  // stay slow but steady are ended by the deadline, which the error reports with "timed out
  // after".
  EXPECT_EQ(InternetSettings{}.overall_timeout_ms, 600000);
  ScopedDeadline deadline(1500);
  // 4 bytes a second over HTTP, 200 bytes a second over FTP: both pass the low-speed check.
  TransferResult r = HttpGet(s.Http("/trickle"));
  EXPECT_EQ(r.status, TransferStatus::kFailed);
  EXPECT_NE(r.error.find("timed out after"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty());
  r = FtpGetFile(s.FtpSlow("/atcf/btk/bal092022.dat"));
  EXPECT_EQ(r.status, TransferStatus::kFailed);
  EXPECT_NE(r.error.find("timed out after"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty());
}

// A missing file and a missing folder both fail over FTP. An http URL handed to the FTP call is
// refused as a URL instead.
TEST(FtpOnline, GetFileAndFolderFailures) {
  const auto& s = Servers();
  TransferResult r = FtpGetFile(s.Ftp("/atcf/btk/bal092022.dat"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, Testdata("bal092022.dat"));
  EXPECT_EQ(FtpGetFile(s.Ftp("/atcf/btk/bwp992099.dat")).status, TransferStatus::kFailed);
  EXPECT_EQ(FtpGetFile(s.Ftp("/nowhere/bwp012014.dat")).status, TransferStatus::kFailed);
  EXPECT_EQ(FtpGetFile(s.Http("/x")).status, TransferStatus::kRefusedUrl);
}

// A server without MLSD makes the client fall back to LIST, and both forms must yield the same
// number of entries for the same folder.
TEST(FtpOnline, ListsWithMlsdAndFallsBackToList) {
  const auto& s = Servers();
  FtpListResult mlsd = FtpListFolder(s.Ftp("/atcf/btk/"));
  ASSERT_TRUE(mlsd.ok()) << mlsd.error;
  EXPECT_TRUE(mlsd.used_mlsd);
  FtpListResult list = FtpListFolder(s.FtpWithoutMlsd("/atcf/btk/"));
  ASSERT_TRUE(list.ok()) << list.error;
  EXPECT_FALSE(list.used_mlsd);
  EXPECT_EQ(mlsd.entries.size(), list.entries.size());
  // A folder that is not on the server fails however it is listed.
  EXPECT_EQ(FtpListFolder(s.Ftp("/nowhere/")).status, TransferStatus::kFailed);
}

}  // namespace
}  // namespace vantorel
