/*
 * Loads a text and a list of search strings at construction and saves them through the typed calls
 * of TOption. A list is kept as numbered values and a count: two strings give SearchString0,
 * SearchString1 and 2 under SearchString.
 */
#include "directory/settings/VantoroDirOption.h"
#include <algorithm>
#include <iterator>

namespace {

// A damaged count must not make the start read values for hours; no one keeps this many strings.
constexpr int mostStrings = 10000;

const char* const examples[] = {
    "(LastName='Ma*' AND FirstName='J*')",
    "(LastName='Ma*' AND FirstName='J*') OR (City='Lyon')",
};

} // namespace

TVantoroDirOption::TVantoroDirOption() {
    // Must come before the first read, which would otherwise look under the base class's path.
    BasePath = "\\SOFTWARE\\ZezadodezeVantoro\\VantoroDir\\";
    DataFile = ReadStringValue("DataFile");
    SearchStrings = ReadList("SearchString");
}

void TVantoroDirOption::Save() {
    WriteStringValue("DataFile", DataFile);
    WriteList("SearchString", SearchStrings);
}

std::vector<std::string> TVantoroDirOption::ReadList(const std::string& prefix) {
    int count = ReadIntegerValue(prefix);
    std::vector<std::string> list;
    if (count == 0)
        list.assign(std::begin(examples), std::end(examples));
    // An item that cannot be read becomes an empty text, so later items keep their index.
    for (int i = 0; i < std::min(count, mostStrings); ++i)
        list.push_back(ReadStringValue(prefix + std::to_string(i)));
    return list;
}

void TVantoroDirOption::WriteList(const std::string& prefix, const std::vector<std::string>& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        WriteStringValue(prefix + std::to_string(i), list[i]);
    WriteIntegerValue(prefix, static_cast<int>(list.size()));
}
