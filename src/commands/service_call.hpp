#pragma once

#include <expected>
#include <functional>
#include <tuple>
#include <type_traits>

#include "application/src/service/school_service.hpp"
#include "src/commands/argument_values.hpp"
#include "src/commands/command_arguments.hpp"
#include "src/commands/error_objects.hpp"
#include "src/commands/invocation.hpp"
#include "src/payloads/history_payloads.hpp"
#include "src/payloads/roster_entry_payloads.hpp"
#include "src/payloads/roster_payloads.hpp"
#include "src/payloads/school_view_payload.hpp"
#include "src/payloads/validation_payloads.hpp"
#include "src/state/app_state.hpp"

namespace tessaryn::app {

template <class T>
inline constexpr bool kIsExpected = false;
template <class T, class E>
inline constexpr bool kIsExpected<std::expected<T, E>> = true;

// The handler of a school command: reads the arguments in the order given, calls the one
// service operation with them, and resolves with `encode(result)` (JSON null for an operation
// without a result) or rejects with the error object. A bad argument rejects before anything
// runs.
template <class Operation, class Encode, class... Specs>
void answer_service_call(const AppState& state, Invocation& call, Operation operation,
                         Encode encode, const Specs&... specs) {
  const CommandArguments arguments(call.command, call.payload);
  auto values = read_arguments(arguments, specs...);
  if (!values) {
    call.reply.reject_text(values.error());
    return;
  }
  auto result = std::apply(
      [&](const auto&... value) { return std::invoke(operation, *state.service, value...); },
      *values);
  if (!result) {
    call.reply.reject(service_error_object(result.error()));
    return;
  }
  if constexpr (std::is_void_v<typename decltype(result)::value_type>) {
    call.reply.resolve("null");
  } else if constexpr (kIsExpected<decltype(encode(*result))>) {
    // An encoder that can refuse (an instant without a text form) rejects with its message.
    auto text = encode(*result);
    if (text) {
      call.reply.resolve(std::move(*text));
    } else {
      call.reply.reject_text(text.error());
    }
  } else {
    call.reply.resolve(encode(*result));
  }
}

}  // namespace tessaryn::app
