#include "online/catalog_download.h"

#include <exception>

#include <unistd.h>

#include "window/window_services.h"
#include "window/logic/program_load_texts.h"
#include "language/bas_format.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "online/catalog_download_host.h"
#include "online/logic/catalog_program.h"
#include "online/online_services.h"
#include "settings_store/default_settings.h"

namespace tolvan {

// What the download thread made of the file, handed to the GUI thread.
struct CatalogDownload::Opened {
    std::vector<TolvanBasicLine> lines_list;
    std::vector<std::string> parsing_errors;
    // The editor's text: the lines' text, or the file's text for a guessed
    // file without lines.
    std::string program_text;
};

CatalogDownload::CatalogDownload(WindowServices& window, CatalogDownloadHost& host, OnlineServices& online)
    : window_(window), host_(host), online_(online) {}

CatalogDownload::~CatalogDownload() { stop_and_join(); }

void CatalogDownload::start(const std::string& file_url) {
    std::lock_guard lock(threads_mutex_);
    threads_.emplace_back([this, file_url] {
        try {
            download_and_open_from_url(file_url);
        } catch (...) {
            // download_and_open_from_url reports its own failures.
        }
    });
}

void CatalogDownload::stop_and_join() {
    *cancel_ = true;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(threads_mutex_);
        threads.swap(threads_);
    }
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
}

void CatalogDownload::report_failure(const std::string& message) {
    // One call: the box's own loop would otherwise run the return under it.
    window_.post([this, message] {
        window_.show_error_dialog(message);
        host_.reset_to_conversational_mode(true);
    });
}

void CatalogDownload::download_and_open_from_url(const std::string& file_url) {
    std::filesystem::path tmp_path;
    try {
        const std::string final_url = catalog_program_address(file_url, online_.host());
        const CatalogTempFile file = make_catalog_temp_file(catalog_program_suffix(final_url));
        tmp_path = file.path;
        HttpOptions options = catalog_program_options();
        options.cancel = cancel_;
        const HttpResult result = online_.http_client()->get_to_file(final_url, file.fd, options);
        const bool closed = ::close(file.fd) == 0;
        if (*cancel_ || host_.window_closing()) return;
        if (!result.ok()) {
            report_failure(format_message(_("ERROR downloading from catalog: %s"),
                                          std::vector<MessageArg>{result.description()}));
            return;
        }
        if (!closed) throw std::system_error(errno, std::generic_category(), tmp_path.string());
        online_.send_analytics("play_game", catalog_ping_data(file_url, final_url));
    } catch (const std::exception& e) {
        if (host_.window_closing()) return;
        report_failure(
            format_message(_("ERROR downloading from catalog: %s"), std::vector<MessageArg>{exception_text(e)}));
        return;
    }
    try {
        open_downloaded(tmp_path);
    } catch (const std::exception& e) {
        // A program the memory cannot hold, a file gone: said, and the
        // window goes on in conversational mode.
        if (host_.window_closing()) return;
        report_failure(exception_text(e));
    }
}

void CatalogDownload::open_downloaded(const std::filesystem::path& tmp_path) {
    const CatalogLoader loader = catalog_loader_for(tmp_path);
    auto opened = std::make_shared<Opened>();
    if (loader == CatalogLoader::txt) {
        opened->program_text = read_program_text_file(tmp_path, InvalidUtf8::replace);
        {
            // Only the debugger's state goes: the interpreter keeps its
            // program until the next run loads the editor's.
            const std::unique_lock driver = host_.take_interpreter_for_load();
            if (host_.window_closing()) return;
            host_.clear_debug_state();
        }
        window_.post([this, opened] { load_txt(opened->program_text); });
        return;
    }
    ParsedBasFile parsed = parse_bas_file(tmp_path);
    opened->lines_list = std::move(parsed.lines_list);
    opened->parsing_errors = std::move(parsed.parsing_errors);
    if (loader == CatalogLoader::guess && opened->lines_list.empty()) {
        opened->program_text = read_program_text_file(tmp_path, InvalidUtf8::replace);
    } else {
        opened->program_text = program_text_of(opened->lines_list);
    }
    {
        const std::unique_lock driver = host_.take_interpreter_for_load();
        if (host_.window_closing()) return;
        host_.load_parsed_bas_into_interpreter(opened->lines_list);
    }
    if (loader == CatalogLoader::bas) {
        window_.post([this, opened] { load_bas(*opened); });
    } else {
        window_.post([this, opened] { load_guess(*opened); });
    }
}

