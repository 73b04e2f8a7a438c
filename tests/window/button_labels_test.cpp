// Every box shows the interface language's words on its buttons: the words
// are read back from what GTK draws, not from the toolkit's record of the
// label, for each box the window opens.
#include <gtk/gtk.h>
#include <wx/button.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "editor/saved_state.h"
#include "app/app.h"
#include "app/start_boxes_controller.h"
#include "dialogs/line_entry_dialog.h"
#include "dialogs/save_program_dialog.h"
#include "language/lang.h"
#include "window/support/modal_answerer.h"
#include "window/support/program_run_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;
using Labels = std::map<int, std::string>;

// Collects label texts depth first and appends them to one string. A hidden widget is skipped
// together with everything inside it, so a caption that exists but is not drawn counts as missing.
void gather_shown_text(GtkWidget* widget, std::string& out) {
    if (!gtk_widget_get_visible(widget)) return;
    if (GTK_IS_LABEL(widget)) {
        out += gtk_label_get_text(GTK_LABEL(widget));
        return;
    }
    if (GTK_IS_CONTAINER(widget)) {
        // forall also visits the internal children of a container, which foreach leaves out. The
        // callback is a plain function pointer and cannot capture, so the target string travels
        // through the data pointer.
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) { gather_shown_text(child, *static_cast<std::string*>(data)); },
            &out);
    }
}

// Each button's id and the text GTK shows on it.
void gather_buttons(wxWindow& parent, Labels& out) {
    for (wxWindow* child : parent.GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child)) {
            std::string text;
            gather_shown_text(button->GetHandle(), text);
            // Keyed by button id: two buttons sharing an id would leave the text of the later one.
            // The search goes on into the children, so buttons inside panels are found too.
            out[button->GetId()] = text;
        }
        gather_buttons(*child, out);
    }
}

Labels shown_labels(wxDialog& dialog) {
    Labels labels;
    gather_buttons(dialog, labels);
    return labels;
}

class ButtonLabelsTest : public ProgramRunFixture {
protected:
    // The loop ends with Spanish, so English is set again for the tests that follow, after the
    // base class has finished its own teardown.
    void TearDown() override {
        ProgramRunFixture::TearDown();
        use_language("en");
    }
};

// Here open shows the box and returns once it is closed, and answer is the button id that closes
// it. The label maps are compared whole, so an extra button fails as well as a wrong word.
struct BoxCase {
    const char* box;
    std::function<void()> open;
    int answer;
    Labels czech;
    Labels spanish;
};

TEST_F(ButtonLabelsTest, EveryBoxShowsTheInterfaceLanguagesWords) {
    const fs::path folder = temp_dir / "programs";
    fs::create_directories(folder);
    // The file has to exist for the overwrite question to appear. The temporary stream closes at
    // the end of the statement, so the file is complete by then.
    std::ofstream(folder / "old.bas") << "10 END\n";
    const std::vector<BoxCase> cases = {
        {"save question", [this] { frame->saved_state().show_save_question(); }, wxID_CANCEL,
         {{wxID_YES, "Ano"}, {wxID_NO, "Ne"}, {wxID_CANCEL, "Zrušit"}},
         {{wxID_YES, "Sí"}, {wxID_NO, "No"}, {wxID_CANCEL, "Cancelar"}}},
        {"first-run question", [this] { frame->start_boxes().show_first_run_dialog(); }, wxID_NO,
         {{wxID_YES, "Ano"}, {wxID_NO, "Ne"}}, {{wxID_YES, "Sí"}, {wxID_NO, "No"}}},
        {"after-update notice", [this] { frame->start_boxes().show_post_update_dialog(); }, wxID_OK, {{wxID_OK, "OK"}},
         {{wxID_OK, "Aceptar"}}},
        {"error box", [this] { frame->show_error_dialog("x"); }, wxID_OK, {{wxID_OK, "OK"}},
         {{wxID_OK, "Aceptar"}}},
        {"save dialog", [&] { SaveProgramDialog(frame, folder).ShowModal(); }, wxID_CANCEL,
         {{wxID_OK, "OK"}, {wxID_CANCEL, "Zrušit"}}, {{wxID_OK, "Aceptar"}, {wxID_CANCEL, "Cancelar"}}},
        {"overwrite question",
         [&] {
             // The save dialog itself is not shown; calling on_ok directly leaves the overwrite
             // question as the box that gets read.
             SaveProgramDialog dialog(frame, folder);
             dialog.txt_filename->ChangeValue("old.bas");
             dialog.on_ok();
         },
         wxID_NO, {{wxID_YES, "Ano"}, {wxID_NO, "Ne"}}, {{wxID_YES, "Sí"}, {wxID_NO, "No"}}},
        {"line entry dialog", [this] { SearchTextDialog(frame).ShowModal(); }, wxID_CANCEL,
         {{wxID_OK, "OK"}, {wxID_CANCEL, "Zrušit"}}, {{wxID_OK, "Aceptar"}, {wxID_CANCEL, "Cancelar"}}},
    };
    for (const char* language : {"cs", "es"}) {
        // The language changes between closing and opening, so a window is built entirely with the
        // new words.
        close_window();
        use_language(language);
        open_ready();
        for (const BoxCase& c : cases) {
            const Labels& expected = std::string(language) == "cs" ? c.czech : c.spanish;
            SCOPED_TRACE(std::string(language) + ": " + c.box);
            ModalAnswerer answerer(c.answer);
            Labels shown;
            // Registered before the box opens, because open blocks until it is answered. If no box
            // appears, the labels stay empty and the comparison fails.
            answerer.on_shown([&](wxDialog& dialog) {
                // Only the box itself, not a field dialog's own box.
                if (shown.empty()) shown = shown_labels(dialog);
            });
            c.open();
            EXPECT_EQ(shown, expected);
            pump_for(std::chrono::milliseconds(20));
        }
    }
}

}  // namespace
}  // namespace tolvan::testing
