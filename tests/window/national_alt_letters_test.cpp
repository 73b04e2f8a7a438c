// Alt with a national letter is answered like Alt with its plain letter:
// the letter folds as a menu item's does (š as s), so Alt+š opens the menu
// of S and Alt+č, whose C opens none, gives the invalid-key tone. Letters
// above Latin-1 come with no key code, which must not make them silent;
// a dead key or AltGr, which give no character, are still no key.
// The keys are the display's own (xdotool), as a Czech keyboard sends them.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <wx/menu.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/app.h"
#include "app/key_sink.h"
#include "input/keyboard.h"
#include "language/lang.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using std::chrono::milliseconds;
using Requests = std::vector<std::string>;

const std::string kTone = "SOUND 290/100/5";
constexpr milliseconds kWait{3000};

class NationalAltLettersTest : public WindowTest {
protected:
    void TearDown() override {
        WindowTest::TearDown();
        use_language("en");
        EXPECT_TRUE(use_layout("us", GDK_KEY_a));
    }
    Requests heard_since(std::size_t first) const { return requests_but_cuts_since(first); }
    bool menus_open() const {
        return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(frame->GetMenuBar()->GetHandle())) != nullptr;
    }
};

TEST_F(NationalAltLettersTest, AltWithANationalLetterOpensTheMenuOfItsPlainLetterOrGivesTheTone) {
    use_language("cs");
    open_window();
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    // The Czech keyboard types the letters without a modifier of their own.
    ASSERT_TRUE(use_layout("cz", GDK_KEY_scaron));
    frame->Bind(wxEVT_MENU, [](wxCommandEvent& e) { ADD_FAILURE() << "command " << e.GetId(); });
    enum class Answer { menu, tone, nothing };
    const struct {
        const char* keys;  // as xdotool names them
        Answer answer;
        const char* menu;  // the Czech title it opens
    } rows[] = {
        {"alt+scaron", Answer::menu, "Soubor"},
        {"alt+ecaron", Answer::menu, "Editor"},
        {"alt+ccaron", Answer::tone, nullptr},
        {"alt+zcaron", Answer::tone, nullptr},
        {"alt+yacute", Answer::tone, nullptr},
        // No character: no key. Last, as the dead key may wait to compose.
        {"ISO_Level3_Shift", Answer::nothing, nullptr},
        {"alt+dead_acute", Answer::nothing, nullptr},
    };
    const struct {
        const char* name;
        std::function<void()> focus;
        wxWindow* window;
        const char* mode;
    } places[] = {
        {"input field", [this] { frame->input_field->SetFocus(); }, frame->input_field, "Interactive mode"},
        {"key sink", [this] { frame->focus_window_keys(); }, frame->key_sink, "Interactive mode"},
        {"editor", [this] { frame->console().on_set_active_mode("editor"); }, frame->editor, "Editor mode"},
    };
    for (const auto& p : places) {
        p.focus();
        ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == p.window; })) << p.name;
        pump_for(milliseconds(400));
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(p.name) + ", " + r.keys);
            const std::size_t first = requests().size();
            ASSERT_EQ(std::system(("xdotool key " + std::string(r.keys)).c_str()), 0);
            if (r.answer == Answer::menu) {
                EXPECT_TRUE(pump_until([&] { return menus_open() && !heard_since(first).empty(); }, kWait));
                const Requests opened = heard_since(first);
                const std::string said = "SPEAK_PURGE " + _("Main menu") + ". " + r.menu + ", " + _("Submenu");
                ASSERT_EQ(opened.size(), 1u);
                EXPECT_EQ(opened[0].substr(0, said.size()), said);
                const std::size_t closing = requests().size();
                press_key(WXK_ESCAPE);
                EXPECT_TRUE(pump_until([&] { return !menus_open() && !heard_since(closing).empty(); }, kWait));
                pump_for(milliseconds(200));
                EXPECT_EQ(heard_since(closing), Requests{"SPEAK_PURGE " + _(p.mode)});
            } else {
                if (r.answer == Answer::tone) {
                    EXPECT_TRUE(pump_until([&] { return !heard_since(first).empty(); }, kWait));
                }
                pump_for(milliseconds(300));
                EXPECT_EQ(heard_since(first), r.answer == Answer::tone ? Requests{kTone} : Requests{});
                EXPECT_FALSE(menus_open());
            }
            EXPECT_EQ(frame->input_field->GetValue(), "");
            EXPECT_EQ(frame->editor->GetValue(), "");
            EXPECT_EQ(frame->keyboard().get_key_buffer(), "");
            EXPECT_EQ(wxWindow::FindFocus(), p.window);
        }
    }
}

// A place the user has not heard yet (where a run's end leaves them in the
// editor) drops national letters typed on as it drops any other key.
TEST_F(NationalAltLettersTest, NationalLettersTypedBeforeAPlaceWasHeardAreDroppedLikeAnyKey) {
    use_language("cs");
    open_window();
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    ASSERT_TRUE(use_layout("cz", GDK_KEY_scaron));
    frame->console().on_set_active_mode("editor");
    ASSERT_TRUE(pump_until([&] { return wxWindow::FindFocus() == frame->editor; }));
    pump_for(milliseconds(400));
    const std::size_t first = requests().size();
    frame->keyboard().hold_keys_until_heard();
    ASSERT_EQ(std::system("xdotool key --delay 150 scaron ccaron zcaron"), 0);
    pump_for(milliseconds(300));
    EXPECT_EQ(frame->editor->GetValue(), "");
    EXPECT_EQ(heard_since(first), Requests{kTone});
    // After a pause the place takes them.
    pump_for(milliseconds(400));
    ASSERT_EQ(std::system("xdotool key scaron"), 0);
    EXPECT_TRUE(pump_until([&] { return frame->editor->GetValue() == wxString::FromUTF8("š"); }, kWait))
        << frame->editor->GetValue().utf8_string();
}

}  // namespace
}  // namespace tolvan::testing
