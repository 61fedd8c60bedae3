/*
 * Turns an earlier roster into solver hints by looking up, for each of its sessions, the model
 * variables that stand for the same choice. Lessons, elective blocks, on-call duties and
 * complementary activities are handled in turn, and no part depends on another. The lesson and
 * elective lookups hold pointers into the TimetableVars, which must stay unchanged during the
 * call. Only the value 1 is hinted; a variable with no counterpart in the roster gets no hint
 * rather than a 0.
 */
#include "optimizer/src/run/seed_hints.hpp"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "optimizer/src/input/rostering_slot_conversion.hpp"

namespace tessaryn::optimizer {
namespace {

// The key has no room, so placements that differ only in room fall under one key and
// choose_candidate picks among them.
struct LessonKey {
  InputSlot slot;
  EntityId class_group_id;
  EntityId subject_id;
  EntityId teacher_id;
  friend bool operator==(const LessonKey&, const LessonKey&) = default;
};

struct LessonKeyHash {
  std::size_t operator()(const LessonKey& key) const noexcept {
    std::size_t seed = InputSlotHash{}(key.slot);
    for (const EntityId* id : {&key.class_group_id, &key.subject_id, &key.teacher_id}) {
      seed = hash_combine(seed, std::hash<EntityId>{}(*id));
    }
    return seed;
  }
};

// The specific room of the session, else the pool, else the first candidate.
template <class Placement>
const Placement* choose_candidate(const std::vector<const Placement*>& candidates,
                                  const EntityId& room) {
  if (candidates.empty()) return nullptr;
  for (const Placement* candidate : candidates) {
    if (candidate->room.room_id == room) return candidate;
  }
  // Reached when the old room is not among the candidates; the slot and teacher are still worth a
  // hint.
  for (const Placement* candidate : candidates) {
    if (candidate->room.is_pool()) return candidate;
  }
  return candidates.front();
}

// The result points into `literals`, so it holds only while that vector is unchanged; null means
// the slot is not in it.
const SlotLiteral* first_at(const std::vector<SlotLiteral>& literals, const InputSlot& slot) {
  const auto found = std::ranges::find(literals, slot, &SlotLiteral::slot);
  return found == literals.end() ? nullptr : &*found;
}

}  // namespace

void seed_hints_from_roster(cp_sat::ModelBuilder& model, const TimetableVars& vars,
                            const roster::RosterSolution& roster) {
  std::unordered_map<LessonKey, std::vector<const LessonPlacement*>, LessonKeyHash> candidates;
  for (const LessonPlacement& p : vars.lesson_placements) {
    candidates[{p.slot, p.class_group_id, p.subject_id, p.teacher_id}].push_back(&p);
  }
  for (const roster::RosteredAssignment& lesson : roster.assignments) {
    const auto found = candidates.find(
        {input_slot(lesson.slot), lesson.class_group_id, lesson.subject_id, lesson.teacher_id});
    // A lesson whose slot, group, subject or teacher no longer matches is skipped alone; the
    // others still give hints.
    if (found == candidates.end()) continue;
    // One placement is hinted per lesson: with two rooms open, hinting both would suggest holding
    // the lesson twice.
    if (const LessonPlacement* chosen = choose_candidate(found->second, lesson.room_id)) {
      model.add_hint(chosen->literal, 1);
    }
  }

  std::unordered_map<EntityId, const ElectiveBlockVars*> blocks;
  for (const ElectiveBlockVars& block : vars.elective_block_vars)
    blocks.emplace(block.block_id, &block);
  for (const roster::RosteredElectiveSession& session : roster.elective_sessions) {
    const auto block = blocks.find(session.block_id);
    if (block == blocks.end()) continue;
    const InputSlot slot = input_slot(session.slot);
    // The block's own slot literal is hinted apart from the subject placements, so it is kept even
    // when a subject has changed teacher.
    if (const SlotLiteral* sits = first_at(block->second->slot_literals, slot)) {
      model.add_hint(sits->literal, 1);
    }
    for (const auto& subject : session.subject_sessions) {
      std::vector<const ElectivePlacement*> options;
      for (const ElectivePlacement& p : block->second->placements) {
        if (p.slot == slot && p.subject_id == subject.subject_id &&
            p.teacher_id == subject.teacher_id) {
          options.push_back(&p);
        }
      }
      if (const ElectivePlacement* chosen = choose_candidate(options, subject.room_id)) {
        model.add_hint(chosen->literal, 1);
      }
    }
  }

  SlotIdMap<Literal> duties;
  for (const OnCallVar& duty : vars.on_call_vars)
    duties.emplace(SlotIdKey{duty.slot, duty.teacher_id}, duty.literal);
  for (const roster::RosteredOnCallSession& session : roster.on_call_sessions) {
    const InputSlot slot = input_slot(session.slot);
    for (const EntityId& teacher : session.teacher_ids) {
      if (const auto duty = duties.find({slot, teacher}); duty != duties.end()) {
        model.add_hint(duty->second, 1);
      }
    }
  }

  for (const roster::RosteredComplementarySession& session : roster.complementary_sessions) {
    const InputSlot slot = input_slot(session.slot);
    for (const ActivityVars& activity : vars.activity_vars) {
      if (activity.activity_id != session.activity_id) continue;
      // A together activity has one list of slot literals for the whole activity, so the session's
      // teachers are not compared.
      if (const auto* together = std::get_if<TogetherActivity>(&activity.shape)) {
        if (const SlotLiteral* held = first_at(together->slot_literals, slot))
          model.add_hint(held->literal, 1);
        continue;
      }
      for (const TeacherSlotLiterals& teacher :
           std::get<IndependentActivity>(activity.shape).per_teacher) {
        // Here each teacher has slot literals of their own, and only those who took part in the
        // old session are hinted.
        if (std::ranges::find(session.teacher_ids, teacher.teacher_id) == session.teacher_ids.end())
          continue;
        if (const SlotLiteral* held = first_at(teacher.slot_literals, slot))
          model.add_hint(held->literal, 1);
      }
    }
  }
}

}  // namespace tessaryn::optimizer
