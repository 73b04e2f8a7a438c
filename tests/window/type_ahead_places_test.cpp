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
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/start_boxes_controller.h"
#include "dialogs/application_menu_dialog.h"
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

// xdotool in a thread of its own: the keys reach the display while the
// window is busy, stamped with the times they went down.
class Typist {
public:
    explicit Typist(std::string xdotool_args) {
        thread_ = std::thread([this, args = std::move(xdotool_args)] {
            ok_ = std::system(("xdotool " + args).c_str()) == 0;
            done_ = true;
        });
    }
    ~Typist() { thread_.join(); }
    bool done() const { return done_; }
    bool ok() const { return ok_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> ok_{false};
    std::thread thread_;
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

TEST_F(TypeAheadPlacesTest, KeysTypedBeforeAPlaceWasHeardAreDroppedThereButTheInputFieldKeepsThem) {
    enum class Place { input_field, editor, close_question, start_menu };
    struct Case {
        const char* name;
        Place place;
        bool typed_ahead;  // else typed once the place was heard, after a pause
    };
    const Case cases[] = {
        {"input field, typed as the run ends", Place::input_field, true},
        {"input field, typed once heard", Place::input_field, false},
        {"editor, typed as the run ends", Place::editor, true},
        {"editor, typed once heard", Place::editor, false},
        {"close question, typed as the run ends", Place::close_question, true},
        {"close question, typed once heard", Place::close_question, false},
        {"start-up menu, typed as the run ends", Place::start_menu, true},
        {"start-up menu, typed once heard", Place::start_menu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        voice_ms_per_char = 40.0;  // the last words take 1.7 s, the close question 4.6 s
        save_question = c.place == Place::close_question;
        open_ready([&](Settings& s) {
            s["announce_running_on_start"] = false;
            if (c.place == Place::editor) s["set_conversational_after_run"] = false;
            if (c.place == Place::close_question) s["after_run_action"] = "close";
            if (c.place == Place::start_menu) s["startupaction"] = "menu";
        });
        watch_window_go();
        set_program(kPlacesProgram);
        if (c.place == Place::editor) frame->console().on_set_active_mode("editor");
        ASSERT_TRUE(pump_until([&] {
            return focused(c.place == Place::editor ? static_cast<wxWindow*>(frame->editor) : frame->input_field);
        }));

        // What the user types once the place was heard, and the key it ends with.
        std::string heard_keys = "type --delay 200 'PRINT 7\n'";
        int heard_last_key = WXK_RETURN;
        if (c.place == Place::close_question) {
            heard_keys = "key n";
            heard_last_key = 'N';
        } else if (c.place == Place::start_menu) {
            heard_keys = "key Down";
            heard_last_key = WXK_DOWN;
        }
        const int last_key = c.typed_ahead ? kTypedAheadLastKey : heard_last_key;
        const int last_count = c.typed_ahead ? kTypedAheadLastCount : 1;
        KeyUpCounter typed(last_key);
        std::unique_ptr<Typist> typist;
        auto type = [&](const std::string& keys) { typist = std::make_unique<Typist>(keys); };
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
            // The menu's words come after its opening sound.
            if (menu) {
                EXPECT_TRUE(wait_request_since(from, purge("Main menu. File, Submenu")));
            }
            if (!c.typed_ahead) {
                pump_for(kListening);
                type(heard_keys);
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
        if (c.typed_ahead) {
            // The first key cuts the last words, so the run ends as the typing goes on.
            ASSERT_TRUE(pump_until([&] { return last_words_begun(from); })) << ::testing::PrintToString(requests());
            type(kTypedAhead);
        }

        switch (c.place) {
            case Place::input_field:
            case Place::editor: {
                ASSERT_TRUE(wait_run_over());
                ASSERT_TRUE(wait_request_since(from, "SPEAK_BLOCKING@56 Ready"));
                if (!c.typed_ahead) {
                    pump_for(kListening);
                    type(heard_keys);
                }
                ASSERT_TRUE(pump_until(typing_arrived));
                if (c.place == Place::input_field) {
                    // Every line typed runs.
                    const std::size_t lines = c.typed_ahead ? 3 : 1;
                    EXPECT_TRUE(pump_until([&] { return count_of(output_text(), "\n 7\n") == lines; })) << output_text();
                } else {
                    pump_for(std::chrono::milliseconds(200));  // what the last key would do
                    EXPECT_EQ(editor_text().find("PRINT 7") != std::string::npos, !c.typed_ahead) << editor_text();
                    if (c.typed_ahead) {
                        EXPECT_EQ(editor_text(), kPlacesProgram);
                    }
                }
                break;
            }
            case Place::close_question:
            case Place::start_menu: {
                const auto answered = [&] { return !answerer.seen().empty() && answerer.seen()[0].result != wxID_NONE; };
                ASSERT_TRUE(pump_until([&] { return *gone_ || answered(); }, std::chrono::seconds(20)));
                ASSERT_TRUE(answered());
                EXPECT_EQ(answerer.seen()[0].title, c.place == Place::close_question ? "Save changes" : "Main menu");
                EXPECT_TRUE(box_shown) << "answered before it was on screen";
                EXPECT_EQ(box_acted, !c.typed_ahead);
                // N after the pause answers No: the window goes unsaved, as
                // asked. Anything else the test itself cancels.
                const bool answers_no = c.place == Place::close_question && !c.typed_ahead;
                EXPECT_EQ(answerer.seen()[0].result, answers_no ? wxID_NO : wxID_CANCEL);
                if (c.place == Place::close_question) {
                    EXPECT_EQ(gone_within(std::chrono::seconds(answers_no ? 10 : 1)), answers_no);
                }
                break;
            }
        }
        // The keys dropped are heard, once.
        EXPECT_EQ(count_since(from, kDropTone), c.typed_ahead && c.place != Place::input_field ? 1u : 0u)
            << ::testing::PrintToString(requests_since(from));
        typist.reset();
        if (frame) close_window();
    }
}

}  // namespace
}  // namespace tolvan::testing
