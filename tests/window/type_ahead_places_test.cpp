// Keys typed as a run ends go on only to the place the user was typing
// into, the input field. Any other place the end leads to (the editor, the
// close question, the start-up menu) takes no key typed before the user
// could hear it: those keys are dropped, one tone says so, and a key typed
// once the place was heard, after a pause, acts as usual. The keys come
// through the display from another process at a person's pace, so they go
// on while the window waits for a box's words.
#include <wx/eventfilter.h>
#include <wx/listctrl.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/start_boxes_controller.h"
#include "dialogs/application_menu_dialog.h"
#include "window/support/typist.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

const std::string kLastWords = "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG";
const std::string kPlacesProgram = "10 PRINT \"GO\"\n20 PRINT \"" + kLastWords + "\"";
const std::string kDropTone = "SOUND 290/100/5";

// Counts the key-ups of one key the window was sent, before any handler
// (a dropped key's too), so a test knows when its typing has arrived.
class KeyUpCounter : public wxEventFilter {
public:
    explicit KeyUpCounter(int key_code) : key_code_(key_code) { wxEvtHandler::AddFilter(this); }
    ~KeyUpCounter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(event).GetKeyCode() == key_code_) ++seen_;
        return Event_Skip;
    }
    int seen() const { return seen_; }

private:
    int key_code_;
    int seen_ = 0;
};

// Three lines, a key every 100 ms (xdotool waits half its delay between a
// key's down and up), as a quick typist goes on through the end.
const char* const kTypedAhead = "type --delay 200 'PRINT 7\nPRINT 7\nPRINT 7\n'";
constexpr int kTypedAheadLastKey = WXK_RETURN;
constexpr int kTypedAheadLastCount = 3;
// The user listens before the key that answers a place.
constexpr std::chrono::milliseconds kListening{700};

class TypeAheadPlacesTest : public ProgramRunFixture {
protected:
    std::size_t count_since(std::size_t from, const std::string& request) const {
        const std::vector<std::string> since = requests_since(from);
        return static_cast<std::size_t>(std::count(since.begin(), since.end(), request));
    }
    bool last_words_begun(std::size_t from) const {
        return requested_since(from, "SPEAK_BLOCKING@56 " + kLastWords);
    }
    std::string editor_text() const { return frame->editor->GetValue().utf8_string(); }
    // The window went (the fixture then has nothing left to close).
    bool gone_within(std::chrono::milliseconds limit) {
        const bool went = pump_until([&] { return *gone_; }, limit);
        if (went) frame = nullptr;
        return went;
    }
    void watch_window_go() {
        gone_ = std::make_shared<bool>(false);
        frame->Bind(wxEVT_DESTROY, [gone = gone_, self = frame](wxWindowDestroyEvent& e) {
            if (e.GetEventObject() == self) *gone = true;
            e.Skip();
        });
    }
    std::shared_ptr<bool> gone_;
};

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

