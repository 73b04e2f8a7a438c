#pragma once
// Help > About: the application's name, version and the project's lines,
// spoken first and then shown in a modal information box.
#include <functional>
#include <utility>

#include "window/window_services.h"

namespace tolvan {

class AboutBox {
public:
    // `say_where` names the place the user is back in once the box closes.
    AboutBox(WindowServices& window, std::function<void()> say_where)
        : window_(window), say_where_(std::move(say_where)) {}

    // GUI thread; returns when the box has been closed. The speech goes on
    // under the box and is not stopped when it closes; the place follows it.
    void on_about();

private:
    WindowServices& window_;
    std::function<void()> say_where_;
};

}  // namespace tolvan
