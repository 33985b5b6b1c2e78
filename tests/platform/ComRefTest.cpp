#include "platform/ComRef.h"
#include <gtest/gtest.h>

namespace {

using platform::ComRef;

// Counts its references as a COM object does; each starts with the one reference its maker hands out.
struct CountedObject {
    int references = 1;
    unsigned long Release() { return static_cast<unsigned long>(--references); }
};

// A call that hands back an object through an out-parameter, as the COM factories do.
void HandOut(CountedObject** out, CountedObject& object) {
    *out = &object;
}

TEST(ComRef, AHolderReusedForAnotherCallReleasesWhatItHeldOnce) {
    CountedObject first, second;
    {
        ComRef<CountedObject> held;
        HandOut(held.Out(), first);
        EXPECT_EQ(held.Get(), &first);
        HandOut(held.Out(), second);
        EXPECT_EQ(first.references, 0) << "the first object leaked";
        EXPECT_EQ(held.Get(), &second);
        EXPECT_EQ(second.references, 1);
    }
    EXPECT_EQ(first.references, 0);
    EXPECT_EQ(second.references, 0);
}

TEST(ComRef, TheSlotHandedOutIsEmptySoAFailedCallLeavesNothingToRelease) {
    CountedObject object;
    {
        ComRef<CountedObject> held;
        EXPECT_EQ(*held.Out(), nullptr);
        HandOut(held.Out(), object);
        CountedObject** slot = held.Out(); // the call that would fill it fails and writes nothing
        EXPECT_EQ(*slot, nullptr);
        EXPECT_EQ(held.Get(), nullptr);
    }
    EXPECT_EQ(object.references, 0) << "released once, not again when the holder went";
}

} // namespace
