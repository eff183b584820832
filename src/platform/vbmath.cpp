#include "platform/vbmath.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace talmo {

double roundEven(double value)
{
    // nearbyint follows the current rounding mode; the program never changes it from
    // round-to-nearest-even, but make sure of it here rather than trust every caller.
    if (std::fegetround() != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    return std::nearbyint(value);
}

namespace {
// Rounded half to even into Int, or nothing when the rounded value does not fit.
template <typename Int>
std::optional<Int> roundedTo(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = roundEven(value);
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(r);
}

// Rounded half to even and clamped into Int; NaN gives 0.
template <typename Int>
Int roundedClamped(double value)
{
    if (std::isnan(value))
        return 0;
    if (const auto v = roundedTo<Int>(value))
        return *v;
    return value < 0 ? std::numeric_limits<Int>::min() : std::numeric_limits<Int>::max();
}
} // namespace

std::optional<std::int16_t> toInt16(double value)
{
    return roundedTo<std::int16_t>(value);
}
std::optional<std::int32_t> toInt32(double value)
{
    return roundedTo<std::int32_t>(value);
}
std::int16_t cint(double value)
{
    return roundedClamped<std::int16_t>(value);
}
std::int32_t clng(double value)
{
    return roundedClamped<std::int32_t>(value);
}

QString normalizeTypedNumber(const QString &text)
{
    QString t = text;
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        if (u >= 0xFF01 && u <= 0xFF5E) // the full-width forms of ASCII: digits, signs, point, letters
            c = QChar(char16_t(u - 0xFF01 + 0x21));
        else if (u == 0x2212) // the minus sign some input methods give for "－"
            c = QChar(u'-');
        else if (u == 0x3000) // the full-width blank
            c = QChar(u' ');
    }
    return t;
}

std::optional<double> parseDecimal(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    const int n = t.size();
    if (t[i] == u'+' || t[i] == u'-')
        ++i;
    int digits = 0;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == u'.') {
        ++i;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        int expDigits = 0;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<double> parseNumber(const QString &text)
{
    return parseDecimal(normalizeTypedNumber(text));
}

std::optional<std::int16_t> parseInt16(const QString &text)
{
    const auto v = parseNumber(text);
    if (!v)
        return std::nullopt;
    return toInt16(*v);
}

QString shortestNumber(double value)
{
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) {
        // Plain decimal form for the magnitudes a file size can have.
        s = QString::number(value, 'f', 15);
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
    }
    return s;
}

} // namespace talmo
