// The program catalog reaches the window's speech, settings, online
// services and application menu through the frame.
#include "app/frame_wiring.h"
#include "app/my_frame.h"
#include "dialogs/application_menu_dialog.h"
#include "online/catalog_host.h"
#include "online/online_services.h"
#include "settings/window_settings.h"

namespace tolvan {
namespace {

// Lends the program catalog the window's speech and sound queues, pronunciation, settings, online
// services and application menu, by forwarding to the frame. Settings are read as a shared
// snapshot and written back whole: to change one key, a caller copies the snapshot, edits the
// copy, hands it to replace_settings and then calls save_settings to have it stored. The adapter
// holds just a reference, so the frame must outlive it.
class FrameCatalogHost final : public CatalogHost {
public:
    explicit FrameCatalogHost(MyFrame& frame) : f_(frame) {}
    SpeechQueue& speech_queue() override { return f_.speech_queue(); }
    SoundQueue& sound_queue() override { return f_.sounds(); }
    Event& interrupt_event() override { return f_.speech_interrupt(); }
    PronunciationMapPtr pronunciation_map() const override { return f_.pronunciation_map(); }
    SettingsSnapshot settings() const override { return f_.settings(); }
    void replace_settings(Settings settings) override { f_.window_settings().replace_settings(std::move(settings)); }
    bool save_settings() override { return f_.window_settings().save_settings(); }
    std::shared_ptr<const HttpClient> http_client() const override { return f_.online().http_client(); }
    std::string service_host() const override { return f_.online().host(); }
    void post_when_set(std::shared_ptr<Event> done, std::function<void()> fn) override {
        f_.post_when_set(std::move(done), std::nullopt, std::move(fn));
    }
    bool show_application_menu() override {
        // ShowModal runs its own event loop and returns once the menu has closed, so the dialog
        // can live on the stack. Leaving it with anything but OK gives false.
        ApplicationMenuDialog menu(&f_, f_.speech_queue(), f_.sounds());
        return menu.ShowModal() == wxID_OK;
    }

private:
    MyFrame& f_;
};

}  // namespace

std::unique_ptr<CatalogHost> make_catalog_host(MyFrame& frame) { return std::make_unique<FrameCatalogHost>(frame); }

}  // namespace tolvan
