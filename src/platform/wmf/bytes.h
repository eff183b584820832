// Little-endian reads over a byte range that never leave it: a read past the end gives 0 and
// marks the view as overrun, so a record handler can read first and check once.
#pragma once

#include <QtGlobal>

namespace talmo::wmf {

class Bytes {
public:
    Bytes() = default;
    Bytes(const uchar *data, qsizetype size) : p_(data), n_(size < 0 ? 0 : size) {}

    qsizetype size() const { return n_; }
    const uchar *data() const { return p_; }
    bool overrun() const { return overrun_; }
    bool has(qsizetype offset, qsizetype count) const
    {
        return offset >= 0 && count >= 0 && offset <= n_ && count <= n_ - offset;
    }

    quint8 u8(qsizetype at) const
    {
        if (!has(at, 1))
            return fail();
        return p_[at];
    }
    quint16 u16(qsizetype at) const
    {
        if (!has(at, 2))
            return fail();
        return quint16(p_[at] | (p_[at + 1] << 8));
    }
    qint16 i16(qsizetype at) const { return qint16(u16(at)); }
    quint32 u32(qsizetype at) const
    {
        if (!has(at, 4))
            return fail();
        return quint32(p_[at]) | (quint32(p_[at + 1]) << 8) | (quint32(p_[at + 2]) << 16) | (quint32(p_[at + 3]) << 24);
    }
    qint32 i32(qsizetype at) const { return qint32(u32(at)); }

    // The bytes from offset to the end (empty when offset is past it).
    Bytes from(qsizetype offset) const
    {
        if (offset < 0 || offset > n_)
            return Bytes();
        return Bytes(p_ + offset, n_ - offset);
    }

private:
    quint8 fail() const
    {
        overrun_ = true;
        return 0;
    }
    const uchar *p_ = nullptr;
    qsizetype n_ = 0;
    mutable bool overrun_ = false;
};

} // namespace talmo::wmf
