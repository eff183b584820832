// Number conversions shared by the whole program.
//
// Every conversion of a float to an integer rounds to nearest with ties to even (12.5 -> 12,
// 13.5 -> 14), never away from zero: std::round is wrong here.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace talmo {

double roundEven(double value);

// Rounded to a 16-bit or 32-bit integer, or nothing when the rounded value does not fit.
std::optional<std::int16_t> toInt16(double value);
std::optional<std::int32_t> toInt32(double value);

// Rounded and clamped into range, for places where a value out of range must still give a
// usable number (a screen larger than 32767 twips, a huge typed size).
std::int16_t cint(double value);
std::int32_t clng(double value);

// A decimal number in ASCII, as a file holds it: blanks around it allowed, an optional sign, digits
// with an optional decimal point, an optional exponent. Anything else gives nothing.
std::optional<double> parseDecimal(const QString &text);

// The text with the full-width forms an input method types in full-width mode ("７２０",
// "－３２０", "１２．５", the full-width blank) turned into their ASCII forms.
QString normalizeTypedNumber(const QString &text);

// A number the user typed: normalizeTypedNumber, then the rules of parseDecimal.
std::optional<double> parseNumber(const QString &text);

// parseNumber and then toInt16.
std::optional<std::int16_t> parseInt16(const QString &text);

// The shortest decimal form with up to 15 significant digits, no trailing zeros ("123.456", "120").
QString shortestNumber(double value);

} // namespace talmo
