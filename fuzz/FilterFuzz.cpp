// Filter texts from anywhere: parsing either builds a tree or raises EFilterError; evaluating never fails.
#include "dataset/DataSetError.h"
#include "dataset/FilterExpr.h"
#include <cstddef>
#include <cstdint>

namespace {

// The seed shifts the text lengths, so the same filter is evaluated over both empty and filled
// fields.
class Values : public dataset::FilterValues {
public:
    explicit Values(int seed) : seed_(seed) {}
    std::string_view Text(int field, std::string& scratch) const override {
        // Field 2 gives "CCC" with seed 1 and an empty text with seed 2.
        scratch.assign(static_cast<std::size_t>((field + seed_) % 4), static_cast<char>('A' + field));
        return scratch;
    }

private:
    int seed_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> names = {"LastName", "FirstName", "City", "Zip", "MeetingDate"};
    try {
        const dataset::FilterExpr expr(std::string_view(reinterpret_cast<const char*>(data), size), names);
        for (int seed = 0; seed < 4; ++seed)
            expr.Matches(Values(seed));
    } catch (const dataset::EFilterError& e) {
        // Positions count from 1, and size + 1 is the place just past the last byte. The lower
        // bound is tested first so that the cast cannot turn a negative position into a huge one.
        if (e.Position() < 1 || static_cast<std::size_t>(e.Position()) > size + 1)
            __builtin_trap();
    }
    return 0;
}
