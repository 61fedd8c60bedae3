#include "cp_sat/src/ffi/cp_sat_session.hpp"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tessaryn::cp_sat {
namespace {

[[noreturn]] void fatal_internal_error(const char* message) {
  std::fprintf(stderr, "cp_sat: fatal internal error: %s\n", message);
  std::abort();
}

CpSolverResponse oversized_message(const char* what) {
  CpSolverResponse response;
  response.set_status(MODEL_INVALID);
  response.set_solution_info(std::string(what) + " is larger than 2^31 - 1 bytes");
  return response;
}

}  // namespace

CpSatSession::CpSatSession() {
  void* native = cp_sat_session_create();
  if (native == nullptr) fatal_internal_error("cp_sat_session_create returned null");
  handle_ = std::shared_ptr<void>(native, [](void* session) { cp_sat_session_free(session); });
}

std::expected<CpSolverResponse, SolveFailure> CpSatSession::solve(
    const CpModelProto& model, const SatParameters& parameters) const {
  auto messages = encode(model, parameters);
  if (!messages) return std::move(messages.error());
  return run_native_solve(*messages, nullptr, nullptr);
}

void CpSatSession::stop() const { cp_sat_session_stop(handle_.get()); }

std::expected<CpSatSession::EncodedMessages, CpSolverResponse> CpSatSession::encode(
    const CpModelProto& model, const SatParameters& parameters) {
  EncodedMessages messages;
  if (!model.SerializeToString(&messages.model)) fatal_internal_error("the model does not encode");
  if (!parameters.SerializeToString(&messages.parameters)) {
    fatal_internal_error("the parameters do not encode");
  }
  if (messages.model.size() > INT32_MAX) {
    return std::unexpected(oversized_message("the model message"));
  }
  if (messages.parameters.size() > INT32_MAX) {
    return std::unexpected(oversized_message("the parameter message"));
  }
  return messages;
}

std::expected<CpSolverResponse, SolveFailure> CpSatSession::run_native_solve(
    const EncodedMessages& messages, void* user_data, SolutionFunction solution_function) const {
  const std::string& model_bytes = messages.model;
  const std::string& parameter_bytes = messages.parameters;
  uint64_t length = 0;
  uint8_t* buffer = cp_sat_session_solve(
      handle_.get(), reinterpret_cast<const uint8_t*>(model_bytes.data()),
      static_cast<int32_t>(model_bytes.size()),
      reinterpret_cast<const uint8_t*>(parameter_bytes.data()),
      static_cast<int32_t>(parameter_bytes.size()), user_data, solution_function, &length);
  if (buffer == nullptr) return std::unexpected(SolveFailure{"the native solve gave no response"});
  CpSolverResponse response;
  const bool decoded =
      length <= INT_MAX && response.ParseFromArray(buffer, static_cast<int>(length));
  std::free(buffer);
  if (!decoded) fatal_internal_error("the final response does not decode");
  const bool internal_failure = response.status() == UNKNOWN &&
                                response.solution_info().starts_with(kInternalFailurePrefix);
  if (internal_failure) {
    return std::unexpected(
        SolveFailure{response.solution_info().substr(kInternalFailurePrefix.size())});
  }
  return response;
}

SolveFailure CpSatSession::callback_failure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return {std::string("the solution callback failed: ") + error.what()};
  } catch (...) {
    return {"the solution callback failed"};
  }
}

bool CpSatSession::decode_solution(const uint8_t* bytes, uint64_t len, CpSolverResponse& response) {
  return len <= INT_MAX && response.ParseFromArray(bytes, static_cast<int>(len));
}

}  // namespace tessaryn::cp_sat
