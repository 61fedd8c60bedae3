#pragma once

#include <google/protobuf/repeated_field.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace tessaryn::cp_sat {

// A list that keeps its first N elements inline and moves to a heap buffer beyond that. The
// heap buffer is a protobuf field so that a finished list can be handed to a message without
// copying.
template <class T, std::size_t N>
class InlineList {
 public:
  std::size_t size() const { return on_heap_ ? static_cast<std::size_t>(heap_.size()) : size_; }

  std::span<const T> view() const {
    return on_heap_ ? std::span<const T>(heap_.data(), heap_.size())
                    : std::span<const T>(inline_.data(), size_);
  }
  std::span<T> mutable_view() {
    return on_heap_ ? std::span<T>(heap_.mutable_data(), heap_.size())
                    : std::span<T>(inline_.data(), size_);
  }

  void push_back(T value) {
    if (!on_heap_ && size_ < N) {
      inline_[size_++] = value;
      return;
    }
    if (!on_heap_) move_to_heap(size_ + 1);
    heap_.Add(value);
  }

  void append(std::span<const T> values) {
    if (!on_heap_ && size_ + values.size() <= N) {
      for (T value : values) inline_[size_++] = value;
      return;
    }
    if (!on_heap_) move_to_heap(size_ + values.size());
    heap_.Reserve(static_cast<int>(heap_.size() + values.size()));
    for (T value : values) heap_.Add(value);
  }

  // Replaces the contents of `out` with this list, leaving this list empty.
  void move_into(google::protobuf::RepeatedField<T>* out) {
    if (on_heap_) {
      out->Swap(&heap_);
      heap_.Clear();
      on_heap_ = false;
    } else {
      out->Clear();
      out->Add(inline_.begin(), inline_.begin() + size_);
    }
    size_ = 0;
  }

 private:
  void move_to_heap(std::size_t capacity) {
    heap_.Reserve(static_cast<int>(capacity));
    heap_.Add(inline_.begin(), inline_.begin() + size_);
    on_heap_ = true;
  }

  std::array<T, N> inline_{};
  std::size_t size_ = 0;  // element count while the list is inline
  bool on_heap_ = false;
  google::protobuf::RepeatedField<T> heap_;
};

}  // namespace tessaryn::cp_sat
