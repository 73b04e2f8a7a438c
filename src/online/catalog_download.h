#pragma once
// A program chosen in the catalog: downloaded on a thread of its own into a
// temporary file, the "play_game" ping sent, then opened by one of three
// loaders (tokenized, text, or guessed), announced, its load errors read
// one at a time, and run or left in conversational mode as the settings
// say. The thread stops and joins a running program before the interpreter
// is reset; every change of a control is made on the GUI thread.
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "language/token.h"
#include "platform/http_client.h"

namespace tolvan {

class CatalogDownloadHost;
class OnlineServices;
class WindowServices;

class CatalogDownload {
public:
    CatalogDownload(WindowServices& window, CatalogDownloadHost& host, OnlineServices& online);
    // Downloads still running are cancelled and waited for.
    ~CatalogDownload();
    CatalogDownload(const CatalogDownload&) = delete;
    CatalogDownload& operator=(const CatalogDownload&) = delete;

    // GUI thread: a new thread runs download_and_open_from_url(file_url).
    void start(const std::string& file_url);
    // The download thread's work; touches no control.
    void download_and_open_from_url(const std::string& file_url);
    // The window's teardown: a request under way gives up, the threads end.
    void stop_and_join();

private:
    struct Opened;
    void open_downloaded(const std::filesystem::path& tmp_path);
    void load_bas(const Opened& opened);
    void load_txt(const std::string& program_text);
    void load_guess(const Opened& opened);
    void speak_next(std::shared_ptr<std::deque<std::string>> errors, bool run_after);
    void run_or_return(bool run_after);
    void report_failure(const std::string& message);

    WindowServices& window_;
    CatalogDownloadHost& host_;
    OnlineServices& online_;
    CancelToken cancel_ = std::make_shared<std::atomic<bool>>(false);
    std::mutex threads_mutex_;
    std::vector<std::thread> threads_;
};

}  // namespace tolvan
