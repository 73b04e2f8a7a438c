// The request trace: how requests are described, the JSON lines of the
// trace file, in-process listeners, and the hooks in the speech worker and
// the sound manager loops.
#include "speech/request_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "language/lang.h"
#include "platform/voice_record.h"
#include "speech/sound_manager.h"
#include "speech/speech_worker.h"
#include "speech/support/sound_fakes.h"
#include "speech/support/speech_fakes.h"

namespace tolvan {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// A description is the request's name, "@" and the pitch for blocking speech, then a space and the
// text. Whole pitches have no decimals, and markup is shown as it is. An empty text keeps the
// space, "SPEAK_BLOCKING@56 ", while an absent one ends at the pitch, so the two can be told
// apart.
TEST(RequestTraceTest, DescribesEverySpeechRequest) {
    VoiceSettings settings;
    const std::vector<std::pair<SpeechRequest, std::string>> cases = {
        {SpeakBlocking{SpeechPayload("4"), 56, nullptr}, "SPEAK_BLOCKING@56 4"},
        {SpeakBlocking{SpeechPayload("low"), 100.5, nullptr}, "SPEAK_BLOCKING@100.5 low"},
        {SpeakBlocking{SpeechPayload::markup("<speak>a</speak>"), 56, nullptr}, "SPEAK_BLOCKING@56 <speak>a</speak>"},
        {SpeakBlocking{SpeechPayload(""), 56, nullptr}, "SPEAK_BLOCKING@56 "},
        {SpeakBlocking{std::nullopt, 56, nullptr}, "SPEAK_BLOCKING@56"},
        {SpeakPurge{SpeechPayload("Ready"), {}}, "SPEAK_PURGE Ready"},
        {SpeakPurge{std::nullopt, {}}, "SPEAK_PURGE"},
        {Interrupt{}, "INTERRUPT"},
        {ApplySettings{settings}, "APPLY_SETTINGS"},
        {TestVoice{settings, std::string("Test")}, "TEST_VOICE Test"},
        {SpeakCharEcho{"a"}, "SPEAK_CHAR_ECHO a"},
        {SpeakPurgeWithHandle{SpeechPayload("line 10"), {}, {}}, "SPEAK_PURGE_WITH_HANDLE line 10"},
    };
    for (const auto& [request, expected] : cases) EXPECT_EQ(describe_speech_request(request), expected);
}

// Frequencies are joined by ':' and the other two numbers follow after '/', so {440, 550.5}, 1300,
// 0 becomes "440:550.5/1300/0". With no frequency the part before the first '/' is empty. A click
// has "@" only when a pitch was given, and an unknown command is described by its own name.
TEST(RequestTraceTest, DescribesEverySoundRequest) {
    const std::vector<std::pair<SoundRequest, std::string>> cases = {
        {make_click(2), "CLICK 2"},
        {make_click(2, 56, nullptr), "CLICK 2@56"},
        {make_sound({290}, 100, 5), "SOUND 290/100/5"},
        {make_sound({440, 550.5}, 1300, 0), "SOUND 440:550.5/1300/0"},
        {make_sound({}, 250, 5), "SOUND /250/5"},
        {BeepCmd{}, "BEEP"},
        {PlayEchoCmd{"eletter", nullptr}, "PLAY_ECHO eletter"},
        {SoundThenTtsCmd{ToneParams{{800}, 100, 1}, "text", nullptr}, "SOUND_THEN_TTS 800/100/1 text"},
        {UnknownSoundCmd{"WHISTLE", nullptr}, "WHISTLE"},
    };
    for (const auto& [request, expected] : cases) EXPECT_EQ(describe_sound_request(request), expected);
}

// Listens from construction on and keeps a copy of each entry, so that tests can look at the trace
// while worker threads still add to it.
class TraceCollector {
public:
    TraceCollector()
        : handle_(request_trace_add_listener([this](const TraceEntry& e) {
              // The entry arrives on the thread that took the request, so several threads may get
              // here together.
              std::lock_guard lock(mutex_);
              entries_.push_back(e);
          })) {}
    // Returns a copy made under the lock; a reference would let the caller read while another
    // thread appends.
    std::vector<TraceEntry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    Strings requests(const std::string& source) const {
        Strings out;
        // Goes through entries() and does not take the lock itself: the mutex is not recursive, so
        // locking it twice on one thread would not work.
        for (const auto& e : entries())
            if (e.source == source) out.push_back(e.request);
        return out;
    }
    // Ends the listening but keeps what was collected, so the results can be checked afterwards.
    void stop() { handle_.reset(); }

private:
    mutable std::mutex mutex_;
    std::vector<TraceEntry> entries_;
    // Must stay the last member. It is then initialised after the mutex and the vector that the
    // listener uses, and destroyed before them.
    TraceListenerHandle handle_;
};

TEST(RequestTraceTest, ListenersGetEntriesInOrderUntilRemoved) {
    TraceCollector first;
    {
        TraceCollector second;
        trace_speech_taken(Interrupt{});
        trace_screen_changed("A\n");
        // The second collector is gone after this block, and the calls that follow must not reach
        // it.
        EXPECT_EQ(second.entries().size(), 2u);
    }
    trace_sound_taken(BeepCmd{});
    first.stop();
    trace_sound_taken(BeepCmd{});

    const auto entries = first.entries();
    // The first collector outlives the second and gets three of the four entries; the BEEP sent
    // after stop() is missing.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].source, "speech");
    EXPECT_EQ(entries[0].request, "INTERRUPT");
    EXPECT_EQ(entries[1].source, "screen");
    EXPECT_EQ(entries[1].text, "A\n");
    EXPECT_EQ(entries[1].request, "");
    EXPECT_EQ(entries[2].source, "sound");
    EXPECT_EQ(entries[2].request, "BEEP");
    EXPECT_LE(entries[0].t_ms, entries[1].t_ms);
    // Only "not earlier" is required, since two entries may carry the same time.
    EXPECT_LE(entries[1].t_ms, entries[2].t_ms);
}

TEST(RequestTraceTest, WritesOneJsonLinePerEntryWithItsTextEscaped) {
    const auto path = std::filesystem::temp_directory_path() / ("tolvan_trace_" + std::to_string(::getpid()));
    ASSERT_TRUE(request_trace_open(path.string()));
    trace_speech_taken(SpeakBlocking{SpeechPayload("say \"hi\"\\now"), 56, nullptr});
    trace_sound_taken(make_click(2));
    // Mixes what JSON must escape (line feed, tab, control character 1) with a two-byte UTF-8
    // letter that has to survive.
    const std::string screen = "line 1\nTab\there \x01 \xC4\x8D";
    trace_screen_changed(screen);
    // 0xFF cannot occur in UTF-8. It has to be replaced, because a JSON line must be valid text
    // and screen contents may hold any bytes.
    trace_screen_changed(std::string("bad \xFF byte"));
    // Each line is on disk as soon as it is written.
    std::ifstream early(path);
    std::string first_line;
    // Read while the trace is still open: a line held back in a buffer until the close would be
    // missing here.
    ASSERT_TRUE(std::getline(early, first_line));
    request_trace_close();
    trace_sound_taken(BeepCmd{});  // no longer written

    std::ifstream in(path);
    Strings lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::filesystem::remove(path);
    // Four entries were made before the close. The BEEP after it adds no line, and the line feed
    // inside the screen text does not split its entry in two.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], first_line);

    const auto j0 = nlohmann::json::parse(lines[0]);
    // Checked on the raw line, because the parsed object does not keep the order of the keys.
    EXPECT_TRUE(lines[0].starts_with("{\"t_ms\":"));
    EXPECT_EQ(j0["source"], "speech");
    EXPECT_EQ(j0["request"], "SPEAK_BLOCKING@56 say \"hi\"\\now");
    // An entry has only the key that applies to it: a request for speech and sound, a text for the
    // screen.
    EXPECT_FALSE(j0.contains("text"));
    const auto j1 = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(j1["source"], "sound");
    EXPECT_EQ(j1["request"], "CLICK 2");
    const auto j2 = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(j2["source"], "screen");
    EXPECT_EQ(j2["text"], screen);
    EXPECT_FALSE(j2.contains("request"));
    // EF BF BD is U+FFFD, the replacement character; the text around the bad byte is kept.
    EXPECT_EQ(nlohmann::json::parse(lines[3])["text"], "bad \xEF\xBF\xBD byte");
    double previous = 0;
    for (const auto& line : lines) {
        const double t = nlohmann::json::parse(line)["t_ms"].get<double>();
        EXPECT_GE(t, previous);
        previous = t;
    }
    // A file that cannot be opened is reported by the return value, not by an exception.
    EXPECT_FALSE(request_trace_open("/nonexistent-folder/trace.jsonl"));
}

TEST(RequestTraceTest, TheWorkersTraceEachRequestAsTheyTakeIt) {
    set_language("en");
    // Set up before either worker starts, so the first request taken cannot be missed.
    TraceCollector trace;

    auto gui = std::make_shared<speech_test::FakeGuiHost>();
    SpeechWorker worker(gui, [] { return std::make_unique<RecordingSpeechPlatform>(RecordingOptions{}); });
    auto done = std::make_shared<Event>();
    // Queued while the worker is not yet running. This fixes the order and lets the check below
    // show that putting a request leaves no trace.
    worker.tts_queue().put(Interrupt{});
    worker.tts_queue().put(SpeakBlocking{SpeechPayload("4"), 56, done});
    worker.tts_queue().put(SpeakPurge{SpeechPayload("Ready"), {}});
    EXPECT_TRUE(trace.requests("speech").empty());  // put, not taken
    worker.start();

    const auto dir = std::filesystem::temp_directory_path() / ("tolvan_trace_snd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    sound_test::FakeMixer mixer;
    sound_test::FakeSoundHost sound_host(dir);
    SoundQueue sound_queue;
    Event interrupt;
    SoundManager manager(mixer, sound_host, sound_queue, interrupt);
    auto sounded = std::make_shared<Event>();
    sound_queue.put(make_click(2, 56, nullptr));
    sound_queue.put(make_sound({}, 10, 5));
    // The last request carries the event, so once it is set the two before it have been taken as
    // well.
    sound_queue.put(BeepCmd{sounded});
    EXPECT_TRUE(trace.requests("sound").empty());
    manager.start();

    EXPECT_TRUE(done->wait_for(5s));
    EXPECT_TRUE(sounded->wait_for(5s));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The purge request has no completion event, so the trace itself is polled until all three are
    // there. The deadline turns a lost request into a failed check instead of a hang.
    while (trace.requests("speech").size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    trace.stop();  // before the shutdown's own INTERRUPT
    // Both threads end before the GUI is drained and the folder of the sound host is removed.
    manager.stop();
    worker.shutdown();
    gui->drain();
    std::filesystem::remove_all(dir);

    // Speech and sound run on separate threads, so their entries may mix in any way; the order is
    // checked for each source by itself.
    EXPECT_EQ(trace.requests("speech"), (Strings{"INTERRUPT", "SPEAK_BLOCKING@56 4", "SPEAK_PURGE Ready"}));
    EXPECT_EQ(trace.requests("sound"), (Strings{"CLICK 2@56", "SOUND /10/5", "BEEP"}));
}

}  // namespace
}  // namespace tolvan
