/*
 * Supplies the demo school's fixed id and derives the other demo ids by hashing a text key within
 * one constant namespace.
 */
#include "application/src/demo/demo_ids.hpp"

namespace tessaryn::application {

domain::EntityId demo_school_id() {
  return *domain::EntityId::parse("1ed7c0de-7e55-4c00-a01e-000000000001");
}

domain::EntityId demo_id(std::string_view key) {
  static const domain::EntityId kNamespace =
      *domain::EntityId::parse("1ed7c0de-7e55-4c00-a01e-5eed5eed5eed");
  return domain::EntityId::new_v5(kNamespace, key);
}

}  // namespace tessaryn::application
