#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "src/platform/random_token.hpp"
#include "src/platform/updater/program_folder.hpp"

namespace tessaryn::app {
namespace {

std::string system_error(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

void sync_folder(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

std::expected<void, std::string> check_folder_replaceable(const std::filesystem::path& folder) {
  for (const auto& path : {folder, folder.parent_path()}) {
    if (::access(path.c_str(), W_OK) != 0) {
      return std::unexpected("the update cannot be installed: this user may not write to " +
                             path.string() + "; install it as the owner of that folder");
    }
  }
  return {};
}

std::expected<std::filesystem::path, std::string> make_sibling_folder(
    const std::filesystem::path& folder, std::string_view purpose) {
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0)
    return std::unexpected(system_error("cannot read", folder));
  auto token = new_random_token();
  if (!token) return std::unexpected(token.error());
  const std::filesystem::path sibling =
      folder.parent_path() /
      ("." + folder.filename().string() + "." + std::string(purpose) + "-" + token->substr(0, 12));
  if (::mkdir(sibling.c_str(), 0700) != 0)
    return std::unexpected(system_error("cannot create", sibling));
  if (::chmod(sibling.c_str(), status.st_mode & 07777) != 0) {
    return std::unexpected(system_error("cannot set the permissions of", sibling));
  }
  return sibling;
}

std::expected<void, std::string> flush_folder_tree(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return std::unexpected(system_error("cannot open", folder));
  // The whole file system at once: cheaper than one fsync per unpacked file.
  const int flushed = ::syncfs(descriptor);
  ::close(descriptor);
  if (flushed != 0) return std::unexpected(system_error("cannot flush", folder));
  return {};
}

std::expected<void, std::string> swap_folders(const std::filesystem::path& folder,
                                              const std::filesystem::path& replacement) {
  if (::renameat2(AT_FDCWD, replacement.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
    sync_folder(folder.parent_path());
    return {};
  }
  if (errno != EINVAL && errno != ENOSYS)
    return std::unexpected(system_error("cannot replace", folder));
  // No atomic exchange on this file system: move the old folder aside, then the new one in.
  const std::filesystem::path aside = replacement.string() + ".old";
  if (::rename(folder.c_str(), aside.c_str()) != 0) {
    return std::unexpected(system_error("cannot move aside", folder));
  }
  if (::rename(replacement.c_str(), folder.c_str()) != 0) {
    const std::string error = system_error("cannot move in the update as", folder);
    ::rename(aside.c_str(), folder.c_str());
    return std::unexpected(error);
  }
  ::rename(aside.c_str(), replacement.c_str());
  sync_folder(folder.parent_path());
  return {};
}

}  // namespace tessaryn::app
