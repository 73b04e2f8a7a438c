// The settings dialog by ear, opened by Ctrl+P: the title, then the category
// list; categories and pages walked by keys; OK writing settings.json in
// its layout, Cancel, Escape and the close box leaving it alone; the
// language notice; the profiles; the folder field's keys; a failed save.
// Printers come from a fake source.
// Before X11's headers, whose macros (None, Bool) break it.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/infobar.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/odcombo.h>
#include <wx/simplebook.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "app/app.h"
#include "dialogs/folder_picker_dialog.h"
#include "language/lang.h"
#include "platform/printer_source.h"
#include "settings/settings_dialog.h"
#include "settings/window_settings.h"
#include "window/logic/platform_helpers.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using Heard = std::vector<std::string>;

// The controls of a page that are shown, with the texts they show: static
// texts, check boxes, buttons, choices and the boxes' titles.
std::vector<wxWindow*> shown_controls(wxWindow& page) {
    // Walks depth first, so a parent comes before its own descendants in the list. A hidden child
    // is skipped together with everything inside it, which leaves out the book pages that are not
    // selected.
    std::vector<wxWindow*> out;
    for (wxWindow* child : page.GetChildren()) {
        if (!child->IsShown()) continue;
        out.push_back(child);
        for (wxWindow* inner : shown_controls(*child)) out.push_back(inner);
    }
    return out;
}

// The X focus is on `window` or one of its own X windows.
bool x_focus_is_in(wxWindow& window) {
    // A widget without a GdkWindow has no X window to compare yet, so the answer is false rather
    // than an error. That lets a caller poll this while the window is still coming up.
    GtkWidget* widget = window.GetHandle();
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdk) return false;
    Display* display = GDK_WINDOW_XDISPLAY(gdk);
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == GDK_WINDOW_XID(gdk);
}

// Switches the application's own texts and the toolkit's together, both for the same code, with
// the staged locales folder set first. A test that calls this need not undo it, because TearDown
// goes back to English.
void use_window_language(const std::string& code) {
    set_locale_dir_for_tests((fs::path(TOLVAN_STAGE_DIR) / "locales").string());
    activate_language(code);
    install_toolkit_translations(code);
}

