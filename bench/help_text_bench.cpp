// Decoding and newline fixing of a 5 MB instruction text in Kamenicky and in
// Windows-1250, and the Markdown conversion of a 1 MB help page. Timed runs,
// median, min and max printed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "help/logic/markdown_text.h"
#include "window/logic/text_decoding.h"

namespace {

using Clock = std::chrono::steady_clock;

void report(const char* what, const std::function<std::size_t()>& fn) {
    std::vector<double> ms;
    std::size_t size = 0;
    for (int i = 0; i < 15; ++i) {
        const auto t0 = Clock::now();
        size = fn();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s median %7.2f ms  min %7.2f  max %7.2f  (%zu bytes out)\n", what, ms[ms.size() / 2], ms.front(),
                ms.back(), size);
}

// `line` repeated to `bytes`, each followed by `end`.
std::string repeated(const std::string& line, const std::string& end, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + line.size() + end.size());
    while (out.size() < bytes) out += line + end;
    return out;
}

}  // namespace

int main() {
    constexpr std::size_t five_mb = 5 * 1024 * 1024;
    // Kamenicky: Czech letters (0x80 Č, 0xA9 ř, 0x88 ě), CR line ends, 0x18.
    const std::string kamenicky =
        repeated("\x80\x65sk\xE1 \xA9\x65\x63 m\x88sta a vesnice.\x18" "Dal\xA1\x69 v\x88ta ", "\r", five_mb) + "\x1A\x1A";
    // Windows-1250 without indicator bytes: č (0xE8), ř (0xF8), í (0xED), CR LF.
    const std::string windows_1250 = repeated("\xE8\x65sk\xE1 \xF8\x65\xE8 m\xECsta a vesnice, dal\xED v\xECta", "\r\n", five_mb);
    report("Kamenicky 5 MB: detect, decode, fix newlines",
           [&] { return tolvan::fix_newlines(tolvan::detect_and_decode_text(kamenicky)).size(); });
    report("Windows-1250 5 MB: detect, decode, fix newlines",
           [&] { return tolvan::fix_newlines(tolvan::detect_and_decode_text(windows_1250)).size(); });

    const std::string page_block =
        "## Section *one* with `code`\n\nSome **bold** text, a [link](http://example.invalid/x) and an "
        "![image](i.png), snake_case_names and __under__ words.\n\n| a | b |\n|---|---|\n| 1 | 2 |\n"
        "[ref]: http://example.invalid\n- item one\n- item two\n\n";
    const std::string page = repeated(page_block, "", 1024 * 1024);
    report("Markdown 1 MB page to plain text with headings",
           [&] { return tolvan::md_text_to_plain_with_headings(page).text.size(); });
    // The worst shapes: one line of 1 MB full of openers without closers.
    const std::string openers = repeated("[x *y _z `w ![v ", "", 1024 * 1024);
    report("Markdown 1 MB line of unclosed markers", [&] { return tolvan::inline_md_to_plain(openers).size(); });
    return 0;
}
