// Writes a generated school as a school record file, in the form the school event store keeps.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/full_week_school.hpp"
#include "bench/generated_school.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/records/record_files.hpp"
#include "persistence/src/records/school_memento_record.hpp"

// Returns 2 for bad arguments, 1 when the file cannot be written and 0 once it is. The school is
// built fully in memory first, so a refused argument leaves FILE untouched.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s CLASS_GROUPS FILE [--seed N] [--families | --full-week | "
                 "--full-week-blocked-doubles]\n",
                 argv[0]);
    return 2;
  }
  const int class_groups = std::atoi(argv[1]);
  // atoi gives 0 for text that does not start with a number, so this check refuses such text too.
  if (class_groups < 1 || class_groups > 1000) {
    std::fprintf(stderr, "class groups must be 1 to 1000\n");
    return 2;
  }
  std::uint32_t seed = 1;
  tessaryn::bench::SchoolFamilies families;
  bool full_week = false;
  bool doubles_against_blocked_slots = false;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    // A --seed given last, with no number after it, fails this test and ends as an unknown option.
    if (option == "--seed" && i + 1 < argc) {
      seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (option == "--families") {
      families = {true, true, true};
    } else if (option == "--full-week") {
      full_week = true;
    } else if (option == "--full-week-blocked-doubles") {
      // The blocked doubles exist only in the full-week school, so this option switches that on as
      // well.
      full_week = true;
      doubles_against_blocked_slots = true;
    } else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
  }
  // The full week wins when both kinds are asked for: families reaches only generated_school.
  const tessaryn::domain::School school =
      full_week
          ? tessaryn::bench::full_week_school(class_groups, seed, doubles_against_blocked_slots)
          : tessaryn::bench::generated_school(class_groups, seed, families);
  tessaryn::persistence::PosixFileSystem files;
  const auto written = tessaryn::persistence::write_record_atomic(
      files, argv[2], tessaryn::persistence::school_memento_record(), school.to_memento());
  if (!written) {
    std::fprintf(stderr, "%s\n", written.error().message().c_str());
    return 1;
  }
  return 0;
}
