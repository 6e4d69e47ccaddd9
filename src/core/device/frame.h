#pragma once
// The 8-byte command frame every setting and query travels in, and the
// scrambling transform applied to it on the wire.
//
//   byte 0     command code
//   bytes 1-6  parameters (unused ones 0)
//   byte 7     checksum: the eight plain bytes add up to 0xFF modulo 256
//
// With scrambling on, a frame is scrambled after its checksum is computed, and
// a frame read back is unscrambled before anything looks at it. The firmware
// applies the same rules, so all of this is bit-exact.
//
// Data packets (32 bytes) carry tables and blocks; they are never scrambled
// and have no checksum.

#include <array>
#include <cstddef>
#include <cstdint>

namespace mousecfg {

inline constexpr size_t kFrameBytes = 8;
inline constexpr size_t kFrameParamBytes = 6;
inline constexpr size_t kFrameKeyBytes = 6;
inline constexpr size_t kPacketBytes = 32;

using Frame = std::array<uint8_t, kFrameBytes>;
using FrameParams = std::array<uint8_t, kFrameParamBytes>; // frame bytes 1-6
using FrameKey = std::array<uint8_t, kFrameKeyBytes>;      // K1..K6
using DataPacket = std::array<uint8_t, kPacketBytes>;

// The checksum byte for bytes 0-6 of FRAME as they stand.
uint8_t FrameChecksum(const Frame& frame);
// True when the eight bytes of a plain frame add up to 0xFF modulo 256.
bool HasValidChecksum(const Frame& frame);

// A plain frame: COMMAND, PARAMS in bytes 1-6, checksum in byte 7.
Frame BuildFrame(uint8_t command, const FrameParams& params = {});
// Recomputes byte 7 after bytes 0-6 were changed in place.
void SealFrame(Frame& frame);

// Towards the device: pair swap, key XOR on the middle six bytes, rotate the
// 64-bit frame left by 3 bits, add the position constants.
void ScrambleFrame(Frame& frame, const FrameKey& key);
// The exact inverse of ScrambleFrame, for frames read from the device.
void UnscrambleFrame(Frame& frame, const FrameKey& key);

} // namespace mousecfg
