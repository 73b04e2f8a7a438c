#pragma once
// The adapters through which the frame's controllers reach each other:
// each implements a controller's host interface over the frame.
#include <memory>
#include <vector>

#include "app/logic/menu_table.h"

namespace tolvan {

class MyFrame;
class MenuHost;

// The menu: its host, and the table whose handlers and rules call the
// window's subsystems.
std::unique_ptr<MenuHost> make_menu_host(MyFrame& frame);
std::vector<MenuRow> menu_table(MyFrame& frame);

}  // namespace tolvan
