#pragma once
#include <optional>
#include <string>
#include <string_view>

// The texts the card shows, read from the card program's own resources when it starts (CardData.cpp),
// in UTF-8, the card's code page. CardMailTo is "mailto:" followed by CardMail.
extern const std::string& CardOwner;
extern const std::string& CardCompany;
extern const std::string& CardTitle;
extern const std::string& CardAddress1;
extern const std::string& CardAddress2;
extern const std::string& CardAddress3;
extern const std::string& CardMail;
extern const std::string& CardWeb;
extern const std::string CardMailTo;
// The fields resource (card/ResourceIds.h): the owner's fields as typed; nothing on a card made before it.
extern const std::optional<std::string_view> CardFields;