// The tests share one pattern. They call start(), note requests().size() as a mark, drive the
// dialog with simulated keys inside open_settings(), and then look only at requests logged after
// the mark. A mark taken too late misses an announcement, and one taken too early lets an older,
// equal announcement satisfy the check.
class SettingsDialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Office is both the second name and the default. The OK test relies on this order when it
        // expects the marked default at index 1.
        set_printer_source(std::make_shared<FakePrinterSource>(std::vector<std::string>{"Laser", "Office"}, "Office"));
    }
    void TearDown() override {
        // The base class tears down first, so whatever it closes still finds the fake printers and
        // the test's language. Only then are both reset for the next test.
        WindowTest::TearDown();
        set_printer_source(nullptr);
        use_window_language("en");
    }
    fs::path settings_path() const { return temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json"; }
    void write_settings(const std::string& text) {
        // An ofstream does not create missing folders, hence the call before it. Tests that need
        // particular stored values call this before start(), so that the window opens with them.
        fs::create_directories(settings_path().parent_path());
        std::ofstream(settings_path(), std::ios::binary) << text;
    }
    std::string read_settings() const {
        // A file that cannot be opened reads as an empty string, so a comparison before and after
        // also works when there is no file. Binary mode keeps the bytes exact for the layout test.
        std::ifstream in(settings_path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void start() {
        // Waits for a prepared prompt and for the spoken Ready, then lets late start-up requests
        // arrive before a test takes its first mark. The key focus is set last, so that Ctrl+P
        // reaches the window. ASSERT macros return from the function they stand in, which is why
        // this helper must return void.
        open_window();
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 " + get_app_name() + "\n" + _("Ready")));
        pump_for(milliseconds(150));
        frame->focus_window_keys();
        pump_for(milliseconds(50));
    }
    Heard requests_since(std::size_t first) const {
        // Works on one copy of the log, since both iterators must belong to the same container.
        // The mark is clamped to the size: with 3 requests and a mark of 5, the range starts at
        // the end and the result is empty.
        const Heard all = requests();
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
    // Purge requests heard twice in a row (a focus change and its own
    // announcement) count once.
    static Heard once(Heard heard) {
        // std::unique drops only neighbours that are equal, so {a, a, b, a} becomes {a, b, a}. A
        // repeat with something else in between still shows up in a comparison.
        heard.erase(std::unique(heard.begin(), heard.end()), heard.end());
        return heard;
    }
    static void key(int code, int modifiers = 0) {
        // The simulated key goes to whichever window holds the X focus, not to a window named
        // here. The pump afterwards gives the handlers time to run, and a modal dialog opened by
        // the key runs its course from there.
        wxUIActionSimulator sim;
        sim.Char(code, modifiers);
        pump_for(milliseconds(80));
    }
    static void type(const std::string& text) {
        wxUIActionSimulator sim;
        sim.Text(text.c_str());
        pump_for(milliseconds(80));
    }
    ::testing::AssertionResult heard(const std::string& request, std::size_t since) {
        // Polls until a request logged after the mark equals the text in full; a prefix is not
        // enough. On a timeout the failure lists what was heard since the mark, which is usually
        // all that is needed to see what went wrong.
        const bool found = pump_until([&] {
            const Heard all = requests_since(since);
            return std::find(all.begin(), all.end(), request) != all.end();
        });
        if (found) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "heard:";
        for (const std::string& r : requests_since(since)) failure << " [" << r << "]";
        return failure;
    }

    // Ctrl+P from the window; once the first announcement is heard, `act`
    // runs in the open dialog (other boxes are answered by `on_box`). A
    // dialog still open afterwards is cancelled.
    void open_settings(const std::function<void(SettingsDialog&)>& act,
                       const std::function<void(wxDialog&)>& on_box = [](wxDialog& box) { box.EndModal(wxID_OK); }) {
        ModalAnswerer answerer(wxID_NONE);
        SettingsDialog* settings_dialog = nullptr;
        // The mark is taken before the key press, so the title and the first category count as
        // heard after it.
        const std::size_t opened = requests().size();
        answerer.on_shown([&](wxDialog& shown) {
            auto* dialog = dynamic_cast<SettingsDialog*>(&shown);
            // The first SettingsDialog shown is the one under test. Any box that follows, such as
            // a message box or the folder picker, goes to on_box, and by default that answers OK.
            if (!dialog || settings_dialog) {
                on_box(shown);
                return;
            }
            settings_dialog = dialog;
            // Simulated keys follow the X focus, so the dialog must hold it before `act` presses
            // anything.
            give_x_focus(*dialog);
            // In the interface language of the test.
            ASSERT_TRUE(heard(purge(_("Categories") + ": " + _("General")), opened));
            act(*dialog);
            // When `act` has already closed the dialog with Escape, OK or Cancel, IsModal() is
            // false and EndModal must not be called a second time.
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        boxes_seen.clear();
        // The callback is registered before this key press, because the dialog opens while the key
        // is being pumped. By the time the key returns, `act` has normally run and the dialog is
        // gone.
        key('P', wxMOD_CONTROL);
        ASSERT_TRUE(pump_until([&] { return settings_dialog != nullptr; }));
        for (const auto& seen : answerer.seen()) boxes_seen.push_back(seen.message);
    }
    std::vector<std::string> boxes_seen;
};

// Walks from the category list into the Voice page with keys alone, then checks the whole sequence
// of requests in order, so an extra announcement fails the test as surely as a missing one.
TEST_F(SettingsDialogTest, CtrlPTitleThenCategoriesWalkedByKeysAndEscapeCancels) {
    start();
    const std::string before_file = read_settings();
    const std::size_t before = requests().size();
    std::size_t walk_start = 0;
    open_settings([&](SettingsDialog& d) {
        // Retaken here, after the opening announcement, so that the title and the first category
        // stay out of the walk compared below.
        walk_start = requests().size();
        key(WXK_DOWN);  // Voice
        ASSERT_TRUE(heard(purge("Voice"), walk_start));
        key(WXK_RETURN);  // into the page: Enable TTS
        ASSERT_TRUE(heard(purge("Enable TTS: checked"), walk_start));
        EXPECT_EQ(wxWindow::FindFocus(), d.cb_voice_enabled);
        // Space clears the box. A change of state is spoken without the label, unlike the arrival
        // on the control.
        key(WXK_SPACE);
        ASSERT_TRUE(heard(purge("not checked"), walk_start));
        key(WXK_TAB);  // the voice choice
        ASSERT_TRUE(heard(purge("Voice: Recorded Czech"), walk_start));
        key(WXK_TAB);  // pitch slider, heard at five times its position
        ASSERT_TRUE(heard(purge("Voice pitch: 50"), walk_start));
        // One step moves the slider from position 10 to 11, spoken as 11 times 5, which is 55.
        // Again only the new value is heard, not the label.
        key(WXK_RIGHT);
        ASSERT_TRUE(heard(purge("55"), walk_start));
        // Pressing Control alone sends INTERRUPT, the request that stops speech, and the focus
        // stays where it was.
        key(WXK_CONTROL);
        ASSERT_TRUE(heard("INTERRUPT", walk_start));
        key(WXK_ESCAPE);
    });
    ASSERT_TRUE(heard("SPEAK_BLOCKING@56 Cancelled", before));
    ASSERT_TRUE(heard(purge("Interactive mode"), before));
    const Heard all = requests_since(before);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front(), "SPEAK_BLOCKING@56 Settings");
    EXPECT_EQ(all.at(1), purge("Categories: General")) << "nothing before the title and the list";
    // Neighbouring duplicates are collapsed before the comparison, since a focus change and its
    // own announcement may both send the same purge request.
    const Heard walk = once(requests_since(walk_start));
    const Heard expected{purge("Voice"),        purge("Enable TTS: checked"), purge("not checked"),
                         purge("Voice: Recorded Czech"), purge("Voice pitch: 50"),  purge("55"),
                         "INTERRUPT",           "SPEAK_BLOCKING@56 Cancelled", purge("Interactive mode")};
    EXPECT_EQ(walk, expected);
    EXPECT_EQ(read_settings(), before_file);
    // The box was cleared inside the dialog, so a true value here shows that the dialog worked on
    // its own state and not on the window's settings.
    EXPECT_TRUE(frame->settings()->at("voice_enabled").get<bool>()) << "the window's settings are untouched";
}

// Two controls are changed before leaving, so that a dialog which saved on the way out would be
// caught both in the file and in the window's settings.
TEST_F(SettingsDialogTest, CancelButtonAndCloseBoxLeaveTheFileAlone) {
    start();
    const std::string before_file = read_settings();
    for (const char* how : {"cancel button", "close box"}) {
        SCOPED_TRACE(how);
        const std::size_t before = requests().size();
        open_settings([&](SettingsDialog& d) {
            d.cb_sounds_enabled->SetValue(false);
            d.slider_rate->SetValue(3);
            if (std::string(how) == "close box") {
                d.Close();
            } else {
                // Space on the focused button presses it through real key handling, where EndModal
                // would skip the button's handler. The OK tests press their button the same way.
                d.FindWindow(wxID_CANCEL)->SetFocus();
                pump_for(milliseconds(80));
                key(WXK_SPACE);
            }
        });
        EXPECT_TRUE(heard("SPEAK_BLOCKING@56 Cancelled", before));
        EXPECT_EQ(read_settings(), before_file);
        // The slider stood at 3 when the dialog closed; 10 is the value the window started with.
        EXPECT_EQ(frame->settings()->at("voice_rate"), 10);
    }
}

TEST_F(SettingsDialogTest, OkWritesEveryControlKeepsOtherKeysAndAppliesIt) {
    // English: the start keeps a stored voice that is not installed.
    write_settings(R"({"programs_folder": ")" + (temp_dir / "progs").string() +
                   R"(", "voice_name": "record:gone", "user_id": "u-7", "last_run_version": "2.0",)"
                   R"( "catalog_last_seen_ids": [4], "language": "en", "mystery": "kept"})");
    start();
    const std::size_t before = requests().size();
    open_settings([&](SettingsDialog& d) {
        // No entry matches the stored name, so nothing is selected. The file expected below still
        // holds record:gone, which shows that OK without a selection keeps the old name instead of
        // clearing it.
        EXPECT_EQ(d.choice_voices->GetSelection(), wxNOT_FOUND) << "the stored voice is not installed";
        // The default printer is marked in the displayed text only. The name written to the file
        // is plain Office.
        EXPECT_EQ(d.choice_printer->GetString(1), "Office (default system printer)");
        EXPECT_EQ(d.choice_printer->GetSelection(), 1);
        d.slider_rate->SetValue(14);
        d.FindWindow(wxID_OK)->SetFocus();
        pump_for(milliseconds(80));
        key(WXK_SPACE);
    });
    ASSERT_TRUE(heard("SPEAK_BLOCKING@56 Settings saved.", before));
    ASSERT_TRUE(heard(purge("Interactive mode"), before));
    const std::string folder = (temp_dir / "progs").string();
    // The file is compared byte for byte: four-space indent, no line break at the end and a fixed
    // key order. The order is not that of the input, where user_id stood third. The unknown key
    // mystery is kept after the known ones, and startupaction and printer_name, which were not
    // stored before, come last. A new setting or a changed default has to be added to this text.
    EXPECT_EQ(read_settings(),
              "{\n"
              "    \"programs_folder\": \"" + folder + "\",\n"
              "    \"voice_enabled\": true,\n"
              "    \"voice_name\": \"record:gone\",\n"
              "    \"voice_rate\": 14,\n"
              "    \"voice_pitch\": 10,\n"
              "    \"voice_volume\": 100,\n"
              "    \"sounds_enabled\": true,\n"
              "    \"sound_volume\": 100,\n"
              "    \"last_run_version\": \"2.0\",\n"
              "    \"first_run_after_update\": false,\n"
              "    \"check_updates_on_start\": true,\n"
              "    \"update_channel\": \"stable\",\n"
              "    \"run_after_open_from_catalog\": false,\n"
              "    \"suppress_load_errors_after_loading\": false,\n"
              "    \"announce_running_on_start\": true,\n"
              "    \"after_run_action\": \"startup_screen\",\n"
              "    \"set_conversational_after_run\": true,\n"
              "    \"catalog_last_seen_ids\": [\n"
              "        4\n"
              "    ],\n"
              "    \"collect_analytics\": true,\n"
              "    \"user_id\": \"u-7\",\n"
              "    \"language\": \"en\",\n"
              "    \"mystery\": \"kept\",\n"
              "    \"startupaction\": \"conversational\",\n"
              "    \"printer_name\": \"Office\"\n"
              "}");
    EXPECT_EQ(frame->settings()->at("voice_rate"), 14) << "the window's settings are replaced";
    EXPECT_TRUE(heard("APPLY_SETTINGS", before)) << "and applied";
}

TEST_F(SettingsDialogTest, ChangedLanguageGivesTheNoticeUnchangedGivesNone) {
    start();
    // The unchanged pass must come first. It leaves no language in the file, so the second pass
    // again starts at Čeština; after the changing pass the choice would start at English and the
    // check of the first announcement would fail.
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change);
        const std::size_t before = requests().size();
        std::vector<std::string> boxes;
        open_settings(
            [&](SettingsDialog& d) {
                const std::size_t inside = requests().size();
                key(WXK_RETURN);  // General: the update check box
                ASSERT_TRUE(heard(purge("Check updates after startup: checked"), inside));
                // With no language stored the choice shows Čeština, although the interface under
                // test speaks English.
                key(WXK_TAB);
                ASSERT_TRUE(heard(purge("Application language: Čeština"), inside));
                if (change) {
                    key(WXK_DOWN);
                    ASSERT_TRUE(heard(purge("English"), inside));
                }
                d.FindWindow(wxID_OK)->SetFocus();
                pump_for(milliseconds(80));
                key(WXK_SPACE);
            },
            [&](wxDialog& box) {
                // Only the title is recorded before the box is answered. An unchanged language
                // must leave this list empty, so it also shows that no other box came up.
                boxes.push_back(box.GetTitle().utf8_string());
                box.EndModal(wxID_OK);
            });
        const std::string notice =
            "SPEAK_BLOCKING@56 Information: Language changed. Changes will take effect after restarting the "
            "application. Press Enter.";
        ASSERT_TRUE(heard("SPEAK_BLOCKING@56 Settings saved.", before));
        const Heard all = requests_since(before);
        const bool noticed = std::find(all.begin(), all.end(), notice) != all.end();
        EXPECT_EQ(noticed, change);
        EXPECT_EQ(boxes, change ? std::vector<std::string>{"Information"} : std::vector<std::string>{});
        const Settings stored = Settings::parse(read_settings());
        // OK on an untouched choice does not write the language shown as a default; the key stays
        // absent until the user picks another entry.
        if (change) EXPECT_EQ(stored.at("language"), "en");
        else EXPECT_FALSE(stored.contains("language"));
    }
}

