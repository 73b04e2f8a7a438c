#pragma once
// The 64 KB memory of the emulated machine and its file ram.dat.
//
// A cell that was never stored reads 0. The map remembers the order in which
// addresses were first stored (a later store keeps the place), because
// ram.dat lists them in that order. Every operation takes the map's own
// lock, so the GUI thread, the interpreter thread and the conversational
// loop may use one map together; no caller holds the lock across calls.
#include <array>
#include <bitset>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "language/value.h"

namespace tolvan {

class MemoryMap {
public:
    static constexpr std::int64_t MEMORY_SIZE = 65536;
    // ram.dat keeps only the addresses up to this one; the switch bytes above
    // it are 0 whenever the application starts.
    static constexpr std::int64_t SAVED_ADDRESS_LIMIT = 44800;
    static constexpr std::int64_t KEY_CLICK_OFF_ADDRESS = 51257;
    static constexpr std::int64_t REVIEW_OFF_ADDRESS = 50730;

    // Receives the translated "Memory saving error: ..." text when save()
    // fails; the window posts it to its notify on the GUI thread.
    using ErrorReporter = std::function<void(const std::string&)>;

    // Loads `filename` at once; a missing or unreadable file gives an empty
    // memory without a message. A file that is there but cannot be read is
    // kept as <filename>.bak first (see keep_damaged_file): the next save
    // writes over it.
    explicit MemoryMap(std::filesystem::path filename, ErrorReporter report_error = {});

    MemoryMap(const MemoryMap&) = delete;
    MemoryMap& operator=(const MemoryMap&) = delete;

    // Integer arguments (what the interpreter passes). ValueError "The
    // address must be an integer in the range 0-65535." or "The value must
    // be an integer in the range 0-255"; the address is checked first.
    template <std::integral A, std::integral V>
    void poke(A address, V value) {
        poke_checked(to_i64(address), to_i64(value));
    }
    template <std::integral A>
    std::int64_t peek(A address) const {
        return peek_checked(to_i64(address));
    }
    // BASIC values: only an integer qualifies (a whole double does not).
    void poke(const BasicValue& address, const BasicValue& value);
    std::int64_t peek(const BasicValue& address) const;

    // Empties the memory (the clear-memory command); ram.dat is unchanged
    // until the next save().
    void clear();
    // Writes ram.dat atomically; never throws. A failure goes to the
    // error reporter and leaves the old file as it was.
    void save() const;
    // Replaces the memory with the contents of ram.dat, keeping a damaged
    // file as above; never throws.
    void load();
    // Replaces the memory with what a ram.dat of these bytes holds: false,
    // and an empty memory, when they are no memory file (not UTF-8, not a
    // JSON object of whole-number names). load() reads the file through it.
    bool load_bytes(std::string_view bytes);

    const std::filesystem::path& filename() const { return filename_; }
    void set_error_reporter(ErrorReporter report_error);

    // The stored cells in the order of their first store.
    std::vector<std::pair<std::uint16_t, std::uint8_t>> entries() const;
    std::size_t size() const;
    // The text save() writes, from a snapshot of the entries.
    std::string to_ram_dat_text() const;

private:
    template <std::integral T>
    static std::int64_t to_i64(T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            return v > static_cast<T>(MEMORY_SIZE) ? -1 : static_cast<std::int64_t>(v);
        } else {
            return static_cast<std::int64_t>(v);
        }
    }
    void poke_checked(std::int64_t address, std::int64_t value);
    std::int64_t peek_checked(std::int64_t address) const;
    void store_locked(std::uint16_t address, std::uint8_t value);

    std::filesystem::path filename_;
    mutable std::mutex mutex_;
    ErrorReporter report_error_;
    std::array<std::uint8_t, MEMORY_SIZE> value_{};
    std::bitset<MEMORY_SIZE> present_;
    std::vector<std::uint16_t> order_;
};

}  // namespace tolvan
