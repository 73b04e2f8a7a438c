// Help > About: the spoken sentence first (blocking, pitch 56), then the
// information box titled "About" with the five lines, in the interface
// language; the speech is not cut when the box closes, and the mode the
// user is back in follows it.
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/app.h"
#include "app/main_menu.h"
#include "language/lang.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class AboutBoxTest : public ProgramRunFixture {
protected:
    // The base class tears down first; then English is set again, because the loop ends on Czech
    // and the language would otherwise stay set for later tests.
    void TearDown() override {
        ProgramRunFixture::TearDown();
        use_language("en");
    }
    std::vector<std::string> requests_since(std::size_t first) const {
        const std::vector<std::string> all = requests();
        // Clamping `first` gives an empty list when it lies past the end of the log. Both
        // iterators come from the one copy in `all`.
        return {all.begin() + static_cast<long>(std::min(first, all.size())), all.end()};
    }
};

TEST_F(AboutBoxTest, SpokenThenShownInTheInterfaceLanguage) {
    struct Case {
        const char* language;
        const char* spoken;
        const char* box;
        const char* title;
    };
    const Case cases[] = {
        {"en",
         "About: Tolvan Basic Interpreter. Version 2.0. Copyright 2026 Tolvan BASIC project. "
         "Made for blind and partially sighted programmers. Press Enter.",
         "Tolvan Basic Interpreter\n\nVersion 2.0\nCopyright 2026 Tolvan BASIC project\n"
         "Made for blind and partially sighted programmers",
         "About"},
        {"cs",
         "O aplikaci: Překladač Tolvan Basicu. Verze 2.0. Copyright 2026 Tolvan BASIC project. "
         "Vytvořeno pro nevidomé a slabozraké programátory. Stiskněte Enter.",
         "Překladač Tolvan Basicu\n\nVerze 2.0\nCopyright 2026 Tolvan BASIC project\n"
         "Vytvořeno pro nevidomé a slabozraké programátory",
         "O aplikaci"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The old window goes before the language changes and the new one opens after, so each
        // case has a window built entirely in its own language.
        close_window();
        use_language(c.language);
        open_ready();
        // Lets the requests of the opening reach the log before they are counted; a late one would
        // break the exact comparisons below.
        pump_for(milliseconds(300));
        const std::size_t before = requests().size();
        ModalAnswerer answerer(wxID_OK);
        std::vector<std::string> heard_before_box;
        // Runs while the box is on screen and the menu command has not yet returned, so the copy
        // holds just what was requested before the box appeared.
        answerer.on_shown([&](wxDialog&) { heard_before_box = requests_since(before); });
        wxCommandEvent about(wxEVT_MENU, frame->menu().id(MenuCommand::about));
        // Handled synchronously: the call returns only after the answerer has closed the box with
        // OK, which lets the checks below read its record directly.
        frame->GetEventHandler()->ProcessEvent(about);
        pump_for(milliseconds(200));
        ASSERT_EQ(answerer.seen().size(), 1u);
        EXPECT_EQ(answerer.seen()[0].title, c.title);
        EXPECT_EQ(answerer.seen()[0].message, c.box);
        EXPECT_TRUE(answerer.seen()[0].style & wxICON_INFORMATION);
        EXPECT_TRUE(answerer.seen()[0].style & wxOK);
        EXPECT_FALSE(answerer.seen()[0].style & wxCANCEL);
        const std::string request = std::string("SPEAK_BLOCKING@56 ") + c.spoken;
        EXPECT_EQ(heard_before_box, std::vector<std::string>{request});
        // Nothing stops the speech once the box has closed; where the user
        // is follows it.
        const std::string where = "SPEAK_PURGE " + _("Interactive mode");
        // The announcement may arrive after the box has closed, so it is waited for first. The
        // exact comparison that follows then also fails on an extra request between the two, such
        // as an INTERRUPT.
        EXPECT_TRUE(wait_request_since(before, where));
        EXPECT_EQ(requests_since(before), (std::vector<std::string>{request, where}));
    }
}

}  // namespace
}  // namespace tolvan::testing