// The language choice offers every interface language, in its own words,
// and shows the one in force: heard on the way in, and OK alone keeps it
// without the language notice.
struct LanguageCase {
    const char* code;
    const char* heard;  // the choice as it is spoken in that interface
};

// gtest finds this by argument-dependent lookup and prints the language code in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.code; }

// Adds the language parameter to the same set-up and helpers, so the parameterised test can use
// start() and open_settings() unchanged.
class SettingsDialogLanguageTest : public SettingsDialogTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SettingsDialogLanguageTest, TheChoiceShowsTheLanguageInForceAndOkKeepsIt) {
    const LanguageCase& c = GetParam();
    // Must come before start(): that call and open_settings() build the texts they wait for with
    // _(), so the translations have to be those the window will speak.
    use_window_language(c.code);
    write_settings(std::string(R"({"user_id": "u-7", "last_run_version": "2.0", "language": ")") + c.code + "\"}");
    start();
    std::vector<std::string> boxes;
    open_settings(
        [&](SettingsDialog& d) {
            std::vector<std::string> entries;
            for (unsigned i = 0; i < d.choice_language->GetCount(); ++i)
                entries.push_back(d.choice_language->GetString(i).utf8_string());
            // The entries and their order are the same in all four interfaces, since each language
            // is named in its own words.
            EXPECT_EQ(entries, (std::vector<std::string>{"Čeština", "English", "Español", "Slovenčina"}));
            const std::size_t inside = requests().size();
            key(WXK_RETURN);
            key(WXK_TAB);
            ASSERT_TRUE(heard(purge(c.heard), inside));
            d.FindWindow(wxID_OK)->SetFocus();
            pump_for(milliseconds(80));
            key(WXK_SPACE);
        },
        [&](wxDialog& box) {
            boxes.push_back(box.GetTitle().utf8_string());
            box.EndModal(wxID_OK);
        });
    // The settings written above have no startupaction, and the dialog adds it on OK. Its
    // appearance therefore tells that OK went through, without waiting for a sentence that differs
    // by language.
    ASSERT_TRUE(pump_until([&] { return frame->settings()->contains("startupaction"); })) << "OK stored the dialog";
    EXPECT_EQ(boxes, std::vector<std::string>{}) << "no language notice";
    EXPECT_EQ(Settings::parse(read_settings()).value("language", ""), c.code);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsDialogLanguageTest,
                         ::testing::Values(LanguageCase{"cs", "Jazyk aplikace: Čeština"},
                                           LanguageCase{"en", "Application language: English"},
                                           LanguageCase{"es", "Idioma de la aplicación: Español"},
                                           LanguageCase{"sk", "Jazyk aplikácie: Slovenčina"}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.code; });

