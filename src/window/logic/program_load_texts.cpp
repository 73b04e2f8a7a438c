/*
 * Turns the bytes of a program file into editor text and words the report on a load. Text files go
 * through read_program_text_file, which checks the size, reads the bytes and hands them to
 * program_text_from_bytes; tokenized lines go through program_text_of instead. Both ways give text
 * whose lines end in a single line feed.
 */
#include "window/logic/program_load_texts.h"

#include <stdexcept>
#include <system_error>

#include "language/file_bytes.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "language/unicode_text.h"

namespace tolvan {

std::string program_text_from_bytes(std::string_view bytes, InvalidUtf8 invalid) {
    // substr cuts at the end, so a file shorter than three bytes simply fails the comparison.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[pos]);
        if (c < 0x80) {
            if (c == '\r') {
                text.push_back('\n');
                // Steps over the LF of a CR LF pair, so that it is not copied as a second line
                // end: "A\r\nB\rC" becomes "A\nB\nC".
                if (pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
            } else if (c == 0) {
                text += "\xEF\xBF\xBD";
            } else {
                text.push_back(static_cast<char>(c));
            }
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        // decode_utf8 moves pos past the sequence, which is then copied unchanged. The loop needs
        // pos to move on failure too, or the replace branch would never end.
        if (decode_utf8(bytes, pos)) {
            text.append(bytes.substr(start, pos - start));
        } else if (invalid == InvalidUtf8::replace) {
            text += "\xEF\xBF\xBD";
        } else {
            throw std::runtime_error(_("The file is not UTF-8 text."));
        }
    }
    return text;
}

std::string read_program_text_file(const std::filesystem::path& path, InvalidUtf8 invalid) {
    // Checked before reading: a huge file is refused without being held.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // When the size cannot be found, the test is skipped and read_file_bytes is left to report the
    // failure.
    if (!ec && size > MAX_PROGRAM_TEXT_BYTES)
        throw std::runtime_error(format_message(_("The file is too large: more than %s bytes."),
                                                std::vector<MessageArg>{static_cast<std::int64_t>(
                                                    MAX_PROGRAM_TEXT_BYTES)}));
    return program_text_from_bytes(read_file_bytes(path), invalid);
}

std::string program_text_of(const std::vector<TolvanBasicLine>& lines) {
    std::string text;
    for (const TolvanBasicLine& line : lines) {
        text += line.to_text();
        text.push_back('\n');
    }
    return text;
}

std::vector<std::string> load_report_lines(const std::string& filename, const std::vector<std::string>& errors) {
    if (errors.empty())
        return {format_message(_("File '%s' loaded successfully."), std::vector<MessageArg>{filename})};
    std::vector<std::string> lines;
    lines.reserve(errors.size() + 1);
    lines.push_back(format_message(
        _("File '%(filename)s' loaded with %(count)s error(s):"),
        NamedArgs{{"filename", filename}, {"count", static_cast<std::int64_t>(errors.size())}}));
    for (const std::string& error : errors) lines.push_back(" - " + error);
    return lines;
}

bool has_extension_any_case(const std::filesystem::path& path, std::string_view extension) {
    const std::string name = path.filename().string();
    // Without this test the subtraction below would wrap around for a name shorter than the
    // extension.
    if (name.size() < extension.size()) return false;
    const std::string_view tail = std::string_view(name).substr(name.size() - extension.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Only the name's letters are lowered, so `extension` must be passed in lower case:
        // "PROG.BAS" matches ".bas", but nothing matches ".BAS".
        if (c != extension[i]) return false;
    }
    return true;
}

}  // namespace tolvan
