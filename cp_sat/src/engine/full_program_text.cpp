/*
 * Holds a program text either plain or deflated with zlib, and serves it to a consumer that
 * alternates pending() and sent(). Stream wraps one zlib state for one direction. For a plain
 * text, sent() compresses what was just consumed straight into the owner's deflated_; for a packed
 * one, pending() inflates a piece at a time. The plain copy is dropped only after the deflated
 * stream has been finished, and its absence is what packed() reports. Once size_ bytes of text are
 * sent, both calls pass on to the trailing parts.
 */
#include "cp_sat/src/engine/full_program_text.hpp"

#include <zlib.h>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace tessaryn::cp_sat::engine {
namespace {

// zlib's fastest level: the text deflates to about a quarter at 100-150 MB/s.
constexpr int kLevel = Z_BEST_SPEED;
constexpr std::size_t kDeflatedStep = std::size_t{1} << 16;
// A packed text is read back through a buffer of at most 1 MiB, so it is not held whole as text
// again.
constexpr std::size_t kInflatedPiece = std::size_t{1} << 20;

// zlib counts in unsigned int: longer stretches go in steps.
constexpr std::size_t kZlibStep = std::size_t{1} << 30;

}  // namespace

// One zlib stream, ended with it.
class FullProgramText::Stream {
 public:
  enum class Direction { kDeflate, kInflate };

  // None when zlib cannot start one (memory).
  static std::unique_ptr<Stream> start(Direction direction) {
    // Allocated before zlib initialises it, because zlib's internal state points back to its
    // z_stream, which therefore must not change address.
    auto stream = std::unique_ptr<Stream>(new Stream(direction));
    const int started = direction == Direction::kDeflate ? deflateInit(&stream->z, kLevel)
                                                         : inflateInit(&stream->z);
    if (started != Z_OK) return nullptr;
    stream->started_ = true;
    return stream;
  }

  ~Stream() {
    if (!started_) return;
    if (direction_ == Direction::kDeflate) {
      deflateEnd(&z);
    } else {
      inflateEnd(&z);
    }
  }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;

  Direction direction() const { return direction_; }

  // Appends the deflated form of `bytes` to `out`, and the stream's end when `last`; false when
  // zlib fails.
  bool deflate_into(std::string_view bytes, bool last, std::string& out) {
    // The body runs at least once, so empty `bytes` with `last` set still writes the stream's end.
    do {
      const std::string_view step = bytes.substr(0, kZlibStep);
      bytes.remove_prefix(step.size());
      // Only the step that empties `bytes` may finish the stream: a last call with 2.5 GiB goes as
      // 1, 1 and 0.5 GiB, and just the third uses Z_FINISH.
      const int flush = last && bytes.empty() ? Z_FINISH : Z_NO_FLUSH;
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(step.data()));
      z.avail_in = static_cast<uInt>(step.size());
      int result = Z_OK;
      do {
        const std::size_t at = out.size();
        out.resize(at + kDeflatedStep);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + at);
        z.avail_out = static_cast<uInt>(kDeflatedStep);
        result = ::deflate(&z, flush);
        out.resize(at + kDeflatedStep - z.avail_out);
        // Z_BUF_ERROR is no failure here: it comes back when the previous call filled the output
        // exactly and nothing was left to write.
        if (result == Z_STREAM_ERROR) return false;
      } while (z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    } while (!bytes.empty());
    return true;
  }

  // The next piece of the inflated text into `out` (empty at the end); throws when the
  // deflated text does not inflate.
  void inflate_piece(std::string_view& deflated, std::string& out) {
    out.resize(kInflatedPiece);
    std::size_t filled = 0;
    while (filled < out.size() && !ended_) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
      z.avail_in = static_cast<uInt>(std::min(deflated.size(), kZlibStep));
      z.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
      z.avail_out = static_cast<uInt>(out.size() - filled);
      const uInt offered = z.avail_in;
      const int result = ::inflate(&z, Z_NO_FLUSH);
      // Moves the caller's view past what zlib consumed, so that the next call resumes there.
      deflated.remove_prefix(offered - z.avail_in);
      filled = out.size() - z.avail_out;
      if (result == Z_STREAM_END) {
        ended_ = true;
      } else if (result != Z_OK) {
        // Truncated input ends here too: with no input left and no progress possible, zlib returns
        // Z_BUF_ERROR.
        throw std::runtime_error("the program's deflated text does not inflate");
      }
    }
    out.resize(filled);
  }

  z_stream z{};

 private:
  explicit Stream(Direction direction) : direction_(direction) {}

  const Direction direction_;
  bool started_ = false;
  bool ended_ = false;  // of an inflated text
};

