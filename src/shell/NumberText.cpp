/*
 * Converts between text and numbers without consulting the locale for the accepted grammar or the
 * printed digits. Parsing decimals takes two stages: the text is checked and rewritten to a plain
 * form, then from_chars converts it, so grammar errors and range errors are told apart. Whole
 * numbers are accumulated digit by digit instead. Formatting works on a string of significant
 * decimal digits plus an exponent, and rounds that string rather than the binary value.
 */
#include "shell/NumberText.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace game {
namespace {
bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns a view into the same text; a text of nothing but white space becomes empty, which the
// parsers then reject as Format.
std::string_view TrimNumberWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}

// Lets a parser report the reason and return empty in one statement; a caller that passed no error
// pointer just gets the empty result.
template <class F>
std::optional<F> Fail(NumberText::Error* error, NumberText::Error why) {
    if (error) *error = why;
    return std::nullopt;
}

// Rewrites the accepted grammar to the plain form from_chars reads ("-123.5e7"), or nullopt.
std::optional<std::string> CleanDecimal(std::string_view s) {
    s = TrimNumberWhite(s);
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        // A leading plus is dropped because from_chars rejects it.
        if (s[i] == '-') out.push_back('-');
        ++i;
    }
    size_t digits = 0;
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i])) {
            out.push_back(s[i]);
            ++digits;
        } else if (s[i] == ',' && digits > 0) {
            continue;
        } else {
            break;
        }
    }
    // Commas are skipped only before the point, so "1,234.5" becomes "1234.5" while "1.234,5"
    // stops at the comma and fails the end check below. Digits on both sides are counted together:
    // ".5" and "5." pass, "." alone does not.
    if (i < s.size() && s[i] == '.') {
        out.push_back('.');
        ++i;
        for (; i < s.size() && IsDigit(s[i]); ++i) {
            out.push_back(s[i]);
            ++digits;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            if (s[j] == '-') exp.push_back('-');
            ++j;
        }
        size_t expDigits = 0;
        for (; j < s.size() && IsDigit(s[j]); ++j, ++expDigits) exp.push_back(s[j]);
        if (expDigits == 0) return std::nullopt;
        out += exp;
        i = j;
    }
    if (i != s.size()) return std::nullopt;
    return out;
}

template <class F>
std::optional<F> ParseDecimal(std::string_view text, NumberText::Error* error) {
    if (error) *error = NumberText::Error::None;
    auto clean = CleanDecimal(text);
    if (!clean) return Fail<F>(error, NumberText::Error::Format);
    F value{};
    const char* b = clean->data();
    const char* e = b + clean->size();
    auto [p, ec] = std::from_chars(b, e, value);
    if (ec == std::errc() && p == e) return value;
    // from_chars reports both extremes with this one code, so strtod settles which it was. As a
    // float, "1e39" is a finite double above the float maximum and gives Overflow, while "1e-50"
    // narrows to 0.
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large does not fit.
        double d = std::strtod(clean->c_str(), nullptr);
        if (std::isinf(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<F>::max()))
            return Fail<F>(error, NumberText::Error::Overflow);
        return static_cast<F>(d);
    }
    return Fail<F>(error, NumberText::Error::Format);
}
}  // namespace

std::optional<int32_t> NumberText::ParseInt32(std::string_view text, Error* error) {
    if (error) *error = Error::None;
    std::string_view s = TrimNumberWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // A digit must follow the sign directly, so "-", "- 5" and "+-5" are all Format errors.
    if (s.empty() || !IsDigit(s.front())) return Fail<int32_t>(error, Error::Format);
    int64_t value = 0;
    for (char c : s) {
        if (!IsDigit(c)) return Fail<int32_t>(error, Error::Format);
        value = value * 10 + (c - '0');
        // The limit is one above the largest int32 so that "-2147483648" gets through; the
        // positive 2147483648 is caught after the sign is applied. Stopping here also keeps the
        // 64-bit total far from overflow.
        if (value > 2147483648LL) {
            // Keep reading so that "99999999999x" is a format error, not an overflow.
            for (char rest : s)
                if (!IsDigit(rest)) return Fail<int32_t>(error, Error::Format);
            return Fail<int32_t>(error, Error::Overflow);
        }
    }
    if (negative) value = -value;
    if (value > 2147483647LL) return Fail<int32_t>(error, Error::Overflow);
    return static_cast<int32_t>(value);
}

