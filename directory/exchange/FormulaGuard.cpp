#include "directory/exchange/FormulaGuard.h"

namespace exchange {
namespace {

bool StartsLikeFormula(char c) {
    return c == '=' || c == '@' || c == '+' || c == '-' || c == '\t' || c == '\r';
}

// A sign, then digits with the blanks, brackets, dots, commas, slashes and dashes numbers are written with: a
// spreadsheet makes at most a number of it, never a call or a reference.
bool IsNumberAsWritten(std::string_view text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-'))
        return false;
    bool digit = false;
    for (char c : text.substr(1)) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ' ' && c != '(' && c != ')' && c != '.' && c != ',' && c != '/' && c != '-')
            return false;
    }
    return digit;
}

} // namespace

bool NeedsFormulaGuard(std::string_view value) {
    const std::string_view text = value.substr(std::min(value.find_first_not_of('\''), value.size()));
    return !text.empty() && StartsLikeFormula(text.front()) && !IsNumberAsWritten(text);
}

void AppendGuarded(std::string& out, std::string_view value) {
    if (NeedsFormulaGuard(value))
        out += '\'';
    out += value;
}

std::string Unguarded(std::string value) {
    if (value.starts_with('\'') && NeedsFormulaGuard(std::string_view(value).substr(1)))
        value.erase(0, 1);
    return value;
}

} // namespace exchange