long selected_menu_row(ApplicationMenuDialog& menu) {
    return menu.item_list()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

enum class TypedPlace {
    input_field,
    editor,
    close_question,
    start_menu,
    // The prompt a command typed there returns to, after a run from the
    // editor left that mode saved (set_conversational_after_run off).
    prompt_after_command,
};
enum class TypingTime {
    typed_ahead,    // on through the run's last words (the prompt: the next line right after the command)
    as_it_opens,    // the menu: Down and Enter as its words begin; the question: N through its words, before its box
    at_game_pace,   // the question: N three times, 700 ms apart, from the run's "Ready" on
    once_heard,     // after a pause, once the place was heard
};
struct PlaceCase {
    const char* name;
    TypedPlace place;
    TypingTime timing;
    const char* command = "";  // the prompt's command
};
const PlaceCase kPlaceCases[] = {
    {"input field, typed as the run ends", TypedPlace::input_field, TypingTime::typed_ahead},
    {"input field, typed once heard", TypedPlace::input_field, TypingTime::once_heard},
    {"editor, typed as the run ends", TypedPlace::editor, TypingTime::typed_ahead},
    {"editor, typed once heard", TypedPlace::editor, TypingTime::once_heard},
    {"close question, typed as the run ends", TypedPlace::close_question, TypingTime::typed_ahead},
    {"close question, N through its words", TypedPlace::close_question, TypingTime::as_it_opens},
    {"close question, N at a game's pace", TypedPlace::close_question, TypingTime::at_game_pace},
    {"close question, typed once its box is heard", TypedPlace::close_question, TypingTime::once_heard},
    {"start-up menu, typed as the run ends", TypedPlace::start_menu, TypingTime::typed_ahead},
    {"start-up menu, Down and Enter as its words begin", TypedPlace::start_menu, TypingTime::as_it_opens},
    {"start-up menu, typed once heard", TypedPlace::start_menu, TypingTime::once_heard},
    {"prompt after LIST, next line typed on", TypedPlace::prompt_after_command, TypingTime::typed_ahead, "LIST"},
    {"prompt after LIST, next line once heard", TypedPlace::prompt_after_command, TypingTime::once_heard, "LIST"},
    {"prompt after CONT, next line once heard", TypedPlace::prompt_after_command, TypingTime::once_heard, "CONT"},
    {"prompt after a typed GOTO that fails, next line once heard", TypedPlace::prompt_after_command,
     TypingTime::once_heard, "GOTO 50"},
};
// The prompt's program stops at 20 for CONT; line 50 fails.
const std::string kStoppingProgram =
    "10 PRINT \"GO\"\n20 STOP\n30 PRINT \"ON\"\n40 END\n50 PRINT 1/0";

class TypeAheadPlacesCase : public TypeAheadPlacesTest, public ::testing::WithParamInterface<std::size_t> {};

// One case a test, so the window test shards share the table.
TEST_P(TypeAheadPlacesCase, KeysTypedBeforeAPlaceWasHeardAreDroppedThereButTheInputFieldKeepsThem) {
    const PlaceCase& c = kPlaceCases[GetParam()];
    SCOPED_TRACE(c.name);
    const bool typed_ahead = c.timing == TypingTime::typed_ahead;
    const bool heard_first = c.timing == TypingTime::once_heard;
    const bool at_prompt = c.place == TypedPlace::prompt_after_command;
    voice_ms_per_char = 40.0;  // the last words take 1.7 s, the close question 4.6 s
    save_question = c.place == TypedPlace::close_question;
    open_ready([&](Settings& s) {
        s["announce_running_on_start"] = false;
        if (c.place == TypedPlace::editor || at_prompt) s["set_conversational_after_run"] = false;
        if (c.place == TypedPlace::close_question) s["after_run_action"] = "close";
        if (c.place == TypedPlace::start_menu) s["startupaction"] = "menu";
    });
    watch_window_go();
    const std::string program = at_prompt ? kStoppingProgram : kPlacesProgram;
    set_program(program);
    if (c.place == TypedPlace::editor || at_prompt) frame->console().on_set_active_mode("editor");
    ASSERT_TRUE(pump_until([&] {
        return focused(c.place == TypedPlace::input_field || c.place == TypedPlace::close_question ||
                               c.place == TypedPlace::start_menu
                           ? frame->input_field
                           : static_cast<wxWindow*>(frame->editor));
    }));

    // What the user types in the place, and the key it ends with.
    std::string place_keys = "type --delay 200 'PRINT 7\n'";
    int place_last_key = WXK_RETURN;
    int place_last_count = 1;
    if (c.place == TypedPlace::close_question) {
        place_keys = c.timing == TypingTime::at_game_pace ? "key --delay 700 n n n" : "key n";
        place_last_key = 'N';
        if (c.timing == TypingTime::at_game_pace) place_last_count = 3;
    } else if (c.place == TypedPlace::start_menu) {
        place_keys = c.timing == TypingTime::as_it_opens ? "key --delay 6 Down Return" : "key Down";
        place_last_key = c.timing == TypingTime::as_it_opens ? WXK_RETURN : WXK_DOWN;
    } else if (at_prompt) {
        place_keys = "type --delay 200 'PRINT 42\n'";
    }
    const bool typed_through_the_run = typed_ahead && !at_prompt;
    const int last_key = typed_through_the_run ? kTypedAheadLastKey : place_last_key;
    const int last_count = typed_through_the_run ? kTypedAheadLastCount : place_last_count;
    KeyUpCounter typed(last_key);
    std::unique_ptr<Typist> typist;
    auto type = [&](const std::string& keys) { typist = type_with_xdotool(keys); };
    auto typing_arrived = [&] { return typist && typist->done() && typed.seen() >= last_count; };

    std::size_t from = 0;  // the mark as the run starts
    // A box place: whether the typing acted on it, judged once it has arrived.
    bool box_shown = false;
    bool box_acted = false;
    ModalAnswerer answerer(wxID_NONE);
    answerer.on_shown([&](wxDialog& box) {
        if (box_shown) {
            box.EndModal(wxID_CANCEL);  // what an acting key opened
            return;
        }
        box_shown = true;
        auto* menu = dynamic_cast<ApplicationMenuDialog*>(&box);
        if (c.place == TypedPlace::close_question && (c.timing == TypingTime::as_it_opens || c.timing == TypingTime::at_game_pace)) {
            EXPECT_TRUE(typist && typist->done()) << "the box came before the keys went down";
        }
        // The menu's words come after its opening sound.
        if (menu) {
            EXPECT_TRUE(wait_request_since(from, purge("Main menu. File, Submenu")));
            if (c.timing == TypingTime::as_it_opens) type(place_keys);
        }
        if (c.timing == TypingTime::once_heard) {
            pump_for(kListening);
            type(place_keys);
        }
        pump_until([&] { return typing_arrived() || !box.IsModal(); });
        if (menu) {
            box_acted = !box.IsModal() || menu->navigation_depth() != 0 || selected_menu_row(*menu) != 0;
        } else {
            box_acted = !box.IsModal();
        }
        if (box.IsModal()) box.EndModal(wxID_CANCEL);
    });

    from = mark();
    frame->runs().run_program();
    if (typed_through_the_run) {
        // The first key cuts the last words, so the run ends as the typing goes on.
        ASSERT_TRUE(pump_until([&] { return last_words_begun(from); })) << ::testing::PrintToString(requests());
        type(kTypedAhead);
    } else if (c.place == TypedPlace::close_question && !heard_first) {
        // The window is held in the question's 2 s of words once they
        // begin, so the typist keeps its own time from the run's
        // "Ready" (0.2 s): N 0.6 s into the question, or N from the
        // "Ready" on, the third 1.2 s into the question.
        ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
        type(c.timing == TypingTime::at_game_pace ? place_keys : "sleep 0.8 " + place_keys);
    }

    switch (c.place) {
        case TypedPlace::input_field:
        case TypedPlace::editor: {
            ASSERT_TRUE(wait_run_over());
            ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
            if (!typed_ahead) {
                pump_for(kListening);
                type(place_keys);
            }
            ASSERT_TRUE(pump_until(typing_arrived));
            if (c.place == TypedPlace::input_field) {
                // Every line typed runs.
                const std::size_t lines = typed_ahead ? 3 : 1;
                EXPECT_TRUE(pump_until([&] { return count_of(output_text(), "\n 7\n") == lines; })) << output_text();
            } else {
                pump_for(std::chrono::milliseconds(200));  // what the last key would do
                EXPECT_EQ(editor_text().find("PRINT 7") != std::string::npos, !typed_ahead) << editor_text();
                if (typed_ahead) {
                    EXPECT_EQ(editor_text(), kPlacesProgram);
                }
            }
            break;
        }
        case TypedPlace::prompt_after_command: {
            // The run from the editor stops at 20 and goes back there.
            ASSERT_TRUE(wait_run_over());
            ASSERT_TRUE(pump_until([&] { return focused(frame->editor); }));
            type("key ctrl+F6");
            ASSERT_TRUE(pump_until([&] { return typist->done() && focused(frame->input_field); }));
            ASSERT_TRUE(wait_request_since(from, purge("Interactive mode.")));
            pump_for(kListening);
            const std::size_t readies = count_of(output_text(), "Ready\n");
            const std::size_t command_from = mark();
            const std::string command = std::string("type --delay 200 '") + c.command + "\n";
            type(typed_ahead ? command + "PRINT 42\n'" : command + "'");
            if (!typed_ahead) {
                // The command's answer ends with its "Ready", said.
                ASSERT_TRUE(pump_until([&] {
                    return typist->done() && !frame->runs().interpreter_is_running().load() &&
                           count_of(output_text(), "Ready\n") > readies &&
                           (requested_since(command_from, purge("Ready")) ||
                            requested_since(command_from, "SPEAK_BLOCKING@56 Ready"));
                })) << output_text();
                pump_for(kListening);
                type(place_keys);
            }
            ASSERT_TRUE(pump_until(typing_arrived));
            // The line typed at the prompt runs there; the program is untouched.
            EXPECT_TRUE(pump_until([&] { return count_of(output_text(), "\n 42\n") == 1; })) << output_text();
            EXPECT_EQ(editor_text(), program);
            EXPECT_EQ(frame->console().active_mode(), "conversational");
            EXPECT_TRUE(focused(frame->input_field));
            break;
        }
        case TypedPlace::close_question:
        case TypedPlace::start_menu: {
            const auto answered = [&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; };
            ASSERT_TRUE(pump_until([&] { return *gone_ || answered(); }, std::chrono::seconds(20)));
            ASSERT_TRUE(answered());
            EXPECT_EQ(answerer.seen()[0].title, c.place == TypedPlace::close_question ? "Save changes" : "Main menu");
            EXPECT_TRUE(box_shown) << "answered before it was on screen";
            const bool heard = c.timing == TypingTime::once_heard;
            EXPECT_EQ(box_acted, heard);
            // N after the pause answers No: the window goes unsaved, as
            // asked. Anything else the test itself cancels.
            const bool answers_no = c.place == TypedPlace::close_question && heard;
            EXPECT_EQ(answerer.seen()[0].result, answers_no ? wxID_NO : wxID_CANCEL);
            if (c.place == TypedPlace::close_question) {
                EXPECT_EQ(gone_within(std::chrono::seconds(answers_no ? 10 : 1)), answers_no);
            }
            break;
        }
    }
    // The keys dropped are heard, once.
    const bool dropped = c.timing != TypingTime::once_heard && c.place != TypedPlace::input_field && !at_prompt;
    EXPECT_EQ(count_since(from, kDropTone), dropped ? 1u : 0u) << ::testing::PrintToString(requests_since(from));
    typist.reset();
    if (frame) close_window();
}

INSTANTIATE_TEST_SUITE_P(Places, TypeAheadPlacesCase,
                         ::testing::Range<std::size_t>(0, std::size(kPlaceCases)),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = kPlaceCases[info.param].name;
                             for (char& ch : name)
                                 if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9'))) ch = '_';
                             return name;
                         });

