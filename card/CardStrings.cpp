#include "card/CardStrings.h"
#include "card/LightCrypt.h"

namespace exchange {

Contact CardOwner(const EncipheredCardStrings& enciphered) {
    const TLightCrypt crypt;
    Contact owner;
    for (std::size_t i = 0; i < CardStringId.size(); ++i) {
        std::string text = crypt.Decrypt(enciphered[i]);
        if (const std::size_t zero = text.find('\0'); zero != std::string::npos)
            text.resize(zero);
        owner[*FieldNamed(CardStringId[i].Field)] = std::move(text);
    }
    return owner;
}

} // namespace exchange
