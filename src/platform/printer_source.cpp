#include "platform/printer_source.h"

#include <cups/cups.h>

#include <mutex>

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

}  // namespace tolvan
