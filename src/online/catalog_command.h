#pragma once
// File > Program catalog (Ctrl+K), also the start-up action "catalog", the
// first-run question's Yes and the after-run action: the catalog shown
// modally as the window's start-up dialog, then acted on by how it ended.
#include <memory>

namespace tolvan {

class CatalogCommandHost;
class CatalogDownload;
class WindowServices;

class CatalogCommand {
public:
    CatalogCommand(WindowServices& window, CatalogCommandHost& host, CatalogDownload& download);
    CatalogCommand(const CatalogCommand&) = delete;
    CatalogCommand& operator=(const CatalogCommand&) = delete;

    // GUI thread. The close box quits the application (its ordinary close),
    // a chosen program is downloaded and opened, anything else returns to
    // conversational mode; an update found while the catalog is open ends
    // it, and its offer follows instead.
    void on_open_program_database();

private:
    WindowServices& window_;
    CatalogCommandHost& host_;
    CatalogDownload& download_;
};

}  // namespace tolvan
