/*
 * Holds the fixed list of menus, built on the first call and shared by reference afterwards.
 * Titles are returned untranslated, and the two submenus are tied to Input by their parent field.
 */
#include "app/logic/menu_table.h"

namespace tolvan {

const std::vector<MenuSection>& menu_sections() {
    static const std::vector<MenuSection> sections = {
        {MenuPlace::file, MenuPlace::none, "&File"},
        {MenuPlace::input, MenuPlace::none, "&Input"},
        {MenuPlace::echo, MenuPlace::input, "Keyboard echo"},
        {MenuPlace::keyboard, MenuPlace::input, "Keyboard type"},
        {MenuPlace::program, MenuPlace::none, "&Program"},
        {MenuPlace::debug, MenuPlace::none, "&Debug"},
        {MenuPlace::editor, MenuPlace::none, "&Editor"},
        {MenuPlace::window, MenuPlace::none, "&Window"},
        {MenuPlace::help, MenuPlace::none, "&Help"},
    };
    return sections;
}

}  // namespace tolvan
