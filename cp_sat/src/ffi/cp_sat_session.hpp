#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "cp_sat/proto/cp_model.pb.h"
#include "cp_sat/proto/sat_parameters.pb.h"
#include "cp_sat/src/ffi/native_session.h"
#include "cp_sat/src/model/arena_model.hpp"

namespace tessaryn::cp_sat {

// Why a solve has no response to give: the native solve returned none, the engine failed
// inside, or the solution callback failed.
struct SolveFailure {
  std::string cause;
  friend bool operator==(const SolveFailure&, const SolveFailure&) = default;
};

// How the engine marks an UNKNOWN response of a solve it could not carry out.
inline constexpr std::string_view kInternalFailurePrefix = "internal solver failure: ";

// One solver session over the native functions. Copies share the same native session, which
// is released with the last copy; a copy held by another thread can stop a running solve.
// A session serves one solve.
class CpSatSession {
 public:
  // A native session that cannot be created is a fatal internal error.
  CpSatSession();

  // Solves and returns the final response; intermediate solutions are not reported. A model
  // the engine refuses is a MODEL_INVALID response with its reason.
  std::expected<CpSolverResponse, SolveFailure> solve(const CpModelProto& model,
                                                      const SatParameters& parameters) const;

  // Solves, calling `callback` with every improving solution, one at a time, on any of the
  // solve's threads. When the callback throws, the search is stopped, later solutions are
  // skipped, and the solve fails with the callback's failure once the native solve has returned.
  template <class Callback>
  requires std::invocable<Callback&, const CpSolverResponse&>
  std::expected<CpSolverResponse, SolveFailure> solve_with_callback(
      const CpModelProto& model, const SatParameters& parameters, Callback&& callback) const;
  // The same, taking the model: its arena is freed once it is encoded, before the search.
  template <class Callback>
  requires std::invocable<Callback&, const CpSolverResponse&>
  std::expected<CpSolverResponse, SolveFailure> solve_with_callback(
      ArenaModel&& model, const SatParameters& parameters, Callback&& callback) const;

  // Ends the running solve soon, or keeps the next one from starting; any thread.
  void stop() const;

  void* native_handle() const { return handle_.get(); }

 private:
  using SolutionFunction = void (*)(void* user_data, const uint8_t* bytes, uint64_t len);

  template <class Callback>
  struct SolveCallbackState {
    Callback* callback;
    void* native_session;
    std::optional<SolveFailure> failure;
  };

  template <class Callback>
  static void forward_solution(void* user_data, const uint8_t* bytes, uint64_t len);

  // The two messages as the native solve takes them.
  struct EncodedMessages {
    std::string model;
    std::string parameters;
  };
  // The encoded messages, or the response that refuses messages too large to pass.
  static std::expected<EncodedMessages, CpSolverResponse> encode(const CpModelProto& model,
                                                                 const SatParameters& parameters);
  // Runs the native solve on encoded messages and decodes its response.
  std::expected<CpSolverResponse, SolveFailure> run_native_solve(
      const EncodedMessages& messages, void* user_data, SolutionFunction solution_function) const;
  template <class Callback>
  std::expected<CpSolverResponse, SolveFailure> solve_encoded(const EncodedMessages& messages,
                                                              Callback& callback) const;
  // The intermediate response in the bytes, or nothing when they do not decode.
  static bool decode_solution(const uint8_t* bytes, uint64_t len, CpSolverResponse& response);
  // The text of the exception being handled.
  static SolveFailure callback_failure(const std::exception_ptr& failure);

  std::shared_ptr<void> handle_;
};

template <class Callback>
std::expected<CpSolverResponse, SolveFailure> CpSatSession::solve_encoded(
    const EncodedMessages& messages, Callback& callback) const {
  SolveCallbackState<Callback> state{&callback, handle_.get(), std::nullopt};
  auto response = run_native_solve(messages, &state, &forward_solution<Callback>);
  if (state.failure) return std::unexpected(std::move(*state.failure));
  return response;
}

template <class Callback>
requires std::invocable<Callback&, const CpSolverResponse&>
std::expected<CpSolverResponse, SolveFailure> CpSatSession::solve_with_callback(
    const CpModelProto& model, const SatParameters& parameters, Callback&& callback) const {
  auto messages = encode(model, parameters);
  if (!messages) return std::move(messages.error());
  return solve_encoded(*messages, callback);
}

template <class Callback>
requires std::invocable<Callback&, const CpSolverResponse&>
std::expected<CpSolverResponse, SolveFailure> CpSatSession::solve_with_callback(
    ArenaModel&& model, const SatParameters& parameters, Callback&& callback) const {
  auto messages = encode(*model.model, parameters);
  { const ArenaModel freed = std::move(model); }
  if (!messages) return std::move(messages.error());
  return solve_encoded(*messages, callback);
}

template <class Callback>
void CpSatSession::forward_solution(void* user_data, const uint8_t* bytes, uint64_t len) {
  auto& state = *static_cast<SolveCallbackState<Callback>*>(user_data);
  if (state.failure) return;  // after a failure every later solution is skipped
  CpSolverResponse response;
  if (!decode_solution(bytes, len, response)) return;
  // The native solve calls this; no exception may cross back into it.
  try {
    (*state.callback)(std::as_const(response));
  } catch (...) {
    state.failure = callback_failure(std::current_exception());
    cp_sat_session_stop(state.native_session);
  }
}

}  // namespace tessaryn::cp_sat
