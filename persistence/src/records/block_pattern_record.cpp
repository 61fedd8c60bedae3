/*
 * Builds the table that reads and writes a block pattern, with the "kind" tag choosing between its
 * two forms. The table is made on the first call and shared by later ones.
 */
#include "persistence/src/records/block_pattern_record.hpp"

#include <cstdint>
#include <vector>

#include "json/src/record_table.hpp"
#include "json/src/value_readers.hpp"

namespace tessaryn::persistence {

const TaggedRecord<domain::BlockPattern>& block_pattern_record() {
  using Fixed = domain::BlockPattern::FixedBlocks;
  // Spread has no members, so its tag alone is complete, while fixedBlocks without "blocks" is
  // refused. Index tags are accepted too, so keep the kinds in this order.
  static const TaggedRecord<domain::BlockPattern> record(
      json::TaggedUnion<decltype(domain::BlockPattern::value)>("BlockPattern", "kind")
          .unit<domain::BlockPattern::Spread>("spread")
          .record<Fixed>("fixedBlocks", "FixedBlocks",
                         {
                             json::required("blocks", &Fixed::blocks, json::list_of(json::read_u8)),
                             json::defaulted("gaps", &Fixed::gaps, json::list_of(json::read_u8),
                                             std::vector<std::uint8_t>{}),
                         })
          .accept_index_tags());
  return record;
}

}  // namespace tessaryn::persistence
