// Prints the command table of the program as JSON: each command's name and the argument keys its
// handler reads, found by calling the handler itself on a fresh data directory. The interface's
// tests compare it with the interface's own command table.
//
//   tessaryn_command_keys [COMMAND:KEY...]
//
// Required keys come from the handler's refusals, one key at a time: a call without the key is
// refused as missing it, and the key is then given a value that its reader accepts, so that the
// next call reaches the next key. An optional key is not missed when absent, so only the keys
// named on the command line for a command are looked for: each is sent with a value no reader
// accepts, beside accepted values of every required key, and is read when the call is refused
// for it.
//
// Output: {"commands":[{"name":"...","required":["..."],"optional":["..."],"records":{}}, ...]}
// in table order, required keys in the order the handler reads them; "records" names the
// members of each required key that takes an object of texts (the labels of an export).

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exporters/src/schedule/export_labels.hpp"
#include "json/src/parser.hpp"
#include "src/commands/command_table.hpp"
#include "src/state/setup_app.hpp"
#include "src/system/folder_opener.hpp"

namespace {

using tessaryn::app::AppState;
using tessaryn::app::CommandEntry;
using tessaryn::app::Invocation;
using tessaryn::app::Reply;
using tessaryn::app::ReplyHandle;

constexpr const char* kId = "\"7d3b1f36-5c2a-4c1e-9e4f-2a6b8c0d1e2f\"";

// Values of the argument kinds, tried in this order until the key's reader takes one. A UUID
// text is also a text.
std::vector<std::string> accepted_values() {
  const std::string id = kId;
  std::string labels = "[";
  for (std::size_t i = 0; i < tessaryn::exporters::kExportLabelKeys.size(); ++i) {
    labels += (i == 0 ? "\"x\"" : ",\"x\"");
  }
  labels += "]";
  return {
      id,
      "1",
      "true",
      "[]",
      "\"Monday\"",
      "\"Class\"",
      "\"Soft\"",
      R"({"kind":"spread"})",
      "{}",
      R"({"channel":1})",
      R"({"kind":"electiveBlock","blockId":)" + id + "}",
      R"({"kind":"session","classGroupId":)" + id + R"(,"subjectId":)" + id + R"(,"timeSlotId":)" +
          id + "}",
      labels,
      R"({"kind":"addRooms","day":0,"start":"08:00","missing":1})",
      R"({"kind":"assignOnCall","slot":{"dayOfWeek":"Monday","start":"08:00","end":"09:00"},"teacherId":)" +
          id + "}",
  };
}

// Values that no argument reader takes.
const std::vector<std::string> kRefusedValues = {R"({"probe":[true]})", "[[true]]"};

using Members = std::vector<std::pair<std::string, std::string>>;

std::string object_text(const Members& members) {
  std::string text = "{";
  for (const auto& [key, value] : members) {
    if (text.size() > 1) text += ",";
    text += "\"" + key + "\":" + value;
  }
  return text + "}";
}

// The call's refusal text, or nothing when the handler took its arguments (it answered
// otherwise, or it is a long-running command that was admitted).
std::optional<std::string> refusal(const AppState& state, const CommandEntry& entry,
                                   const Members& members) {
  std::optional<Reply> answer;
  {
    Invocation call{.command = std::string(entry.name),
                    .payload = *tessaryn::json::parse(object_text(members)),
                    .reply = ReplyHandle(std::string(entry.name),
                                         [&answer](Reply reply) { answer = std::move(reply); })};
    if (entry.handler != nullptr) {
      entry.handler(state, call);
    } else if (auto job = entry.admit(state, call); job) {
      // Admitted: its arguments were all read. The work is dropped unrun.
      return std::nullopt;
    }
  }
  if (!answer || answer->outcome != Reply::Outcome::rejected) return std::nullopt;
  auto value = tessaryn::json::parse(answer->json);
  if (!value || value->kind() != tessaryn::json::Kind::string) return std::nullopt;
  return value->as_string();
}

// The key that a refusal of command `name` names: "invalid args `K` for command `C`: ...".
std::optional<std::string> refused_key(const std::string& text, const std::string& name) {
  const std::string head = "invalid args `";
  const std::string tail = "` for command `" + name + "`: ";
  if (!text.starts_with(head)) return std::nullopt;
  const std::size_t end = text.find(tail, head.size());
  if (end == std::string::npos) return std::nullopt;
  return text.substr(head.size(), end - head.size());
}

bool missing(const std::string& text, const std::string& name, const std::string& key) {
  return text.ends_with("command " + name + " missing required key " + key);
}

struct CommandKeys {
  std::vector<std::string> required;
  std::vector<std::string> optional;
  // The required keys whose value may be an object of named texts, with their member names in
  // the order the reader asks for them.
  std::vector<std::pair<std::string, std::vector<std::string>>> records;
};

// The member named by a refusal "... missing field `F`".
std::optional<std::string> missing_field(const std::string& text) {
  const std::string head = "missing field `";
  const std::size_t at = text.rfind(head);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t end = text.find('`', at + head.size());
  if (end == std::string::npos) return std::nullopt;
  return text.substr(at + head.size(), end - at - head.size());
}

// The member names of `key` when an object of texts is accepted in its place: each refusal for
// a missing member adds that member, until the object is taken. Nothing when it is never taken.
std::vector<std::string> text_record(const AppState& state, const CommandEntry& entry,
                                     const Members& members, const std::string& key) {
  const std::string name(entry.name);
  std::vector<std::string> fields;
  for (;;) {
    Members probe;
    for (const auto& member : members) {
      if (member.first != key) {
        probe.push_back(member);
        continue;
      }
      Members record;
      for (const std::string& field : fields) record.emplace_back(field, "\"x\"");
      probe.emplace_back(key, object_text(record));
    }
    const auto text = refusal(state, entry, probe);
    if (!text) return fields;
    const auto field = missing_field(*text);
    if (refused_key(*text, name) != key || !field ||
        std::ranges::find(fields, *field) != fields.end()) {
      return {};
    }
    fields.push_back(*field);
  }
}

std::optional<CommandKeys> read_keys(const AppState& state, const CommandEntry& entry,
                                     const std::vector<std::string>& candidates,
                                     std::string& failure) {
  const std::string name(entry.name);
  const std::vector<std::string> values = accepted_values();
  CommandKeys keys;
  Members members;
  std::vector<std::size_t> tried;
  while (auto text = refusal(state, entry, members)) {
    auto key = refused_key(*text, name);
    if (!key) break;
    if (missing(*text, name, *key)) {
      keys.required.push_back(*key);
      members.emplace_back(*key, values.front());
      tried.push_back(0);
      continue;
    }
    if (members.empty() || members.back().first != *key) {
      failure = name + ": refused for `" + *key + "` with every earlier key accepted: " + *text;
      return std::nullopt;
    }
    if (++tried.back() == values.size()) {
      failure = name + ": no value of the probe is accepted for `" + *key + "`: " + *text;
      return std::nullopt;
    }
    members.back().second = values[tried.back()];
  }
  for (const std::string& key : keys.required) {
    auto fields = text_record(state, entry, members, key);
    if (!fields.empty()) keys.records.emplace_back(key, std::move(fields));
  }
  const std::string prefix = name + ":";
  for (const std::string& named : candidates) {
    if (!named.starts_with(prefix)) continue;
    const std::string candidate = named.substr(prefix.size());
    if (std::ranges::find(keys.required, candidate) != keys.required.end()) continue;
    for (const std::string& value : kRefusedValues) {
      Members probe = members;
      probe.emplace_back(candidate, value);
      const auto text = refusal(state, entry, probe);
      if (text && refused_key(*text, name) == candidate) {
        keys.optional.push_back(candidate);
        break;
      }
    }
  }
  return keys;
}

std::string list_text(const std::vector<std::string>& keys) {
  std::string text = "[";
  for (const std::string& key : keys) text += (text.size() > 1 ? ",\"" : "\"") + key + "\"";
  return text + "]";
}

std::filesystem::path fresh_folder() {
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return std::filesystem::temp_directory_path() /
         ("tessaryn-command-keys-" + std::to_string(stamp) + "-" + std::to_string(random()));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> candidates(argv + 1, argv + argc);
  const std::filesystem::path folder = fresh_folder();
  int status = 0;
  {
    std::ostringstream diagnostics;
    tessaryn::app::StartedApp app = tessaryn::app::setup_app(folder / "data", diagnostics);
    // `reveal_path` with an accepted path must start nothing.
    app.state.folder_opener = std::make_shared<tessaryn::app::FolderOpener>("true");

    std::string out = "{\"commands\":[";
    bool first = true;
    for (const CommandEntry& entry : tessaryn::app::command_table()) {
      std::string failure;
      const auto keys = read_keys(app.state, entry, candidates, failure);
      if (!keys) {
        std::cerr << "tessaryn_command_keys: " << failure << "\n";
        status = 1;
        continue;
      }
      out += first ? "" : ",";
      first = false;
      std::string records = "{";
      for (const auto& [key, fields] : keys->records) {
        records += (records.size() > 1 ? ",\"" : "\"") + key + "\":" + list_text(fields);
      }
      out += "{\"name\":\"" + std::string(entry.name) +
             "\",\"required\":" + list_text(keys->required) +
             ",\"optional\":" + list_text(keys->optional) + ",\"records\":" + records + "}}";
    }
    std::cout << out << "]}\n";
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return status;
}
