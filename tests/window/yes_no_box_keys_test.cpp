// The spoken Yes/No box answers the letters its hint names, in each
// interface language: the initial of its own Yes and No (an accented one
// also by its plain letter), in either case, and Y and N everywhere.
// Before X11's headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/uiaction.h>

#include <gdk/gdkx.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <filesystem>
#include <map>

#include "app/app.h"
#include "language/lang.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"
#include "window/yes_no_box.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

void use_box_language(const std::string& code) {
    set_locale_dir_for_tests((fs::path(TOLVAN_STAGE_DIR) / "locales").string());
    activate_language(code);
    install_toolkit_translations(code);
}

class YesNoBoxKeysTest : public WindowTest {
protected:
    void TearDown() override {
        use_box_language("en");
        WindowTest::TearDown();
    }
};

// The test server's layout has no á: a spare key bears á and Á while it
// lives, as a Slovak layout's key would.
class AccentedKey {
public:
    AccentedKey() {
        int first = 0, last = 0, per = 0;
        XDisplayKeycodes(display_, &first, &last);
        KeySym* map = XGetKeyboardMapping(display_, static_cast<KeyCode>(first), last - first + 1, &per);
        for (int code = last; code >= first && !code_; --code) {
            bool spare = true;
            for (int i = 0; i < per; ++i) spare = spare && map[(code - first) * per + i] == NoSymbol;
            if (spare) code_ = code;
        }
        XFree(map);
        KeySym syms[2] = {XK_aacute, XK_Aacute};
        if (code_) XChangeKeyboardMapping(display_, code_, 2, syms, 1);
        XSync(display_, False);
        // Keys are read with the toolkit's copy of the layout: wait for it.
        ready_ = code_ && pump_until([] {
            GdkKeymapKey* keys = nullptr;
            gint n = 0;
            const bool known =
                gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                                  GDK_KEY_aacute, &keys, &n);
            g_free(keys);
            return known && n > 0;
        }, std::chrono::seconds(2));
    }
    ~AccentedKey() {
        KeySym none[2] = {NoSymbol, NoSymbol};
        if (code_) XChangeKeyboardMapping(display_, code_, 2, none, 1);
        XSync(display_, False);
    }
    bool ready() const { return ready_; }

private:
    Display* display_ = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    int code_ = 0;
    bool ready_ = false;
};

struct LetterAnswer {
    const char* language;
    wchar_t letter;
    int modifiers;
    int answer;  // wxID_CANCEL: the key answers nothing (the test ends the box)
};

// What the box ends with when `letter` is typed in it (wxID_NONE: it stayed
// open), and the label its Yes button showed.
std::pair<int, std::string> box_answer_for(MyFrame& frame, wchar_t letter, int modifiers) {
    int answer = wxID_NONE;
    std::string yes_label;
    ModalAnswerer answerer(wxID_NONE);
    answerer.on_shown([&](wxDialog& box) {
        give_x_focus(box);
        pump_until([&] { return focus_within(box) == box.FindWindow(wxID_NO); }, std::chrono::seconds(2));
        if (auto* yes = dynamic_cast<wxButton*>(box.FindWindow(wxID_YES))) yes_label = yes->GetLabel().utf8_string();
        wxUIActionSimulator().Char(letter, modifiers);
        pump_until([&] { return !box.IsModal(); }, std::chrono::milliseconds(500));
        if (box.IsModal()) box.EndModal(wxID_CANCEL);
    });
    const bool yes = ask_yes_no_default_no(
        &frame, "Title", "Question?", [](const std::string&) {}, [] {});
    if (!answerer.seen().empty()) answer = answerer.seen()[0].result;
    if (answer == wxID_YES) {
        EXPECT_TRUE(yes);
    }
    return {answer, yes_label};
}

TEST_F(YesNoBoxKeysTest, EachLanguageTakesTheLettersItsHintNames) {
    open_window();
    const AccentedKey accented;
    ASSERT_TRUE(accented.ready());
    const std::vector<LetterAnswer> cases = {
        {"cs", L'a', 0, wxID_YES},          {"cs", L'A', wxMOD_SHIFT, wxID_YES},
        {"cs", L'n', 0, wxID_NO},           {"cs", L'N', wxMOD_SHIFT, wxID_NO},
        {"cs", L'y', 0, wxID_YES},          {"cs", L's', 0, wxID_CANCEL},
        {"sk", L'a', 0, wxID_YES},          {"sk", L'A', wxMOD_SHIFT, wxID_YES},
        {"sk", L'\u00E1', 0, wxID_YES},     {"sk", L'\u00C1', wxMOD_SHIFT, wxID_YES},
        {"sk", L'n', 0, wxID_NO},           {"sk", L'N', wxMOD_SHIFT, wxID_NO},
        {"sk", L'y', 0, wxID_YES},          {"sk", L's', 0, wxID_CANCEL},
        {"es", L's', 0, wxID_YES},          {"es", L'S', wxMOD_SHIFT, wxID_YES},
        {"es", L'n', 0, wxID_NO},           {"es", L'N', wxMOD_SHIFT, wxID_NO},
        {"es", L'y', 0, wxID_YES},          {"es", L'a', 0, wxID_CANCEL},
        {"en", L'y', 0, wxID_YES},          {"en", L'Y', wxMOD_SHIFT, wxID_YES},
        {"en", L'n', 0, wxID_NO},           {"en", L'N', wxMOD_SHIFT, wxID_NO},
        {"en", L'a', 0, wxID_CANCEL},
    };
    const std::map<std::string, std::string> yes_labels = {
        {"cs", "Ano"}, {"sk", "\xC3\x81no"}, {"es", "S\xC3\xAD"}, {"en", "Yes"}};
    for (const LetterAnswer& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + wxString(c.letter).utf8_string());
        use_box_language(c.language);
        const auto [answer, label] = box_answer_for(*frame, c.letter, c.modifiers);
        EXPECT_EQ(label, yes_labels.at(c.language));
        EXPECT_EQ(answer, c.answer);
    }
}

}  // namespace
}  // namespace tolvan::testing
