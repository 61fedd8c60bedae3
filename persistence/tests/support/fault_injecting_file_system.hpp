#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/src/files/file_system.hpp"

namespace tessaryn::persistence::testing {

// When and how the wrapped file system fails. Steps are the mutating calls, counted from 1.
struct FaultPlan {
  std::size_t fail_at_step = 0;  // 0: never fail
  // The failing write or append leaves the first half of its bytes behind (a torn write).
  bool torn = false;
  // Every later mutating step fails as well, as after a crash. Otherwise only one step fails.
  bool fail_later_steps = true;
  // When set, the first step on this path fails too, whatever its number.
  std::filesystem::path fail_on_path = {};
};

// Wraps a file system, records every mutating step and fails at the planned one. Reads pass
// through and are never counted.
class FaultInjectingFileSystem final : public FileSystem {
 public:
  explicit FaultInjectingFileSystem(FileSystem& inner, FaultPlan plan = {})
      : inner_(inner), plan_(plan) {}

  // Starts over with a new plan and an empty step record.
  void reset(FaultPlan plan);
  // The steps seen so far, failed ones included, e.g. "append /data/history/x/events.jsonl".
  const std::vector<std::string>& steps() const { return steps_; }
  bool has_failed() const { return failed_; }

  std::expected<void, StoreError> create_directories(const std::filesystem::path& path) override;
  std::expected<bool, StoreError> exists(const std::filesystem::path& path) override;
  std::expected<std::vector<std::string>, StoreError> list_directory(
      const std::filesystem::path& path) override;
  std::expected<std::optional<std::string>, StoreError> read_file(
      const std::filesystem::path& path) override;
  std::expected<std::optional<Tail>, StoreError> read_file_tail(const std::filesystem::path& path,
                                                                std::uint64_t max_bytes) override;
  std::expected<void, StoreError> write_file(const std::filesystem::path& path,
                                             std::string_view bytes) override;
  std::expected<void, StoreError> append_to_file(const std::filesystem::path& path,
                                                 std::string_view bytes) override;
  std::expected<void, StoreError> truncate_file(const std::filesystem::path& path,
                                                std::uint64_t size) override;
  std::expected<void, StoreError> rename_replacing(const std::filesystem::path& from,
                                                   const std::filesystem::path& to) override;
  std::expected<void, StoreError> remove_file(const std::filesystem::path& path) override;
  std::expected<void, StoreError> remove_all(const std::filesystem::path& path) override;

 private:
  // Records the step; true when it must fail.
  bool fails(std::string step);
  StoreError injected() const;

  FileSystem& inner_;
  FaultPlan plan_;
  std::vector<std::string> steps_;
  bool failed_ = false;
};

}  // namespace tessaryn::persistence::testing
