/*
 * Reads length-prefixed values from a payload that is either wholly in memory or pulled bit by bit
 * into a bounded window. The bytes from pos_ to end_ are at hand, and unread_ counts those still
 * to be pulled. Ensure makes a run of bytes contiguous for the readers, while Copy and Skip go
 * piece by piece and so can pass values larger than the window. A read that returns false may have
 * consumed bytes already, so decoding can't resume after it.
 */
#include "qelrfc/PayloadStream.h"

#include <algorithm>
#include <cstring>

namespace qelrfc {

PayloadStream::PayloadStream(const uint8_t* data, size_t size) : pos_(data), end_(data + size) {}

PayloadStream::PayloadStream(size_t payload, size_t window) : unread_(payload) {
    // The window never outgrows the payload: a small frame costs only its own bytes.
    window_.resize(std::max<size_t>(16, std::min(payload, window)));
    pos_ = end_ = window_.data();
}

bool PayloadStream::Ensure(size_t n) {
    size_t have = static_cast<size_t>(end_ - pos_);
    if (have >= n) return true;
    if (n > have + unread_ || n > window_.size()) return false;
    // Move what is left to the front and pull until n bytes are there.
    uint8_t* base = window_.data();
    // The bytes move within one buffer and may overlap. Pointers into the window from earlier
    // reads no longer hold after this.
    std::memmove(base, pos_, have);
    pos_ = base;
    end_ = base + have;
    while (static_cast<size_t>(end_ - pos_) < n) {
        // Asks for all that fits, not just what n needs: with 3 bytes left and n = 4, a 16-byte
        // window has room for 13.
        size_t room = std::min(window_.size() - have, unread_);
        size_t got = Pull(base + have, room);
        if (got == 0 || got > room) return false;
        have += got;
        unread_ -= got;
        end_ = base + have;
    }
    return true;
}

bool PayloadStream::U8(uint8_t& v) {
    if (!Ensure(1)) return false;
    v = *pos_++;
    return true;
}

bool PayloadStream::SlowU32(uint32_t& v) {
    if (!Ensure(4)) return false;
    return U32(v);
}

bool PayloadStream::Copy(char* dst, size_t n) {
    while (n > 0) {
        if (pos_ == end_ && !Ensure(1)) return false;
        size_t part = std::min(n, static_cast<size_t>(end_ - pos_));
        std::memcpy(dst, pos_, part);
        pos_ += part;
        dst += part;
        n -= part;
    }
    return true;
}

bool PayloadStream::Skip(size_t n) {
    if (n > Remaining()) return false;
    while (n > 0) {
        if (pos_ == end_ && !Ensure(1)) return false;
        size_t part = std::min(n, static_cast<size_t>(end_ - pos_));
        pos_ += part;
        n -= part;
    }
    return true;
}

// The result points into the payload, the window or scratch, so it must be used before the next
// read. A text that can't be made contiguous and is longer than 2 * keep shrinks to its two ends:
// keep 64 and length 1000 give 128 bytes, with 872 skipped.
bool PayloadStream::Text(size_t keep, std::string& scratch, const char*& data, size_t& size) {
    uint32_t len;
    if (!U32(len) || len > Remaining()) return false;
    if (static_cast<size_t>(end_ - pos_) >= len || (len <= window_.size() && Ensure(len))) {
        data = reinterpret_cast<const char*>(pos_);
        size = len;
        pos_ += len;
        return true;
    }
    if (keep == 0) keep = 1;
    if (len <= 2 * keep) {
        scratch.resize(len);
        if (!Copy(&scratch[0], len)) return false;
    } else {
        scratch.resize(2 * keep);
        if (!Copy(&scratch[0], keep) || !Skip(len - 2 * keep) || !Copy(&scratch[keep], keep)) return false;
    }
    data = scratch.data();
    size = scratch.size();
    return true;
}

// The return value tells whether the stream is still good, fits whether out holds the name. A name
// over the limit is skipped, so the next value can be read.
bool PayloadStream::Name(std::string& out, size_t limit, bool& fits) {
    uint32_t len;
    if (!U32(len) || len > Remaining()) return false;
    fits = len <= limit;
    if (!fits) {
        out.clear();
        return Skip(len);
    }
    out.resize(len);
    return len == 0 || Copy(&out[0], len);
}

bool PayloadStream::ReadRest(std::string& out) {
    // Grows with the bytes that arrive, not with the length the header claims.
    while (Remaining() > 0) {
        if (pos_ == end_ && !Ensure(1)) return false;
        out.append(reinterpret_cast<const char*>(pos_), static_cast<size_t>(end_ - pos_));
        pos_ = end_;
    }
    return true;
}

} // namespace qelrfc
