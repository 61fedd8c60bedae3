/*
 * Moves a CpModelProto between memory and a file in protobuf's binary form. Both directions return
 * failures as text that names the path, so callers can print it as it is.
 */
#include "bench/model_file.hpp"

#include <fstream>
#include <sstream>

namespace tessaryn::bench {

std::expected<cp_sat::CpModelProto, std::string> read_model_file(
    const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("cannot open " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  cp_sat::CpModelProto model;
  if (!model.ParseFromString(bytes.str())) {
    return std::unexpected(path.string() + " is not a serialised CpModelProto");
  }
  return model;
}

std::expected<void, std::string> write_model_file(const cp_sat::CpModelProto& model,
                                                  const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The flush belongs to the check: buffered bytes may fail to reach the file only then, and the
  // stream's destructor would not report it.
  if (!out || !model.SerializeToOstream(&out) || !out.flush()) {
    return std::unexpected("cannot write " + path.string());
  }
  return {};
}

}  // namespace tessaryn::bench
