#pragma once

#include <set>
#include <string>
#include <string_view>

namespace tessaryn::exporters {

// The file names taken in one folder during one export, compared as exact text.
class UsedNames {
 public:
  // The name itself when it is free, else the first free of "name (2)", "name (3)", ...;
  // the returned name is taken from then on.
  std::string claim(std::string_view name);

 private:
  std::set<std::string, std::less<>> taken_;
};

}  // namespace tessaryn::exporters
