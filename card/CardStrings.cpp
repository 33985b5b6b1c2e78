#include "card/CardStrings.h"
#include "card/LightCrypt.h"
#include "card/TextsResource.h"

namespace exchange {

Contact CardOwner(const EncipheredCardStrings& enciphered, std::optional<std::string_view> fields) {
    std::array<std::string, CardStringId.size()> typed;
    const std::size_t held = fields ? cardfile::ParseZeroEnded(*fields, typed) : 0;
    const TLightCrypt crypt;
    Contact owner;
    for (std::size_t i = 0; i < CardStringId.size(); ++i) {
        std::string text;
        if (i < held) {
            text = std::move(typed[i]);
        } else {
            text = crypt.Decrypt(enciphered[i]);
            if (const std::size_t zero = text.find('\0'); zero != std::string::npos)
                text.resize(zero);
        }
        owner[*FieldNamed(CardStringId[i].Field)] = std::move(text);
    }
    return owner;
}

} // namespace exchange
