#pragma once
// The window's online services: the one HTTP client, the service host and
// the usage ping. Requests run on threads of their own that copy what they
// use, own the client through a shared pointer and touch no control, so a
// ping still waiting when the window closes holds up nothing.
#include <memory>
#include <string>

#include "online/online_config.h"

namespace tolvan {

class WindowServices;

class OnlineServices {
public:
    OnlineServices(WindowServices& window, OnlineConfig config);

    // Any thread; returns at once. With collect_analytics off nothing is
    // sent and no thread started; otherwise a detached thread POSTs the
    // ping and ends silently whatever happens.
    void send_analytics(const std::string& action, const std::string& data = "");

    const std::string& host() const { return host_; }
    std::shared_ptr<const HttpClient> http_client() const { return client_; }

private:
    WindowServices& window_;
    std::string host_;
    std::shared_ptr<const HttpClient> client_;
};

}  // namespace tolvan
