#pragma once
// What the main menu needs of the rest of the window beyond its table.
namespace tolvan {

class MenuHost {
public:
    virtual ~MenuHost() = default;
    // Said once the menus or the spoken application menu have closed.
    virtual void announce_current_mode() = 0;
};

}  // namespace tolvan
