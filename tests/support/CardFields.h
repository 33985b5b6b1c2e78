#pragma once
#include "card/CardStrings.h"
#include "directory/cards/VCGResource.h"
#include "card/CardDescription.h"
#include <array>
#include <fstream>
#include <string>

inline CardDescription Description(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return ParseCardDescription(in, path);
}

// The fields as the directory imports them from a card file: its fields resource, or each card string
// deciphered on a card without one.
inline std::array<std::string, 14> ImportedFields(const std::string& card) {
    TVCGResource reader(card);
    const std::optional<std::string> typed = reader.Fields();
    const exchange::Contact owner =
        exchange::CardOwner([&reader](std::int32_t id) { return reader.GetString(id); }, typed);
    std::array<std::string, 14> fields;
    for (std::size_t i = 0; i < CardStringId.size(); ++i)
        fields[i] = owner[*exchange::FieldNamed(CardStringId[i].Field)];
    return fields;
}

// What the card's Copy must place on the clipboard: the eight card texts in card line order (company
// first, then the owner), separated by line breaks, the empty ones included.
inline std::string CardLinesText(const CardDescription& card) {
    constexpr std::size_t lineOrder[] = {1, 0, 2, 3, 4, 5, 6, 7}; // indexes into CardTextNames
    std::string text;
    for (std::size_t i : lineOrder)
        text += (i == lineOrder[0] ? "" : "\r\n") + card.Texts[i];
    return text;
}

// A contact with every card field given, in card string order: Company, FirstName, LastName, Title, Mail,
// Address, Phone, Fax, Paget, Zip, City, State, Country, HomePage.
inline const std::array<std::string, 14> kHelenasFields = {"Northfold Lighting Ltd",
                                                           "Helena",
                                                           "Marsh",
                                                           "Sales Director",
                                                           "helena.marsh@example.com",
                                                           "12 Quarry Lane",
                                                           "+44 1632 960123",
                                                           "+44 1632 960124",
                                                           "07700 900456",
                                                           "EB4 7QT",
                                                           "Eastbridge",
                                                           "Westshire",
                                                           "United Kingdom",
                                                           "http://www.example.com/northfold/"};
