#pragma once
// What the fuzz targets share: a scratch folder of their own for the files an
// input becomes, and a reader that takes the input apart byte by byte (what
// is left when it runs out reads as zeros).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

namespace mousecfg::fuzz {

// A folder under the temporary folder, made once per process and emptied of
// nothing: every input overwrites the files it uses.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("mousecfg-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

inline void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The input, read front to back.
class InputReader {
  public:
    InputReader(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

    std::uint8_t Byte() { return bytes_.empty() ? 0 : Take(1)[0]; }
    std::uint32_t Number(int bytes) {
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = value << 8 | Byte();
        }
        return value;
    }
    bool empty() const { return bytes_.empty(); }
    // Everything not read yet.
    std::span<const std::uint8_t> Rest() { return Take(bytes_.size()); }
    std::span<const std::uint8_t> Take(std::size_t count) {
        const auto taken = bytes_.first(std::min(count, bytes_.size()));
        bytes_ = bytes_.subspan(taken.size());
        return taken;
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

// Applies (offset, value) patches from the input to `image`: the fuzzer
// changes chosen bytes of a sound record instead of building one from noise.
inline void ApplyPatches(InputReader& input, std::span<std::uint8_t> image) {
    while (!input.empty() && !image.empty()) {
        const std::uint32_t at = input.Number(3) % image.size();
        image[at] = input.Byte();
    }
}

} // namespace mousecfg::fuzz
