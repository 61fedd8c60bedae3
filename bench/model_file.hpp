/*
 * Declares reading and writing of a solver model file, with failures returned as messages in
 * std::expected and not as error codes.
 */
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "cp_sat/proto/cp_model.pb.h"

namespace tessaryn::bench {

std::expected<cp_sat::CpModelProto, std::string> read_model_file(const std::filesystem::path& path);
std::expected<void, std::string> write_model_file(const cp_sat::CpModelProto& model,
                                                  const std::filesystem::path& path);

}  // namespace tessaryn::bench
