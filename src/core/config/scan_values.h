#pragma once
// Reads numbers out of a device-description value with a scanf-style pattern,
// the way the wide-character scanf family does, because the values in shipped
// description files were written against exactly that behaviour:
//   "%Nx" / "%Nd" (N optional): skip blanks, then at most N characters of an
//   optional sign, for %x an optional "0x", and digits; no digit = no match.
//   A blank in the pattern skips any blanks; any other pattern character must
//   match the next text character exactly.
// Scanning stops at the first conversion or literal that does not match; the
// caller's targets for the conversions not returned keep their values.
// Numbers wrap to 32 bits ("-1" with %x is 0xFFFFFFFF).

#include <cstdint>
#include <string_view>
#include <vector>

namespace mousecfg {

// The values of the conversions that matched, in pattern order.
std::vector<uint32_t> ScanValues(std::u16string_view text, std::string_view pattern);

} // namespace mousecfg
