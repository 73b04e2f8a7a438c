// What a start with a box says, in order and each whole: the box's own
// speech, then the greeting (unless the installer restarted the program),
// then what the box's answer announces.
#include <filesystem>
#include <fstream>

#include "window/support/modal_answerer.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

class StartSpeechOrderTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        start_boxes = true;
    }
    // A voice slow enough (5 ms a character) that a purge arriving while it
    // speaks cuts it.
    void open_slow_window() {
        voice_ms_per_char = 5.0;
        open_window();
    }
};

struct StartCase {
    const char* name;
    const char* settings;  // settings.json before the start; null: a first start
    bool restart;          // started again by the installer
    const char* box_speech;
    bool greeted;
};

long find_call(const std::vector<RecordedSpeak>& calls, const std::string& fragment) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].text.find(fragment) != std::string::npos) return static_cast<long>(i);
    }
    return -1;
}

TEST_F(StartSpeechOrderTest, TheBoxThenTheGreetingThenTheAnswerEachWhole) {
    const std::vector<StartCase> cases = {
        {"first-run question answered No", nullptr, false, "First start: Welcome", true},
        {"after-update notice", R"({"language": "en", "last_run_version": "1.9"})", false,
         "successfully updated to version 2.0. Press Enter.", true},
        {"after-update notice after the installer's restart", R"({"language": "en", "last_run_version": "1.9"})",
         true, "successfully updated to version 2.0. Press Enter.", false},
    };
    const fs::path settings = temp_dir / "config" / "Fendor" / "TolvanBasicInterpreter" / "settings.json";
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        close_window();
        fs::remove_all(temp_dir / "config");
        if (c.settings) {
            fs::create_directories(settings.parent_path());
            std::ofstream(settings) << c.settings;
        }
        post_update_restart = c.restart;
        ModalAnswerer answerer(c.settings ? wxID_OK : wxID_NO);
        open_slow_window();
        ASSERT_TRUE(wait_for_spoken("Interactive mode"));
        // Whatever else was on its way has come by now.
        pump_for(std::chrono::milliseconds(300));

        const std::vector<RecordedSpeak> calls = speech_log->calls();
        std::string heard;
        for (const RecordedSpeak& call : calls) heard += "[" + call.text + (call.cut ? "] cut\n" : "]\n");
        SCOPED_TRACE(heard);
        const long box = find_call(calls, c.box_speech);
        const long greeting = find_call(calls, "Tolvan Basic Interpreter\nReady");
        const long answer = find_call(calls, "Interactive mode");
        ASSERT_GE(box, 0);
        ASSERT_GE(answer, 0);
        if (c.greeted) {
            EXPECT_LT(box, greeting);
            EXPECT_LT(greeting, answer);
        } else {
            EXPECT_EQ(greeting, -1);
            EXPECT_LT(box, answer);
        }
        // Said once each, and nothing that came next cut one of them off.
        for (const long at : {box, greeting, answer}) {
            if (at < 0) continue;
            EXPECT_EQ(find_call({calls.begin() + at + 1, calls.end()}, calls[static_cast<std::size_t>(at)].text), -1);
            const auto next = static_cast<std::size_t>(at) + 1;
            if (next < calls.size()) {
                EXPECT_FALSE(calls[next].cut);
            }
        }
    }
}

}  // namespace
}  // namespace tolvan::testing
