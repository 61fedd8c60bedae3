#pragma once

// How the aspif program encodes one variable of the model on its atoms.

#include <cstdint>

namespace tessaryn::cp_sat::engine {

// Variable k takes the value `lower` plus the number of its true atoms; its atoms are the
// order atoms [x >= lower + 1], ..., [x >= upper], numbered first_atom, first_atom + 1, ...
struct VariableEncoding {
  std::int64_t lower = 0;
  std::int32_t first_atom = 0;
  std::int32_t atom_count = 0;
};

}  // namespace tessaryn::cp_sat::engine
