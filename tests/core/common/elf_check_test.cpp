// The plug-in file check before the system loader: a real plug-in passes, and
// every way of being cut short or built for something else is named.

#include "common/atomic_file.h"
#include "common/elf_check.h"

#include <cstring>
#include <elf.h>
#include <functional>
#include <gtest/gtest.h>

namespace mousecfg {
namespace {

using Image = std::vector<std::uint8_t>;

// Reads the built plug-in named by MOUSECFG_VIRTUAL_MOUSE; on a failed read the error is reported
// and an empty image comes back, which the ASSERT_GT in the test then stops on before any header
// is read.
Image Plugin() {
    auto bytes = ReadWholeFile(MOUSECFG_VIRTUAL_MOUSE);
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    return bytes.ok() ? *bytes : Image{};
}

// Where the last segment's bytes end, read with the system's own definitions.
std::size_t SegmentsEnd(const Image& image) {
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    std::size_t end = 0;
    // Takes the largest p_offset + p_filesz over every program header, so the result does not
    // depend on segment order; it assumes a whole 64-bit header and table, which holds only for
    // the real plug-in it is called on.
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, image.data() + header.e_phoff + i * header.e_phentsize,
                    sizeof segment);
        end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

// Writes a field's raw bytes at a byte offset in host order; the offsets used below are
// Elf64_Ehdr's e_type (16), e_machine (18), e_phoff (32) and e_phnum (56), and 64 + 8 is p_offset
// of a program header placed right after the 64-byte file header.
template <class Field> void Put(Image& image, std::size_t at, Field value) {
    std::memcpy(image.data() + at, &value, sizeof value);
}

TEST(ElfCheck, APluginPassesOnlyWhole) {
    const Image plugin = Plugin();
    ASSERT_GT(plugin.size(), sizeof(Elf64_Ehdr));
    const ElfTarget target{true, true, EM_X86_64};
    // cut keeps a prefix of the plug-in, and changed copies it and applies one edit, so each case
    // differs from a good image in exactly one way.
    const auto cut = [&](std::size_t size) { return Image(plugin.begin(), plugin.begin() + size); };
    const auto changed = [&](const std::function<void(Image&)>& change) {
        Image image = plugin;
        change(image);
        return image;
    };
    // Each problem is a piece of the message, found by substring at the check below; SegmentsEnd -
    // 1 drops a single byte from whichever segment reaches furthest.
    const struct {
        const char* what;
        Image image;
        const char* problem; // "" = fine
    } cases[] = {
        {"whole", plugin, ""},
        {"empty", {}, "no ELF header"},
        {"text", {'n', 'o', 't', ' ', 'E', 'L', 'F'}, "no ELF header"},
        {"ident only", cut(16), "ELF header is cut short"},
        {"header only", cut(sizeof(Elf64_Ehdr)), "program header table ends past"},
        {"segments halved", cut(SegmentsEnd(plugin) / 2), "cut short"},
        {"last segment short by one", cut(SegmentsEnd(plugin) - 1), "ends past the end"},
        {"32-bit class", changed([](Image& i) { i[EI_CLASS] = ELFCLASS32; }), "another kind"},
        {"big-endian", changed([](Image& i) { i[EI_DATA] = ELFDATA2MSB; }), "another kind"},
        {"bad class", changed([](Image& i) { i[EI_CLASS] = 7; }), "damaged"},
        {"other CPU", changed([](Image& i) { Put<Elf64_Half>(i, 18, EM_AARCH64); }),
         "another kind"},
        {"program", changed([](Image& i) { Put<Elf64_Half>(i, 16, ET_EXEC); }),
         "not a shared library"},
        {"no segments", changed([](Image& i) { Put<Elf64_Half>(i, 56, 0); }), "damaged"},
        {"table far away", changed([](Image& i) { Put<Elf64_Off>(i, 32, ~Elf64_Off{0} - 8); }),
         "program header table ends past"},
        {"segment far away", changed([](Image& i) { Put<Elf64_Off>(i, 64 + 8, ~Elf64_Off{0}); }),
         "segment 0"},
    };
    for (const auto& c : cases) {
        const std::string problem = ElfImageProblem(c.image, target);
        // An empty expected problem means the image must pass with an empty message; any other
        // means the message must contain that text.
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        }
    }
    // The unchanged plug-in is refused once the target asks for another machine, while machine 0
    // skips the machine check.
    EXPECT_NE(ElfImageProblem(plugin, {true, true, EM_AARCH64}), "");
    EXPECT_EQ(ElfImageProblem(plugin, {true, true, 0}), ""); // any machine
}

} // namespace
} // namespace mousecfg
