#pragma once

namespace cardfile {

// A card program carries its card as four resources of its own, all in the neutral language, so that
// a card is made by replacing them in a copy of the program: no compiler needed.
//
// - the string-table block 876 (resource type 6): the fourteen fields, enciphered, for the directory;
// - RCDATA CardTextsResource: the eight texts the card shows, in UTF-8, each ended by a 0 byte, in the
//   order Owner, Company, Title, Address1, Address2, Address3, Mail, Web;
// - RCDATA CardPictureResource: the picture's run table, in the compact form of PictureResource.h;
// - RCDATA CardFieldsResource: the fourteen fields as typed, in UTF-8, each ended by a 0 byte, in card string
//   order. Cards made before it have none; their fields are the string table's.
inline constexpr int CardStringBlock = 876;
inline constexpr int CardTextsResource = 1;
inline constexpr int CardPictureResource = 2;
inline constexpr int CardFieldsResource = 3;

} // namespace cardfile
