#include "app/app.h"

#include <cstring>

#include <wx/intl.h>
#include <wx/translation.h>

#include "app/button_labels.h"
#include "app/logic/platform_helpers.h"
#include "app/my_frame.h"
#include "language/lang.h"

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

bool has_post_update_flag(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], "--post-update-focus") == 0) return true;
    }
    return false;
}

bool App::OnInit() {
    install_toolkit_translations(get_language());
    // The program folder was made the working directory by main(); the
    // language was read there too, before the display was checked.
    frame = new MyFrame(nullptr, wxString::FromUTF8(get_app_name()), has_post_update_flag(argc, argv));
    return true;
}

}  // namespace tolvan
