/*
 * Runs a Python test server as a child process and talks to it through files and two pipes. Routes
 * go out in a JSON file that is replaced as a whole, requests come back in a log with one JSON
 * object per line, and the server's ports arrive on its standard output. The constructor returns
 * only once the ports are known. The child's standard input stays open for the life of the object,
 * and closing it is the signal to quit.
 */
#include "support/https_test_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace tolvan::test {

namespace fs = std::filesystem;

namespace {

void write_file(const std::string& path, const std::string& text) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes and flushes the stream before the rename, which replaces the
        // target in one step because both names are in the same folder.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::rename(tmp, path);  // the server never reads half a file
}

// Changes ASCII letters only, so the comparison of header names does not depend on the locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::string> LoggedRequest::header(const std::string& name) const {
    for (const auto& [k, v] : headers) {
        if (k.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < k.size() && same; ++i) same = lower(k[i]) == lower(name[i]);
        if (same) return v;
    }
    return std::nullopt;
}

std::string HttpsTestServer::pki_dir() { return TOLVAN_TEST_PKI_DIR; }

HttpsTestServer::HttpsTestServer(const nlohmann::json& routes, Cert cert) {
    std::string pattern = (fs::temp_directory_path() / "tolvan-https-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer and
    // pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    routes_file_ = dir_ + "/routes.json";
    log_file_ = dir_ + "/requests.jsonl";
    // The routes file has to exist before the server starts, as its path is passed on the command
    // line.
    set_routes(routes);

    int in_pipe[2], out_pipe[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child held the write end
    // of its own input, it would never see end of input. The dup2 actions below clear the flag on
    // descriptors 0 and 1.
    if (pipe2(in_pipe, O_CLOEXEC) != 0 || pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    const char* cert_name = cert == Cert::good ? "good" : cert == Cert::untrusted ? "untrusted" : "wrong_name";
    std::string script = TOLVAN_HTTPS_TEST_SERVER, pki = pki_dir();
    std::vector<std::string> args = {"python3", script, "--pki", pki, "--routes", routes_file_,
                                     "--log", log_file_, "--cert", cert_name};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change or go away until the spawn
    // call is done.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy of the output end closed, the read below sees end of file if the
    // child exits early, instead of waiting for the full minute.
    close(in_pipe[0]);
    close(out_pipe[1]);
    if (rc != 0) {
        close(in_pipe[1]);
        close(out_pipe[0]);
        throw std::runtime_error("cannot start the test server");
    }
    pid_ = pid;
    stdin_fd_ = in_pipe[1];

    // "PORTS <https> <http>"; the first start also makes the PKI.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_pipe[0], POLLIN, 0};
        // The short timeout lets the loop check its deadline again. The line may come in pieces,
        // so reading goes on until a newline is found.
        if (poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        const ssize_t n = read(out_pipe[0], buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<std::size_t>(n));
    }
    close(out_pipe[0]);
    std::istringstream words(line);
    std::string tag;
    words >> tag >> port_ >> http_port_;
    if (tag != "PORTS" || port_ <= 0) throw std::runtime_error("the test server did not start: " + line);
}

HttpsTestServer::~HttpsTestServer() {
    if (stdin_fd_ >= 0) close(stdin_fd_);  // the server ends on end of input
    if (pid_ > 0) {
        int status = 0;
        // Fifty tries 100 ms apart give the server about five seconds to leave by itself; then it
        // is killed. The final waitpid collects it so that no zombie stays behind.
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    std::error_code ec;
    // The error_code overload is used because a destructor must not throw.
    fs::remove_all(dir_, ec);
}

void HttpsTestServer::set_routes(const nlohmann::json& routes) { write_file(routes_file_, routes.dump()); }

std::string HttpsTestServer::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string HttpsTestServer::url(const std::string& path) const { return "https://" + host() + path; }

std::string HttpsTestServer::http_url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(http_port_) + path;
}

std::string HttpsTestServer::ca_file() const { return pki_dir() + "/ca.pem"; }

std::vector<LoggedRequest> HttpsTestServer::requests() const {
    std::vector<LoggedRequest> out;
    // If the log does not exist yet, the stream yields no lines and the result is empty.
    std::ifstream in(log_file_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        // The false argument makes bad input come back as a discarded value instead of an
        // exception.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;  // a line still being written
        LoggedRequest r;
        r.method = j.value("method", "");
        r.path = j.value("path", "");
        for (const auto& h : j.value("headers", nlohmann::json::array())) {
            r.headers.emplace_back(h.at(0).get<std::string>(), h.at(1).get<std::string>());
        }
        // Latin-1 in the log: one character per byte.
        const std::string utf8 = j.value("body", "");
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            if (c < 0x80) {
                r.body += static_cast<char>(c);
            } else if (i + 1 < utf8.size()) {
                // Joins a two-byte UTF-8 sequence back into one byte: C3 A9 gives (03 << 6) | 29,
                // which is E9. This holds because characters up to FF never need more than two
                // bytes.
                r.body += static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
                ++i;
            }
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<LoggedRequest> HttpsTestServer::wait_for_requests(std::size_t count,
                                                              std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto got = requests();
    // The whole log is read again every 20 ms. On a timeout the shorter list is returned without
    // an error, so callers should check its size.
    while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        got = requests();
    }
    return got;
}

std::string latin1_body(const std::string& bytes) {
    std::string out;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            // The reverse of the decoding in requests(): byte E9 becomes C3 A9. Raw bytes thus
            // turn into valid UTF-8, which the JSON of the routes requires.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

}  // namespace tolvan::test