// Spanish is reached from the window: two steps down from Czech, and OK
// stores it with the language notice; one step back up and OK leaves
// Spanish for English as it would any other language.
TEST_F(SettingsDialogTest, SpanishIsChosenLikeTheOtherLanguages) {
    start();
    // The passes depend on their order, because the second starts from the Spanish stored by the
    // first. The window is not restarted in between, so the label is still spoken in English while
    // the value is Español.
    for (const char* wanted : {"es", "en"}) {
        SCOPED_TRACE(wanted);
        std::vector<std::string> boxes;
        open_settings(
            [&](SettingsDialog& d) {
                const std::size_t inside = requests().size();
                key(WXK_RETURN);
                key(WXK_TAB);
                if (std::string(wanted) == "es") {
                    ASSERT_TRUE(heard(purge("Application language: Čeština"), inside));
                    key(WXK_DOWN);
                    ASSERT_TRUE(heard(purge("English"), inside));
                    key(WXK_DOWN);
                    ASSERT_TRUE(heard(purge("Español"), inside));
                } else {
                    ASSERT_TRUE(heard(purge("Application language: Español"), inside));
                    key(WXK_UP);
                    ASSERT_TRUE(heard(purge("English"), inside));
                }
                d.FindWindow(wxID_OK)->SetFocus();
                pump_for(milliseconds(80));
                key(WXK_SPACE);
            },
            [&](wxDialog& box) {
                boxes.push_back(box.GetTitle().utf8_string());
                box.EndModal(wxID_OK);
            });
        // The notice box is the last step of a changed language, so a non-empty list means there
        // is something to compare.
        ASSERT_TRUE(pump_until([&] { return !boxes.empty(); }));
        EXPECT_EQ(boxes, std::vector<std::string>{"Information"});
        EXPECT_EQ(Settings::parse(read_settings()).value("language", ""), wanted);
    }
}

