#include "common/elf_check.h"

#include <cstddef>

namespace mousecfg {
namespace {

// Offsets and sizes of the ELF header and a program header for each class.
struct ElfLayout {
    std::size_t header_size;
    std::size_t phoff_at, phoff_width;
    std::size_t phentsize_at, phnum_at;
    std::size_t ph_size;
    std::size_t p_offset_at, p_filesz_at, p_width;
};
constexpr ElfLayout kElf32 = {52, 28, 4, 42, 44, 32, 4, 16, 4};
constexpr ElfLayout kElf64 = {64, 32, 8, 54, 56, 56, 8, 32, 8};

constexpr std::uint8_t kMagic[4] = {0x7F, 'E', 'L', 'F'};
constexpr std::size_t kClassAt = 4;    // 1: 32-bit, 2: 64-bit
constexpr std::size_t kDataAt = 5;     // 1: little-endian, 2: big-endian
constexpr std::size_t kTypeAt = 16;    // e_type
constexpr std::size_t kMachineAt = 18; // e_machine
constexpr std::uint16_t kSharedObject = 3;
constexpr std::uint32_t kLoadSegment = 1;
constexpr std::uint16_t kExtendedCount = 0xFFFF; // the real count is elsewhere

// Reads an unsigned field of `width` bytes; the caller has checked the range.
std::uint64_t Field(std::span<const std::uint8_t> image, std::size_t at, std::size_t width,
                    bool little_endian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t byte = little_endian ? width - 1 - i : i;
        value = value << 8 | image[at + byte];
    }
    return value;
}

// True when [offset, offset + size) lies inside a file of `file_size` bytes,
// without overflowing on values read from the file.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t file_size) {
    return offset <= file_size && size <= file_size - offset;
}

} // namespace

std::string ElfImageProblem(std::span<const std::uint8_t> image, const ElfTarget& target) {
    if (image.size() < sizeof kMagic || image[0] != kMagic[0] || image[1] != kMagic[1] ||
        image[2] != kMagic[2] || image[3] != kMagic[3]) {
        return "it is not a shared library (no ELF header)";
    }
    if (image.size() <= kDataAt) {
        return "its ELF header is cut short";
    }
    const std::uint8_t elf_class = image[kClassAt];
    const std::uint8_t data = image[kDataAt];
    if ((elf_class != 1 && elf_class != 2) || (data != 1 && data != 2)) {
        return "its ELF header is damaged";
    }
    if ((elf_class == 2) != target.is_64_bit || (data == 1) != target.little_endian) {
        return "it is built for another kind of machine";
    }
    const ElfLayout& layout = target.is_64_bit ? kElf64 : kElf32;
    const bool little = target.little_endian;
    if (image.size() < layout.header_size) {
        return "its ELF header is cut short";
    }
    if (Field(image, kTypeAt, 2, little) != kSharedObject) {
        return "it is not a shared library";
    }
    if (target.machine != 0 && Field(image, kMachineAt, 2, little) != target.machine) {
        return "it is built for another kind of machine";
    }
    const std::uint64_t phoff = Field(image, layout.phoff_at, layout.phoff_width, little);
    const std::uint64_t entry_size = Field(image, layout.phentsize_at, 2, little);
    const std::uint64_t count = Field(image, layout.phnum_at, 2, little);
    if (count == 0 || count == kExtendedCount || entry_size < layout.ph_size) {
        return "its program header table is damaged";
    }
    if (!Inside(phoff, count * entry_size, image.size())) {
        return "it is cut short (its program header table ends past the end of the file)";
    }
    bool loadable = false;
    for (std::uint64_t i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(phoff + i * entry_size);
        const std::uint64_t offset = Field(image, at + layout.p_offset_at, layout.p_width, little);
        const std::uint64_t size = Field(image, at + layout.p_filesz_at, layout.p_width, little);
        if (!Inside(offset, size, image.size())) {
            return "it is cut short (segment " + std::to_string(i) +
                   " ends past the end of the file)";
        }
        loadable |= Field(image, at, 4, little) == kLoadSegment;
    }
    if (!loadable) {
        return "it has nothing to load";
    }
    return {};
}

} // namespace mousecfg
