#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/src/context.hpp"
#include "json/src/error.hpp"
#include "json/src/key_order.hpp"
#include "json/src/record_table.hpp"
#include "json/src/value.hpp"
#include "json/src/writer.hpp"

namespace tessaryn::json {

// The kind a tagged value names, and what is left of the value without its tag.
struct TagSplit {
  std::size_t kind = 0;
  RecordSource rest = {};
};

// A tagged union of kinds, each a record with a table of its own. T is a std::variant (or
// derives from one) whose alternatives are the kind types, each kind type once.
//
// Object form: the members are walked in the context's key order; the member whose key is
// the tag ("kind" or "type") names the kind at once (its value a string matched exactly;
// "unknown variant" else; "invalid type: ..., expected variant identifier" for a non-string;
// a second tag member "duplicate field"); every other member is kept unread, so the tag may
// stand anywhere. No tag: "missing field `kind`". The kept members are then read by the
// kind's table. Array form: the first element is the tag, the rest are the kind's fields by
// position; an empty array is "missing field". Any other value: "invalid type: ..., expected
// internally tagged enum {name}". Writing puts the tag first, then the kind's fields.
template <class T>
class TaggedUnion {
 public:
  TaggedUnion(std::string name, std::string tag_key)
      : name_(std::move(name)),
        tag_key_(std::move(tag_key)),
        description_("internally tagged enum " + name_) {}

  // A kind with fields; `type_name` names it in length errors ("struct variant
  // {name}::{type_name} with N elements").
  template <class Kind>
  TaggedUnion&& record(std::string tag, std::string_view type_name,
                       std::vector<Field<Kind>> fields) && {
    add<Kind>(std::move(tag), type_name, std::move(fields));
    return std::move(*this);
  }
  template <class Kind>
  TaggedUnion& record(std::string tag, std::string_view type_name,
                      std::vector<Field<Kind>> fields) & {
    add<Kind>(std::move(tag), type_name, std::move(fields));
    return *this;
  }

  // A kind without fields: other members of the object are ignored; in the array form no
  // element may follow the tag.
  template <class Kind>
  TaggedUnion&& unit(std::string tag) && {
    add<Kind>(std::move(tag), "", {});
    return std::move(*this);
  }
  template <class Kind>
  TaggedUnion& unit(std::string tag) & {
    add<Kind>(std::move(tag), "", {});
    return *this;
  }

  // On the event road (Context::event()), also take an unsigned integer tag as the kind's
  // position in declaration order.
  TaggedUnion&& accept_index_tags() && {
    accept_index_tags_ = true;
    return std::move(*this);
  }

  const std::string& description() const { return description_; }
  std::span<const std::string> tags() const { return tags_; }

  // The kind whose tag is exactly `text`, or "unknown variant".
  Result<std::size_t> match_tag(std::string_view text,
                                std::optional<std::size_t> offset = std::nullopt) const {
    for (std::size_t i = 0; i < tags_.size(); ++i) {
      if (tags_[i] == text) return i;
    }
    return std::unexpected(Error::unknown_variant(text, tags_, offset));
  }

  // The tag's value read as a kind.
  Result<std::size_t> read_tag(const Value& tag, const Context& context) const {
    if (tag.kind() == Kind::string) {
      std::optional<std::size_t> at;
      if (tag.end_offset() != Value::kNoOffset) at = tag.end_offset();
      return match_tag(tag.as_string(), at);
    }
    if (accept_index_tags_ && context.event_forms && tag.kind() == Kind::unsigned_integer) {
      if (tag.as_unsigned() < kinds_.size()) return static_cast<std::size_t>(tag.as_unsigned());
      return std::unexpected(
          Error::invalid_value(tag, "variant index 0 <= i < " + std::to_string(kinds_.size())));
    }
    return std::unexpected(Error::invalid_type(tag, "variant identifier"));
  }

  // The first step of reading: the kind, and the rest of the value unread.
  Result<TagSplit> split(const Value& value, const Context& context) const {
    if (value.kind() == Kind::object) {
      std::optional<std::size_t> kind;
      RecordSource rest{.whole = &value, .is_array = false};
      for (const Member* member : ordered_members(value, context.key_order)) {
        if (member->key != tag_key_) {
          rest.members.push_back(member);
          continue;
        }
        if (kind) {
          std::optional<std::size_t> at;
          if (member->key_end != Value::kNoOffset) at = member->key_end;
          return std::unexpected(Error::duplicate_field(tag_key_, at));
        }
        auto read = read_tag(member->value, context);
        if (!read) return std::unexpected(std::move(read.error()));
        kind = *read;
      }
      if (!kind) return std::unexpected(Error::missing_field(tag_key_, value));
      return TagSplit{.kind = *kind, .rest = std::move(rest)};
    }
    if (value.kind() == Kind::array) {
      if (value.elements().empty()) return std::unexpected(Error::missing_field(tag_key_, value));
      auto kind = read_tag(value.elements().front(), context);
      if (!kind) return std::unexpected(std::move(kind.error()));
      return TagSplit{.kind = *kind, .rest = RecordSource::of_array(value, 1)};
    }
    return std::unexpected(Error::invalid_type(value, description_));
  }

  // The second step: the kind's fields from the rest. Nested values are read as buffered
  // content, whose surplus elements are counted "in sequence".
  Result<T> read_kind(const TagSplit& split, const Context& context) const {
    Context body = context;
    body.surplus = Surplus::in_sequence;
    return kinds_[split.kind].read(split.rest, body);
  }

  Result<T> read(const Value& value, const Context& context = Context::stored()) const {
    auto tagged = split(value, context);
    if (!tagged) return std::unexpected(std::move(tagged.error()));
    return read_kind(*tagged, context);
  }
  Result<T> operator()(const Value& value, const Context& context) const {
    return read(value, context);
  }

  void write(Writer& writer, const T& value) const {
    writer.begin_object();
    for (std::size_t i = 0; i < kinds_.size(); ++i) {
      if (kinds_[i].write_members(writer, value, tag_key_, tags_[i])) break;
    }
    writer.end_object();
  }

 private:
  struct KindEntry {
    std::function<Result<T>(const RecordSource&, const Context&)> read;
    // Writes the tag and the fields when `value` holds this kind.
    std::function<bool(Writer&, const T&, std::string_view, std::string_view)> write_members;
  };

  template <class Kind>
  void add(std::string tag, std::string_view type_name, std::vector<Field<Kind>> fields) {
    auto table = std::make_shared<const RecordTable<Kind>>(RecordTable<Kind>::described(
        "struct variant " + name_ + "::" + std::string(type_name), std::move(fields)));
    tags_.push_back(std::move(tag));
    kinds_.push_back(
        KindEntry{.read = [table](const RecordSource& rest, const Context& context) -> Result<T> {
                    auto kind = table->read_source(rest, context);
                    if (!kind) return std::unexpected(std::move(kind.error()));
                    return T(std::move(*kind));
                  },
                  .write_members =
                      [table](Writer& writer, const T& value, std::string_view tag_key,
                              std::string_view tag) {
                        const Kind* kind = std::get_if<Kind>(&value);
                        if (kind == nullptr) return false;
                        writer.key(tag_key).string(tag);
                        table->write_members(writer, *kind);
                        return true;
                      }});
  }

  std::string name_;
  std::string tag_key_;
  std::string description_;
  std::vector<std::string> tags_;
  std::vector<KindEntry> kinds_;
  bool accept_index_tags_ = false;
};

}  // namespace tessaryn::json
