#include "contact/CardStrings.h"
#include "contact/LightCrypt.h"

namespace exchange {

Contact CardOwner(const std::function<std::string(std::int32_t id)>& enciphered) {
    const TLightCrypt crypt;
    Contact owner;
    for (const TCardString& cardString : CardStringId) {
        std::string text = crypt.Decrypt(enciphered(cardString.Id));
        if (const std::size_t zero = text.find('\0'); zero != std::string::npos)
            text.resize(zero);
        owner[*FieldNamed(cardString.Field)] = std::move(text);
    }
    return owner;
}

} // namespace exchange
