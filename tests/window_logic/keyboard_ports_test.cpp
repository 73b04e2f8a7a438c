// The keyboard ports from the held keys: each port's bits, the dot keys
// only in Braille typing, Space in every type, other ports 0.
#include "input/logic/keyboard_ports.h"

#include <gtest/gtest.h>

#include "window/logic/cursor_key_map.h"

namespace tolvan {
namespace {

// The members stand in the order publish takes them. Arrows, action and braille hold key codes,
// while Shift and Space are plain flags.
struct Held {
    std::set<int> arrows;
    bool shift = false;
    bool space = false;
    std::set<int> action;
    std::set<int> braille;
};

struct Case {
    const char* name;
    Held held;
    // Braille typing is given at each read and not when the keys are published, so the same held
    // keys can read differently.
    bool braille_active;
    std::int64_t port89, port8a, port8c;
};

// Each expected value is a sum of bits. F gives 1, J gives 8 and Space 128, hence 137 in Braille
// typing and 128 without it. Up and Left give 5 and Shift adds 64, hence 69.
const Case kCases[] = {
    {"nothing held", {{}, false, false, {}, {}}, false, 0, 0, 0},
    {"nothing held, Braille typing", {{}, false, false, {}, {}}, true, 0, 0, 0},
    {"Space alone, classic", {{}, false, true, {}, {}}, false, 128, 0, 0},
    {"Space alone, Braille typing", {{}, false, true, {}, {}}, true, 128, 0, 0},
    {"F and J with Space, Braille typing", {{}, false, true, {}, {'F', 'J'}}, true, 137, 0, 0},
    {"F and J with Space, classic: no dot bits", {{}, false, true, {}, {'F', 'J'}}, false, 128, 0, 0},
    {"all six dots", {{}, false, false, {}, {'F', 'D', 'S', 'J', 'K', 'L'}}, true, 63, 0, 0},
    {"a chord key outside the fixed six", {{}, false, false, {}, {'A', 'F'}}, true, 1, 0, 0},
    {"Backspace (F6 held)", {{}, false, false, {8}, {}}, false, 0, 32, 0},
    {"Delete and Enter", {{}, false, false, {127, 13}, {}}, false, 0, 192, 0},
    {"Up and Left with Shift", {{keys::UP, keys::LEFT}, true, false, {}, {}}, false, 0, 0, 69},
    {"Down and Right", {{keys::DOWN, keys::RIGHT}, false, false, {}, {}}, false, 0, 0, 10},
    {"Shift alone", {{}, true, false, {}, {}}, false, 0, 0, 64},
};

TEST(KeyboardPorts, HeldKeysTable) {
    for (const Case& c : kCases) {
        // A fresh object for each case keeps held keys from carrying over into the next one.
        KeyboardPorts ports;
        ports.publish({c.held.arrows, c.held.shift, c.held.space, c.held.action, c.held.braille});
        EXPECT_EQ(ports.read(0x89, c.braille_active), c.port89) << c.name;
        EXPECT_EQ(ports.read(0x8A, c.braille_active), c.port8a) << c.name;
        EXPECT_EQ(ports.read(0x8C, c.braille_active), c.port8c) << c.name;
    }
}

TEST(KeyboardPorts, OtherPortsAndClearingReadZero) {
    const Held all{{keys::UP, keys::DOWN, keys::LEFT, keys::RIGHT}, true, true, {8, 13, 127},
                   {'F', 'D', 'S', 'J', 'K', 'L'}};
    KeyboardPorts ports;
    ports.publish({all.arrows, all.shift, all.space, all.action, all.braille});
    // All six dots give 63 and Space adds 128.
    EXPECT_EQ(ports.read(0x89, true), 191);
    EXPECT_EQ(ports.read(0x8A, true), 224);
    // The four arrows give 15 and Shift adds 64.
    EXPECT_EQ(ports.read(0x8C, true), 79);
    // 137 + 256 has the same low byte as port 0x89, so it reads 0 only if the port number is
    // compared whole, not cut to a byte.
    for (const std::int64_t port : {0, 0x88, 0x8B, 0x8D, 137 + 256, -1}) EXPECT_EQ(ports.read(port, true), 0) << port;
    // All three ports read nonzero above, so the zeros below can only come from clearing.
    ports.clear();
    for (const std::int64_t port : {0x89, 0x8A, 0x8C}) EXPECT_EQ(ports.read(port, true), 0) << port;
}

}  // namespace
}  // namespace tolvan
