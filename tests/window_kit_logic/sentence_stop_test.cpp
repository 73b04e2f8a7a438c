// A spoken box's sentence gets a stop unless it ends in one of its own.
#include "window/logic/sentence_stop.h"

#include <gtest/gtest.h>

namespace tolvan {
namespace {

TEST(SentenceStop, AddsAStopOnlyWhereTheTextHasNone) {
    const struct {
        const char* text;
        const char* sentence;
    } cases[] = {
        {"Error", "Error."},
        {"Automatic installation of updates is not supported on this system.",
         "Automatic installation of updates is not supported on this system."},
        {"Disk full!", "Disk full!"},
        {"\xC2\xBF" "Est\xC3\xA1 lleno el disco?", "\xC2\xBF" "Est\xC3\xA1 lleno el disco?"},
        {"Loading\xE2\x80\xA6", "Loading\xE2\x80\xA6"},
        {"Error reading the program directory: /tmp/a.b", "Error reading the program directory: /tmp/a.b."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(with_stop(c.text), c.sentence);
    }
}

}  // namespace
}  // namespace tolvan
