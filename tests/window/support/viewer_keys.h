#pragma once
// Drives the text viewer's key map: a viewer of the test's own queues,
// opened modally with a given caret and selection, and key presses
// delivered to GTK as the X server would deliver them, with exactly the
// modifiers named held (a modifier pressed on its own comes first with
// wxUIActionSimulator, and its own delayed request would race the key's).
// Which key the control was given is seen by the character event that wx
// sends only for a key the key-down handler passed on.
#include <gdk/gdk.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "dialogs/control_text.h"
#include "dialogs/text_viewer_dialog.h"
#include "language/lang.h"
#include "speech/request_trace.h"
#include "window/support/modal_script.h"
#include "window/support/test_clipboard.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {

using Requests = std::vector<std::string>;

// One key press and release to the focused widget of `top`.
inline void send_gdk_key(wxWindow& top, guint keyval, int state) {
    GdkDisplay* display = gdk_display_get_default();
    GdkKeymapKey* keys = nullptr;
    gint n = 0;
    guint16 hardware = 0;
    guint8 group = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &n) && n > 0) {
        hardware = static_cast<guint16>(keys[0].keycode);
        group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(top.GetHandle())));
        event->key.send_event = FALSE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = static_cast<guint>(state);
        event->key.keyval = keyval;
        event->key.hardware_keycode = hardware;
        event->key.group = group;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
}

constexpr int kCtrl = GDK_CONTROL_MASK;
constexpr int kShift = GDK_SHIFT_MASK;
constexpr int kAlt = GDK_MOD1_MASK;

// What one key did.
struct KeyResult {
    bool passed_on = false;
    Requests speech;  // in order
    Requests sounds;  // in order
    long caret = -1;
    long sel_from = -1;
    long sel_to = -1;
};

class TextViewerKeysTest : public WindowTest {
protected:
    std::unique_ptr<TextViewerDialog> make(const std::string& text) {
        auto viewer = std::make_unique<TextViewerDialog>(nullptr, "Instructions", speech, interrupt, sounds, names,
                                                         false, text);
        viewer->set_clipboard(clipboard);
        return viewer;
    }
    Requests drain_speech() {
        Requests out;
        while (auto r = speech.try_get()) out.push_back(describe_speech_request(*r));
        return out;
    }
    Requests drain_sounds() {
        Requests out;
        while (auto r = sounds.try_get()) out.push_back(describe_sound_request(*r));
        return out;
    }
    // Runs `script` inside the viewer's modal loop once its text is shown
    // (its first announcement taken) and the text has the focus.
    void run_viewer(TextViewerDialog& viewer, const std::function<void()>& script) {
        run_modal(viewer, [&] {
            pump_until([&] { return wxWindow::FindFocus() == viewer.text_ctrl() && speech.size() > 0; },
                       std::chrono::seconds(3));
            drain_speech();
            script();
        });
    }
    // Sets the caret (and a selection from `sel_from` to the caret).
    // The selection is the control's own (its anchor stays at `sel_from`).
    static void place(TextViewerDialog& viewer, long caret, std::optional<long> sel_from = std::nullopt) {
        wxTextCtrl* ctrl = viewer.text_ctrl();
        if (sel_from) select_control_range(*ctrl, *sel_from, caret);
        else ctrl->SetInsertionPoint(caret);
    }
    // Presses the key and collects what followed within `settle`.
    KeyResult press(TextViewerDialog& viewer, guint keyval, int state = 0,
                    std::chrono::milliseconds settle = std::chrono::milliseconds(80)) {
        drain_speech();
        drain_sounds();
        KeyResult r;
        wxTextCtrl* ctrl = viewer.text_ctrl();
        auto probe = [&r](wxKeyEvent& e) {
            r.passed_on = true;
            e.Skip();
        };
        ctrl->Bind(wxEVT_CHAR, probe);
        send_gdk_key(viewer, keyval, state);
        pump_for(settle);
        ctrl->Unbind(wxEVT_CHAR, probe);
        r.speech = drain_speech();
        r.sounds = drain_sounds();
        if (viewer.IsModal()) {
            r.caret = ctrl->GetInsertionPoint();
            ctrl->GetSelection(&r.sel_from, &r.sel_to);
            if (r.sel_from == r.sel_to) r.sel_from = r.sel_to = -1;
        }
        return r;
    }

    SpeechQueue speech;
    SoundQueue sounds;
    Event interrupt;
    std::shared_ptr<TestClipboard> clipboard = std::make_shared<TestClipboard>();
    PronunciationMapPtr names = std::make_shared<const PronunciationMap>(
        PronunciationMap{{" ", "blank"}, {"(", "left paren"}, {"_", "underscore"}, {"o", "oh"}});
};

}  // namespace tolvan::testing
