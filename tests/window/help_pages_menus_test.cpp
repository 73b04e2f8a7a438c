// The shipped help pages against the built menu bar: in each language,
// every "Menu > Command" a page names is a command of that menu as the bar
// shows it, and a key written just before it, "Key (Menu > Command)", is
// that command's shortcut.
#include <wx/menu.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "dialogs/menu_nodes.h"
#include "help/logic/help_topics.h"
#include "language/lang.h"
#include "window/support/window_fixture.h"

namespace tolvan::testing {
namespace {

namespace fs = std::filesystem;

// The key written before " (" that ends at `paren`, Spanish key names as
// the menu writes them.
std::string key_before(const std::string& text, std::size_t paren) {
    if (paren < 2 || text[paren - 1] != ' ') return {};
    std::size_t start = paren - 1;
    while (start > 0 && text[start - 1] != ' ' && text[start - 1] != '\n') --start;
    std::string key = text.substr(start, paren - 1 - start);
    for (const auto& [local, menu] : std::vector<std::pair<std::string, std::string>>{{"Mayúsculas", "Shift"}}) {
        for (std::size_t at; (at = key.find(local)) != std::string::npos;) key.replace(at, local.size(), menu);
    }
    return key;
}

class HelpPagesMenusTest : public WindowTest {
protected:
    void TearDown() override {
        WindowTest::TearDown();
        use_language("en");
    }
};

TEST_F(HelpPagesMenusTest, MenuCommandsAndTheirKeysAreTheBars) {
    for (const char* lang : {"cs", "en", "es", "sk"}) {
        SCOPED_TRACE(lang);
        use_language(lang);
        open_window();
        std::vector<MenuNode> menus;
        wxMenuBar* bar = frame->GetMenuBar();
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) menus.push_back(menu_bar_node(*bar, i));
        close_window();

        int references = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(TOLVAN_STAGE_DIR) / "Help" / lang)) {
            if (entry.path().extension() != ".md") continue;
            const std::optional<std::string> text = read_help_text(entry.path());
            ASSERT_TRUE(text) << entry.path();
            for (const MenuNode& menu : menus) {
                const std::string head = menu.label + " > ";
                for (std::size_t at = text->find(head); at != std::string::npos; at = text->find(head, at + 1)) {
                    if (at > 0 && text->compare(at - 1, 1, " ") != 0 && text->compare(at - 1, 1, "(") != 0) continue;
                    const std::string rest = text->substr(at + head.size());
                    const MenuNode* named = nullptr;
                    for (const MenuNode& item : menu.children) {
                        if (rest.starts_with(item.label) && (!named || item.label.size() > named->label.size()))
                            named = &item;
                    }
                    ++references;
                    ASSERT_NE(named, nullptr) << entry.path().filename() << ": " << head << rest.substr(0, 40);
                    if (at > 0 && (*text)[at - 1] == '(') {
                        const std::string key = key_before(*text, at - 1);
                        if (!key.empty() && !named->shortcut.empty()) {
                            EXPECT_EQ(key, named->shortcut) << entry.path().filename() << ": " << head << named->label;
                        }
                    }
                }
            }
        }
        // Each language's pages name a good part of the bar.
        EXPECT_GE(references, 20);
    }
}

}  // namespace
}  // namespace tolvan::testing
