#include "cp_sat/src/ffi/native_session.h"

#include <chrono>
#include <climits>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include <google/protobuf/arena.h>

#include "concurrency/src/thread_safety.hpp"
#include "cp_sat/src/engine/clasp_arguments.hpp"
#include "cp_sat/src/engine/engine.hpp"
#include "cp_sat/src/engine/engine_common.hpp"
#include "cp_sat/src/engine/solution_callback.hpp"
#include "cp_sat/src/engine/solution_response.hpp"

namespace tessaryn::cp_sat {
namespace {

using SolutionFunction = void (*)(void* user_data, const uint8_t* bytes, uint64_t len);

// Hands every solution of the engine to a plain function as serialised bytes.
class CallbackForwarder final : public engine::SolutionCallback {
 public:
  CallbackForwarder(void* user_data, SolutionFunction solution_function)
      : user_data_(user_data), solution_function_(solution_function) {}

  void on_solution(const CpSolverResponse& response) override {
    std::string bytes;
    if (!response.SerializeToString(&bytes)) return;  // beyond 2^31 - 1 bytes: skipped
    solution_function_(user_data_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }

 private:
  void* user_data_;
  SolutionFunction solution_function_;
};

struct NativeSession {
  // Made with the session, released with it; stopped from any thread.
  std::unique_ptr<engine::Engine> engine;
  // Held while a solve runs: a second solve at the same time is refused before it touches the
  // parameters, the callback or the forwarder.
  concurrency::Mutex solving;
  // The forwarder of the latest solve that had a solution function.
  std::unique_ptr<CallbackForwarder> forwarder GUARDED_BY(solving);
};

CpSolverResponse invalid_input(const char* what) {
  CpSolverResponse response;
  response.set_status(MODEL_INVALID);
  response.set_solution_info(what);
  return response;
}

bool parse(google::protobuf::Message& message, const uint8_t* bytes, int32_t length) {
  if (length < 0 || (bytes == nullptr && length > 0)) return false;
  return message.ParseFromArray(bytes, length);
}

// Parses the model onto a first arena and copies it to `model`'s: reading grows each repeated
// field step by step, and an arena keeps every step, while a copy takes each at its size (on
// the largest models 73 MB instead of 91 MB for the whole solve).
bool read_compactly(CpModelProto& model, const uint8_t* bytes, int32_t length) {
  google::protobuf::Arena reading;
  CpModelProto& read = *google::protobuf::Arena::CreateMessage<CpModelProto>(&reading);
  if (!parse(read, bytes, length)) return false;
  model.CopyFrom(read);
  return true;
}

uint8_t* serialise(const CpSolverResponse& response, uint64_t* out_len) {
  const std::size_t size = response.ByteSizeLong();
  if (size > static_cast<std::size_t>(INT32_MAX)) {
    CpSolverResponse refusal;
    refusal.set_status(UNKNOWN);
    refusal.set_solution_info("the response of " + std::to_string(size) +
                              " bytes is larger than 2^31 - 1 bytes");
    return serialise(refusal, out_len);
  }
  // malloc(0) may return null, which the caller would read as a failure.
  auto* buffer = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
  if (buffer == nullptr) return nullptr;
  response.SerializeWithCachedSizesToArray(buffer);
  *out_len = size;
  return buffer;
}

// The response of a solve that ended in an exception, or null (*out_len 0) when even that cannot
// be allocated.
uint8_t* serialise_failure(const char* what, uint64_t* out_len) noexcept {
  try {
    return serialise(engine::internal_failure_response(what, 0), out_len);
  } catch (...) {
    *out_len = 0;
    return nullptr;
  }
}

}  // namespace
}  // namespace tessaryn::cp_sat

using tessaryn::cp_sat::NativeSession;

extern "C" void* cp_sat_session_create(void) {
  try {
    auto engine = tessaryn::cp_sat::engine::Engine::create();
    if (engine == nullptr) return nullptr;
    auto* native = new NativeSession;
    native->engine = std::move(engine);
    return native;
  } catch (...) {
    return nullptr;
  }
}

extern "C" void cp_sat_session_free(void* session) { delete static_cast<NativeSession*>(session); }

extern "C" uint8_t* cp_sat_session_solve(void* session, const uint8_t* model, int32_t model_len,
                                         const uint8_t* params, int32_t params_len, void* user_data,
                                         void (*solution_fn)(void*, const uint8_t*, uint64_t),
                                         uint64_t* out_len) {
  using namespace tessaryn::cp_sat;
  // A time limit and the wall time count from the call, the model's parsing included.
  const auto asked_at = std::chrono::steady_clock::now();
  if (out_len == nullptr) return nullptr;
  *out_len = 0;
  if (session == nullptr) return nullptr;
  try {
    auto& native = *static_cast<NativeSession*>(session);
    if (!native.solving.try_lock()) {
      return serialise(invalid_input("another solve is running on this session"), out_len);
    }
    const tessaryn::concurrency::MutexLock claim(native.solving, std::adopt_lock);
    // A stop that came while the model was encoded keeps it from being read.
    if (native.engine->stop_requested()) {
      return serialise(engine::stopped_before_search_response(0), out_len);
    }
    // On an arena a large model reads faster and is freed at once.
    google::protobuf::Arena arena;
    CpModelProto& model_message = *google::protobuf::Arena::CreateMessage<CpModelProto>(&arena);
    if (!read_compactly(model_message, model, model_len)) {
      return serialise(invalid_input("the model bytes do not parse as a CpModelProto"), out_len);
    }
    SatParameters parameters;
    if (!parse(parameters, params, params_len)) {
      return serialise(invalid_input("the parameter bytes do not parse as SatParameters"), out_len);
    }
    native.engine->set_parameters(parameters);
    // Only this solve's function is called: a solve without one calls none.
    if (solution_fn != nullptr) {
      native.forwarder = std::make_unique<CallbackForwarder>(user_data, solution_fn);
      native.engine->set_solution_callback(native.forwarder.get());
    } else {
      native.engine->set_solution_callback(nullptr);
    }
    return serialise(
        native.engine->solve(model_message, engine::deadline_after(parameters, asked_at), asked_at),
        out_len);
  } catch (const std::exception& error) {
    return serialise_failure(error.what(), out_len);
  } catch (...) {
    return serialise_failure("an exception of unknown type", out_len);
  }
}

extern "C" void cp_sat_session_stop(void* session) {
  if (session == nullptr) return;
  static_cast<NativeSession*>(session)->engine->stop_search();
}
