// The folder picker: a folder of 10,000 sub-folders listed, sorted and shown
// (the dialog built on the main window, as its opener sees it), and the
// drive level made from a mount table of 200 lines. Run under
// tests/run-under-x.sh.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/listctrl.h>

#include "app/my_frame.h"
#include "dialogs/folder_picker_dialog.h"
#include "dialogs/logic/folder_rows.h"
#include "platform/folder_lister.h"
#include "platform/volume_source.h"
#include "support/frame_bench.h"

namespace {

using namespace tolvan::bench;
namespace fs = std::filesystem;

// 7919 shares no factor with 10000, so n * 7919 % 10000 takes each value from 0 to 9999 once: n =
// 1 gives "čas7919", n = 2 gives "chata5838". The names are therefore distinct, exactly 10,000
// folders result, and they are created out of sorted order. The row check in main relies on that
// count.
void fill_folder(const fs::path& folder) {
    const char* stems[] = {"Hra", "čas", "chata", "Ábel", "zápis", "hrad", "Úloha", ".program"};
    for (int n = 0; n < 10000; ++n)
        fs::create_directories(folder / (std::string(stems[n % 8]) + std::to_string(n * 7919 % 10000)));
}

// 200 lines as a busy machine has them: pseudo file systems, snaps, bind
// mounts, disks with labels and escaped blanks.
fs::path write_mount_table(const fs::path& home) {
    const fs::path dev = home / "dev";
    fs::create_directories(dev / "disk" / "by-label");
    std::string text;
    for (int n = 0; n < 200; ++n) {
        // Both parts of the name repeat after 20 lines, so 200 lines share 20 disks: n = 2 and n =
        // 22 both give "sdc2".
        const std::string disk = "sd" + std::string(1, static_cast<char>('a' + n % 20)) + std::to_string(n % 10);
        std::string point, type = "ext4", source = "/dev/" + disk;
        // Each case takes 40 of the 200 lines. The bind case yields just four mount points (bind3,
        // bind8, bind13, bind18), so the table also holds repeated points. "\\040" writes a
        // literal \040, the octal form in which a mount table escapes a blank.
        switch (n % 5) {
            case 0: point = "/proc/sub" + std::to_string(n), type = "proc", source = "proc"; break;
            case 1: point = "/snap/core/" + std::to_string(n), type = "squashfs", source = "/dev/loop" + std::to_string(n); break;
            case 2: point = "/media/user/USB\\040STICK\\040" + std::to_string(n); break;
            case 3: point = "/mnt/bind" + std::to_string(n % 20); break;
            default: point = "/run/user/" + std::to_string(n), type = "tmpfs", source = "tmpfs"; break;
        }
        // For n = 2 the line reads "22 1 8:2 / /media/user/USB\040STICK\0402 rw,relatime shared:2
        // - ext4 /dev/sdc2 rw". The lone "-" ends the optional fields, and the type and source
        // follow it.
        text += std::to_string(n + 20) + " 1 8:" + std::to_string(n) + " / " + point + " rw,relatime shared:" +
                std::to_string(n) + " - " + type + " " + source + " rw\n";
        // An empty regular file takes the place of the device node, so that a label link has
        // something to point to.
        std::ofstream(dev / disk) << "";
        std::error_code ec;
        // The target is relative to by-label, so "../../sdc2" leads back to dev/sdc2. The link
        // name keeps \x20 as literal text, the escaped blank of a label.
        if (n % 5 == 2) fs::create_symlink("../../" + disk, dev / "disk" / "by-label" / ("DISK\\x20" + std::to_string(n)), ec);
    }
    // The temporary stream is flushed and closed at the end of this statement, so the table is
    // complete before the function returns.
    std::ofstream(home / "mountinfo") << text;
    return dev;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path home = start_frame_bench(argc, argv, "folder-picker");
    if (home.empty()) return 1;
    const fs::path folder = home / "folders";
    fill_folder(folder);
    const fs::path dev = write_mount_table(home);
    {
        const tolvan::LinuxVolumeSource volumes(home / "mountinfo", dev);
        std::size_t rows = 0;
        // The table is read and the row texts are made inside the timed call, while the printing
        // stays outside. rows keeps the count of the last run.
        const std::vector<double> drive_level = time_each(20, [&] {
            std::vector<std::string> texts;
            for (const tolvan::Volume& v : volumes.volumes()) texts.push_back(tolvan::drive_row_text(v));
            rows = texts.size();
        });
        std::printf("%zu drive rows from 200 mount lines\n", rows);
        report("drive level from a 200-line mount table", drive_level);

        const tolvan::FileSystemFolderLister lister;
        report("10,000 sub-folders listed and sorted", time_each(10, [&] {
                   tolvan::sorted_folder_rows(lister.list_folders(folder.string()).names);
               }));

        // The two measurements above need no window. The loop is activated before the frame is
        // opened and outlives it, as the frame is closed inside this block.
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        tolvan::MyFrame* frame = open_bench_frame();
        std::vector<double> built;
        for (int i = 0; i < 10; ++i) {
            // The clock covers the constructor alone. The row check comes after it and only prints
            // a message, so the time of a short list still counts.
            const auto t0 = Clock::now();
            auto* dialog = new tolvan::FolderPickerDialog(frame, "Select programs folder", folder.string(),
                                                          *frame->tts_queue, *frame->tts_interrupt_event,
                                                          frame->sound_queue);
            built.push_back(ms_since(t0));
            if (dialog->folder_list->GetItemCount() != 10000) std::fprintf(stderr, "rows missing\n");
            // Destroy can leave the deletion of a dialog to the event loop, so pumping here keeps
            // old dialogs from piling up into the next round's time.
            dialog->Destroy();
            pump_until([] { return false; }, 50);
        }
        report("dialog built on 10,000 sub-folders (listed, sorted, shown)", built);
        close_bench_frame(frame);
    }
    end_frame_bench(home);
    return 0;
}