TEST_F(SettingsDialogTest, GameProfileSetsItsControlsSilentlyAndTheBarHides) {
    start();
    open_settings([&](SettingsDialog& d) {
        const int rate = 7;
        // Differs from the stored 10, so the later check can tell a rate left alone from one that
        // was reset to the stored value.
        d.slider_rate->SetValue(rate);
        const std::size_t inside = requests().size();
        // Six steps from General pass Voice, Sounds, Storage, Printing and Program start, and end
        // on Profile.
        for (int i = 0; i < 6; ++i) key(WXK_DOWN);
        ASSERT_TRUE(heard(purge("Profile"), inside));
        key(WXK_RETURN);
        ASSERT_TRUE(heard(purge("Profiles: Programmer profile"), inside));
        key(WXK_DOWN);
        ASSERT_TRUE(heard(purge("Game profile"), inside));
        key(WXK_TAB);
        ASSERT_TRUE(heard(purge("Activate selected profile"), inside));
        // A fresh mark right before the press. The list checked below must hold the confirmation
        // alone, although several controls change their values at the same moment.
        const std::size_t activated = requests().size();
        key(WXK_SPACE);
        ASSERT_TRUE(heard(purge("Game profile set."), activated));
        EXPECT_TRUE(d.info_bar->IsShown());
        EXPECT_EQ(once(requests_since(activated)), Heard{purge("Game profile set.")})
            << "the controls themselves say nothing";
        EXPECT_EQ(d.choice_startup->GetSelection(), 2);
        EXPECT_TRUE(d.cb_run_after_open_from_catalog->GetValue());
        EXPECT_TRUE(d.cb_suppress_load_errors_after_loading->GetValue());
        EXPECT_FALSE(d.cb_announce_running_on_start->GetValue());
        EXPECT_EQ(d.choice_after_run->GetSelection(), 0);
        EXPECT_EQ(d.slider_rate->GetValue(), rate) << "not the game profile's";
        EXPECT_EQ(d.choice_language->GetSelection(), 0);
        // The bar's own Close button is no silent stop on the way to OK.
        const std::size_t tabbed = requests().size();
        // Tab from the activation button has to land on OK while the bar is still shown; the two
        // checks that follow hold both halves of this.
        key(WXK_TAB);
        ASSERT_TRUE(heard(purge("OK"), tabbed));
        EXPECT_EQ(wxWindow::FindFocus(), d.FindWindow(wxID_OK));
        EXPECT_TRUE(d.info_bar->IsShown());
        // The bar goes away by itself, without a key. The limit is longer than the default wait
        // because the bar stays up for a while first.
        EXPECT_TRUE(pump_until([&] { return !d.info_bar->IsShown(); }, milliseconds(6000)));
    });
    // Cancelled: nothing of the profile stays.
    EXPECT_FALSE(frame->settings()->contains("startupaction"));
    // at() throws on a missing key, so this line also requires that the key is in the file, not
    // merely that it is not true.
    EXPECT_FALSE(Settings::parse(read_settings()).at("run_after_open_from_catalog").get<bool>());
}

TEST_F(SettingsDialogTest, FolderFieldKeysSpeakWhatIsLeft) {
    start();
    open_settings([&](SettingsDialog& d) {
        // SetSelection moves the highlight but sends no event, so the page would not follow. The
        // selection event is therefore built by hand and passed to the list's handlers, as if the
        // user had chosen index 3.
        d.category_list->SetSelection(3);
        wxCommandEvent select(wxEVT_LISTBOX, d.category_list->GetId());
        select.SetInt(3);
        select.SetEventObject(d.category_list);
        d.category_list->GetEventHandler()->ProcessEvent(select);
        pump_for(milliseconds(80));
        const std::size_t inside = requests().size();
        key(WXK_RETURN);
        EXPECT_EQ(wxWindow::FindFocus(), d.txt_programs_folder);
        // ChangeValue sets the text without a change event, so the setting itself adds nothing to
        // what is heard.
        d.txt_programs_folder->ChangeValue("abcd");
        d.txt_programs_folder->SetInsertionPoint(2);
        // With the caret at 2, between b and c, F6 removes the character before it: abcd becomes
        // acd and the caret moves to 1. F7 then removes the character after the caret, the c,
        // which leaves ad. Both speak the remaining text.
        key(WXK_F6);
        ASSERT_TRUE(heard(purge("acd"), inside));
        key(WXK_F7);
        ASSERT_TRUE(heard(purge("ad"), inside));
        // Clears the whole line whatever the caret position, and speaks a confirmation because
        // nothing is left to read.
        key(WXK_BACK, wxMOD_SHIFT);
        ASSERT_TRUE(heard(purge("Line deleted"), inside));
        EXPECT_EQ(d.txt_programs_folder->GetValue(), "");
    });
}

