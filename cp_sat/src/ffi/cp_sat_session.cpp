/*
 * Carries protobuf messages across the byte-level native interface and turns its replies into
 * responses or failures. A solve first encodes the model, then run_native_solve encodes the
 * parameters, calls the native session and decodes the returned buffer. Oversized messages come
 * back as MODEL_INVALID responses, while encoding, decoding and engine failures come back as
 * SolveFailure. Copies share the handle made by the constructor, so stop can reach a solve started
 * through another copy.
 */
#include "cp_sat/src/ffi/cp_sat_session.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>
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

// A failure of this side of the session, with what went wrong.
SolveFailure session_failure(const char* what, const std::exception& error) {
  return {std::string(what) + ": " + error.what()};
}

// The answer of a solve that failed before it ran, as the error of an encoding.
std::unexpected<CpSatSession::Answer> failed_before_solving(SolveFailure failure) {
  // The outer unexpected tells the caller of encode_model to stop; the inner one makes the Answer
  // it carries a failure rather than a response.
  return std::unexpected(CpSatSession::Answer(std::unexpected(std::move(failure))));
}

// The parameters with the time left to the deadline as their limit, when it comes first.
SatParameters parameters_until(const SatParameters& parameters,
                               std::optional<RunInstant> deadline) {
  if (!deadline) return parameters;
  // A deadline already past gives a negative span, raised here to a limit of 0.
  const double left = std::max(
      0.0, std::chrono::duration<double>(*deadline - std::chrono::steady_clock::now()).count());
  SatParameters limited = parameters;
  // With 4 s left, a limit of 10 s becomes 4, a limit of 3 s stays, and a missing limit becomes 4.
  if (!parameters.has_max_time_in_seconds() || left < parameters.max_time_in_seconds()) {
    limited.set_max_time_in_seconds(left);
  }
  return limited;
}

}  // namespace

CpSatSession::CpSatSession() {
  void* native = cp_sat_session_create();
  if (native == nullptr) fatal_internal_error("cp_sat_session_create returned null");
  handle_ = std::shared_ptr<void>(native, [](void* session) { cp_sat_session_free(session); });
}

CpSatSession::Answer CpSatSession::solve(const CpModelProto& model, const SatParameters& parameters,
                                         std::optional<RunInstant> deadline) const {
  std::expected<std::string, Answer> encoded = encode_model(model);
  // The error is already a complete Answer, either a MODEL_INVALID response or a failure, so it is
  // returned unchanged.
  if (!encoded) return std::move(encoded.error());
  return run_native_solve(*encoded, parameters, deadline, nullptr, nullptr);
}

void CpSatSession::stop() const { cp_sat_session_stop(handle_.get()); }

std::expected<std::string, CpSatSession::Answer> CpSatSession::encode_model(
    const CpModelProto& model) {
  try {
    std::string bytes;
    if (!model.SerializeToString(&bytes)) {
      return failed_before_solving({"the model does not encode"});
    }
    // The native call takes lengths as int32_t, so a larger size would not survive the cast made
    // there.
    if (bytes.size() > INT32_MAX) return std::unexpected(oversized_message("the model message"));
    return bytes;
  } catch (const std::exception& error) {
    return failed_before_solving(session_failure("cannot encode the model", error));
  }
}

CpSatSession::Answer CpSatSession::run_native_solve(const std::string& model,
                                                    const SatParameters& parameters,
                                                    std::optional<RunInstant> deadline,
                                                    void* user_data,
                                                    SolutionFunction solution_function) const {
  std::string parameter_bytes;
  try {
    // The time left is read here, after the model was encoded, so encoding the model counts
    // against the deadline.
    if (!parameters_until(parameters, deadline).SerializeToString(&parameter_bytes)) {
      return std::unexpected(SolveFailure{"the parameters do not encode"});
    }
  } catch (const std::exception& error) {
    return std::unexpected(session_failure("cannot encode the parameters", error));
  }
  if (parameter_bytes.size() > INT32_MAX) return oversized_message("the parameter message");
  uint64_t length = 0;
  uint8_t* buffer = cp_sat_session_solve(
      handle_.get(), reinterpret_cast<const uint8_t*>(model.data()),
      static_cast<int32_t>(model.size()), reinterpret_cast<const uint8_t*>(parameter_bytes.data()),
      static_cast<int32_t>(parameter_bytes.size()), user_data, solution_function, &length);
  if (buffer == nullptr) return std::unexpected(SolveFailure{"the native solve gave no response"});
  CpSolverResponse response;
  bool decoded = false;
  try {
    // ParseFromArray takes an int, so the length is tested before the cast. The buffer came from
    // malloc and belongs to this function, which frees it on both the throwing and the normal
    // path.
    decoded = length <= INT_MAX && response.ParseFromArray(buffer, static_cast<int>(length));
  } catch (const std::exception& error) {
    std::free(buffer);
    return std::unexpected(session_failure("cannot decode the final response", error));
  }
  std::free(buffer);
  if (!decoded) return std::unexpected(SolveFailure{"the final response does not decode"});
  // UNKNOWN alone is an ordinary answer. With the prefix it becomes a failure, so "internal solver
  // failure: no memory" yields the cause "no memory".
  const bool internal_failure =
      response.status() == UNKNOWN && response.solution_info().starts_with(kInternalFailurePrefix);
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

// False makes forward_solution drop this one solution while the search goes on.
bool CpSatSession::decode_solution(const uint8_t* bytes, uint64_t len, CpSolverResponse& response) {
  return len <= INT_MAX && response.ParseFromArray(bytes, static_cast<int>(len));
}

}  // namespace tessaryn::cp_sat
