#pragma once

#include <memory>
#include <utility>

#include <google/protobuf/arena.h>

#include "cp_sat/proto/cp_model.pb.h"

namespace tessaryn::cp_sat {

// A model on an arena of its own: a large one (millions of messages) is freed at once with its
// arena, where freeing it message by message takes a fifth of a second. A moved-from one holds
// no model.
struct ArenaModel {
  ArenaModel()
      : arena(std::make_unique<google::protobuf::Arena>()),
        model(google::protobuf::Arena::CreateMessage<CpModelProto>(arena.get())) {}
  ArenaModel(ArenaModel&& other) noexcept
      : arena(std::move(other.arena)), model(std::exchange(other.model, nullptr)) {}
  ArenaModel& operator=(ArenaModel&& other) noexcept {
    arena = std::move(other.arena);
    model = std::exchange(other.model, nullptr);
    return *this;
  }

  std::unique_ptr<google::protobuf::Arena> arena;
  CpModelProto* model;  // on the arena
};

}  // namespace tessaryn::cp_sat
