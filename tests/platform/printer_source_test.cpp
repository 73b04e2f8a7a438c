// Printer names and the default printer: from CUPS, or from a fake that a
// test puts in place of it; and the question with a bound on its wait.
#include "platform/printer_source.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tolvan {
namespace {

namespace fs = std::filesystem;

struct Answer {
    std::vector<std::string> names;
    std::string default_name;
};

// CUPS keeps its server and connection per thread, read from the
// environment on first use: each query runs on a fresh thread.
Answer ask_on_fresh_thread() {
    Answer answer;
    std::thread([&] {
        answer.names = get_available_printer_names();
        answer.default_name = get_default_printer_name();
    }).join();
    return answer;
}

// No spooler to talk to: a server socket that does not exist, a home
// without lpoptions, and no printer named by the environment.
class NoSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = fs::temp_directory_path() / ("tolvan-printers-" + std::to_string(::getpid()));
        fs::create_directories(home_);
        for (const char* name : {"CUPS_SERVER", "HOME", "PRINTER", "LPDEST"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
            else saved_.emplace_back(name, std::nullopt);
        ::setenv("CUPS_SERVER", (home_ / "no-such-cups.sock").c_str(), 1);
        ::setenv("HOME", home_.c_str(), 1);
        ::unsetenv("PRINTER");
        ::unsetenv("LPDEST");
    }
    void TearDown() override {
        set_printer_source(nullptr);
        for (auto& [name, value] : saved_)
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        fs::remove_all(home_);
    }

    fs::path home_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(NoSpoolerTest, CupsGivesNoPrintersAndNoDefaultWithoutThrowing) {
    Answer answer;
    EXPECT_NO_THROW(answer = ask_on_fresh_thread());
    EXPECT_TRUE(answer.names.empty());
    EXPECT_EQ(answer.default_name, "");
}

TEST_F(NoSpoolerTest, DefaultNamedByTheEnvironmentWhenNoDestinationIsDefault) {
    ::setenv("PRINTER", "Kancelar", 1);
    Answer answer = ask_on_fresh_thread();
    EXPECT_TRUE(answer.names.empty());
    EXPECT_EQ(answer.default_name, "Kancelar");
}

TEST_F(NoSpoolerTest, FakeSourceServesTheModuleFunctionsUntilRemoved) {
    set_printer_source(std::make_shared<FakePrinterSource>(
        std::vector<std::string>{"Zebra", "Brother HL", "Canon"}, "Brother HL"));
    Answer fake = ask_on_fresh_thread();
    EXPECT_EQ(fake.names, (std::vector<std::string>{"Zebra", "Brother HL", "Canon"}));  // order kept
    EXPECT_EQ(fake.default_name, "Brother HL");

    set_printer_source(nullptr);
    Answer cups = ask_on_fresh_thread();
    EXPECT_TRUE(cups.names.empty());
    EXPECT_EQ(cups.default_name, "");
}

// A source that never answers: each caller gets "nothing known" when its
// bound has passed, and no caller adds a question of its own while the first
// is open; once it is answered the next caller asks afresh.
TEST(PrinterQuestionsTest, AnOpenQuestionIsWaitedForWithinTheBoundAndNotAskedAgain) {
    using namespace std::chrono_literals;
    auto held = std::make_shared<HeldPrinterSource>(std::vector<std::string>{"Laser", "Office"}, "Office", 30s);
    set_printer_source(held);
    EXPECT_EQ(read_printers_within(50ms), std::nullopt);
    for (int i = 0; i < 250 && held->queries() == 0; ++i) std::this_thread::sleep_for(20ms);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(read_printers_within(20ms), std::nullopt);
    EXPECT_EQ(held->queries(), 1);
    EXPECT_FALSE(held->answered());

    held->release();
    EXPECT_EQ(read_printers_within(10s), (PrinterList{{"Laser", "Office"}, "Office"}));
    set_printer_source(std::make_shared<FakePrinterSource>(std::vector<std::string>{"Zebra"}, ""));
    EXPECT_EQ(read_printers_within(10s), (PrinterList{{"Zebra"}, ""}));
    set_printer_source(nullptr);
}

}  // namespace
}  // namespace tolvan
