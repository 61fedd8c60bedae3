#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "src/platform/updater/install_record.hpp"
#include "src/platform/updater/package_file_list.hpp"
#include "src/platform/updater/updater_service.hpp"
#include "src/tests/test_signing_key.hpp"

// A release host on loopback and a program folder in a temporary folder, for the updater's tests.
namespace tessaryn::app::testing {

namespace fs = std::filesystem;

// The file list a package carries: every path of `files`, one a line.
inline std::string file_list_of(const std::map<std::string, std::string>& files) {
  std::string list;
  for (const auto& [path, contents] : files) list += path + "\n";
  return list;
}

// A gzip-compressed tar archive of `files` (path, contents) and, unless `files` names one or
// `listed` is false, of the list of them; "tessaryn" has `program_mode`, every other file 0644.
// The folders `folder_modes` names come first, as entries of their own with those modes.
inline std::string package_of(std::map<std::string, std::string> files, bool listed = true,
                              unsigned program_mode = 0755,
                              const std::map<std::string, unsigned>& folder_modes = {}) {
  if (listed && !files.contains(std::string(kPackageFileList))) {
    files.emplace(kPackageFileList, file_list_of(files));
  }
  std::vector<char> buffer(1 << 20);
  std::size_t used = 0;
  archive* writer = archive_write_new();
  archive_write_add_filter_gzip(writer);
  archive_write_set_format_pax_restricted(writer);
  archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
  auto add = [writer](const std::string& path, const std::string& contents, unsigned type,
                      unsigned mode) {
    archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, path.c_str());
    archive_entry_set_size(entry, static_cast<la_int64_t>(contents.size()));
    archive_entry_set_filetype(entry, type);
    archive_entry_set_perm(entry, mode);
    archive_write_header(writer, entry);
    archive_write_data(writer, contents.data(), contents.size());
    archive_entry_free(entry);
  };
  for (const auto& [path, mode] : folder_modes) add(path, "", AE_IFDIR, mode);
  for (const auto& [path, contents] : files) {
    add(path, contents, AE_IFREG, path == "tessaryn" ? program_mode : 0644);
  }
  archive_write_close(writer);
  archive_write_free(writer);
  return std::string(buffer.data(), used);
}

// `files` without the installation's own record.
inline std::map<std::string, std::string> without_record(std::map<std::string, std::string> files) {
  files.erase(std::string(kInstallRecord));
  files.erase(std::string(kInstallRecordDraft));
  return files;
}

// Bytes that do not compress, so that a package is as long on the wire as its program.
inline std::string noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 1;
  for (char& byte : bytes) byte = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
  return bytes;
}

inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The trusted comment release tooling signs a package with.
inline std::string release_comment(
    const std::string& version, const std::string& platform = std::string(update_platform_key())) {
  return "timestamp:1767600000\tfile:tessaryn-" + version + "-" + platform +
         ".tar.gz version:" + version + " platform:" + platform;
}

// A release host on 127.0.0.1 serving "/latest.json" and "/package.tar.gz".
class ReleaseHost {
 public:
  ReleaseHost() {
    server_.Get("/latest.json", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      serve(response, manifest_, "application/json", trickle_manifest_);
    });
    server_.Get("/package.tar.gz", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      ++package_requests_;
      serve(response, package_, "application/gzip", trickle_package_);
    });
    // Bound (and so accepting connections) before the accept loop starts.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::jthread([this] { server_.listen_after_bind(); });
    // A stop before the loop runs would be lost.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ReleaseHost() {
    stopping_ = true;
    server_.stop();
  }

  // Offers `package` as `version`; the manifest announces `size` when given.
  void publish(const std::string& version, const std::string& package, const std::string& signature,
               std::optional<std::uint64_t> size = {}) {
    std::lock_guard lock(mutex_);
    package_ = package;
    manifest_ = R"({"version":")" + version + R"(","notes":"Faster rosters.\n",)" +
                R"("pub_date":"2026-12-01T09:00:00Z","platforms":{")" +
                std::string(update_platform_key()) + R"(":{"url":")" + url("/package.tar.gz") +
                R"(","signature":")" + base64(signature) + "\"" +
                (size ? R"(,"size":)" + std::to_string(*size) : std::string()) + "}}}";
  }

  void publish_manifest(std::string manifest) {
    std::lock_guard lock(mutex_);
    manifest_ = std::move(manifest);
  }

  // From now on the manifest or the package announces its whole length and then sends it
  // `bytes` every 50 ms (0: at once).
  void trickle(std::size_t manifest_bytes, std::size_t package_bytes) {
    std::lock_guard lock(mutex_);
    trickle_manifest_ = manifest_bytes;
    trickle_package_ = package_bytes;
  }

  int package_requests() {
    std::lock_guard lock(mutex_);
    return package_requests_;
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void serve(httplib::Response& response, const std::string& body, const char* type,
             std::size_t trickle) {
    if (trickle == 0) return response.set_content(body, type);
    response.set_content_provider(
        body.size(), type,
        [this, body, trickle](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
          if (stopping_) return false;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          return sink.write(body.data() + offset, std::min(length, trickle));
        });
  }

  httplib::Server server_;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  // Guarded by mutex_.
  std::string manifest_ = "{}";
  std::string package_;
  std::size_t trickle_manifest_ = 0;
  std::size_t trickle_package_ = 0;
  int package_requests_ = 0;
  std::jthread thread_;
};

class UpdaterServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("tessaryn-updater-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    (void)remove_folder_tree(root_);
    write_folder(root_ / "program", old_program());
  }

  // What the program folder holds before an installation.
  static std::map<std::string, std::string> old_program() {
    const std::map<std::string, std::string> files = {{"tessaryn", "old program"},
                                                      {"licenses/OFL.txt", "old licence"}};
    auto listed = files;
    listed.emplace(kPackageFileList, file_list_of(files));
    return listed;
  }

  // Writes `files` into `folder`; "tessaryn" is executable, as an installation leaves it.
  static void write_folder(const fs::path& folder,
                           const std::map<std::string, std::string>& files) {
    fs::create_directories(folder);
    for (const auto& [path, contents] : files) {
      fs::create_directories((folder / path).parent_path());
      std::ofstream(folder / path, std::ios::binary) << contents;
      if (path == "tessaryn") fs::permissions(folder / path, fs::perms(0755));
    }
  }

  // The files below `folder` with their contents (a folder as "<folder>").
  static std::map<std::string, std::string> tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      files[entry.path().lexically_relative(folder).generic_string()] =
          entry.is_directory() ? "<folder>" : read_file(entry.path());
    }
    return files;
  }

  // `files` as tree() reads them once written, with their folders.
  static std::map<std::string, std::string> tree_of(
      const std::map<std::string, std::string>& files) {
    auto with_folders = files;
    for (const auto& [path, contents] : files) {
      for (fs::path folder = fs::path(path).parent_path(); !folder.empty();
           folder = folder.parent_path()) {
        with_folders[folder.generic_string()] = "<folder>";
      }
    }
    return with_folders;
  }

  // The names beside the program folder, but its own.
  std::vector<std::string> beside_program() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) {
      if (entry.path().filename() != "program") names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void TearDown() override { (void)remove_folder_tree(root_); }

  UpdaterService::Settings settings(std::string endpoint) {
    return UpdaterService::Settings{
        .channel = UpdaterConfiguration{.endpoint = keep(std::move(endpoint)),
                                        .public_key = keep(base64(signer_.public_key_file()))},
        .current_version = parse_semantic_version("2.2.0").value(),
        .program_folder = root_ / "program",
        .program_name = "tessaryn"};
  }

  // A text that lives as long as the test (the configuration only views its texts).
  std::string_view keep(std::string text) { return kept_.emplace_back(std::move(text)); }

  UpdaterService updater(std::string endpoint, bool loopback_http = true) {
    return UpdaterService(settings(std::move(endpoint)), make_https_downloader(loopback_http));
  }

  UpdaterService updater_with(const UpdaterService::Limits& limits) {
    auto with_limits = settings(host_.url("/latest.json"));
    with_limits.limits = limits;
    return UpdaterService(std::move(with_limits), make_https_downloader(true));
  }

  // The signature release tooling makes for `package` as `version` of this platform.
  std::string signature(const std::string& package, const std::string& version = "2.3.0") {
    return signer_.signature_file(package, /*prehashed=*/true, release_comment(version));
  }

  void publish(const std::string& version, const std::string& package) {
    host_.publish(version, package, signature(package, version));
  }

  // The program folder as it was before any installation, and nothing beside it.
  void expect_program_unchanged() {
    EXPECT_EQ(tree(root_ / "program"), tree_of(old_program()));
    EXPECT_EQ(beside_program(), std::vector<std::string>{});
  }

  fs::path root_;
  TestSigningKey signer_;
  ReleaseHost host_;
  std::deque<std::string> kept_;
};

}  // namespace tessaryn::app::testing
