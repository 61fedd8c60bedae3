#pragma once

// The text of the whole model's program, which every full round sends to its clasp, kept
// deflated between those rounds: on the largest models it is 30-50 MB as text and about a
// quarter of that deflated, held for the whole solve.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cp_sat/src/engine/clasp_exchange.hpp"

namespace tessaryn::cp_sat::engine {

class FullProgramText {
 public:
  class Input;

  // The program's text without the end mark.
  explicit FullProgramText(std::string text);

  // Deflates the text now, when it is still plain; a memory failure leaves it plain.
  void pack();
  bool packed() const { return !plain_.has_value(); }

 private:
  class Stream;

  // Until deflated; a first input deflates it as it is sent.
  std::optional<std::string> plain_;
  std::string deflated_;
  std::size_t size_;  // of the plain text
};

// A full round's program: the text, then the round's sign modifiers and the end mark. A plain
// text is deflated as it is sent and dropped once all of it has been; an input that ends before
// keeps it plain.
class FullProgramText::Input final : public ClaspInput {
 public:
  // `text` and `hint` must outlive the input; one input of a text at a time.
  Input(FullProgramText& text, std::string_view hint);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  std::string_view pending() override;
  void sent(std::size_t count) override;

 private:
  FullProgramText& text_;
  std::unique_ptr<Stream> stream_;  // the deflater or the inflater; none once the text is sent
  std::string_view deflated_left_;  // of a deflated text, not inflated yet
  std::string inflated_;            // the latest piece of a deflated text
  std::size_t text_sent_ = 0;       // of the text, plain or inflated
  std::size_t piece_sent_ = 0;      // of `inflated_`
  ProgramPartsInput rest_;          // the sign modifiers and the end mark
};

}  // namespace tessaryn::cp_sat::engine
