// LPRINT in the window: what each flush sends as a print job, to which
// printer, how a job is set on pages (rendered to a bitmap), and that a
// failing printer leaves the program undisturbed.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "console/line_printer.h"
#include "console/lprint_printout.h"
#include "console/print_sink.h"
#include "platform/printer_source.h"
#include "settings/window_settings.h"
#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

using Strings = std::vector<std::string>;

struct Job {
    std::string text;
    std::string printer;
    std::string title;
};

// Keeps every job instead of printing it; optionally fails each one.
class CollectingSink : public PrintSink {
public:
    explicit CollectingSink(bool fail = false) : fail_(fail) {}
    void print(wxWindow*, const wxPrintData& data, wxPrintout& printout, const PrinterList&) override {
        const auto& lprint = dynamic_cast<LPrintPrintout&>(printout);
        std::string text;
        // The job as printed: its lines (a final line feed adds none).
        for (std::size_t i = 0; i < lprint.lines.size(); ++i) text += (i ? "\n" : "") + lprint.lines[i];
        jobs.push_back({text, data.GetPrinterName().utf8_string(), printout.GetTitle().utf8_string()});
        if (fail_) throw std::runtime_error("printer on fire");
    }
    std::vector<Job> jobs;

private:
    bool fail_;
};

Strings job_texts(const std::vector<Job>& jobs) {
    Strings texts;
    for (const Job& job : jobs) texts.push_back(job.text);
    return texts;
}

// A page as the printer gets it: a white bitmap of the page's size in printer
// pixels, the printout drawing on it in black.
class PageCanvas {
public:
    PageCanvas(LPrintPrintout& printout, int width_px, int height_px, int ppi_screen, int ppi_printer)
        : printout_(printout), bitmap_(width_px, height_px, 24) {
        dc_.SelectObject(bitmap_);
        dc_.SetTextForeground(*wxBLACK);
        printout.SetDC(&dc_);
        printout.SetPPIScreen(ppi_screen, ppi_screen);
        printout.SetPPIPrinter(ppi_printer, ppi_printer);
        printout.SetPageSizePixels(width_px, height_px);
        printout.OnPreparePrinting();
    }
    ~PageCanvas() { printout_.SetDC(nullptr); }

    struct Ink {
        // Runs of rows with dark pixels, as [top, bottom) in printer pixels.
        std::vector<std::pair<int, int>> bands;
        int left = -1;  // leftmost dark column
        double scale_x = 0, scale_y = 0;  // the user scale the page was drawn at
    };
    // Draws `page` on a cleared page and finds where the ink fell.
    Ink print_page(int page) {
        dc_.SetUserScale(1, 1);
        dc_.SetBackground(*wxWHITE_BRUSH);
        dc_.Clear();
        EXPECT_TRUE(printout_.OnPrintPage(page));
        Ink ink;
        dc_.GetUserScale(&ink.scale_x, &ink.scale_y);
        dc_.SelectObject(wxNullBitmap);
        const wxImage image = bitmap_.ConvertToImage();
        dc_.SelectObject(bitmap_);
        int band_top = -1;
        for (int y = 0; y < image.GetHeight(); ++y) {
            bool dark = false;
            for (int x = 0; x < image.GetWidth(); ++x) {
                if (image.GetRed(x, y) < 128) {
                    dark = true;
                    if (ink.left < 0 || x < ink.left) ink.left = x;
                }
            }
            if (dark && band_top < 0) band_top = y;
            if (!dark && band_top >= 0) {
                ink.bands.emplace_back(band_top, y);
                band_top = -1;
            }
        }
        if (band_top >= 0) ink.bands.emplace_back(band_top, image.GetHeight());
        return ink;
    }
private:
    LPrintPrintout& printout_;
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};

std::string numbered_lines(int count, const std::string& end) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "Line " + std::to_string(i) + (i < count ? "\n" : end);
    return text;
}

