#include "app/app.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <gtk/gtk.h>
#include <wx/intl.h>
#include <wx/translation.h>

#include "window/button_labels.h"
#include "window/logic/platform_helpers.h"
#include "app/my_frame.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "language/message_format.h"
#include "platform/audio_device.h"

namespace tolvan {

void early_startup() {
    set_language("cs");
    set_czech_locale_ok(init_czech_locale_for_sort());
}

void activate_language(const std::string& code) { set_language(code); }

void install_toolkit_translations(const std::string& code) {
    // The toolkit's own texts (Yes, No, OK, Cancel) come from its catalog;
    // a wxLocale would change the C library's locale, so none is made.
    wxLanguage lang = wxLANGUAGE_ENGLISH;
    if (code == "cs") lang = wxLANGUAGE_CZECH;
    else if (code == "sk") lang = wxLANGUAGE_SLOVAK;
    else if (code == "es") lang = wxLANGUAGE_SPANISH;
    auto* translations = new wxTranslations();
    translations->SetLanguage(lang);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
    // GTK would word the stock buttons in the C library's locale instead.
    keep_own_button_labels();
}

void apply_toolkit_settings() {
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-entry-select-on-focus", FALSE, nullptr);
}

bool has_post_update_flag(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--post-update-focus") == 0) return true;
    }
    return false;
}

void report_start_failure(const std::exception_ptr& error) {
    try {
        const std::string line =
            format_message(_("The program could not start: %s"), std::vector<MessageArg>{exception_text(error)}) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    } catch (...) {
        std::fputs("The program could not start.\n", stderr);
    }
}

bool App::OnInit() {
    try {
        install_toolkit_translations(get_language());
        apply_toolkit_settings();
        // The program folder was made the working directory by main(); the
        // language was read there too, before the display was checked.
        frame = new MyFrame(nullptr, wxString::FromUTF8(get_app_name()), has_post_update_flag(argc, argv));
        return true;
    } catch (...) {
        // The window stopped what it had started and is gone.
        frame = nullptr;
        report_start_failure(std::current_exception());
        return false;
    }
}

int App::OnExit() {
    frame = nullptr;
    audio::close();
    return wxApp::OnExit();
}

bool App::OnExceptionInMainLoop() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* main_window = dynamic_cast<MyFrame*>(window);
        if (main_window && !main_window->IsBeingDeleted()) {
            main_window->report_failure(std::current_exception());
            return true;
        }
    }
    // Without the window there is no one to hear it.
    const std::string line =
        format_message(_("ERROR: %s"), std::vector<MessageArg>{exception_text(std::current_exception())}) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return true;
}

}  // namespace tolvan
