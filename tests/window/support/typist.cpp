/*
 * Typing runs on a thread of its own while the test's thread goes on. Both factories wrap their
 * work in a callable for Typist, which records the outcome and joins the thread when destroyed.
 * Key names are turned into key codes beforehand by unmodified_keys, because press_keys talks to
 * the X server through its own connection and never touches GTK.
 */
#include "window/support/typist.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gtk/gtk.h>

#include <cstdlib>

namespace tolvan::testing {

Typist::Typist(std::function<bool()> type) {
    thread_ = std::thread([this, type = std::move(type)] {
        // The result is stored before the done flag, so whoever sees done() return true also reads
        // the final ok().
        ok_ = type();
        done_ = true;
    });
}

// Blocks until the typing has ended; destroying a std::thread that is still joinable would
// terminate the program.
Typist::~Typist() { thread_.join(); }

std::unique_ptr<Typist> type_with_xdotool(std::string args) {
    return std::make_unique<Typist>(
        [args = std::move(args)] { return std::system(("xdotool " + args).c_str()) == 0; });
}

std::vector<unsigned> unmodified_keys(const std::vector<std::string>& keys) {
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    std::vector<unsigned> codes;
    for (const std::string& name : keys) {
        GdkKeymapKey* entries = nullptr;
        gint count = 0;
        unsigned code = 0;
        if (gdk_keymap_get_entries_for_keyval(keymap, gdk_keyval_from_name(name.c_str()), &entries, &count)) {
            // Only group 0, level 0 counts: the first layout group with no Shift or AltGr. The
            // loop stops at the first such key.
            for (gint i = 0; i < count && code == 0; ++i)
                if (entries[i].group == 0 && entries[i].level == 0) code = entries[i].keycode;
        }
        g_free(entries);
        // One missing key empties the whole result, and press_keys reports failure for an empty
        // list instead of typing a shortened sequence.
        if (code == 0) return {};
        codes.push_back(code);
    }
    return codes;
}

std::unique_ptr<Typist> press_keys(std::vector<unsigned> keys, std::chrono::milliseconds gap,
                                   std::chrono::milliseconds start) {
    return std::make_unique<Typist>([keys = std::move(keys), gap, start] {
        Display* display = XOpenDisplay(nullptr);
        bool ok = display != nullptr && !keys.empty();
        std::this_thread::sleep_for(start);
        for (std::size_t i = 0; ok && i < keys.size(); ++i) {
            // With a gap of 100 ms, the first key is down from 0 to 50 and the second goes down at
            // 100.
            if (i > 0) std::this_thread::sleep_for(gap / 2);
            ok = XTestFakeKeyEvent(display, keys[i], True, CurrentTime) != 0;
            // Xlib buffers requests; without the flush the press would leave only together with
            // the release, after the pause.
            XFlush(display);
            std::this_thread::sleep_for(gap / 2);
            ok = ok && XTestFakeKeyEvent(display, keys[i], False, CurrentTime) != 0;
            XFlush(display);
        }
        if (display) {
            // Waits until the server has processed every key event before the connection closes.
            XSync(display, False);
            XCloseDisplay(display);
        }
        return ok;
    });
}

}  // namespace tolvan::testing
