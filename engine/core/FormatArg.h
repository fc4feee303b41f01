#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// One argument of engine::Format, captured by value (strings by view: valid for the duration of the call).
// Implicit from every type the composite format accepts, so Format("{0}", x) needs no wrapping.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Bool, Char, Text };

    template <std::signed_integral T>
    FormatArg(T value) : _kind(Kind::Signed), _signed(value) {}
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value) : _kind(Kind::Unsigned), _unsigned(value) {}
    FormatArg(bool value) : _kind(Kind::Bool), _bool(value) {}
    // A char is text, as in the scripting language; int8_t/uint8_t values are numbers.
    FormatArg(char value) : _kind(Kind::Char), _char(value) {}
    FormatArg(float value) : _kind(Kind::Float), _float(value) {}
    FormatArg(double value) : _kind(Kind::Double), _double(value) {}
    FormatArg(long double value) : _kind(Kind::Double), _double(static_cast<double>(value)) {}
    FormatArg(std::string_view text) : _kind(Kind::Text), _text(text) {}
    FormatArg(const std::string& text) : _kind(Kind::Text), _text(text) {}
    // A null pointer formats as empty text.
    FormatArg(const char* text) : _kind(Kind::Text), _text(text != nullptr ? std::string_view(text) : "") {}

    [[nodiscard]] Kind GetKind() const { return _kind; }
    [[nodiscard]] int64_t Signed() const { return _signed; }
    [[nodiscard]] uint64_t Unsigned() const { return _unsigned; }
    [[nodiscard]] float Float() const { return _float; }
    [[nodiscard]] double Double() const { return _double; }
    [[nodiscard]] bool Bool() const { return _bool; }
    // Char and Text arguments.
    [[nodiscard]] std::string_view Text() const {
        return _kind == Kind::Char ? std::string_view(&_char, 1) : _text;
    }

private:
    Kind _kind = Kind::Text;
    int64_t _signed = 0;
    uint64_t _unsigned = 0;
    float _float = 0.0f;
    double _double = 0.0;
    bool _bool = false;
    char _char = '\0';
    std::string_view _text;
};

} // namespace engine
