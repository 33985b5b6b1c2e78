#pragma once
#include "winui/Control.h"
#include "winui/Menu.h"
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The user guide's tables, as the page shows them: a menu item that the program has must be named in them.
namespace guide {

// Every table row of the guide (lines that start with '|'), one after another.
inline std::string TableText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string line, rows;
    while (std::getline(in, line))
        if (!line.empty() && line[0] == '|')
            rows += line + "\n";
    return rows;
}

// The items of the menu, sub-menus' included, whose caption (its '&' and the trailing blanks and what
// `shown` leaves of it aside) is not in the tables as a whole word; "(no tables)" when there are none.
inline std::vector<std::string> MissingItems(const winui::Menu& menu, const std::string& tables,
                                             const std::function<std::string(const winui::MenuItem&)>& shown) {
    if (tables.empty())
        return {"(no tables)"};
    std::vector<std::string> missing;
    std::function<void(const winui::MenuItem&)> check = [&](const winui::MenuItem& item) {
        if (!item.IsSeparator()) {
            std::string caption;
            for (char c : shown(item))
                if (c != '&')
                    caption += c;
            caption.erase(caption.find_last_not_of(' ') + 1);
            const std::regex word("(^|[^A-Za-z])" + std::regex_replace(caption, std::regex(R"([.^$|()\[\]{}*+?\\])"),
                                                                         R"(\$&)") +
                                  "($|[^A-Za-z])");
            if (!std::regex_search(tables, word))
                missing.push_back(caption);
        }
        for (std::size_t i = 0; i < item.Count(); ++i)
            check(item.Item(i));
    };
    for (std::size_t i = 0; i < menu.Count(); ++i)
        check(menu.Item(i));
    return missing;
}

} // namespace guide
