// The payload of one frame, read front to back: from memory, or (a subclass) from the socket as
// the bytes arrive, through a window of bounded size. Every read checks the bytes the frame still
// holds, so nothing is allocated for bytes that never came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelrfc {

class PayloadStream {
public:
    // A payload that lies whole in memory (tests, fuzzing, small frames).
    PayloadStream(const uint8_t* data, size_t size);
    virtual ~PayloadStream() = default;
    PayloadStream(const PayloadStream&) = delete;
    PayloadStream& operator=(const PayloadStream&) = delete;

    // Bytes of the payload not yet read.
    size_t Remaining() const { return static_cast<size_t>(end_ - pos_) + unread_; }
    bool AtEnd() const { return Remaining() == 0; }

    bool U8(uint8_t& v);
    bool U32(uint32_t& v) {
        if (end_ - pos_ >= 4) {
            v = uint32_t(pos_[0]) | uint32_t(pos_[1]) << 8 | uint32_t(pos_[2]) << 16 | uint32_t(pos_[3]) << 24;
            pos_ += 4;
            return true;
        }
        return SlowU32(v);
    }
    // A count, accepted only when the remaining bytes could hold that many items of min_item bytes.
    bool Count(uint32_t& c, size_t min_item) {
        if (!U32(c)) return false;
        return min_item == 0 || c <= Remaining() / min_item;
    }
    // A text item (u32 length, bytes). data/size point into the stream's window when the text lies
    // there whole, else into scratch. A text longer than 2 x keep is represented by its first and
    // last keep bytes, so that memory stays bounded by what the reader can use.
    bool Text(size_t keep, std::string& scratch, const char*& data, size_t& size);
    // A whole text item into out; false when it is longer than limit (then it is skipped).
    bool Name(std::string& out, size_t limit, bool& fits);
    bool Skip(size_t n);
    // The rest of the payload appended to out.
    bool ReadRest(std::string& out);

protected:
    // A stream that pulls its payload through window (the subclass reads from its source).
    PayloadStream(size_t payload, size_t window);
    // Reads between 1 and max bytes of the payload into dst; 0 on failure.
    virtual size_t Pull(uint8_t* dst, size_t max) {
        (void)dst;
        (void)max;
        return 0;
    }

private:
    bool SlowU32(uint32_t& v);
    // Makes at least n bytes (n <= window) available at pos_.
    bool Ensure(size_t n);
    bool Copy(char* dst, size_t n);

    const uint8_t* pos_;
    const uint8_t* end_;
    size_t unread_ = 0; // payload bytes not yet pulled into the window
    std::vector<uint8_t> window_;
};

} // namespace qelrfc
