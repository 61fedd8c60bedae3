#pragma once

#include <string>
#include <utility>

#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/tagged_union.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::persistence {

// The stored form of a domain type that holds its kinds in a `value` variant (block patterns,
// roster pins, group members): a tagged union over that variant, read into and written from
// the wrapping type.
template <class W>
class TaggedRecord {
 public:
  using Kinds = decltype(W::value);

  explicit TaggedRecord(json::TaggedUnion<Kinds> kinds) : kinds_(std::move(kinds)) {}

  const std::string& description() const { return kinds_.description(); }

  json::Result<W> read(const json::Value& value,
                       const json::Context& context = json::Context::stored()) const {
    auto kind = kinds_.read(value, context);
    if (!kind) return std::unexpected(std::move(kind.error()));
    return W{std::move(*kind)};
  }
  json::Result<W> operator()(const json::Value& value, const json::Context& context) const {
    return read(value, context);
  }

  void write(json::Writer& writer, const W& record) const { kinds_.write(writer, record.value); }

 private:
  json::TaggedUnion<Kinds> kinds_;
};

}  // namespace tessaryn::persistence
