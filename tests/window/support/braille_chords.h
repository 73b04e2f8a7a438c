#pragma once
// Braille chords from the keys a user presses: the keys of a chord go down
// one after another and come up together. F, D and S are dots 1 to 3, J, K
// and L dots 4 to 6, as in the shipped tables.
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "window/support/window_fixture.h"

namespace tolvan::testing {

inline void press_chord(const std::vector<int>& keys) {
    wxUIActionSimulator sim;
    for (int k : keys) sim.KeyDown(k);
    pump_for(std::chrono::milliseconds(30));
    for (int k : keys) sim.KeyUp(k);
    pump_for(std::chrono::milliseconds(50));
}

// The Ctrl prefix of the shipped tables: dots 4 and 5.
inline const std::vector<int> kCtrlPrefixChord = {'J', 'K'};

// The keys of a letter of the Braille alphabet the shipped tables share
// (all but w).
inline std::vector<int> letter_chord(char letter) {
    static const std::map<char, std::string> dots = {
        {'a', "1"},    {'b', "12"},   {'c', "14"},    {'d', "145"},  {'e', "15"},   {'f', "124"},  {'g', "1245"},
        {'h', "125"},  {'i', "24"},   {'j', "245"},   {'k', "13"},   {'l', "123"},  {'m', "134"},  {'n', "1345"},
        {'o', "135"},  {'p', "1234"}, {'q', "12345"}, {'r', "1235"}, {'s', "234"},  {'t', "2345"}, {'u', "136"},
        {'v', "1236"}, {'x', "1346"}, {'y', "13456"}, {'z', "1356"}};
    const std::string keys = "FDSJKL";
    std::vector<int> chord;
    for (char dot : dots.at(letter)) chord.push_back(keys[static_cast<std::size_t>(dot - '1')]);
    return chord;
}

}  // namespace tolvan::testing
