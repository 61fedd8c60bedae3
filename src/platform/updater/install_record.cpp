/*
 * Writes the state of an installation as lines of text and reads it back strictly. After a fixed
 * header each line is a key, a blank and a value, and the reader accepts the lines in any order.
 * It checks every line by itself first, and at the end whether the folders and the failure fit the
 * stage. The writer makes no such check, so a record that breaks these rules can be written but is
 * refused when read.
 */
#include "src/platform/updater/install_record.hpp"

#include <array>
#include <utility>

namespace tessaryn::app {
namespace {

constexpr std::string_view kHeader = "tessaryn installation record";

// A failure longer than this is cut: the record stays small.
constexpr std::size_t kMaxFailureBytes = 2000;

// Serves both directions, writing and reading. A stage missing here would be written without a
// name, and the reader refuses a line without a value.
constexpr std::array<std::pair<InstallRecord::Stage, std::string_view>, 6> kStages = {{
    {InstallRecord::Stage::discard, "discard"},
    {InstallRecord::Stage::moving_in, "moving-in"},
    {InstallRecord::Stage::moving_back, "moving-back"},
    {InstallRecord::Stage::installed, "installed"},
    {InstallRecord::Stage::started, "started"},
    {InstallRecord::Stage::failed, "failed"},
}};

std::string_view stage_name(InstallRecord::Stage stage) {
  for (const auto& [known, name] : kStages) {
    if (known == stage) return name;
  }
  return "";
}

// A name beside the program folder `folder_name` that an installation makes.
bool names_a_sibling(std::string_view name, std::string_view folder_name) {
  // For the folder "app", ".app.old" passes and ".app." does not, as something must follow the
  // prefix. Refusing a slash keeps the name directly beside the program folder.
  const std::string prefix = "." + std::string(folder_name) + ".";
  return name.size() > prefix.size() && name.size() < 256 && name.starts_with(prefix) &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

// Version and package are written as they are, so for the text to be read back neither may be
// empty or hold a line break.
std::string install_record_text(const InstallRecord& record) {
  std::string text = std::string(kHeader) + "\nstage " + std::string(stage_name(record.stage)) +
                     "\nversion " + record.version + "\npackage " + record.package + "\n";
  for (const std::string& folder : record.discard) text += "discard " + folder + "\n";
  // Empty fields are left out, because the reader takes a key without a value for an error.
  if (!record.incoming.empty()) text += "incoming " + record.incoming + "\n";
  if (!record.outgoing.empty()) text += "outgoing " + record.outgoing + "\n";
  if (!record.kept.empty()) text += "kept " + record.kept + "\n";
  if (!record.failure.empty()) {
    std::string failure = record.failure.substr(0, kMaxFailureBytes);
    // A line break inside the failure would end its line early, and the rest would be read as a
    // further line of the record.
    for (char& c : failure) {
      if (c == '\n' || c == '\r' || c == '\0') c = ' ';
    }
    text += "failure " + failure + "\n";
  }
  return text;
}

std::expected<InstallRecord, std::string> parse_install_record(std::string_view text,
                                                               std::string_view folder_name) {
  auto invalid = [](std::string_view why) {
    return std::unexpected("the installation record is not valid: " + std::string(why));
  };
  if (!text.starts_with(std::string(kHeader) + "\n")) return invalid("it has no header line");
  text.remove_prefix(kHeader.size() + 1);
  InstallRecord record;
  bool staged = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Each line must end in a line break, so a record cut off while being written is noticed:
    // "version 1.2" could be the start of "version 1.20".
    if (end == std::string_view::npos) return invalid("its last line is cut short");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    // Only the first blank separates, so a value may hold blanks: "failure disk is full" has the
    // value "disk is full".
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank + 1 == line.size()) {
      return invalid("a line has no value: \"" + std::string(line) + "\"");
    }
    const std::string_view key = line.substr(0, blank);
    const std::string value(line.substr(blank + 1));
    // Stores the value as a folder name after checking its form. A filled `into` means the key was
    // seen before, which works because an empty value has already been refused.
    auto folder = [&](std::string& into) -> std::expected<void, std::string> {
      if (!names_a_sibling(value, folder_name)) {
        return std::unexpected("the installation record is not valid: \"" + value +
                               "\" is not a folder an installation makes");
      }
      if (!into.empty()) {
        return std::unexpected("the installation record is not valid: it names \"" +
                               std::string(key) + "\" twice");
      }
      into = value;
      return {};
    };
    std::expected<void, std::string> read;
    // The stage needs a flag of its own, since an enum has no empty value that would show it as
    // unset.
    if ((key == "stage" && staged) || (key == "version" && !record.version.empty()) ||
        (key == "package" && !record.package.empty()) ||
        (key == "failure" && !record.failure.empty())) {
      return invalid("it names \"" + std::string(key) + "\" twice");
    }
    if (key == "stage") {
      for (const auto& [stage, name] : kStages) {
        if (name == value) {
          record.stage = stage;
          staged = true;
        }
      }
      if (!staged) return invalid("it has an unknown stage \"" + value + "\"");
    } else if (key == "version") {
      record.version = value;
    } else if (key == "package") {
      record.package = value;
    } else if (key == "discard") {
      // Several discard lines are allowed: each is read into a fresh string, so the check for a
      // repeated key does not apply. A refused name is added as well, but the record is then given
      // up below.
      std::string name;
      read = folder(name);
      record.discard.push_back(std::move(name));
    } else if (key == "incoming") {
      read = folder(record.incoming);
    } else if (key == "outgoing") {
      read = folder(record.outgoing);
    } else if (key == "kept") {
      read = folder(record.kept);
    } else if (key == "failure") {
      record.failure = value;
    } else {
      return invalid("it has an unknown line \"" + std::string(key) + "\"");
    }
    if (!read) return std::unexpected(read.error());
  }
  if (!staged) return invalid("it names no stage");
  if (record.version.empty() || record.package.empty()) {
    return invalid("it names no version or no package");
  }
  using Stage = InstallRecord::Stage;
  const bool moving = record.stage == Stage::moving_in || record.stage == Stage::moving_back;
  const bool waiting = record.stage == Stage::installed || record.stage == Stage::started;
  // Each comparison asks for both or neither. A moving stage needs incoming and outgoing, a
  // waiting one needs kept, and discard needs at least one folder; a folder under a stage it does
  // not belong to is refused too. "moving-in" with an incoming but no outgoing folder fails on the
  // third test.
  if ((record.stage == Stage::discard) != !record.discard.empty() ||
      moving != !record.incoming.empty() || moving != !record.outgoing.empty() ||
      waiting != !record.kept.empty()) {
    return invalid("its folders do not fit its stage");
  }
  // A failed record must say why, and an installed or started one must carry no failure. The
  // discard and moving stages may have one or not.
  if ((record.stage == Stage::failed && record.failure.empty()) ||
      (!record.failure.empty() && waiting)) {
    return invalid("its failure does not fit its stage");
  }
  return record;
}

}  // namespace tessaryn::app
