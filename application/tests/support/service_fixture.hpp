#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

#include "application/src/service/school_service.hpp"
#include "persistence/src/platform/posix_file_system.hpp"
#include "persistence/src/stores/file_roster_store.hpp"
#include "persistence/src/stores/file_school_event_store.hpp"
#include "persistence/tests/support/fault_injecting_file_system.hpp"
#include "persistence/tests/support/temporary_folder.hpp"

namespace tessaryn::application::testing {

using persistence::testing::TemporaryFolder;

// The n-th id the fixture hands out: 00000000-0000-4000-8000-<n as 12 hex digits>.
inline domain::EntityId numbered_id(std::uint64_t n) {
  domain::EntityId::Bytes bytes{};
  bytes[6] = 0x40;
  bytes[8] = 0x80;
  for (int i = 0; i < 6; ++i) bytes[15 - i] = static_cast<std::uint8_t>(n >> (8 * i));
  return domain::EntityId(bytes);
}

inline domain::Timestamp fixed_time() { return *domain::Timestamp::from_unix(1'750'000'000, 0); }

// The services on the real file stores in a temporary data directory, with a fixed clock and
// numbered ids. The stores' file system fails where `faults()` is told to.
class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() { open(); }

  // Opens the stores and the service afresh over the same folder, as a restart would.
  void open() {
    service_.reset();
    rosters_.reset();
    schools_.reset();
    schools_ = std::move(*persistence::FileSchoolEventStore::open(files_, folder_.path(), log_));
    rosters_ = std::move(*persistence::FileRosterStore::open(files_, folder_.path() / "rosters"));
    ServiceEnvironment environment{.now = [] { return fixed_time(); },
                                   .new_id = [this] { return numbered_id(++ids_drawn_); }};
    service_ = std::make_unique<SchoolService>(*schools_, *rosters_, std::move(environment));
  }

  SchoolService& service() { return *service_; }
  persistence::FileSchoolEventStore& schools() { return *schools_; }
  persistence::FileRosterStore& rosters() { return *rosters_; }
  const std::filesystem::path& data_directory() const { return folder_.path(); }
  persistence::testing::FaultInjectingFileSystem& faults() { return files_; }

  // A new school named "School".
  domain::EntityId new_school(const std::string& name = "School") {
    ServiceResult<SchoolSummary> created = service().create_school(name);
    EXPECT_TRUE(created.has_value());
    return created->id;
  }
  domain::SchoolVersion version_of(const domain::EntityId& school) {
    return schools().load(school)->version;
  }
  // The newest stored event of the school.
  persistence::EventEnvelope last_event(const domain::EntityId& school) {
    return schools().list_events(school, std::nullopt, 1)->front();
  }

  std::uint64_t ids_drawn_ = 0;
  std::ostringstream log_;

 private:
  TemporaryFolder folder_;
  persistence::PosixFileSystem disk_;
  persistence::testing::FaultInjectingFileSystem files_{disk_};
  std::unique_ptr<persistence::FileSchoolEventStore> schools_;
  std::unique_ptr<persistence::FileRosterStore> rosters_;
  std::unique_ptr<SchoolService> service_;
};

}  // namespace tessaryn::application::testing
