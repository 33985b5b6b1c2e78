// The card's own definitions of the C++ library's error paths (viewer/CardRuntime.cpp), linked
// into this test as into a card: the library's checks still raise errors a handler can catch,
// with the library's messages.
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::string MessageOf(const std::function<void()>& fault) {
    try {
        fault();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(nothing raised)";
}

TEST(CardRuntime, LibraryChecksRaiseCatchableErrorsWithTheLibrarysMessages) {
    const std::string abc = "abc";
    std::vector<int> numbers;
    struct Case {
        const char* what;
        std::function<void()> fault;
        std::string message;
    } cases[] = {
        {"at() past the end", [&] { (void)abc.at(7); },
         "basic_string::at: __n (which is 7) >= this->size() (which is 3)"},
        {"substr() past the end", [&] { (void)abc.substr(5); },
         "basic_string::substr: __pos (which is 5) > this->size() (which is 3)"},
        {"a vector beyond its limit", [&] { numbers.reserve(numbers.max_size() + 1); }, "vector::reserve"},
        {"a string beyond its limit", [&] { std::string().reserve(abc.max_size() + 1); },
         "basic_string::_M_create"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageOf(c.fault), c.message) << c.what;
}

TEST(CardRuntime, AllocationFailuresAreTheLibrarysOwnTypes) {
    EXPECT_THROW((void)std::allocator<double>().allocate(std::size_t(-1) / 4), std::bad_alloc);
}

} // namespace