void CatalogDownload::load_bas(const Opened& opened) {
    // The clearing is posted by erase_output itself, so it comes after the
    // calls posted here: the prompt's "Ready" goes with the old screen.
    window_.post([this] { host_.erase_output(); });
    window_.post([this] { host_.forget_program_filename(); });
    const std::string text = opened.program_text;
    window_.post([this, text] { host_.set_editor_text(text); });
    window_.post([this] { host_.mark_editor_saved_state(); });
    window_.post([this, text] { host_.set_interpreter_last_loaded_text(text); });
    window_.post([this] { host_.reset_to_conversational_mode(false); });

    const SettingsSnapshot settings = window_.settings();
    const bool run_after = setting_bool(*settings, "run_after_open_from_catalog", false);
    const bool suppress_errors = setting_bool(*settings, "suppress_load_errors_after_loading", false);
    const CatalogAnnouncement first = bas_announcement(opened.parsing_errors.size(), suppress_errors);
    if (first.read_errors) {
        auto errors = std::make_shared<std::deque<std::string>>(opened.parsing_errors.begin(),
                                                                opened.parsing_errors.end());
        host_.speak_nonblocking_with_done(first.text, [this, errors, run_after] {
            window_.post([this, errors, run_after] { speak_next(errors, run_after); });
        });
    } else {
        host_.speak_nonblocking_with_done(first.text, [this, run_after] { run_or_return(run_after); });
    }
}

void CatalogDownload::speak_next(std::shared_ptr<std::deque<std::string>> errors, bool run_after) {
    if (errors->empty()) {
        run_or_return(run_after);
        return;
    }
    const std::string error = errors->front();
    errors->pop_front();
    // The next error only once this one has ended, spoken whole or cut off.
    window_.speech_queue().put(SpeakPurgeWithHandle{
        SpeechPayload(error), [](unsigned long) {},
        [this, errors, run_after] { window_.post([this, errors, run_after] { speak_next(errors, run_after); }); }});
    // Shown, not spoken again: a second purge of the same text would only
    // be cut short by the next error.
    host_.show_output_line(" - " + error);
}

void CatalogDownload::load_txt(const std::string& program_text) {
    host_.forget_program_filename();
    window_.post([this, program_text] { host_.set_editor_text(program_text); });
    window_.post([this] { host_.mark_editor_saved_state(); });
    window_.post([this] { host_.reset_to_conversational_mode(false); });
    host_.speak_nonblocking_with_done(txt_announcement(), [this] {
        run_or_return(setting_bool(*window_.settings(), "run_after_open_from_catalog", false));
    });
}

void CatalogDownload::load_guess(const Opened& opened) {
    window_.post([this] { host_.erase_output(); });
    window_.post([this] { host_.forget_program_filename(); });
    const SettingsSnapshot settings = window_.settings();
    const bool run_after = setting_bool(*settings, "run_after_open_from_catalog", false);
    const bool suppress_errors = setting_bool(*settings, "suppress_load_errors_after_loading", false);
    const std::string text = opened.program_text;
    window_.post([this, text] { host_.set_editor_text(text); });
    window_.post([this] { host_.mark_editor_saved_state(); });
    window_.post([this, text] { host_.set_interpreter_last_loaded_text(text); });
    window_.post([this] { host_.reset_to_conversational_mode(false); });
    const CatalogAnnouncement said =
        guess_announcement(!opened.lines_list.empty(), opened.parsing_errors.size(), suppress_errors);
    host_.speak_nonblocking_with_done(said.text, [this, run_after] { run_or_return(run_after); });
}

void CatalogDownload::run_or_return(bool run_after) {
    if (run_after) {
        host_.trigger_run_from_thread();
    } else {
        window_.post([this] { host_.reset_to_conversational_mode(true); });
    }
}

}  // namespace tolvan
