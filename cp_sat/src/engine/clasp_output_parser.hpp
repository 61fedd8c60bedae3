#pragma once

// clasp's default text output, read as it arrives.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessaryn::cp_sat::engine {

enum class ClaspResult { kNone, kSatisfiable, kUnsatisfiable, kOptimumFound, kUnknown };

class ClaspOutputListener {
 public:
  virtual ~ClaspOutputListener() = default;
  virtual void on_model(std::span<const std::int32_t> true_atoms) = 0;
  // A proven lower bound on clasp's cost.
  virtual void on_lower_bound(std::int64_t cost) = 0;
  // Every line that is neither a model nor an answer header.
  virtual void on_other_line(std::string_view line) = 0;
};

// Reads clasp's default text output as it arrives, line by line.
class ClaspOutputParser {
 public:
  void feed(std::string_view bytes, ClaspOutputListener& listener);
  // Handles a last line without its newline once the output has ended.
  void finish(ClaspOutputListener& listener);

  ClaspResult result() const { return result_; }
  bool interrupted() const { return interrupted_; }
  // The summary after the result has been read up to its time line: everything this parser
  // reads has come, and clasp has nothing more to say that matters.
  bool summary_read() const { return summary_read_; }
  // Set when a model line did not read as a list of atoms.
  const std::optional<std::string>& format_error() const { return format_error_; }
  // The first bytes of the output, escaped where they are not printable ASCII and cut to a
  // bounded length ("..." then), in double quotes; "nothing" for no output.
  std::string output_start() const;

 private:
  void handle_line(std::string_view line, ClaspOutputListener& listener);
  void handle_model_line(std::string_view line, ClaspOutputListener& listener);

  std::string first_bytes_;  // of the output, a bounded number
  bool more_than_first_bytes_ = false;
  std::string partial_line_;
  bool expect_model_line_ = false;
  std::vector<std::int32_t> atoms_;
  ClaspResult result_ = ClaspResult::kNone;
  bool interrupted_ = false;
  bool summary_read_ = false;
  std::optional<std::string> format_error_;
};

}  // namespace tessaryn::cp_sat::engine
