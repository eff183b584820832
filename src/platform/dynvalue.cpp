/*
 * Converts a DynValue by checking which alternative its variant holds.
 */
#include "platform/dynvalue.h"

#include "platform/vbmath.h"

namespace talmo {

QString DynValue::toText() const
{
    if (const auto *s = std::get_if<QString>(&v_))
        return *s;
    if (const auto *d = std::get_if<double>(&v_))
        return shortestNumber(*d);
    // The empty value gives empty text.
    return QString();
}

bool DynValue::toNumber(double *out) const
{
    if (const auto *d = std::get_if<double>(&v_)) {
        *out = *d;
        return true;
    }
    if (const auto *s = std::get_if<QString>(&v_)) {
        const auto v = parseNumber(*s);
        // Text that parseNumber rejects fails and leaves out unchanged.
        if (!v)
            return false;
        *out = *v;
        return true;
    }
    *out = 0;
    return true;
}

} // namespace talmo
