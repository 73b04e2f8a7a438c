#pragma once
// A catalog program's download and opening, as far as it needs no window:
// the address it is fetched from, the request's limits, the temporary file
// it goes to, which loader opens it, the usage ping's data and what each
// loader says.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/http_client.h"

namespace tolvan {

// 20 s to connect and 20 s without a byte; https only, redirects included;
// 16 MiB at most, written to the file as it arrives.
HttpOptions catalog_program_options();

// Trimmed; a full "http://" or "https://" address in any letter case as it
// stands, any other name after the host's programs folder without its
// leading "/" characters.
std::string catalog_program_address(std::string_view file_url, std::string_view service_host);

// ".bas" or ".txt" when the lower-case address ends so, else ".bin" (an
// address with a query or a fragment too).
std::string catalog_program_suffix(std::string_view final_url);

// What the "play_game" ping carries: the name as the catalog gave it,
// trimmed, or the address's last part when that is empty.
std::string catalog_ping_data(std::string_view file_url, std::string_view final_url);

// A new file "tolvan_db_<unique><suffix>" in the system's temporary
// folder, mode 0600, open for writing; the caller closes `fd`. Nothing
// removes it. Throws std::system_error when none can be made.
struct CatalogTempFile {
    std::filesystem::path path;
    int fd = -1;
};
CatalogTempFile make_catalog_temp_file(const std::string& suffix);

enum class CatalogLoader { bas, txt, guess };
// By the file's ending in lower case.
CatalogLoader catalog_loader_for(const std::filesystem::path& tmp_path);

// The tokenized loader's announcement, and whether the reader's errors are
// read after it: "Program loaded from catalog with %s error(s):" (read),
// "Program loaded from catalog." (suppressed) or "... successfully.".
struct CatalogAnnouncement {
    std::string text;
    bool read_errors = false;
};
CatalogAnnouncement bas_announcement(std::size_t error_count, bool suppress_errors);
// The guessing loader: tokenized when the reader gave lines ("Program
// loaded with errors: %s" or "Program loaded."), else "Program loaded as
// text.". It never reads errors.
CatalogAnnouncement guess_announcement(bool has_lines, std::size_t error_count, bool suppress_errors);
// The text loader's: "Text program loaded from catalog into the editor.".
std::string txt_announcement();

}  // namespace tolvan
