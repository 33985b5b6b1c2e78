// The C++ library's error paths as the card program links them, to keep a card small to send.
//
// The library raises its own errors (a string or vector grown past its limit, at() out of range)
// through the throw functions below. It defines them all in one object of its own, and that object
// brings the library's reference-counted string and the standard exception classes built on it:
// about 80 KB of a card's 400. The card defines every one of them here, so that object is never
// linked; should the library come to need one more, the link fails with "multiple definition"
// rather than growing the card unseen. The errors are raised as before, with the library's message:
// the card's error box shows them as it shows any other. Types without text (bad_alloc, bad_cast,
// ...) are the library's own; the others are CardRuntimeError, a std::exception.
//
// The library's default terminate handler writes the type of the uncaught exception, demangled, to
// a console the card does not have; the demangler and the formatted output it needs are another
// 75 KB. The card ends the same way without them.
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <string>
#include <typeinfo>

namespace {

class CardRuntimeError : public std::exception {
public:
    explicit CardRuntimeError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The library's out-of-range messages carry sizes (%zu) and names (%s); nothing else.
std::string Formatted(const char* format, va_list arguments) {
    std::string text;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
            text += std::to_string(va_arg(arguments, std::size_t));
            p += 2;
        } else if (p[0] == '%' && p[1] == 's') {
            text += va_arg(arguments, const char*);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            text += '%';
            ++p;
        } else {
            text += *p;
        }
    }
    return text;
}

} // namespace

namespace std {

void __throw_bad_alloc() {
    throw bad_alloc();
}
void __throw_bad_array_new_length() {
    throw bad_array_new_length();
}
void __throw_bad_cast() {
    throw bad_cast();
}
void __throw_bad_typeid() {
    throw bad_typeid();
}
void __throw_bad_exception() {
    throw bad_exception();
}
void __throw_logic_error(const char* message) {
    throw CardRuntimeError(message);
}
void __throw_domain_error(const char* message) {
    throw CardRuntimeError(message);
}
void __throw_invalid_argument(const char* message) {
    throw CardRuntimeError(message);
}
void __throw_length_error(const char* message) {
    throw CardRuntimeError(message);
}
void __throw_out_of_range(const char* message) {
    throw CardRuntimeError(message);
}
void __throw_out_of_range_fmt(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string message = Formatted(format, arguments);
    va_end(arguments);
    throw CardRuntimeError(std::move(message));
}
void __throw_runtime_error(const char* message) {
    throw CardRuntimeError(message);
}
void __throw_range_error(const char* message) {
    throw CardRuntimeError(message);
}
void __throw_overflow_error(const char* message) {
    throw CardRuntimeError(message);
}
void __throw_underflow_error(const char* message) {
    throw CardRuntimeError(message);
}

} // namespace std

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    std::abort();
}

} // namespace __gnu_cxx
