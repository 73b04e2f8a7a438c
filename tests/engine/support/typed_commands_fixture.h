#pragma once
// A fixture for tests of typed commands: messages in English, programs run
// through the real run loop, lines typed as conversational mode takes them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/support/program_runner.h"
#include "engine/support/test_host.h"
#include "language/basic_line.h"
#include "language/lang.h"

namespace tolvan::test {

class TypedCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_language("en");
        use_run_loop(host);
    }
    TolvanInterpreter& interp() { return host.interp(); }
    void type(std::string_view line) { interp().run_command(line); }
    std::vector<std::string> outputs() { return output_texts(host.recording()); }
    // Loads program text the way the window loads it.
    void load(const std::string& text) { interp().load_program(text_to_lines(text)); }
    TestHost host;
};

}  // namespace tolvan::test
