// The window starts, greets, and answers typed lines: what is heard, played
// and shown, in order.
#include <clocale>
#include <cstring>

#include <wx/uiaction.h>

#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

const char* kGreeting = "Tolvan Basic Interpreter\nReady\n";

// True when `lines` stand in `text` in this order, each as a whole line.
bool lines_in_order(const std::string& text, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::string needle = "\n" + line + "\n";
        const std::size_t found = ("\n" + text).find(needle, at);
        if (found == std::string::npos) return false;
        at = found + needle.size() - 1;
    }
    return true;
}

// The requests from the first one equal to `first` on.
std::vector<std::string> requests_from(const std::vector<std::string>& all, const std::string& first) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == first) return {all.begin() + static_cast<long>(i), all.end()};
    }
    return {};
}

class ConversationalTest : public WindowTest {
protected:
    void open_and_wait_for_greeting() {
        open_window();
        ASSERT_TRUE(pump_until([&] { return output_text() == kGreeting; })) << output_text();
        ASSERT_TRUE(wait_for_request("SPEAK_BLOCKING@56 Tolvan Basic Interpreter\nReady"));
        // The prompt after the greeting clears the field: type after it.
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    }
    void enter_line(const std::string& text) {
        type_text(text);
        // Every typed character is echoed; those requests are taken before
        // Enter, so what follows the click is the line's own.
        std::size_t seen = requests().size();
        for (int quiet = 0; quiet < 5;) {
            pump_for(std::chrono::milliseconds(30));
            const std::size_t now = requests().size();
            quiet = now == seen ? quiet + 1 : 0;
            seen = now;
        }
        press_key(WXK_RETURN);
    }
};

TEST_F(ConversationalTest, GreetsThenAnswersPrintWithClickResultAndReady) {
    open_and_wait_for_greeting();
    // The numbers of the window keep their decimal point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    enter_line("  PRINT 2+2  ");
    ASSERT_TRUE(pump_until([&] { return output_text() == std::string(kGreeting) + "PRINT 2+2\n 4\nReady\n"; }))
        << output_text();
    ASSERT_TRUE(wait_for_request("SPEAK_PURGE Ready"));
    const std::vector<std::string> after = requests_from(requests(), "CLICK 2");
    // The click cuts the speech under way, before the line's own output.
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(after[0], "CLICK 2");
    EXPECT_EQ(after[1], "INTERRUPT");
    EXPECT_EQ(after[2], "SPEAK_BLOCKING@56 4");
    EXPECT_EQ(after[3], "SPEAK_PURGE Ready");
    EXPECT_TRUE(frame->input_field->GetValue().empty());
}

TEST_F(ConversationalTest, EmptyLineClicksShowsAnEmptyLineAndSaysReady) {
    open_and_wait_for_greeting();
    press_key(WXK_RETURN);
    ASSERT_TRUE(pump_until([&] { return output_text() == std::string(kGreeting) + "\nReady\n"; })) << output_text();
    const std::vector<std::string> after = requests_from(requests(), "CLICK 2");
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[1], "INTERRUPT");
    EXPECT_EQ(after[2], "SPEAK_PURGE Ready");
}

TEST_F(ConversationalTest, LinesTypedWhileTheLoopIsBusyRunInOrder) {
    open_and_wait_for_greeting();
    // The first line speaks three times before the loop is free again; the
    // next two are handed off meanwhile and must not be lost.
    enter_line("FOR I=1 TO 3:PRINT I:NEXT");
    enter_line("PRINT 7");
    enter_line("PRINT 8");
    // Each echo stands where its Enter fell; the answers keep the order of
    // the lines.
    ASSERT_TRUE(pump_until([&] {
        const std::string t = output_text();
        return lines_in_order(t, {"FOR I=1 TO 3:PRINT I:NEXT", " 1", " 2", " 3", "Ready", " 7", "Ready", " 8", "Ready"}) &&
               lines_in_order(t, {"PRINT 7", " 7"}) && lines_in_order(t, {"PRINT 8", " 8"});
    })) << output_text();
    EXPECT_EQ(output_text().find("\n\n"), std::string::npos) << "an empty line was handed off: " << output_text();
}

TEST_F(ConversationalTest, StoredLinesReachTheEditorAndListSeesThemAtOnce) {
    open_and_wait_for_greeting();
    enter_line("10 PRINT 1");
    enter_line("LIST");
    ASSERT_TRUE(pump_until([&] { return output_text().find("LIST\n10 PRINT 1\n") != std::string::npos; }))
        << output_text();
    ASSERT_TRUE(pump_until([&] { return frame->editor->GetValue() == "10 PRINT 1"; }));
    // NEW empties the program and the editor; a LIST right after must not
    // bring the old line back from an editor that was not cleared yet.
    enter_line("NEW");
    enter_line("LIST");
    enter_line("PRINT 5");
    ASSERT_TRUE(pump_until([&] { return output_text().find("PRINT 5\n 5\n") != std::string::npos; }))
        << output_text();
    const std::string text = output_text();
    const std::size_t new_at = text.rfind("NEW\n");
    ASSERT_NE(new_at, std::string::npos);
    EXPECT_EQ(text.find("10 PRINT 1", new_at), std::string::npos) << text;
    EXPECT_TRUE(frame->editor->GetValue().empty());
}

TEST_F(ConversationalTest, PowerOffInATypedLineClosesTheWindow) {
    open_and_wait_for_greeting();
    auto destroyed = std::make_shared<bool>(false);
    MyFrame* f = frame;
    frame->Bind(wxEVT_DESTROY, [destroyed, f](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == f) *destroyed = true;
        e.Skip();
    });
    enter_line("OUT 184,0");
    const bool closed = pump_until([&] { return *destroyed; });
    if (closed) frame = nullptr;
    ASSERT_TRUE(closed);
}

}  // namespace
}  // namespace tolvan::testing
