// StreamCursor: one scan's window on the bytes a read stream holds in its buffer, walked with plain pointers.
#pragma once

#include <cstddef>
#include <cstdio>

namespace win {

// The data-file scanners look at every character of a file, mostly in calls
// that take a handful; a cursor lets such a call walk the stream's buffer
// (for a text file opened by OpenFile, the whole file) without a call per
// look. It starts on the bytes the stream holds now and hands back what it
// took when it ends, so what it leaves unread is exactly what getc would
// return next and every other stdio call still works on the stream. Only
// when a scan runs off the end of its window is the stream asked to refill,
// which is also how the stream learns that it has hit its end. Nothing here
// locks the stream; the scanners run on one thread.

struct StreamWindow {
  const char* begin;
  const char* end;
};

// Steps the stream past `taken` bytes of its buffer and returns the bytes it
// holds then, refilling an empty buffer first; empty at the end of the file
// or on an error, with the stream's flags set as a read sets them.
StreamWindow RefillStreamWindow(FILE* stream, size_t taken) noexcept;

class StreamCursor {
 public:
  explicit StreamCursor(FILE* stream)
      : stream_(stream), begin_(stream->_IO_read_ptr), end_(stream->_IO_read_end), p_(begin_) {}
  ~StreamCursor() {
    if (p_ != begin_) stream_->_IO_read_ptr += p_ - begin_;
  }
  StreamCursor(const StreamCursor&) = delete;
  StreamCursor& operator=(const StreamCursor&) = delete;

  // The untaken bytes of the window are [Position(), End()).
  const char* Position() const { return p_; }
  const char* End() const { return end_; }
  // Takes the bytes before p, a point within the window.
  void TakeTo(const char* p) { p_ = p; }
  // True when a byte is there to look at, refilling a used-up window.
  bool More() { return p_ < end_ || Refill(); }
  // Hands back what was taken and moves on to what the stream holds next;
  // false at the end of the file. The window comes back by value, so the
  // cursor never needs to leave the registers of the scan that uses it.
  bool Refill() {
    StreamWindow next = RefillStreamWindow(stream_, static_cast<size_t>(p_ - begin_));
    begin_ = p_ = next.begin;
    end_ = next.end;
    return p_ < end_;
  }

 private:
  FILE* stream_;
  const char* begin_;
  const char* end_;
  const char* p_;
};

// The bytes the stream holds now, without a refill, and taking them up to a
// point within them: for a scan's fast path, which falls back to a cursor
// when what it needs is not all there.
inline StreamWindow HeldBytes(FILE* stream) { return {stream->_IO_read_ptr, stream->_IO_read_end}; }
inline void TakeHeldBytesTo(FILE* stream, const char* p) { stream->_IO_read_ptr = const_cast<char*>(p); }

// feof without the lock, inline for the scanners' loops.
inline bool HasStreamHitEnd(FILE* stream) { return feof_unlocked(stream) != 0; }

}  // namespace win
