#include "platform/printer_source.h"

#include <cups/cups.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tolvan {

namespace {

struct Dests {
    cups_dest_t* list = nullptr;
    int count = 0;
    Dests() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &list); }
    ~Dests() { cupsFreeDests(count, list); }
    Dests(const Dests&) = delete;
    Dests& operator=(const Dests&) = delete;
};

std::mutex source_mutex;
std::shared_ptr<const PrinterSource> process_source;

std::shared_ptr<const PrinterSource> current_source() {
    std::lock_guard lock(source_mutex);
    if (!process_source) process_source = std::make_shared<CupsPrinterSource>();
    return process_source;
}

// The question open to the printer source and the last answer. Shared with
// the asking thread, which may outlive every caller.
struct PrinterQuestions {
    std::mutex mutex;
    std::condition_variable answered;
    std::uint64_t asked = 0;     // under mutex
    std::uint64_t answers = 0;   // under mutex; equal to `asked` when none is open
    PrinterList last;            // under mutex
};

const std::shared_ptr<PrinterQuestions>& printer_questions() {
    static const auto questions = std::make_shared<PrinterQuestions>();
    return questions;
}

}  // namespace

std::vector<std::string> CupsPrinterSource::printer_names() const {
    std::vector<std::string> names;
    try {
        Dests dests;
        for (int i = 0; i < dests.count; ++i) {
            const cups_dest_t& dest = dests.list[i];
            // An instance is a saved set of options for a printer already listed.
            if (dest.instance == nullptr && dest.name != nullptr && *dest.name != '\0') names.emplace_back(dest.name);
        }
    } catch (...) {
        names.clear();
    }
    return names;
}

std::string CupsPrinterSource::default_printer_name() const {
    try {
        {
            Dests dests;
            for (int i = 0; i < dests.count; ++i)
                if (dests.list[i].is_default && dests.list[i].name != nullptr) return dests.list[i].name;
        }
        const char* name = cupsGetDefault2(CUPS_HTTP_DEFAULT);
        return name != nullptr ? std::string(name) : std::string();
    } catch (...) {
        return {};
    }
}

std::vector<std::string> get_available_printer_names() {
    try {
        return current_source()->printer_names();
    } catch (...) {
        return {};
    }
}

std::string get_default_printer_name() {
    try {
        return current_source()->default_printer_name();
    } catch (...) {
        return {};
    }
}

void set_printer_source(std::shared_ptr<const PrinterSource> source) {
    std::lock_guard lock(source_mutex);
    process_source = std::move(source);
}

std::optional<PrinterList> read_printers_within(std::chrono::milliseconds limit) {
    const std::shared_ptr<PrinterQuestions> questions = printer_questions();
    std::unique_lock lock(questions->mutex);
    if (questions->answers == questions->asked) {
        try {
            // Detached: a server that never answers must not hold up the close.
            std::thread([questions] {
                PrinterList list;
                try {
                    list.names = get_available_printer_names();
                    list.default_name = get_default_printer_name();
                } catch (...) {
                    list = {};  // nothing known; the question is answered all the same
                }
                std::lock_guard answer_lock(questions->mutex);
                questions->last = std::move(list);
                ++questions->answers;
                questions->answered.notify_all();
            }).detach();
        } catch (...) {
            // No thread to ask on: nothing known, after the bound all the
            // same, so that a caller asking again does not spin.
            questions->answered.wait_for(lock, limit);
            return std::nullopt;
        }
        ++questions->asked;
    }
    const std::uint64_t mine = questions->asked;
    if (!questions->answered.wait_for(lock, limit, [&] { return questions->answers >= mine; })) return std::nullopt;
    return questions->last;
}

}  // namespace tolvan
