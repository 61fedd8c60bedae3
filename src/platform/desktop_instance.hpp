#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace tessaryn::app {

// One desktop launch per data directory. A later launch on the same directory asks the running
// one to bring its window to the front and ends, where the directory's lock would otherwise end
// it unseen. Where the desktop offers no way to reach the running launch, every launch counts as
// the first and the lock refuses the second.
class DesktopInstance {
 public:
  static DesktopInstance claim(const std::filesystem::path& data_directory);

  DesktopInstance(DesktopInstance&&) noexcept;
  DesktopInstance& operator=(DesktopInstance&&) noexcept;
  ~DesktopInstance();

  // False when another launch runs on the directory and was asked for its window.
  bool first() const;
  // In the first launch: what a later launch asks for, run on the GUI thread.
  void on_later_launch(std::function<void()> bring_window_forward);

 private:
  struct Impl;
  explicit DesktopInstance(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tessaryn::app
