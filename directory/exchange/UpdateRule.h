#pragma once
#include "contact/Contact.h"
#include <cstddef>
#include <string_view>

namespace exchange {

// Whether `incoming` says no more than `stored` in a poorer form: the two fold equal as the quick search folds
// them (case and accents), and the stored one has more, either more characters beyond ASCII (accents, letters
// of other alphabets: "Łódź" against "Lodz") or, with as many, capitals and small letters where the incoming
// one is in one case only ("Marsh" against "MARSH" or "marsh").
bool IsPoorerForm(std::string_view incoming, std::string_view stored);

// Makes `incoming`, an update of `stored` whose values replace the stored ones but where empty, an update that
// keeps each stored value of which it has a poorer form: those values are emptied. Returns how many.
std::size_t DropPoorerForms(Contact& incoming, const Contact& stored);

} // namespace exchange