std::optional<double> NumberText::ParseDouble(std::string_view text, Error* error) {
    return ParseDecimal<double>(text, error);
}

std::optional<float> NumberText::ParseFloat(std::string_view text, Error* error) {
    return ParseDecimal<float>(text, error);
}

// Splits the value into digits and exponent, rounds the digits, then lays them out around the
// point. For 1.005 at two decimals the digits are "1005" and the third decimal is a 5, giving
// "1.01", although the stored binary value lies slightly below 1.005.
std::string NumberText::FormatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0) decimals = 0;
    const bool negative = std::signbit(value);
    const double a = std::fabs(value);

    // 15 significant digits and the decimal exponent of the first one.
    std::string digits;
    int exp = 0;
    if (a != 0.0) {
        // d.dddddddddddddde+XX, formatted on the stack (amounts are shown every frame).
        char buf[40];
        const auto end = fmt::format_to_n(buf, sizeof(buf) - 1, "{:.14e}", a).out;
        *end = '\0';
        const std::string_view sci(buf, static_cast<size_t>(end - buf));
        const size_t ePos = sci.find('e');
        digits.push_back(sci[0]);
        digits.append(sci.substr(2, ePos - 2));
        exp = std::atoi(buf + ePos + 1);
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
    }

    // Keep the digits up to `decimals` places, rounding the next digit half away from zero.
    const long long keep = static_cast<long long>(exp) + 1 + decimals;
    if (!digits.empty()) {
        if (keep < 0) {
            digits.clear();
        } else if (keep < static_cast<long long>(digits.size())) {
            const bool up = digits[static_cast<size_t>(keep)] >= '5';
            digits.resize(static_cast<size_t>(keep));
            if (up) {
                long long i = keep - 1;
                while (i >= 0 && digits[static_cast<size_t>(i)] == '9')
                    digits[static_cast<size_t>(i--)] = '0';
                // The carry ran through every kept digit, so the number gains a place: 9.96 at one
                // decimal goes from "99" to "100" with exponent 1, printed as "10.0".
                if (i < 0) {
                    digits.insert(digits.begin(), '1');
                    ++exp;
                } else {
                    ++digits[static_cast<size_t>(i)];
                }
            }
        }
    }
    bool zero = true;
    for (char c : digits)
        if (c != '0') zero = false;
    // A value that rounds to nothing is treated as plain zero, which also drops its sign: -0.04 at
    // one decimal gives "0.0".
    if (zero) {
        digits.clear();
        exp = 0;
    }

    std::string out;
    if (negative && !zero) out.push_back('-');
    const long long whole = digits.empty() ? 0 : static_cast<long long>(exp) + 1;
    if (whole <= 0) {
        out.push_back('0');
    } else {
        for (long long i = 0; i < whole; ++i)
            out.push_back(i < static_cast<long long>(digits.size()) ? digits[static_cast<size_t>(i)]
                                                                    : '0');
    }
    if (decimals > 0) {
        out.push_back('.');
        for (long long j = 0; j < decimals; ++j) {
            // The index is negative for zeros between the point and the first digit, and past the
            // end for padding. With 0.05 at two decimals, whole is -1, so the places read indexes
            // -1 and 0 and give "05".
            const long long idx = whole + j;
            out.push_back(idx >= 0 && idx < static_cast<long long>(digits.size())
                              ? digits[static_cast<size_t>(idx)]
                              : '0');
        }
    }
    return out;
}

}  // namespace game
