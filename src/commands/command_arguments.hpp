#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "json/src/context.hpp"
#include "json/src/value.hpp"
#include "json/src/value_readers.hpp"
#include "src/commands/invocation.hpp"

namespace tessaryn::app {

// The arguments of one call, read by key. A failure is the call's rejection text:
// "invalid args `K` for command `C`: " and the reason.
class CommandArguments {
 public:
  CommandArguments(std::string_view command, const Payload& payload)
      : command_(command), payload_(payload) {}

  std::string_view command() const { return command_; }

  // The value under `key` read by `reader`; absent: "command C missing required key K".
  template <class R>
  std::expected<json::read_type_t<R>, std::string> required(std::string_view key,
                                                            const R& reader) const {
    auto found = lookup(key);
    if (!found) return std::unexpected(std::move(found.error()));
    if (*found == nullptr) {
      return std::unexpected(rejection(
          key, "command " + std::string(command_) + " missing required key " + std::string(key)));
    }
    return read(key, **found, reader);
  }

  // None when `key` is absent or null; else the value read by `reader`.
  template <class R>
  std::expected<std::optional<json::read_type_t<R>>, std::string> optional(std::string_view key,
                                                                           const R& reader) const {
    using Value = json::read_type_t<R>;
    auto found = lookup(key);
    if (!found) return std::unexpected(std::move(found.error()));
    if (*found == nullptr || (*found)->is_null()) return std::optional<Value>();
    auto value = read(key, **found, reader);
    if (!value) return std::unexpected(std::move(value.error()));
    return std::optional<Value>(std::move(*value));
  }

  // "invalid args `K` for command `C`: {reason}".
  std::string rejection(std::string_view key, std::string_view reason) const;

 private:
  // The value under `key`, nullptr when absent; fails for a payload of raw bytes.
  std::expected<const json::Value*, std::string> lookup(std::string_view key) const;

  template <class R>
  std::expected<json::read_type_t<R>, std::string> read(std::string_view key,
                                                        const json::Value& value,
                                                        const R& reader) const {
    auto read = json::read_with(reader, value, json::Context::ipc());
    if (!read) return std::unexpected(rejection(key, read.error().message));
    return std::move(*read);
  }

  std::string_view command_;
  const Payload& payload_;
};

// One argument of a handler's reading order.
template <class R>
struct Required {
  using value_type = json::read_type_t<R>;
  std::string_view key;
  R reader;
  auto read_from(const CommandArguments& arguments) const {
    return arguments.required(key, reader);
  }
};
template <class R>
Required(std::string_view, R) -> Required<R>;

template <class R>
struct Optional {
  using value_type = std::optional<json::read_type_t<R>>;
  std::string_view key;
  R reader;
  auto read_from(const CommandArguments& arguments) const {
    return arguments.optional(key, reader);
  }
};
template <class R>
Optional(std::string_view, R) -> Optional<R>;

// Reads the arguments in the order given; the first failure is the result and later
// arguments are not read.
template <class... Specs>
std::expected<std::tuple<typename Specs::value_type...>, std::string> read_arguments(
    const CommandArguments& arguments, const Specs&... specs) {
  std::tuple<std::optional<typename Specs::value_type>...> slots;
  std::optional<std::string> failure;
  auto read_one = [&](const auto& spec, auto& slot) {
    if (failure) return;
    auto value = spec.read_from(arguments);
    if (!value) {
      failure = std::move(value.error());
    } else {
      slot = std::move(*value);
    }
  };
  auto specs_tuple = std::forward_as_tuple(specs...);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (read_one(std::get<I>(specs_tuple), std::get<I>(slots)), ...);
  }
  (std::index_sequence_for<Specs...>{});
  if (failure) return std::unexpected(std::move(*failure));
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    return std::tuple<typename Specs::value_type...>(std::move(*std::get<I>(slots))...);
  }
  (std::index_sequence_for<Specs...>{});
}

}  // namespace tessaryn::app
