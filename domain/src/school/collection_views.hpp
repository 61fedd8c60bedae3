/*
 * Reads ordered maps through pointers to the stored values instead of copies. The pointers survive
 * insertions of other entries but not the removal of their own.
 */
#pragma once

#include <map>
#include <vector>

namespace tessaryn::domain {

// Read-only views of the school's ordered maps.
template <typename Key, typename Value>
std::vector<const Value*> values_in_key_order(const std::map<Key, Value>& map) {
  std::vector<const Value*> values;
  values.reserve(map.size());
  for (const auto& [key, value] : map) values.push_back(&value);
  return values;
}

template <typename Key, typename Value>
const Value* find_in(const std::map<Key, Value>& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

// Chosen for a non-const map, letting the caller edit the value in place.
template <typename Key, typename Value>
Value* find_in(std::map<Key, Value>& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace tessaryn::domain