// Every key counts alike at a place not yet heard, whatever its letter:
// Czech and Slovak letters typed on through a place's words, the dead
// acute of ó, ĺ and ŕ among them (a key of no character of its own), are
// dropped with the one tone; none reaches the place, and the stream's last
// key answers nothing. The keys are pressed by their own keys of the
// language's layout, 300 ms apart: a dead key that was not counted left a
// pause of 600 ms, and the key after it was taken.
struct LetterStream {
    const char* name;
    const char* layout;
    std::vector<std::string> keys;  // GDK key names
};
const LetterStream kLetterStreams[] = {
    {"Czech", "cz", {"ecaron", "scaron", "ccaron", "rcaron", "zcaron", "uring", "dead_acute", "o"}},
    {"Slovak", "sk", {"lcaron", "dead_acute", "l", "dead_acute", "r", "ocircumflex"}},
};
const TypedPlace kLetterPlaces[] = {TypedPlace::editor, TypedPlace::close_question, TypedPlace::start_menu};
using LetterCase = std::tuple<std::size_t, std::size_t>;  // place, stream

class NationalLettersPlacesCase : public TypeAheadPlacesTest, public ::testing::WithParamInterface<LetterCase> {
protected:
    void TearDown() override {
        TypeAheadPlacesTest::TearDown();
        EXPECT_TRUE(use_layout("us", 'a'));
    }
};

