#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "src/platform/shell/semantic_version.hpp"

namespace tessaryn::app {

struct RgbaColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;

  friend bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

// The one window of the program, as the shell creates it.
struct WindowConfiguration {
  std::string_view label = "main";
  std::string_view url = "index.html";
  std::string_view title = "Tessaryn";
  int width = 1600;
  int height = 1000;
  int min_width = 1200;
  int min_height = 720;
  bool visible = false;  // the page shows it
  bool focus = false;
  RgbaColor background_color{.red = 20, .green = 22, .blue = 26, .alpha = 255};
  bool resizable = true;
  bool decorations = true;
  bool zoom_hotkeys_enabled = false;
  bool incognito = false;  // local storage persists between runs
};

// Where the updater finds the release manifest and the key that signs the packages. Both are
// build settings; empty in a build without a release channel.
struct UpdaterConfiguration {
  std::string_view endpoint{};
  std::string_view public_key{};

  bool configured() const { return !endpoint.empty() && !public_key.empty(); }
};

// The compiled-in record the shell runs the program with.
struct AppConfiguration {
  std::string_view product_name = "Tessaryn";
  std::string_view identifier = "com.tessaryn";
  std::string_view package_name = "Tessaryn";
  std::string_view version_text{};
  SemanticVersion version{};
  WindowConfiguration window{};
  UpdaterConfiguration updater{};
  // The shell services the page may call; every other "shell:" name is refused.
  std::span<const std::string_view> allowed_shell_operations{};

  bool allows(std::string_view operation) const;
};

// The configuration of this build: version "2.2.0", the updater settings of the build.
AppConfiguration app_configuration();

}  // namespace tessaryn::app
