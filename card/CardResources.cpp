#include "card/CardResources.h"
#include "card/LightCrypt.h"
#include "card/CardStrings.h"
#include "card/ResourceIds.h"
#include "card/TextsResource.h"
#include "card/PictureResource.h"
#include "card/Transliteration.h"

namespace {

void PutWord(std::string& bytes, std::size_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8 & 0xFF));
}

} // namespace

std::string CardStringBlock(const CardDescription& card) {
    const TLightCrypt crypt;
    std::array<std::string, 16> strings;
    for (std::size_t i = 0; i < CardStringId.size(); ++i)
        strings[static_cast<std::size_t>(CardStringId[i].Id % 16)] = crypt.Encrypt(CipherTransliteration(card.Fields[i]));
    std::string block;
    for (const std::string& text : strings) {
        PutWord(block, text.size());
        // The cipher's characters are 7-bit ASCII: each is one UTF-16 unit of the same value.
        for (const char c : text)
            PutWord(block, static_cast<unsigned char>(c));
    }
    return block;
}

CardResources MakeCardResources(const CardDescription& card, const std::vector<std::int32_t>& table) {
    return {CardStringBlock(card), cardfile::CardTextsBytes(card.Texts), cardfile::CardPictureBytes(table),
            cardfile::ZeroEndedBytes(card.Fields)};
}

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

std::string CardResourceScript(const CardResourceFiles& files) {
    std::string script = "// Made by cardgen: the card's data, as the card program reads it.\n"
                         "LANGUAGE 0, 0\n";
    auto add = [&](int id, const char* type, const std::string& file) {
        if (!file.empty())
            script += std::to_string(id) + " " + type + " " + ScriptLiteral(file) + "\n";
    };
    add(cardfile::CardStringBlock, "6", files.Strings);
    add(cardfile::CardTextsResource, "RCDATA", files.Texts);
    add(cardfile::CardPictureResource, "RCDATA", files.Picture);
    add(cardfile::CardFieldsResource, "RCDATA", files.Fields);
    return script;
}
