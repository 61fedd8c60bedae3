#pragma once

#include <chrono>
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
#include "cp_sat/src/time/run_instant.hpp"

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
  using Answer = std::expected<CpSolverResponse, SolveFailure>;

  // A native session that cannot be created is a fatal internal error.
  CpSatSession();

  // Solves and returns the final response; intermediate solutions are not reported. A model
  // the engine refuses is a MODEL_INVALID response with its reason. With a deadline the solve
  // ends by then, or by the parameters' max_time_in_seconds from the call when that comes
  // first: the time left to it is the limit the native solve gets, read just before the call.
  Answer solve(const CpModelProto& model, const SatParameters& parameters,
               std::optional<RunInstant> deadline = std::nullopt) const;

  // Solves, calling `callback` with every improving solution, one at a time, on any of the
  // solve's threads. When the callback throws, the search is stopped, later solutions are
  // skipped, and the solve fails with the callback's failure once the native solve has returned.
  template <class Callback>
  requires std::invocable<Callback&, const CpSolverResponse&> Answer
  solve_with_callback(const CpModelProto& model, const SatParameters& parameters,
                      Callback&& callback, std::optional<RunInstant> deadline = std::nullopt)
  const;
  // The same, taking the model: its arena is freed once it is encoded, before the search.
  template <class Callback>
  requires std::invocable<Callback&, const CpSolverResponse&> Answer
  solve_with_callback(ArenaModel&& model, const SatParameters& parameters, Callback&& callback,
                      std::optional<RunInstant> deadline = std::nullopt)
  const;

  // Ends the running solve soon, or keeps the next one from starting; any thread.
  void stop() const;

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

  // The model as the native solve takes it, or the answer when it cannot be passed: a
  // refusal of a message too large, a failure when it does not encode.
  static std::expected<std::string, Answer> encode_model(const CpModelProto& model);
  // Runs the native solve on the encoded model and decodes its response; the parameters are
  // encoded at the call, with the time left to the deadline.
  Answer run_native_solve(const std::string& model, const SatParameters& parameters,
                          std::optional<RunInstant> deadline, void* user_data,
                          SolutionFunction solution_function) const;
  template <class Callback>
  Answer solve_encoded(const std::string& model, const SatParameters& parameters,
                       std::optional<RunInstant> deadline, Callback& callback) const;
  // The intermediate response in the bytes, or nothing when they do not decode.
  static bool decode_solution(const uint8_t* bytes, uint64_t len, CpSolverResponse& response);
  // The text of the exception being handled.
  static SolveFailure callback_failure(const std::exception_ptr& failure);

  std::shared_ptr<void> handle_;
};

template <class Callback>
CpSatSession::Answer CpSatSession::solve_encoded(const std::string& model,
                                                 const SatParameters& parameters,
                                                 std::optional<RunInstant> deadline,
                                                 Callback& callback) const {
  SolveCallbackState<Callback> state{&callback, handle_.get(), std::nullopt};
  Answer response =
      run_native_solve(model, parameters, deadline, &state, &forward_solution<Callback>);
  if (state.failure) return std::unexpected(std::move(*state.failure));
  return response;
}

template <class Callback>
requires std::invocable<Callback&, const CpSolverResponse&> CpSatSession::Answer
CpSatSession::solve_with_callback(const CpModelProto& model, const SatParameters& parameters,
                                  Callback&& callback, std::optional<RunInstant> deadline)
const {
  std::expected<std::string, Answer> encoded = encode_model(model);
  if (!encoded) return std::move(encoded.error());
  return solve_encoded(*encoded, parameters, deadline, callback);
}

template <class Callback>
requires std::invocable<Callback&, const CpSolverResponse&> CpSatSession::Answer
CpSatSession::solve_with_callback(ArenaModel&& model, const SatParameters& parameters,
                                  Callback&& callback, std::optional<RunInstant> deadline)
const {
  std::expected<std::string, Answer> encoded = encode_model(*model.model);
  { const ArenaModel freed = std::move(model); }
  if (!encoded) return std::move(encoded.error());
  return solve_encoded(*encoded, parameters, deadline, callback);
}

template <class Callback>
void CpSatSession::forward_solution(void* user_data, const uint8_t* bytes, uint64_t len) {
  auto& state = *static_cast<SolveCallbackState<Callback>*>(user_data);
  if (state.failure) return;  // after a failure every later solution is skipped
  // The native solve calls this; no exception may cross back into it.
  try {
    CpSolverResponse response;
    if (!decode_solution(bytes, len, response)) return;
    (*state.callback)(std::as_const(response));
  } catch (...) {
    state.failure = callback_failure(std::current_exception());
    cp_sat_session_stop(state.native_session);
  }
}

}  // namespace tessaryn::cp_sat
