#include "tools/cardgen/StringTableScript.h"
#include "contact/LightCrypt.h"
#include "directory/cards/VCGResource.h"

std::string ScriptLiteral(std::string_view text) {
    std::string literal = "\"";
    for (char c : text) {
        switch (c) {
        case '"': // the script's own way of writing a quote
            literal += "\"\"";
            break;
        case '\\':
            literal += "\\\\";
            break;
        case '?': // written in octal so that no pair of them reads as a trigraph to the preprocessor
            literal += "\\077";
            break;
        default:
            literal += c;
        }
    }
    return literal + "\"";
}

std::string StringTableScript(const CardDescription& card) {
    const TLightCrypt crypt;
    std::string script = "// The card's fields, enciphered, as the directory imports them.\n"
                         "LANGUAGE 0, 0\n"
                         "STRINGTABLE\n"
                         "BEGIN\n";
    for (std::size_t i = 0; i < CardStringId.size(); ++i)
        script += "  " + std::to_string(CardStringId[i].Id) + ", " +
                  ScriptLiteral(crypt.Encrypt(card.Fields[i])) + "\n";
    return script + "END\n";
}
