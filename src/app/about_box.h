#pragma once
// Help > About: the application's name, version and the project's lines,
// spoken first and then shown in a modal information box.
#include "window/window_services.h"

namespace tolvan {

class AboutBox {
public:
    explicit AboutBox(WindowServices& window) : window_(window) {}

    // GUI thread; returns when the box has been closed. The speech goes on
    // under the box and is not stopped when it closes.
    void on_about();

private:
    WindowServices& window_;
};

}  // namespace tolvan