FullProgramText::FullProgramText(std::string text) : plain_(std::move(text)), size_(plain_->size()) {}

// Deflates into a local string, so a failure part way leaves both members as they were.
void FullProgramText::pack() {
  if (packed()) return;
  auto stream = Stream::start(Stream::Direction::kDeflate);
  std::string deflated;
  if (stream == nullptr || !stream->deflate_into(*plain_, true, deflated)) return;
  deflated.shrink_to_fit();
  deflated_ = std::move(deflated);
  plain_.reset();
}

FullProgramText::Input::Input(FullProgramText& text, std::string_view hint)
    : text_(text), rest_(ProgramParts{hint, "0\n", {}}) {
  if (text_.size_ == 0) return;
  if (text_.packed()) {
    stream_ = Stream::start(Stream::Direction::kInflate);
    // The plain copy is gone by now, so there is nothing to fall back on, unlike when a deflater
    // cannot start.
    if (stream_ == nullptr) throw std::bad_alloc();
    deflated_left_ = text_.deflated_;
  } else {
    text_.deflated_.clear();
    stream_ = Stream::start(Stream::Direction::kDeflate);  // none: sent plain, kept plain
  }
}

FullProgramText::Input::~Input() {
  // A text not sent whole stays plain, and what was deflated of it goes.
  if (stream_ != nullptr && stream_->direction() == Stream::Direction::kDeflate) {
    std::string().swap(text_.deflated_);
  }
}

// Inflates again only when the current piece was sent whole; until then repeated calls return the
// same bytes. The view points into the plain text or `inflated_`, which sent() may free and the
// next piece overwrites.
std::string_view FullProgramText::Input::pending() {
  if (text_sent_ == text_.size_) return rest_.pending();
  if (!text_.packed()) return std::string_view(*text_.plain_).substr(text_sent_);
  if (piece_sent_ == inflated_.size()) {
    stream_->inflate_piece(deflated_left_, inflated_);
    piece_sent_ = 0;
    if (inflated_.empty()) throw std::runtime_error("the program's deflated text ends early");
  }
  return std::string_view(inflated_).substr(piece_sent_);
}

// `count` must not exceed what pending() last returned. As that view never spans the text and the
// trailing parts, a count belongs wholly to one of them.
void FullProgramText::Input::sent(std::size_t count) {
  if (text_sent_ == text_.size_) {
    rest_.sent(count);
    return;
  }
  if (text_.packed()) {
    piece_sent_ += count;
    text_sent_ += count;
    if (text_sent_ == text_.size_) {
      stream_.reset();
      std::string().swap(inflated_);
    }
    return;
  }
  const std::string_view part = std::string_view(*text_.plain_).substr(text_sent_, count);
  text_sent_ += count;
  if (stream_ == nullptr) return;
  const bool last = text_sent_ == text_.size_;
  if (!stream_->deflate_into(part, last, text_.deflated_)) {
    // Sending goes on from the plain text; without a stream, later calls only advance the
    // position.
    stream_.reset();
    std::string().swap(text_.deflated_);
    return;
  }
  if (last) {
    stream_.reset();
    text_.deflated_.shrink_to_fit();
    // Makes packed() true, which is right only now that `deflated_` holds the finished stream.
    text_.plain_.reset();
  }
}

}  // namespace tessaryn::cp_sat::engine
