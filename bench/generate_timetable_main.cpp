// Writes a generated timetable model as a serialised CpModelProto.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/model_file.hpp"
#include "bench/timetable_model.hpp"

// Returns 2 for wrong usage and 1 for a failed write. The summary is printed only after the write
// succeeded, so its presence means that the file is there.
int main(int argc, char** argv) {
  using namespace tessaryn::bench;
  const auto size = argc >= 3 ? find_timetable_size(argv[1]) : std::nullopt;
  // The count includes the program name: 3 without a seed, 5 with one. An unknown size and too few
  // arguments both leave size empty and end here.
  if (!size || (argc != 3 && !(argc == 5 && std::string_view(argv[3]) == "--seed"))) {
    std::fputs("usage: tessaryn_generate_timetable small|medium|large OUTPUT_FILE [--seed N]\n",
               stderr);
    return 2;
  }
  const auto seed = argc == 5 ? static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 1;
  const TimetableModel timetable = make_timetable_model(*size, seed);
  if (auto written = write_model_file(timetable.model, argv[2]); !written) {
    std::fprintf(stderr, "tessaryn_generate_timetable: %s\n", written.error().c_str());
    return 1;
  }
  std::printf(
      "%s: %d class groups, %d teachers, %d slots, %d lessons, %d variables, %d constraints\n",
      size->name, size->class_groups, size->teachers, size->days * size->periods, timetable.lessons,
      timetable.model.variables_size(), timetable.model.constraints_size());
  return 0;
}
