#pragma once
// Which printers exist and which one is the user's default. Queries never
// fail towards their callers: an empty list or name stands for nothing known.
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.h"

namespace tolvan {

class PrinterSource {
public:
    virtual ~PrinterSource() = default;
    // Printer names in the spooler's order.
    virtual std::vector<std::string> printer_names() const = 0;
    // The default printer's name; empty when there is none.
    virtual std::string default_printer_name() const = 0;
};

// The CUPS destinations of the user (lpoptions instances left out).
class CupsPrinterSource : public PrinterSource {
public:
    std::vector<std::string> printer_names() const override;
    std::string default_printer_name() const override;
};

// A fixed list for tests.
class FakePrinterSource : public PrinterSource {
public:
    FakePrinterSource(std::vector<std::string> names, std::string default_name)
        : names_(std::move(names)), default_name_(std::move(default_name)) {}
    std::vector<std::string> printer_names() const override { return names_; }
    std::string default_printer_name() const override { return default_name_; }

private:
    std::vector<std::string> names_;
    std::string default_name_;
};

// A fixed list for tests whose every query waits until `release()`, as a
// print server that takes the connection and never answers; after `safety`
// it answers anyway, so that a caller waiting without a bound still ends.
class HeldPrinterSource : public PrinterSource {
public:
    HeldPrinterSource(std::vector<std::string> names, std::string default_name, std::chrono::milliseconds safety)
        : list_(std::move(names), std::move(default_name)), safety_(safety) {}
    std::vector<std::string> printer_names() const override {
        hold();
        return list_.printer_names();
    }
    std::string default_printer_name() const override {
        hold();
        return list_.default_printer_name();
    }
    void release() { released_.set(); }
    // Queries begun, and whether any has answered yet.
    int queries() const { return queries_; }
    bool answered() const { return answered_; }

private:
    void hold() const {
        ++queries_;
        released_.wait_for(safety_);
        answered_ = true;
    }
    FakePrinterSource list_;
    std::chrono::milliseconds safety_;
    mutable Event released_;
    mutable std::atomic<int> queries_{0};
    mutable std::atomic<bool> answered_{false};
};

// The process's printer source (CUPS unless replaced). Thread-safe.
std::vector<std::string> get_available_printer_names();
std::string get_default_printer_name();

// Replaces the process's printer source; nullptr restores CUPS.
void set_printer_source(std::shared_ptr<const PrinterSource> source);

// The printers and the default printer as the source gave them at one time.
struct PrinterList {
    std::vector<std::string> names;
    std::string default_name;
    bool operator==(const PrinterList&) const = default;
};

// Any thread: asks the process's printer source on a thread of its own and
// waits at most `limit` for the answer; none when it did not come in time.
// A server may never answer: while one question is open no other is asked,
// later callers wait for the same answer.
std::optional<PrinterList> read_printers_within(std::chrono::milliseconds limit);

}  // namespace tolvan
