#pragma once
#include "card/CardResources.h"
#include <string>

namespace cardmaker {

// The card program a card is made from: Viewer.exe in the directory program's own folder, where it
// ships. Any card program serves, since every card is the same program with other resources.
std::string CardTemplatePath();

// Refuses, by name, a template that is missing or is not the card program (no card texts and picture
// of its own to replace).
void CheckCardTemplate(const std::string& templatePath);

// Writes the card `target`: a copy of the template with its card resources replaced. The copy is made
// in a temporary file beside the target and renamed over it only once whole, so a failure leaves the
// target as it was and nothing else behind. Errors name the file.
void WriteCardFile(const std::string& templatePath, const std::string& target, const CardResources& card);

} // namespace cardmaker
