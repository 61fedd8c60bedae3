/*
 * Compresses and inflates single gzip members held in memory, using zlib. Compression makes one
 * pass into a buffer sized beforehand, while inflation goes chunk by chunk because the final size
 * is unknown and must stay within the caller's limit. In both, a small owner struct ends the zlib
 * stream on return, and zlib's codes become Io errors.
 */
#include "persistence/src/files/gzip.hpp"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <string>

namespace tessaryn::persistence {
namespace {

constexpr int kLevel = 6;
constexpr int kGzipWindow = 15 + 16;  // 32 KiB window, gzip wrapper
constexpr int kMemoryLevel = 8;
constexpr std::size_t kChunk = std::size_t{64} * 1024;
// A gzip member's header and trailer take 12 bytes more than a zlib stream's.
constexpr std::size_t kGzipWrapperExtra = 12;

StoreError zlib_failure(std::string_view what, const z_stream& stream, int code) {
  std::string text = "gzip: " + std::string(what);
  text += ": ";
  text += stream.msg != nullptr ? stream.msg : zError(code);
  return StoreError::io(std::move(text));
}

Bytef* input_pointer(std::string_view bytes) {
  // zlib never writes through next_in; its interface predates const.
  return reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
}

// Frees the stream on every path out.
struct Deflater {
  // Zeroed fields make zlib use its own allocator, and let deflateEnd run harmlessly when
  // initialisation failed.
  z_stream stream{};
  ~Deflater() { deflateEnd(&stream); }
};
struct Inflater {
  z_stream stream{};
  ~Inflater() { inflateEnd(&stream); }
};

}  // namespace

std::expected<std::string, StoreError> gzip_compress(std::string_view bytes) {
  // zlib counts its input in a uInt, so a larger size would be cut short by the cast below.
  if (bytes.size() > std::numeric_limits<uInt>::max()) {
    return std::unexpected(StoreError::io("gzip: content too large"));
  }
  Deflater deflater;
  z_stream& stream = deflater.stream;
  // Without deflateSetHeader, zlib writes a plain header: no name, comment or extra field.
  int code =
      deflateInit2(&stream, kLevel, Z_DEFLATED, kGzipWindow, kMemoryLevel, Z_DEFAULT_STRATEGY);
  if (code != Z_OK) return std::unexpected(zlib_failure("init", stream, code));

  // The bound depends on the stream's settings, so it is asked for after initialisation. The
  // output gets its whole buffer at once, and any result but Z_STREAM_END counts as failure.
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = input_pointer(bytes);
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  code = deflate(&stream, Z_FINISH);
  if (code != Z_STREAM_END) return std::unexpected(zlib_failure("compress", stream, code));
  out.resize(stream.total_out);
  return out;
}

// compressBound reckons with a zlib stream's 6 bytes of header and trailer, where gzip takes 18.
// It also assumes the default window and memory level, so changing those constants can break this
// bound.
std::size_t gzip_member_bound(std::size_t content_size) {
  return compressBound(static_cast<uLong>(content_size)) + kGzipWrapperExtra;
}

std::expected<std::string, StoreError> gzip_decompress(std::string_view bytes, std::size_t limit) {
  if (bytes.size() > std::numeric_limits<uInt>::max()) {
    return std::unexpected(StoreError::io("gzip: content too large"));
  }
  Inflater inflater;
  z_stream& stream = inflater.stream;
  int code = inflateInit2(&stream, kGzipWindow);
  if (code != Z_OK) return std::unexpected(zlib_failure("init", stream, code));

  stream.next_in = input_pointer(bytes);
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[kChunk];
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    code = inflate(&stream, Z_NO_FLUSH);
    if (code != Z_OK && code != Z_STREAM_END) {
      // The output buffer is emptied every round, so no progress means that the input ran out
      // before the trailer; empty input ends here too.
      if (code == Z_BUF_ERROR) return std::unexpected(StoreError::io("gzip: data ends early"));
      return std::unexpected(zlib_failure("damaged data", stream, code));
    }
    const std::size_t produced = sizeof buffer - stream.avail_out;
    // Checked before appending, so out never exceeds the limit and the subtraction cannot wrap.
    // With a limit of 100000, a first full chunk of 65536 leaves 34464, and a second full chunk
    // fails.
    if (produced > limit - out.size()) {
      return std::unexpected(
          StoreError::io("gzip: content inflates beyond " + std::to_string(limit) + " bytes"));
    }
    // With that limit, a capacity of 65536 and 30000 more bytes, doubling would ask for 131072,
    // and min reserves 100000.
    if (produced > out.capacity() - out.size()) {
      // Grown by doubling as append would, but never beyond the limit.
      out.reserve(std::min(limit, std::max(out.size() + produced, 2 * out.capacity())));
    }
    out.append(buffer, produced);
  } while (code != Z_STREAM_END);
  // inflate stops at the end of the first member, so a second member or stray bytes show up as
  // unread input.
  if (stream.avail_in != 0) {
    return std::unexpected(StoreError::io("gzip: data after the end of the member"));
  }
  return out;
}

}  // namespace tessaryn::persistence
