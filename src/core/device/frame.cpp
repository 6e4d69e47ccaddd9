#include "device/frame.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <utility>

namespace mousecfg {
namespace {

// Added to each byte position last on the way out (and taken off first on the way in).
constexpr Frame kPositionConstants = {0x25, 0xF6, 0xE4, 0x76, 0x47, 0x54, 0xE6, 0x76};
constexpr int kRotateBits = 3;

// Positions 0<->5, 1<->4, 2<->7, 3<->6 trade places; doing it twice restores the frame.
void SwapPairs(Frame& frame) {
    std::swap(frame[0], frame[5]);
    std::swap(frame[1], frame[4]);
    std::swap(frame[2], frame[7]);
    std::swap(frame[3], frame[6]);
}

// The key touches positions 1-6 only.
void ApplyKey(Frame& frame, const FrameKey& key) {
    for (size_t i = 0; i < kFrameKeyBytes; ++i) {
        frame[i + 1] ^= key[i];
    }
}

// The frame read as one big-endian 64-bit number (byte 0 most significant).
uint64_t ToWord(const Frame& frame) {
    uint64_t word = 0;
    for (const uint8_t byte : frame) {
        word = (word << 8) | byte;
    }
    return word;
}

Frame FromWord(uint64_t word) {
    Frame frame{};
    for (size_t i = kFrameBytes; i-- > 0;) {
        frame[i] = static_cast<uint8_t>(word & 0xFFu);
        word >>= 8;
    }
    return frame;
}

} // namespace

uint8_t FrameChecksum(const Frame& frame) {
    const unsigned sum = std::accumulate(frame.begin(), frame.begin() + 7, 0u);
    return static_cast<uint8_t>(0xFFu - (sum & 0xFFu));
}

bool HasValidChecksum(const Frame& frame) {
    return frame[7] == FrameChecksum(frame);
}

Frame BuildFrame(uint8_t command, const FrameParams& params) {
    Frame frame{};
    frame[0] = command;
    std::copy(params.begin(), params.end(), frame.begin() + 1);
    SealFrame(frame);
    return frame;
}

void SealFrame(Frame& frame) {
    frame[7] = FrameChecksum(frame);
}

void ScrambleFrame(Frame& frame, const FrameKey& key) {
    SwapPairs(frame);
    ApplyKey(frame, key);
    frame = FromWord(std::rotl(ToWord(frame), kRotateBits));
    for (size_t i = 0; i < kFrameBytes; ++i) {
        frame[i] = static_cast<uint8_t>(frame[i] + kPositionConstants[i]);
    }
}

void UnscrambleFrame(Frame& frame, const FrameKey& key) {
    for (size_t i = 0; i < kFrameBytes; ++i) {
        frame[i] = static_cast<uint8_t>(frame[i] - kPositionConstants[i]);
    }
    frame = FromWord(std::rotr(ToWord(frame), kRotateBits));
    ApplyKey(frame, key);
    SwapPairs(frame);
}

} // namespace mousecfg
