// Reading large JSON documents of hostile shape: a catalog of one wide
// object, a catalog of many records, and settings.json files holding many
// keys or the seen identities of a catalog at its cap. Prints the times.
// Arguments: "wide N" times only a catalog of one object of N keys,
// "settings" only the settings files; none times everything. Both the wall
// time and the processor time are printed: on a loaded machine the second
// is the one to compare.
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "online/logic/catalog_json.h"
#include "settings_store/settings_file.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr std::size_t CATALOG_CAP = 16u * 1024 * 1024;

double cpu_now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Wall and processor seconds since a start.
struct Timer {
    Clock::time_point wall = Clock::now();
    double cpu = cpu_now();
    double wall_s() const { return std::chrono::duration<double>(Clock::now() - wall).count(); }
    double cpu_s() const { return cpu_now() - cpu; }
};

// One record with `keys` distinct members besides its name and address
// (each "kNNNNNNN":0), or as many as fit in 16 MiB when `keys` is 0.
std::string wide_catalog(std::size_t keys) {
    std::string body = "[{\"name\":\"Wide\",\"url\":\"wide.bas\"";
    for (std::size_t i = 0; keys ? i < keys : body.size() + 16 < CATALOG_CAP; ++i) {
        char member[32];
        std::snprintf(member, sizeof member, ",\"k%07zu\":0", i);
        body += member;
    }
    return body + "}]";
}

// As many small records as fit in 16 MiB.
std::string many_records_catalog(std::size_t* count) {
    std::string body = "[";
    std::size_t n = 0;
    while (body.size() + 64 < CATALOG_CAP) {
        char record[96];
        std::snprintf(record, sizeof record, "%s{\"name\":\"P%zu\",\"url\":\"p%zu.bas\"}", n ? "," : "", n, n);
        body += record;
        ++n;
    }
    *count = n;
    return body + "]";
}

void time_catalog(const char* what, const std::string& body) {
    const Timer t;
    const tolvan::CatalogLoad load = tolvan::parse_catalog(body);
    std::printf("%-54s %8.3f s, CPU %8.3f s  (%zu bytes, %zu records%s)\n", what, t.wall_s(), t.cpu_s(), body.size(),
                load.records.size(), load.failed() ? ", failed" : "");
}

void time_settings(const char* what, const fs::path& dir, const std::string& text) {
    const fs::path file = dir / "settings.json";
    fs::remove(dir / "settings.json.bak");
    std::ofstream(file, std::ios::binary) << text;
    const Timer t;
    const tolvan::SettingsLoad load = tolvan::load_settings_file(file, dir / "Programs", "1.0");
    std::printf("%-54s %8.3f s, CPU %8.3f s  (%zu bytes, %s)\n", what, t.wall_s(), t.cpu_s(), text.size(),
                load.error ? load.error->c_str() : "read");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "wide" && argc > 2) {
        const std::size_t keys = std::strtoull(argv[2], nullptr, 10);
        time_catalog(("catalog: one object of " + std::to_string(keys) + " keys").c_str(), wide_catalog(keys));
        return 0;
    }
    if (mode != "settings") {
        time_catalog("catalog: one object of 40,000 keys", wide_catalog(40000));
        time_catalog("catalog: 16 MiB, one object of every key that fits", wide_catalog(0));
        std::size_t count = 0;
        const std::string records = many_records_catalog(&count);
        time_catalog("catalog: 16 MiB of small records", records);
    }

    char pattern[] = "/tmp/tolvan-json-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) return 1;
    const fs::path dir = made;
    std::string ids = "{\n    \"language\": \"en\",\n    \"catalog_last_seen_ids\": [\n";
    for (int i = 0; i < 220000; ++i)
        ids += "        \"https://example.test/programs/program" + std::to_string(i) + ".bas\"" +
               (i + 1 < 220000 ? ",\n" : "\n");
    ids += "    ]\n}";
    time_settings("settings.json: 220,000 seen identities", dir, ids);
    // Keys of three characters, written compactly: under the old 256 KiB cap.
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string keys = "{\"language\":\"en\"";
    for (int i = 0; i < 25000; ++i)
        keys += std::string(",\"") + digits[i / 3844] + digits[i / 62 % 62] + digits[i % 62] + "\":0";
    keys += "}";
    time_settings("settings.json: 25,000 keys", dir, keys);
    fs::remove_all(dir);
    return 0;
}
