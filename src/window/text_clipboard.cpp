/*
 * Moves text to and from the system clipboard, opening it for each call and closing it whether or
 * not the transfer worked, since an open clipboard can shut out other programs.
 */
#include "window/text_clipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

namespace tolvan {
namespace {

class SystemTextClipboard final : public TextClipboard {
public:
    bool put_text(const wxString& text) override {
        if (!wxTheClipboard->Open()) return false;
        // The clipboard owns the data object once SetData accepts it.
        const bool stored = wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
        return stored;
    }
    std::optional<wxString> get_text() override {
        if (!wxTheClipboard->Open()) return std::nullopt;
        wxTextDataObject data;
        const bool got = wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        // None means that nothing was read, which a caller can tell from an empty text.
        if (!got) return std::nullopt;
        return data.GetText();
    }
};

}  // namespace

TextClipboard& system_text_clipboard() {
    // Created on the first call and kept until the program ends, so the reference stays valid.
    static SystemTextClipboard clipboard;
    return clipboard;
}

}  // namespace tolvan
