/*
 * Checks who owns the text in the input field: keys the user typed, a line placed by EDIT, or an
 * INPUT's answer. Placing a line reports whether typed keys follow it and also makes that line the
 * owner, so the order of calls matters. Only ownership is passed around, not the text.
 */
#include "input/logic/input_field_owner.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

TEST(InputFieldOwner, WhatTheUserTypedSurvivesPromptsAndFollowsAnEditLine) {
    InputFieldOwner owner;
    owner.key_typed(false);  // typed for the loop
    EXPECT_FALSE(owner.prompt_clears());
    EXPECT_TRUE(owner.place_edit_line()) << "keys typed since EDIT's Enter follow its line";
    EXPECT_TRUE(owner.prompt_clears()) << "an abandoned line edit goes";
    EXPECT_FALSE(owner.place_edit_line()) << "a second EDIT does not keep the first one's line";
    owner.cleared();
    EXPECT_FALSE(owner.prompt_clears());
}

TEST(InputFieldOwner, AnInputTakesTheTypedKeysAndDropsAnEditLine) {
    InputFieldOwner typed;
    EXPECT_FALSE(typed.take_for_answer()) << "keys typed before the INPUT start its answer";
    EXPECT_TRUE(typed.prompt_clears()) << "an unanswered INPUT's text goes";

    InputFieldOwner asked;
    asked.key_typed(true);
    EXPECT_TRUE(asked.prompt_clears());

    InputFieldOwner edit;
    edit.place_edit_line();
    edit.key_typed(true);  // a correction stays part of the placed line
    // True means the field must be emptied first.
    EXPECT_TRUE(edit.take_for_answer()) << "a line left by EDIT is no answer";
}

}  // namespace
}  // namespace tolvan
