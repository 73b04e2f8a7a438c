/*
 * Sends the usage ping in two steps: the calling thread reads the settings and builds address and
 * body, then a detached thread posts them and drops the result.
 */
#include "online/online_services.h"

#include <thread>

#include "window/window_services.h"
#include "window/logic/service_host.h"
#include "online/logic/usage_ping.h"

namespace tolvan {

OnlineServices::OnlineServices(WindowServices& window, OnlineConfig config)
    : window_(window),
      host_(config.service_host ? *config.service_host : service_host()),
      client_(std::make_shared<const HttpClient>(std::move(config.http))) {}

void OnlineServices::send_analytics(const std::string& action, const std::string& data) {
    try {
        const SettingsSnapshot settings = window_.settings();
        if (!settings || !usage_ping_enabled(*settings)) return;
        std::string url = service_address(host_, ANALYTICS_PATH);
        std::string body = usage_ping_body(action, data, usage_ping_user_id(*settings));
        // The lambda does not capture this, so the thread may outlive the object; its shared
        // pointer keeps the client alive.
        std::thread([client = client_, url = std::move(url), body = std::move(body)] {
            // An exception leaving a thread's function would end the program.
            try {
                client->post_form(url, body, usage_ping_options());
            } catch (...) {
                // The ping never reports anything.
            }
        }).detach();
    } catch (...) {
        // No thread could be started: the ping is simply not sent.
    }
}

}  // namespace tolvan
