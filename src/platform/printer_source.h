#pragma once
// Which printers exist and which one is the user's default. Queries never
// fail towards their callers: an empty list or name stands for nothing known.
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// The process's printer source (CUPS unless replaced). Thread-safe.
std::vector<std::string> get_available_printer_names();
std::string get_default_printer_name();

// Replaces the process's printer source; nullptr restores CUPS.
void set_printer_source(std::shared_ptr<const PrinterSource> source);

}  // namespace tolvan
