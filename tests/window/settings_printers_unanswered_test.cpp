// The settings dialog while the printers do not answer: it is built without
// waiting for them, its printer choice stays empty and says that the list is
// not available; once they answer, the next dialog lists them again.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <wx/odcombo.h>
#include <wx/simplebook.h>
#include <wx/stattext.h>

#include "platform/printer_source.h"
#include "settings/settings_dialog.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using Strings = std::vector<std::string>;

// Walks the window tree depth first and compares the whole label, so a longer text that merely
// contains the words is no match. GetChildren lists hidden children too, so a label on a page that
// is not in front is still found.
bool shows_text(wxWindow* parent, const std::string& text) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child); label && label->GetLabel().utf8_string() == text)
            return true;
        if (shows_text(child, text)) return true;
    }
    return false;
}

class SettingsPrintersUnansweredTest : public WindowTest {
protected:
    // The held source is let go before it is taken out of use, and the window is closed last.
    // `held` is still null when a test stops before making it, hence the check.
    void TearDown() override {
        if (held) held->release();
        set_printer_source(nullptr);
        WindowTest::TearDown();
    }
    std::shared_ptr<HeldPrinterSource> held;
};

TEST_F(SettingsPrintersUnansweredTest, DialogOpensWithoutThePrintersAndSaysTheirListIsNotAvailable) {
    open_window();
    held = std::make_shared<HeldPrinterSource>(Strings{"Laser", "Office"}, "Office", std::chrono::seconds(10));
    set_printer_source(held);
    Settings settings = *frame->settings();
    settings["printer_name"] = "Laser";
    {
        // The block ends this dialog before the printers are let go, so the list checked later
        // belongs to a dialog built afresh.
        SettingsDialog dialog(frame, settings, VoiceList{}, SettingsDialogServices{});
        EXPECT_FALSE(held->answered()) << "the dialog waited for the printers";
        EXPECT_EQ(dialog.choice_printer->GetCount(), 0u);
        EXPECT_EQ(dialog.describe_control(dialog.choice_printer), "Printer: The printer list is not available.");
        EXPECT_TRUE(shows_text(dialog.book, "The printer list is not available."));
    }

    held->release();
    // The second dialog must not be built before the answer is in, or it could find the list
    // missing again.
    ASSERT_TRUE(pump_until([&] { return held->answered(); }));
    SettingsDialog dialog(frame, settings, VoiceList{}, SettingsDialogServices{});
    ASSERT_EQ(dialog.choice_printer->GetCount(), 2u);
    EXPECT_EQ(dialog.describe_control(dialog.choice_printer), "Printer: Laser");
    EXPECT_FALSE(shows_text(dialog.book, "The printer list is not available."));
}

}  // namespace
}  // namespace tolvan::testing