class LPrintPrintingTest : public WindowTest {
protected:
    void open_with_sink(bool failing = false) {
        open_window();
        sink = std::make_shared<CollectingSink>(failing);
        frame->line_printer().set_print_sink(sink);
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    }
    // Types a line and waits for the prompt that follows it.
    void enter_line(const std::string& text) {
        const int prompts = frame->console().prompts_prepared();
        type_text(text);
        press_key(WXK_RETURN);
        ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > prompts; })) << text;
        pump_for(std::chrono::milliseconds(50));  // jobs posted before the prompt have run
    }
    // Jobs are printed once the spooler's thread has the printers.
    ::testing::AssertionResult wait_for_jobs(std::size_t count) {
        if (pump_until([&] { return sink->jobs.size() >= count; }) && sink->jobs.size() == count)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << sink->jobs.size() << " jobs, expected " << count;
    }
    void TearDown() override {
        if (held) held->release();
        set_printer_source(nullptr);
        WindowTest::TearDown();
    }
    std::shared_ptr<CollectingSink> sink;
    std::shared_ptr<HeldPrinterSource> held;
};

TEST_F(LPrintPrintingTest, EachTypedCommandFlushesItsLinesAsOneJob) {
    open_with_sink();
    enter_line("LPRINT \"A\"");
    enter_line("PRINT \"B\"");
    enter_line("LPRINT \"C\"");
    ASSERT_TRUE(wait_for_jobs(2));
    EXPECT_EQ(job_texts(sink->jobs), (Strings{"A", "C"}));
    for (const Job& job : sink->jobs) {
        EXPECT_EQ(job.title, "LPRINT");
        EXPECT_EQ(job.printer, "");  // the system's default printer
    }
    // Printed text is neither shown nor spoken.
    const std::string shown = "\n" + output_text();
    EXPECT_NE(shown.find("\nB\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\nA\n"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("\nC\n"), std::string::npos) << shown;
    const Strings taken = requests();
    EXPECT_NE(std::find(taken.begin(), taken.end(), "SPEAK_BLOCKING@56 B"), taken.end());
    EXPECT_EQ(std::find(taken.begin(), taken.end(), "SPEAK_BLOCKING@56 A"), taken.end());
    EXPECT_EQ(std::find(taken.begin(), taken.end(), "SPEAK_BLOCKING@56 C"), taken.end());
}

TEST_F(LPrintPrintingTest, OutputFlushesWithinACommandAndASemicolonContinuesTheLine) {
    open_with_sink();
    // No flush between the two statements: one printed line.
    enter_line("LPRINT \"A\";: LPRINT \"B\"");
    // The PRINT output flushes the unfinished line first; the rest follows
    // after the command.
    enter_line("LPRINT \"C\";: PRINT \"X\": LPRINT \"D\"");
    // LLIST's lines go the same way.
    enter_line("10 PRINT 1");
    enter_line("LLIST");
    ASSERT_TRUE(wait_for_jobs(4));
    EXPECT_EQ(job_texts(sink->jobs), (Strings{"AB", "C", "D", "10 PRINT 1"}));
}

TEST_F(LPrintPrintingTest, BlankLinesWaitForPrintableTextAndGoOutInFrontOfIt) {
    open_with_sink();
    enter_line("LPRINT");
    enter_line("LPRINT \"   \"");
    enter_line("PRINT 1");
    EXPECT_TRUE(sink->jobs.empty());
    {
        EXPECT_EQ(frame->line_printer().pending_text(), "\n   \n");
    }
    enter_line("LPRINT \"Z\"");
    ASSERT_TRUE(wait_for_jobs(1));
    EXPECT_EQ(job_texts(sink->jobs), (Strings{"\n   \nZ"}));
    EXPECT_EQ(frame->line_printer().pending_text(), "");
}

TEST_F(LPrintPrintingTest, ChosenPrinterOnlyWhileItIsListedElseTheDefault) {
    open_with_sink();
    set_printer_source(std::make_shared<FakePrinterSource>(Strings{"Office", "Lab"}, "Office"));
    struct Case {
        std::string printer_name;
        std::string used;
    };
    for (const Case& c : std::vector<Case>{{"Lab", "Lab"}, {"Removed", ""}, {"", ""}, {"lab", ""}}) {
        Settings s = *frame->settings();
        s["printer_name"] = c.printer_name;
        frame->window_settings().replace_settings(s);
        sink->jobs.clear();
        frame->line_printer().send_text_to_printer("x\n");
        ASSERT_TRUE(wait_for_jobs(1));
        EXPECT_EQ(sink->jobs[0].printer, c.used) << c.printer_name;
    }
    // A setting that is not a text is no printer either.
    Settings s = *frame->settings();
    s["printer_name"] = 5;
    frame->window_settings().replace_settings(s);
    sink->jobs.clear();
    frame->line_printer().send_text_to_printer("x\n");
    ASSERT_TRUE(wait_for_jobs(1));
    EXPECT_EQ(sink->jobs[0].printer, "");
}

TEST_F(LPrintPrintingTest, FailingPrinterIsIgnoredAndTheTextIsGone) {
    ModalAnswerer answerer(wxID_OK);
    open_with_sink(true);
    enter_line("LPRINT \"lost\"");
    enter_line("PRINT 6*7");
    ASSERT_TRUE(pump_until([&] { return output_text().find(" 42\nReady\n") != std::string::npos; })) << output_text();
    ASSERT_TRUE(wait_for_jobs(1));
    EXPECT_EQ(job_texts(sink->jobs), (Strings{"lost"}));
    {
        EXPECT_EQ(frame->line_printer().pending_text(), "");
    }
    EXPECT_TRUE(answerer.seen().empty());
    EXPECT_EQ(output_text().find("rror"), std::string::npos) << output_text();
    for (const std::string& text : spoken()) EXPECT_EQ(text.find("rror"), std::string::npos) << text;
    // The next job is tried again as usual.
    enter_line("LPRINT \"next\"");
    ASSERT_TRUE(wait_for_jobs(2));
    EXPECT_EQ(job_texts(sink->jobs), (Strings{"lost", "next"}));
}

// A print server that takes the question and never answers holds neither
// the window nor the program: the next line runs and "Ready" follows while
// the printers are still asked; the jobs wait, and once the printers are
// known they are printed in their order on the chosen printer.
TEST_F(LPrintPrintingTest, UnansweredPrintersHoldNeitherTheWindowNorTheJobs) {
    open_with_sink();
    held = std::make_shared<HeldPrinterSource>(Strings{"Office", "Lab"}, "Office", std::chrono::seconds(10));
    set_printer_source(held);
    Settings s = *frame->settings();
    s["printer_name"] = "Lab";
    frame->window_settings().replace_settings(s);
    enter_line("LPRINT \"A\"");
    enter_line("PRINT 6*7");
    enter_line("LPRINT \"B\"");
    ASSERT_TRUE(pump_until([&] { return output_text().find(" 42\nReady\nLPRINT \"B\"\nReady\n") != std::string::npos; }))
        << output_text();
    EXPECT_FALSE(held->answered()) << "the window waited for the printers";
    EXPECT_TRUE(sink->jobs.empty());
    EXPECT_EQ(frame->line_printer().pending_text(), "");

    held->release();
    ASSERT_TRUE(wait_for_jobs(2));
    EXPECT_EQ(job_texts(sink->jobs), (Strings{"A", "B"}));
    for (const Job& job : sink->jobs) EXPECT_EQ(job.printer, "Lab");
}

// The system's printers: with none listed (or a default that is not listed)
// the job is dropped at once, without a box; the toolkit would otherwise
// wait for a printer without end.
TEST_F(LPrintPrintingTest, SystemPrintersDropTheJobWhenNoneIsThere) {
    ModalAnswerer answerer(wxID_CANCEL);
    open_window();
    ASSERT_TRUE(pump_until([&] { return frame->console().prompts_prepared() > 0; }));
    ASSERT_EQ(frame->line_printer().print_sink(), nullptr);
    for (const auto& source : {std::make_shared<FakePrinterSource>(Strings{}, ""),
                               std::make_shared<FakePrinterSource>(Strings{"Office"}, "Gone")}) {
        set_printer_source(source);
        enter_line("LPRINT \"A\"");
        enter_line("PRINT 6*7");
        EXPECT_EQ(frame->line_printer().pending_text(), "");
    }
    ASSERT_TRUE(pump_until([&] { return output_text().find(" 42\nReady\n") != std::string::npos; }));
    EXPECT_TRUE(answerer.seen().empty());
}

TEST_F(LPrintPrintingTest, LongTextFillsPagesTopDownAtTheMarginsInScreenPixels) {
    open_window();
    LPrintPrintout printout(numbered_lines(130, "\n"));
    // A printer at twice the screen's resolution: 1700 x 2200 pixels are
    // 850 x 1100 logical units, each two pixels wide.
    PageCanvas canvas(printout, 1700, 2200, 96, 192);
    ASSERT_GE(printout.line_height, 10);  // a 10-point font on a 96 dpi screen
    int first_page = 0, last_page = 0, min_page = 0, max_page = 0;
    printout.GetPageInfo(&min_page, &max_page, &first_page, &last_page);
    ASSERT_GE(max_page, 2);
    EXPECT_EQ(min_page, 1);
    EXPECT_EQ(first_page, 1);
    EXPECT_EQ(last_page, max_page);
    EXPECT_FALSE(printout.HasPage(0));
    EXPECT_TRUE(printout.HasPage(max_page));
    EXPECT_FALSE(printout.HasPage(max_page + 1));

    std::size_t printed = 0, full_page = 0;
    for (int page = 1; page <= max_page; ++page) {
        const PageCanvas::Ink ink = canvas.print_page(page);
        ASSERT_FALSE(ink.bands.empty()) << page;
        // Each line starts at the 40-unit margin: 80 pixels here.
        EXPECT_GE(ink.left, 80) << page;
        EXPECT_LT(ink.left, 90) << page;
        EXPECT_GE(ink.bands.front().first, 80) << page;
        EXPECT_LT(ink.bands.front().first, 80 + 2 * printout.line_height) << page;
        // Nothing runs into the bottom margin.
        EXPECT_LE(ink.bands.back().second, 2200 - 80) << page;
        if (page == 1) full_page = ink.bands.size();
        else if (page < max_page) EXPECT_EQ(ink.bands.size(), full_page) << page;
        else EXPECT_LE(ink.bands.size(), full_page);
        printed += ink.bands.size();
    }
    EXPECT_EQ(printed, 130u);
    // A full page leaves no room for one line more.
    EXPECT_GT(80 + 2 * printout.line_height * static_cast<std::int64_t>(full_page + 1), 2200 - 80);
}

TEST_F(LPrintPrintingTest, AFullPageEndingInALineFeedPrintsNoBlankLastPage) {
    open_window();
    LPrintPrintout probe("x");
    std::int64_t per_page = 0;
    {
        PageCanvas canvas(probe, 850, 600, 96, 96);
        per_page = probe.lines_per_page;
    }
    ASSERT_GE(per_page, 2);
    struct Case {
        std::string end;
        int pages;
    };
    for (const Case& c : std::vector<Case>{{"", 1}, {"\n", 1}, {"\n\n", 2}}) {
        LPrintPrintout printout(numbered_lines(static_cast<int>(per_page), c.end));
        PageCanvas canvas(printout, 850, 600, 96, 96);
        int min_page = 0, max_page = 0, from = 0, to = 0;
        printout.GetPageInfo(&min_page, &max_page, &from, &to);
        EXPECT_EQ(max_page, c.pages) << c.end.size();
        EXPECT_EQ(canvas.print_page(1).bands.size(), static_cast<std::size_t>(per_page));
        if (c.pages == 2) {
            EXPECT_TRUE(canvas.print_page(2).bands.empty());
        }
    }
}

TEST_F(LPrintPrintingTest, NoDeviceContextAndMissingResolutions) {
    open_window();
    // Without a device context: one page for an empty text, line height 1,
    // and pages are skipped.
    LPrintPrintout empty("");
    empty.OnPreparePrinting();
    int min_page = 0, max_page = 0, from = 0, to = 0;
    empty.GetPageInfo(&min_page, &max_page, &from, &to);
    EXPECT_EQ((std::vector<int>{min_page, max_page, from, to}), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(empty.line_height, 1);
    EXPECT_FALSE(empty.OnPrintPage(1));

    // A screen resolution of 0 leaves the device context unscaled.
    // With a printer resolution and none for the screen, no page height is
    // left: one line per page.
    struct Case {
        int ppi_screen, ppi_printer;
        double scale;
        std::size_t lines_on_first_page;
    };
    for (const Case& c : std::vector<Case>{{96, 192, 2.0, 2}, {0, 192, 1.0, 1}, {96, 96, 1.0, 2}}) {
        LPrintPrintout printout("A\nB\n");
        PageCanvas canvas(printout, 850, 1100, c.ppi_screen, c.ppi_printer);
        const PageCanvas::Ink ink = canvas.print_page(1);
        EXPECT_DOUBLE_EQ(ink.scale_x, c.scale) << c.ppi_screen << " " << c.ppi_printer;
        EXPECT_DOUBLE_EQ(ink.scale_y, c.scale) << c.ppi_screen << " " << c.ppi_printer;
        EXPECT_EQ(ink.bands.size(), c.lines_on_first_page) << c.ppi_screen;
    }
}

}  // namespace
}  // namespace tolvan::testing