TEST_F(SettingsDialogTest, EmptyFolderFieldKeepsTheStoredFolder) {
    start();
    const std::string folder = frame->settings()->at("programs_folder").get<std::string>();
    const std::size_t before = requests().size();
    open_settings([&](SettingsDialog& d) {
        // Spaces alone count as empty. OK still saves, but the folder from before the dialog stays
        // in the file.
        d.txt_programs_folder->ChangeValue("   ");
        d.FindWindow(wxID_OK)->SetFocus();
        pump_for(milliseconds(80));
        key(WXK_SPACE);
    });
    ASSERT_TRUE(heard("SPEAK_BLOCKING@56 Settings saved.", before));
    EXPECT_EQ(Settings::parse(read_settings()).at("programs_folder"), folder);
}

TEST_F(SettingsDialogTest, FailedSaveSaysNoSavedButAppliesAndAnnouncesTheMode) {
    start();
    // A folder where the file was: the rename over it fails.
    fs::remove(settings_path());
    fs::create_directory(settings_path());
    const std::size_t before = requests().size();
    open_settings([&](SettingsDialog& d) {
        d.slider_voice_volume->SetValue(40);
        d.FindWindow(wxID_OK)->SetFocus();
        pump_for(milliseconds(80));
        key(WXK_SPACE);
    });
    ASSERT_TRUE(heard(purge("Interactive mode"), before));
    // The mode announcement is already in the log; this extra time lets a late message arrive, so
    // that the count of zero below means something.
    pump_for(milliseconds(300));
    const Heard all = requests_since(before);
    EXPECT_EQ(std::count(all.begin(), all.end(), "SPEAK_BLOCKING@56 Settings saved."), 0);
    // Only the beginning is compared, as rfind with position 0 is a prefix test. What follows it
    // in the message is left open.
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                            [](const std::string& r) { return r.rfind("SPEAK_BLOCKING@56 Error. Error saving settings", 0) == 0; }));
    // The new volume reached the window's settings although the file could not be written.
    EXPECT_EQ(frame->settings()->at("voice_volume"), 40) << "in force for the session";
    EXPECT_TRUE(std::find(all.begin(), all.end(), "APPLY_SETTINGS") != all.end());
}

}  // namespace
}  // namespace tolvan::testing

