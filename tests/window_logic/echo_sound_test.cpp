// The echo sound of a typed character by its class, and which characters
// word echo collects, keeps or drops.
#include "input/logic/echo_sound.h"

#include <gtest/gtest.h>

#include <string>

namespace tolvan {
namespace {

TEST(EchoSoundTest, SoundByCharacterClass) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "eletter"},
        {"\u017e", "eletter"},   // ž
        {"\u0436", "eletter"},   // Cyrillic ж
        {"\u00aa", "eletter"},   // ª, a lower-case letter by its case property
        {"\u00df", "eletter"},   // ß has no single capital but is lower case
        {"A", "ecapital"},
        {"\u017d", "ecapital"},  // Ž
        {"\u0416", "ecapital"},  // Ж
        {"\u01c5", "ecapital"},  // the title-case digraph Dž
        {"5", "enumber"},
        {"\u0663", "enumber"},   // Arabic-Indic three
        {",", "esign"},
        {" ", "esign"},
        {"\t", "esign"},
        {"\u00a7", "esign"},     // §
        {"\u05d0", "esign"},     // Hebrew alef: a letter without case
        {"\u00b2", "esign"},     // superscript two is no decimal digit
        {"", "esign"},
        {"\xff", "esign"},       // a stray byte
        {"ab", "eletter"},       // only the first character counts
    };
    for (const auto& [ch, sound] : cases) EXPECT_EQ(echo_sound_for(ch), sound) << ch;
}

TEST(EchoSoundTest, WordEchoKeepsLettersAndDigitsOfAnyScript) {
    struct Case {
        const char* ch;
        bool collected;
        bool white;
    };
    const Case cases[] = {
        {"a", true, false},       {"\u0416", true, false},  {"\u05d0", true, false}, {"7", true, false},
        {"\u0663", true, false},  {",", false, false},      {"-", false, false},     {" ", false, true},
        {"\t", false, true},      {"\u00a0", false, true},  {"\n", false, true},     {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_word_echo_character(c.ch), c.collected) << c.ch;
        EXPECT_EQ(is_white_space_character(c.ch), c.white) << c.ch;
    }
}

}  // namespace
}  // namespace tolvan
