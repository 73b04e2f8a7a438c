// The catalog dialog's loading: the download on a thread of its own, the
// list filled on the GUI thread, the new-items notice, then the title and
// the first row.
#include <thread>

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/listctrl.h>

#include "window/accessible_error.h"
#include "window/yes_no_box.h"
#include "window/logic/viewer_text.h"
#include "language/exception_text.h"
#include "language/lang.h"
#include "online/catalog_host.h"
#include "online/logic/catalog_fetch.h"
#include "online/logic/catalog_rows.h"
#include "online/logic/catalog_seen_ids.h"
#include "online/program_database_dialog.h"

namespace tolvan {

void ProgramDatabaseDialog::load_catalog_async() {
    auto done = std::make_shared<Event>();
    auto load = std::make_shared<CatalogLoad>();
    try {
        std::thread([client = host_.http_client(), url = catalog_url_, cancel = download_cancel_, done, load] {
            // load_catalog reports its own failures; only a failed allocation
            // gets out of it. Whatever happens, `done` is set.
            try {
                *load = load_catalog(*client, url, cancel);
            } catch (...) {
                load->records.clear();
                try {
                    load->error = catalog_loading_error(exception_text(std::current_exception()));
                } catch (...) {
                    load->error.emplace();  // no box, only "Catalog is empty"
                }
            }
            done->set();
        }).detach();
    } catch (const std::exception& e) {
        load->error = catalog_loading_error(exception_text(e));
        done->set();
    }
    std::weak_ptr<bool> alive = alive_;
    host_.post_when_set(done, [this, alive, load] {
        const auto a = alive.lock();
        if (!a || !*a) return;
        // The error box first; the list follows once it has been closed.
        if (load->failed() && !load->error->empty() && !cancelled_ && !ended_) {
            try {
                NestedModal above(*this);
                show_accessible_error(this, *load->error);
            } catch (...) {
            }
        }
        finish(std::move(*load));
    });
}

void ProgramDatabaseDialog::finish(CatalogLoad load) {
    if (cancelled_ || ended_) return;
    initial_announce_done_ = false;
    data_ = std::move(load.records);
    populate();
    if (!load.failed()) check_and_notify_new_catalog_items();
    loaded_ = true;
    if (cancelled_ || ended_) return;
    try {
        Layout();
    } catch (...) {
    }
    if (file_list_->GetItemCount() <= 0) {
        speak(_("Catalog is empty"));
        return;
    }
    try {
        speak_title_then([this] { after_title(); });
    } catch (...) {
    }
}

void ProgramDatabaseDialog::populate() {
    // The list is virtual: its rows are read from data_ as they are shown.
    file_list_->SetItemCount(0);
    file_list_->SetItemCount(static_cast<long>(data_.size()));
    file_list_->Refresh();
}

wxString ProgramDatabaseDialog::cell_text(long row, long column) const {
    if (!valid_index(row)) return {};
    const CatalogRecord& record = data_[static_cast<std::size_t>(row)];
    const std::string text = column == 0 ? record.name : column == 1 ? fmt_author(record.author) : fmt_year(record.year);
    return wxString::FromUTF8(viewer_control_text(shown_text(text, CATALOG_CELL_CHARS)));
}

void ProgramDatabaseDialog::after_title() {
    if (cancelled_) return;
    try {
        file_list_->SetFocus();
    } catch (...) {
    }
    later(30, [this] { announce_and_select_first_item(); });
}

void ProgramDatabaseDialog::check_and_notify_new_catalog_items() {
    if (!GetParent()) return;
    const SettingsSnapshot settings = host_.settings();
    if (!settings) return;
    NewItemsCheck check = check_new_catalog_items(data_, stored_seen_ids(*settings));
    if (check.message) {
        speak(*check.message + " " + _("Press Enter."));
        try {
            NestedModal above(*this);
            // The generic box: GTK's native one gives no key or show events.
            // Spoken whole above; the box shows what it can lay out at once.
            wxGenericMessageDialog box(this, wxString::FromUTF8(shown_text(*check.message, CATALOG_BOX_CHARS)),
                                       wxString::FromUTF8(_("Program catalog")), wxOK | wxICON_INFORMATION);
            answer_plain_keys(box);
            box.ShowModal();
        } catch (...) {
        }
    }
    store_seen_ids(std::move(check.seen_ids));
    try {
        file_list_->SetFocus();
    } catch (...) {
    }
}

void ProgramDatabaseDialog::store_seen_ids(std::vector<std::string> ids) {
    try {
        const SettingsSnapshot current = host_.settings();
        Settings updated = current ? *current : Settings::object();
        updated[CATALOG_SEEN_IDS_KEY] = std::move(ids);
        host_.replace_settings(std::move(updated));
        // A failed save shows its own error box; the new list stays in memory.
        host_.save_settings();
    } catch (...) {
    }
}

}  // namespace tolvan
