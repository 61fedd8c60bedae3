/*
 * Puts one gate in front of each mutating call: the call is turned into a text such as "append
 * /data/a", recorded, and then either passed to the inner file system or answered with an error.
 * The plan, the step record and the failed flag are shared by all calls, so the outcome of one
 * call depends on those before it. Reads bypass the gate and keep working after a failure, so a
 * caller can still see what the disk holds.
 */
#include "persistence/tests/support/fault_injecting_file_system.hpp"

namespace tessaryn::persistence::testing {

// Clears the failed flag too, since a leftover one would make the first step of the new plan fail.
// Files already changed through the inner file system stay as they are.
void FaultInjectingFileSystem::reset(FaultPlan plan) {
  plan_ = plan;
  steps_.clear();
  failed_ = false;
}

bool FaultInjectingFileSystem::fails(std::string step) {
  // Matches the end of the text, so a rename counts for its target path and not for its source.
  // The leading space keeps "b/log" from matching "write a/b/log". This must run before the text
  // is moved into the record.
  const bool on_path =
      !plan_.fail_on_path.empty() && step.ends_with(" " + plan_.fail_on_path.string());
  steps_.push_back(std::move(step));
  // The step is already recorded here, so the first one is compared as 1. The path fault is used
  // up by any earlier failure, while the numbered one is not.
  const bool due =
      (plan_.fail_at_step != 0 && steps_.size() == plan_.fail_at_step) || (on_path && !failed_);
  const bool after = failed_ && plan_.fail_later_steps;
  if (due || after) failed_ = true;
  return due || after;
}

// Needs at least one recorded step, so it is called only after fails() has returned true.
StoreError FaultInjectingFileSystem::injected() const {
  return StoreError::io("injected failure at step " + std::to_string(steps_.size()) + " (" +
                        steps_.back() + ")");
}

std::expected<void, StoreError> FaultInjectingFileSystem::create_directories(
    const std::filesystem::path& path) {
  if (fails("create_directories " + path.string())) return std::unexpected(injected());
  return inner_.create_directories(path);
}

std::expected<bool, StoreError> FaultInjectingFileSystem::exists(
    const std::filesystem::path& path) {
  return inner_.exists(path);
}

std::expected<std::vector<std::string>, StoreError> FaultInjectingFileSystem::list_directory(
    const std::filesystem::path& path) {
  return inner_.list_directory(path);
}

std::expected<std::optional<std::string>, StoreError> FaultInjectingFileSystem::read_file(
    const std::filesystem::path& path) {
  return inner_.read_file(path);
}

std::expected<std::optional<FileSystem::Tail>, StoreError> FaultInjectingFileSystem::read_file_tail(
    const std::filesystem::path& path, std::uint64_t max_bytes) {
  return inner_.read_file_tail(path, max_bytes);
}

std::expected<void, StoreError> FaultInjectingFileSystem::write_file(
    const std::filesystem::path& path, std::string_view bytes) {
  // Must be taken before fails(), which sets the flag. Only the first failure leaves half behind:
  // 5 bytes become 2, and later failing writes leave nothing.
  const bool first_failure = !failed_;
  if (!fails("write " + path.string())) return inner_.write_file(path, bytes);
  if (plan_.torn && first_failure) (void)inner_.write_file(path, bytes.substr(0, bytes.size() / 2));
  return std::unexpected(injected());
}

std::expected<void, StoreError> FaultInjectingFileSystem::append_to_file(
    const std::filesystem::path& path, std::string_view bytes) {
  const bool first_failure = !failed_;
  if (!fails("append " + path.string())) return inner_.append_to_file(path, bytes);
  if (plan_.torn && first_failure) {
    (void)inner_.append_to_file(path, bytes.substr(0, bytes.size() / 2));
  }
  return std::unexpected(injected());
}

std::expected<void, StoreError> FaultInjectingFileSystem::truncate_file(
    const std::filesystem::path& path, std::uint64_t size) {
  if (fails("truncate " + path.string())) return std::unexpected(injected());
  return inner_.truncate_file(path, size);
}

std::expected<void, StoreError> FaultInjectingFileSystem::rename_replacing(
    const std::filesystem::path& from, const std::filesystem::path& to) {
  if (fails("rename " + from.string() + " " + to.string())) return std::unexpected(injected());
  return inner_.rename_replacing(from, to);
}

std::expected<void, StoreError> FaultInjectingFileSystem::remove_file(
    const std::filesystem::path& path) {
  if (fails("remove " + path.string())) return std::unexpected(injected());
  return inner_.remove_file(path);
}

std::expected<void, StoreError> FaultInjectingFileSystem::remove_all(
    const std::filesystem::path& path) {
  if (fails("remove_all " + path.string())) return std::unexpected(injected());
  return inner_.remove_all(path);
}

}  // namespace tessaryn::persistence::testing
