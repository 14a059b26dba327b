#pragma once
// The loopback servers of the online tests, started once per test program on first use
// (tests/online/servers/online_servers.py) and stopped when the program ends. The client
// is pointed at the servers' test CA and given short time-outs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "online/internet_client.h"
#include "platform/file_io.h"
#include "tests/support/poll_until.h"
#include "tests/support/test_folder.h"

namespace vantorel::testing_online {

class LocalServers {
 public:
  bool Start() {
    // What a killed run leaves (the test CA's key among it) goes with the next start's leftovers.
    root_ = MakeTestFolder("online-");
    if (root_.empty()) return false;
    int to_child[2];
    int from_child[2];
    if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0) return false;
    const std::string script = std::string(VANTOREL_SOURCE_DIR) + "/tests/online/servers/online_servers.py";
    const std::string testdata = std::string(VANTOREL_TESTDATA_DIR) + "/atcf";
    const std::string fixtures = std::string(VANTOREL_TESTDATA_DIR) + "/online";
    // Debian's python3 carries pyftpdlib; another python3 on the PATH may not.
    const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(to_child[0], 0);
      ::dup2(from_child[1], 1);
      ::execlp(python, python, script.c_str(), root_.c_str(), testdata.c_str(), fixtures.c_str(), nullptr);
      ::_exit(127);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    stdin_ = to_child[1];
    const int out = from_child[0];
    std::string line;
    // Only a guard against servers that hang: a loaded machine may take long to make the keys.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) continue;
      char buffer[512];
      const ssize_t n = ::read(out, buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out);
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      const auto eq = word.find('=');
      if (eq != std::string::npos) values_[word.substr(0, eq)] = word.substr(eq + 1);
    }
    if (values_.count("http") == 0 || values_.count("ftp") == 0) return false;
    InternetSettings settings;
    settings.connect_timeout_ms = 2000;
    settings.low_speed_bytes_per_second = 1;
    settings.low_speed_seconds = 1;
    settings.overall_timeout_ms = 20000;  // a test that forgets to cancel still ends
    settings.ca_file = values_["ca"];
    SetInternetSettings(settings);
    return true;
  }

  void Stop() {
    if (pid_ > 0) {
      ::close(stdin_);  // the servers end when their input closes
      int status = 0;
      for (int i = 0; i < 50 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
      pid_ = -1;
    }
    RemoveTestFolder(root_);
    root_.clear();
  }

  std::string Http(const std::string& path) const { return "http://127.0.0.1:" + Port("http") + path; }
  std::string Https(const std::string& path) const { return "https://127.0.0.1:" + Port("https") + path; }
  std::string HttpsWrongName(const std::string& path) const {
    return "https://127.0.0.1:" + Port("https_wrong") + path;
  }
  std::string Ftp(const std::string& path) const { return "ftp://127.0.0.1:" + Port("ftp") + path; }
  std::string FtpWithoutMlsd(const std::string& path) const { return "ftp://127.0.0.1:" + Port("ftp_nomlsd") + path; }
  // A transfer the HTTP server holds until the client leaves; Seen(tag) once it has asked.
  std::string Held(const std::string& tag) const { return Http("/held/" + tag + "/"); }
  bool Seen(const std::string& tag) const {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::path(root_) / "seen" / tag, ignored);
  }
  // Polls until the server has seen the held request.
  bool WaitSeen(const std::string& tag) const {
    return PollUntil([&] { return Seen(tag); });
  }
  // The same tree, files sent at 200 bytes a second.
  std::string FtpSlow(const std::string& path) const { return "ftp://127.0.0.1:" + Port("ftp_slow") + path; }
  // Serves `bytes` at `path` (e.g. "/Download/x.ini") on the HTTP and HTTPS servers until
  // RemoveServed; the servers read the file at every request.
  bool PutServed(const std::string& path, const std::string& bytes) const {
    const std::filesystem::path file = ServedFile(path);
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    return std::fclose(out) == 0 && written;
  }
  void RemoveServed(const std::string& path) const {
    std::error_code ignored;
    std::filesystem::remove(ServedFile(path), ignored);
  }
  std::string Port(const std::string& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? "1" : it->second;
  }

 private:
  std::filesystem::path ServedFile(const std::string& path) const {
    return std::filesystem::path(root_) / "www" / std::filesystem::path(path).relative_path();
  }
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string root_;
  std::map<std::string, std::string> values_;
};

// While it lives, transfers have no time limits: a held transfer ends only when cancelled.
class OnlyCancelEndsTransfers {
 public:
  OnlyCancelEndsTransfers() : saved_(CurrentInternetSettings()) {
    InternetSettings settings = saved_;
    settings.low_speed_bytes_per_second = 0;
    settings.overall_timeout_ms = 0;
    SetInternetSettings(settings);
  }
  OnlyCancelEndsTransfers(const OnlyCancelEndsTransfers&) = delete;
  OnlyCancelEndsTransfers& operator=(const OnlyCancelEndsTransfers&) = delete;
  ~OnlyCancelEndsTransfers() { SetInternetSettings(saved_); }

 private:
  InternetSettings saved_;
};

inline LocalServers* g_servers = nullptr;
inline bool g_servers_started = false;

// The servers, started on first use. Fails the calling test when they cannot start.
inline const LocalServers& Servers() {
  if (g_servers == nullptr) {
    g_servers = new LocalServers;
    g_servers_started = g_servers->Start();
  }
  EXPECT_TRUE(g_servers_started) << "the loopback test servers did not start";
  return *g_servers;
}

class ServersEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    if (g_servers != nullptr) {
      g_servers->Stop();
      delete g_servers;
      g_servers = nullptr;
    }
  }
};

inline ::testing::Environment* const g_servers_environment =
    ::testing::AddGlobalTestEnvironment(new ServersEnvironment);

}  // namespace vantorel::testing_online