namespace tolvan::testing {
namespace {

// The folder button: the picker's spoken title; a chosen folder goes into
// the field and is heard with its label; Cancel goes back to the button;
// the drive level (no folder) leaves the field as it was.
TEST_F(SettingsDialogTest, FolderButtonOpensThePickerAndWritesTheChosenFolder) {
    const fs::path chosen = temp_dir / "chosen";
    fs::create_directories(chosen);
    struct Case {
        const char* what;
        int answer;
        bool drive_level;
        std::string start;        // the field's text when the button is pressed
        std::string field_after;
        Heard heard;  // said once the picker has closed
    };
    start();
    // Names the same folder by a longer path. If the field ends with the short form, the picker's
    // answer was written; if it keeps this form, the field was not touched.
    const std::string roundabout = (temp_dir / "chosen" / ".." / "chosen").string();
    // Once each, also when the focus comes back to the dialog late.
    const std::vector<Case> cases{
        {"chosen", wxID_OK, false, roundabout, chosen.string(),
         {purge("Folder with saved programs: " + chosen.string())}},
        {"cancelled", wxID_CANCEL, false, roundabout, roundabout, {purge("Select folder..."), purge("Cancelled")}},
        {"drive level", wxID_OK, true, "/", "/", {purge("Folder with saved programs: /")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string field;
        wxWindow* focus = nullptr;
        wxWindow* button = nullptr;
        wxWindow* field_ctrl = nullptr;
        bool picker_seen = false;
        std::size_t pressed = 0;
        // Marks the moment just before the picker closes, set in the box callback. What the dialog
        // says afterwards is measured from here, so the picker's own speech does not count.
        std::size_t closed = 0;
        Heard said;
        open_settings(
            [&](SettingsDialog& d) {
                // Changes the page without sending page events, so getting to the button adds no
                // category announcements.
                d.book->ChangeSelection(3);  // Storage
                d.txt_programs_folder->ChangeValue(c.start);
                button = d.btn_select_folder;
                field_ctrl = d.txt_programs_folder;
                button->SetFocus();
                pump_for(milliseconds(80));
                pressed = requests().size();
                key(WXK_SPACE);
                // The dialog is activated again, and its focus events come, late.
                pump_for(milliseconds(600));
                field = d.txt_programs_folder->GetValue().utf8_string();
                focus = wxWindow::FindFocus();
                // Sounds and interrupts are left out and only speech is compared. Duplicates are
                // deliberately kept, since a second announcement after a late focus event is what
                // this test looks for.
                for (const std::string& r : requests_since(closed))
                    if (r.starts_with("SPEAK")) said.push_back(r);
            },
            [&](wxDialog& box) {
                auto* picker = dynamic_cast<FolderPickerDialog*>(&box);
                ASSERT_NE(picker, nullptr);
                picker_seen = true;
                ASSERT_TRUE(heard("SPEAK_BLOCKING@56 Select programs folder", pressed));
                // The field starts at the root folder here, so one Backspace in the folder list
                // goes up to the level above it, where the path is empty. OK with an empty path
                // then leaves the field at / and still reads it with its label.
                if (c.drive_level) {
                    give_x_focus(*picker);
                    picker->folder_list->SetFocus();
                    pump_for(milliseconds(80));
                    key(WXK_BACK);
                    EXPECT_EQ(picker->get_path(), "");
                }
                closed = requests().size();
                box.EndModal(c.answer);
            });
        EXPECT_TRUE(picker_seen);
        EXPECT_EQ(field, c.field_after);
        EXPECT_EQ(said, c.heard);
        // After Cancel the user is back on the button and may try again; after OK the focus is on
        // the field, where the result can be read.
        if (c.answer == wxID_CANCEL) EXPECT_EQ(focus, button);
        else EXPECT_EQ(focus, field_ctrl);
    }
}

// Enter on a category moves into its page and says the page's first control
// once: its focus event is not a second announcement.
TEST_F(SettingsDialogTest, EnteringAPageSaysItsFirstControlOnce) {
    start();
    // Index 4, Printing, and index 6, Profile, are not in the table; other tests enter those
    // pages.
    const struct {
        int downs;
        const char* category;
        const char* first;
    } cases[] = {
        {0, "General", "Check updates after startup: checked"},
        {1, "Voice", "Enable TTS: checked"},
        {2, "Sounds", "Enable sounds: checked"},
        {3, "Storage", "Folder with saved programs: "},
        {5, "Program start", "Run program after opening from catalog: not checked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        open_settings([&](SettingsDialog&) {
            const std::size_t walked = requests().size();
            for (int i = 0; i < c.downs; ++i) key(WXK_DOWN);
            // With no steps there is no category to wait for: General was announced when the
            // dialog opened, before this mark.
            if (c.downs) {
                ASSERT_TRUE(heard(purge(c.category), walked));
            }
            pump_for(milliseconds(150));
            const std::size_t entered = requests().size();
            key(WXK_RETURN);
            // A fixed wait instead of heard(), which would return at the first match and miss a
            // second announcement that comes later.
            pump_for(milliseconds(400));
            const Heard said = requests_since(entered);
            ASSERT_FALSE(said.empty());
            // A prefix is enough because the Storage line goes on with the folder path, which
            // differs from run to run.
            EXPECT_TRUE(said.front().starts_with(purge(c.first))) << said.front();
            // Compares the whole log with its own first entry, so it holds only when there is
            // exactly one request. once() is not used here, as it would hide the repeat.
            EXPECT_EQ(said, Heard{said.front()});
        });
    }
}

// An empty printer choice has nowhere to go: Up and Down give the boundary
// sound and the focus stays (the combo would hand Down on, to OK).
TEST_F(SettingsDialogTest, UpAndDownOnAnEmptyPrinterChoiceGiveTheBoundarySound) {
    // Replaces the printers from SetUp before the window opens, so the choice is filled from an
    // empty list.
    set_printer_source(std::make_shared<FakePrinterSource>(std::vector<std::string>{}, ""));
    start();
    open_settings([&](SettingsDialog& d) {
        for (int i = 0; i < 4; ++i) key(WXK_DOWN);
        ASSERT_TRUE(heard(purge("Printing"), 0));
        const std::size_t inside = requests().size();
        key(WXK_RETURN);
        ASSERT_TRUE(heard(purge("Printer: "), inside));
        ASSERT_EQ(wxWindow::FindFocus(), d.choice_printer);
        // The second Down shows that the first two keys left the control in the same state.
        for (const int code : {WXK_DOWN, WXK_UP, WXK_DOWN}) {
            const std::size_t pressed = requests().size();
            key(code);
            ASSERT_TRUE(heard("SOUND 800/100/1", pressed));
            pump_for(milliseconds(100));
            EXPECT_EQ(wxWindow::FindFocus(), d.choice_printer);
            // The boundary sound is the whole answer; the empty value must not be read out again.
            for (const std::string& r : requests_since(pressed)) EXPECT_FALSE(r.starts_with("SPEAK")) << r;
        }
    });
}

// No window manager gives the dialog the keyboard: it takes it itself as
// it opens, and so do the keys typed next.
TEST_F(SettingsDialogTest, TakesTheKeyboardWithoutAWindowManager) {
    start();
    // open_settings() is not used, because it hands the X focus to the dialog itself and would
    // hide what is tested here.
    ModalAnswerer answerer(wxID_NONE);
    SettingsDialog* dialog = nullptr;
    bool focused = false;
    const std::size_t opened = requests().size();
    answerer.on_shown([&](wxDialog& shown) {
        dialog = dynamic_cast<SettingsDialog*>(&shown);
        if (!dialog) return;
        // Waits for the dialog to take the focus on its own. The result is kept and checked at the
        // end, so that the dialog is closed first whatever the outcome.
        focused = pump_until([&] { return x_focus_is_in(*dialog); }, milliseconds(3000));
        ASSERT_TRUE(heard(purge("Categories: General"), opened));
        const std::size_t walked = requests().size();
        key(WXK_DOWN);
        EXPECT_TRUE(heard(purge("Voice"), walked));
        dialog->EndModal(wxID_CANCEL);
    });
    key('P', wxMOD_CONTROL);
    ASSERT_TRUE(pump_until([&] { return dialog != nullptr; }));
    EXPECT_TRUE(focused) << "the X focus stayed elsewhere";
}

// Every label and control of every page is shown whole, in each language:
// the dialog is 600 by 400 at the least and as large as its words need.
TEST_F(SettingsDialogTest, EveryLabelIsShownWholeInEachLanguage) {
    // Neither start() nor Ctrl+P is needed: the dialog is built directly and shown without being
    // modal, once for each language.
    open_window();
    for (const char* lang : {"cs", "en", "es", "sk"}) {
        SCOPED_TRACE(lang);
        use_window_language(lang);
        // Made after the language switch so that its labels are created in that language. It is
        // allocated with new and ended with Destroy(), as wxWidgets requires for top-level
        // windows.
        auto* d = new SettingsDialog(frame, *frame->settings(), VoiceList{{"Microsoft Zira Desktop"}, {"zira"}}, {});
        d->Show();
        pump_for(milliseconds(100));
        EXPECT_GE(d->GetSize().GetWidth(), 600);
        EXPECT_GE(d->GetSize().GetHeight(), 400);
        // The client area in screen coordinates, so that controls nested at different depths can
        // be compared with one rectangle.
        const wxRect area(d->ClientToScreen(wxPoint(0, 0)), d->GetClientSize());
        for (std::size_t page = 0; page < d->book->GetPageCount(); ++page) {
            d->book->ChangeSelection(page);
            pump_for(milliseconds(30));
            // Walks the whole dialog and not just the page, so the category list and the buttons
            // are measured again with each page.
            for (wxWindow* ctrl : shown_controls(*d)) {
                if (!ctrl->IsShownOnScreen() || ctrl == d->info_bar) continue;
                SCOPED_TRACE(::testing::Message() << "page " << page << ": " << ctrl->GetLabel().utf8_string());
                const wxRect rect(ctrl->GetScreenPosition(), ctrl->GetSize());
                // The best size is what the control needs for its present text; anything smaller
                // would cut the label off.
                EXPECT_GE(ctrl->GetSize().GetWidth(), ctrl->GetBestSize().GetWidth());
                EXPECT_GE(ctrl->GetSize().GetHeight(), ctrl->GetBestSize().GetHeight());
                EXPECT_TRUE(area.Contains(rect)) << "outside the dialog";
            }
        }
        d->Destroy();
        // Destroy() defers the deletion of a top-level window to idle time, so events are pumped
        // before the next language builds its dialog.
        pump_for(milliseconds(30));
    }
}

// The voice test speaks the sentence with the page's raw positions and the
// chosen voice, and leaves the settings as they were.
TEST_F(SettingsDialogTest, VoiceTestSpeaksWithThePagesValues) {
    // The values are set on the controls and not saved, so if the test voice used the stored
    // settings, the checks of rate, volume and voice would fail.
    start();
    const std::size_t before = requests().size();
    open_settings([&](SettingsDialog& d) {
        d.book->ChangeSelection(1);  // Voice
        d.choice_voices->SetSelection(2);  // Recorded Slovak
        d.slider_rate->SetValue(15);
        d.slider_voice_volume->SetValue(60);
        d.btn_test_voice->SetFocus();
        pump_for(milliseconds(80));
        key(WXK_SPACE);
        ASSERT_TRUE(heard("TEST_VOICE This is the test of voice settings.", before));
    });
    // The request only asks for the test. This waits until the sentence has reached the speech
    // engine, where its parameters are recorded.
    ASSERT_TRUE(wait_for_spoken("This is the test of voice settings."));
    const auto calls = speech_log->calls();
    const auto it = std::find_if(calls.begin(), calls.end(),
                                 [](const RecordedSpeak& c) { return c.text.find("This is the test of voice settings.") != std::string::npos; });
    // Must stop the test on failure, because the lines below dereference the iterator.
    ASSERT_NE(it, calls.end());
    SCOPED_TRACE(it->text);
    // Slider position 15 reaches the engine as rate 5, while the volume of 60 arrives unchanged.
    EXPECT_EQ(it->rate, 5);
    EXPECT_EQ(it->volume, 60);
    EXPECT_EQ(it->voice, "record:sk");
    // The dialog was cancelled after the test sentence, so the rate of 15 must not have reached
    // the window's settings.
    EXPECT_EQ(frame->settings()->at("voice_rate"), 10);
}

}  // namespace
}  // namespace tolvan::testing
