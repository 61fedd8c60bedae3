#include "json/src/key_order.hpp"

#include <algorithm>

namespace tessaryn::json {

std::vector<const Member*> ordered_members(const Value& object, KeyOrder order) {
  std::vector<const Member*> members;
  members.reserve(object.members().size());
  for (const Member& member : object.members()) members.push_back(&member);
  if (order == KeyOrder::document) return members;

  // std::string compares as unsigned bytes. A stable sort keeps repeated keys in document
  // order, so the last of each run is the value that counts.
  std::stable_sort(members.begin(), members.end(),
                   [](const Member* a, const Member* b) { return a->key < b->key; });
  std::vector<const Member*> unique;
  unique.reserve(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i + 1 < members.size() && members[i + 1]->key == members[i]->key) continue;
    unique.push_back(members[i]);
  }
  return unique;
}

}  // namespace tessaryn::json
