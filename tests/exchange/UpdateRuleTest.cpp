/*
 * Checks the rule by which an update may not replace a stored value with a plainer spelling of it.
 * IsPoorerForm judges one pair of texts; DropPoorerForms works on two whole contacts, empties the
 * losing fields of the incoming one and returns their number.
 */
#include "directory/exchange/UpdateRule.h"
#include <gtest/gtest.h>

namespace {

using exchange::IsPoorerForm;

TEST(UpdateRule, APoorerFormIsTheSameValueWithLessOfItsAccentsOrCase) {
    struct Case {
        const char* incoming;
        const char* stored;
        bool poorer;
    };
    // The order of the pair matters: "Lodz" over "Łódź" is poorer, "Łódź" over "Lodz" is not.
    const Case cases[] = {
        {"Lodz", "Łódź", true},
        {"LODZ", "Łódź", true},
        {"Wroblewski", "Wróblewski", true},
        {"Lukasz", "Łukasz", true},
        {"Strasse", "Straße", true},
        {"Muller", "Müller", true},
        {"MARSH", "Marsh", true},
        {"marsh", "Marsh", true},
        {"ЖУКОВ", "Жуков", true},
        {"ζωή", "Ζωή", true},
        // A richer form, another value, the same value, or as rich in another way: the incoming one is taken.
        {"Łódź", "Lodz", false},
        {"Marsh", "MARSH", false},
        {"Marsh", "marsh", false},
        {"McDonald", "Mcdonald", false},
        {"Lodz", "Krakow", false},
        {"Łódź", "Łódź", false},
        {"Łodz", "Lódz", false},
        {"", "Łódź", false},
        {"Wroblewska", "Wróblewski", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPoorerForm(c.incoming, c.stored), c.poorer) << c.incoming << " over " << c.stored;
}

TEST(UpdateRule, AnUpdateLosesOnlyItsPoorerForms) {
    using F = exchange::ContactField;
    exchange::Contact stored, incoming;
    stored[F::FirstName] = "Łukasz";
    stored[F::LastName] = "Wróblewski";
    stored[F::City] = "Łódź";
    stored[F::Phone] = "+48 42 000";
    incoming[F::FirstName] = "Lukasz";
    incoming[F::LastName] = "WROBLEWSKI";
    incoming[F::City] = "Lodz";
    incoming[F::Phone] = "+48 42 123";
    incoming[F::Mail] = "l@example.org";
    // First name, last name and city are dropped, which makes 3. The phone is another value and
    // the mail has nothing stored against it, so both stay.
    EXPECT_EQ(exchange::DropPoorerForms(incoming, stored), 3u);
    exchange::Contact expected;
    expected[F::Phone] = "+48 42 123";
    expected[F::Mail] = "l@example.org";
    EXPECT_EQ(incoming, expected);
}

} // namespace