std::string letter_case_name(const ::testing::TestParamInfo<LetterCase>& info) {
    const char* const places[] = {"editor", "close_question", "start_menu"};
    return std::string(places[std::get<0>(info.param)]) + "_" + kLetterStreams[std::get<1>(info.param)].name;
}

TEST_P(NationalLettersPlacesCase, NationalLettersTypedOnThroughAPlacesWordsAreDroppedAsAnyKey) {
    const TypedPlace place = kLetterPlaces[std::get<0>(GetParam())];
    const LetterStream& stream = kLetterStreams[std::get<1>(GetParam())];
    voice_ms_per_char = 40.0;
    save_question = place == TypedPlace::close_question;
    open_ready([&](Settings& s) {
        s["announce_running_on_start"] = false;
        if (place == TypedPlace::editor) s["set_conversational_after_run"] = false;
        if (place == TypedPlace::close_question) s["after_run_action"] = "close";
        if (place == TypedPlace::start_menu) s["startupaction"] = "menu";
    });
    ASSERT_TRUE(use_layout(stream.layout, 0x1b9 /* scaron, on both */));
    // The stream ends with the key that would act there: N answers the
    // question No, Down moves in the menu; in the editor every letter would.
    std::vector<std::string> names = stream.keys;
    if (place == TypedPlace::close_question) names.push_back("n");
    if (place == TypedPlace::start_menu) names.push_back("Down");
    const std::vector<unsigned> keys = unmodified_keys(names);
    ASSERT_EQ(keys.size(), names.size());
    watch_window_go();
    set_program(kPlacesProgram);
    if (place == TypedPlace::editor) frame->console().on_set_active_mode("editor");
    ASSERT_TRUE(pump_until([&] { return focused(place == TypedPlace::editor ? static_cast<wxWindow*>(frame->editor) : frame->input_field); }));

    const int last_key = place == TypedPlace::close_question ? 'N' : place == TypedPlace::start_menu ? WXK_DOWN : 0;
    KeyUpCounter typed(last_key);
    std::unique_ptr<Typist> typist;
    const auto type = [&](std::chrono::milliseconds start) {
        typist = press_keys(keys, std::chrono::milliseconds(300), start);
    };
    auto typing_arrived = [&] { return typist && typist->done() && (last_key == 0 || typed.seen() >= 1); };

    std::size_t from = 0;
    bool box_shown = false;
    bool box_acted = false;
    ModalAnswerer answerer(wxID_NONE);
    answerer.on_shown([&](wxDialog& box) {
        if (box_shown) {
            box.EndModal(wxID_CANCEL);
            return;
        }
        box_shown = true;
        auto* menu = dynamic_cast<ApplicationMenuDialog*>(&box);
        if (menu) type(std::chrono::milliseconds(0));  // as it opens, through its words
        pump_until([&] { return typing_arrived() || !box.IsModal(); });
        pump_for(std::chrono::milliseconds(200));  // what the last key would do
        box_acted = !box.IsModal() || (menu && (menu->navigation_depth() != 0 || selected_menu_row(*menu) != 0));
        if (box.IsModal()) box.EndModal(wxID_CANCEL);
    });

    from = mark();
    frame->runs().run_program();
    ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
    // The editor from its run's end on; the question from 0.8 s after the
    // run's "Ready", 0.6 s into its words, so that its box is on screen
    // before the dead key's letter.
    if (place == TypedPlace::editor) type(std::chrono::milliseconds(0));
    if (place == TypedPlace::close_question) type(std::chrono::milliseconds(800));

    if (place == TypedPlace::editor) {
        ASSERT_TRUE(wait_run_over());
        ASSERT_TRUE(pump_until(typing_arrived));
        pump_for(std::chrono::milliseconds(300));
        EXPECT_EQ(editor_text(), kPlacesProgram);
    } else {
        const auto answered = [&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; };
        ASSERT_TRUE(pump_until([&] { return *gone_ || answered(); }, std::chrono::seconds(20)));
        EXPECT_TRUE(box_shown);
        EXPECT_FALSE(box_acted);
        if (place == TypedPlace::close_question) {
            EXPECT_FALSE(gone_within(std::chrono::seconds(1)));
        }
    }
    EXPECT_TRUE(typist->ok());
    EXPECT_EQ(count_since(from, kDropTone), 1u) << ::testing::PrintToString(requests_since(from));
    typist.reset();
    if (frame) close_window();
}

INSTANTIATE_TEST_SUITE_P(Letters, NationalLettersPlacesCase,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kLetterPlaces)),
                                            ::testing::Range<std::size_t>(0, std::size(kLetterStreams))),
                         letter_case_name);

}  // namespace
}  // namespace tolvan::testing
