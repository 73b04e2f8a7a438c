// Any bytes as ram.dat: the reader gives a memory (an empty one for a file
// that is none), and what it gives is written by our own writer and read
// back unchanged, but for the cells above the saved range.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "language/memory_map.h"

namespace {

// No file at an empty path: the maps start empty and never touch the disk.
tolvan::MemoryMap& read_map() {
    static tolvan::MemoryMap map{std::filesystem::path()};
    return map;
}

tolvan::MemoryMap& reread_map() {
    static tolvan::MemoryMap map{std::filesystem::path()};
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tolvan::MemoryMap& map = read_map();
    const bool ok = map.load_bytes(bytes);
    const auto cells = map.entries();
    if (!ok && !cells.empty()) __builtin_trap();

    std::vector<std::pair<std::uint16_t, std::uint8_t>> saved;
    std::vector<bool> seen(tolvan::MemoryMap::MEMORY_SIZE);
    for (const auto& [address, value] : cells) {
        if (seen[address]) __builtin_trap();  // each address once, at its first store
        seen[address] = true;
        if (map.peek(address) != value) __builtin_trap();
        if (address <= tolvan::MemoryMap::SAVED_ADDRESS_LIMIT) saved.emplace_back(address, value);
    }

    tolvan::MemoryMap& again = reread_map();
    if (!again.load_bytes(map.to_ram_dat_text()) || again.entries() != saved) __builtin_trap();
    return 0;
}
