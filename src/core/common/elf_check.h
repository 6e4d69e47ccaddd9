#pragma once
// Whether the bytes of a file are a complete ELF shared library for this
// machine, checked before the system loader sees it. The loader maps the
// file's segments without checking that they are really in the file, so a
// plug-in cut short (an interrupted copy, a full disk) would crash the
// program from inside the loader; this check refuses it with a reason.

#include <cstdint>
#include <span>
#include <string>

namespace mousecfg {

// The kind of ELF file the running program can load.
struct ElfTarget {
    bool is_64_bit = true;
    bool little_endian = true;
    std::uint16_t machine = 0; // e_machine; 0 = any
};

// Empty when `image` (a whole file) is an ELF shared library of `target` whose
// header, program header table and every segment's file range lie inside the
// file; otherwise what is wrong, for a message.
std::string ElfImageProblem(std::span<const std::uint8_t> image, const ElfTarget& target);

} // namespace mousecfg
