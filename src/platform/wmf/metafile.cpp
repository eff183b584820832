// Header and record walk of a metafile, its natural size, and the check by a dry play.
#include "metafile.h"

#include "bytes.h"
#include "dry_device.h"
#include "platform/picture/messages.h"
#include "player.h"
#include "records.h"

#include <cmath>

namespace talmo::wmf {

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr qsizetype kPlaceableBytes = 22;
constexpr qsizetype kHeaderBytes = 18;

bool plausibleHeader(const Bytes &b, qsizetype at)
{
    const quint16 type = b.u16(at), headerWords = b.u16(at + 2), version = b.u16(at + 4);
    return !b.overrun() && (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

QString broken(const QString &what)
{
    return QStringLiteral("WMFファイルが壊れています（%1）。").arg(what);
}

} // namespace

bool Metafile::looksLikeWmf(const QByteArray &head)
{
    const Bytes b(reinterpret_cast<const uchar *>(head.constData()), head.size());
    if (b.u32(0) == kPlaceableKey && !b.overrun())
        return true;
    return plausibleHeader(b, 0);
}

std::shared_ptr<const Metafile> Metafile::load(const QByteArray &bytes, QString *error)
{
    DecodeBudget budget;
    return load(bytes, error, budget);
}

std::shared_ptr<const Metafile> Metafile::load(const QByteArray &bytes, QString *error, DecodeBudget &budget)
{
    auto mf = parse(bytes, error, budget);
    if (!mf)
        return mf;
    // The check: a play at the frame's own size through every bound and the work budget,
    // drawing nothing.
    DryDevice device(mf->frame_.size().toSize().expandedTo(QSize(1, 1)));
    QPainter painter(&device);
    Player player(*mf, painter, mf->frame_, mf->frame_, budget, Player::Mode::Check);
    if (!player.run(error))
        return nullptr;
    return mf;
}

std::shared_ptr<const Metafile> Metafile::parse(const QByteArray &bytes, QString *error, DecodeBudget &budget)
{
    auto refuse = [&](const QString &reason) {
        if (error)
            *error = reason;
        return std::shared_ptr<const Metafile>();
    };
    if (bytes.size() > kMaxFileBytes)
        return refuse(msg::tooLarge());
    const Bytes b(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());

    auto mf = std::make_shared<Metafile>();
    mf->bytes_ = bytes;
    qsizetype at = 0;
    QRectF bbox;
    int unitsPerInch = 0;
    if (b.u32(0) == kPlaceableKey && !b.overrun()) {
        // Key, handle, left, top, right, bottom, units per inch, reserved, checksum. The
        // checksum is not trusted: good files carry wrong ones.
        if (!b.has(0, kPlaceableBytes))
            return refuse(broken(QStringLiteral("ヘッダーが途中で切れています")));
        mf->placeable_ = true;
        const double left = b.i16(6), top = b.i16(8), right = b.i16(10), bottom = b.i16(12);
        bbox = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
        unitsPerInch = b.u16(14);
        if (unitsPerInch == 0)
            return refuse(broken(QStringLiteral("1インチあたりの単位が0です")));
        if (bbox.width() <= 0 || bbox.height() <= 0)
            return refuse(broken(QStringLiteral("画像の大きさが0です")));
        at = kPlaceableBytes;
    }
    if (!b.has(at, kHeaderBytes))
        return refuse(broken(QStringLiteral("ヘッダーが途中で切れています")));
    if (!plausibleHeader(b, at)) {
        return refuse(mf->placeable_ ? broken(QStringLiteral("ヘッダーが正しくありません")) : msg::notPicture());
    }
    mf->objectCount_ = b.u16(at + 10);
    at += kHeaderBytes;

    // Records: size in 16-bit words including the 6-byte head, then the function number. The
    // header's own total size is not trusted either; the bytes that are there are.
    while (at < b.size()) {
        if (!b.has(at, 6))
            break; // a few stray bytes at the end
        const quint32 words = b.u32(at);
        const quint16 function = b.u16(at + 4);
        if (words < 3)
            return refuse(broken(QStringLiteral("記録の長さが短すぎます")));
        if (quint64(words) * 2 > quint64(b.size() - at))
            return refuse(broken(QStringLiteral("記録の長さがファイルの終わりを越えています")));
        if (qsizetype(mf->records_.size()) >= kMaxRecords)
            return refuse(msg::tooComplex());
        mf->records_.push_back({function, at + 6, qsizetype(words) * 2 - 6, words});
        at += qsizetype(words) * 2;
        if (function == fn::Eof)
            break;
    }
    if (mf->records_.empty() || mf->records_.back().function != fn::Eof)
        return refuse(broken(QStringLiteral("ファイルが途中で切れています")));

    // Natural size. Placeable: the bounding box in its units per inch. Plain: the viewport or
    // window the file sets up, taken as screen pixels at 96 dpi and kept to a sensible size;
    // without either, the bounds of what it draws.
    QRectF window, viewport;
    bool hasWindowOrg = false, hasViewportOrg = false;
    for (const Record &r : mf->records_) {
        const Bytes p(b.data() + r.params, r.size);
        const QPointF v(p.i16(2), p.i16(0));
        if (p.overrun())
            continue;
        if (r.function == fn::SetWindowOrg && !hasWindowOrg)
            window.moveTopLeft(v), hasWindowOrg = true;
        if (r.function == fn::SetWindowExt && window.size().isNull())
            window.setSize(QSizeF(v.x(), v.y()));
        if (r.function == fn::SetViewportOrg && !hasViewportOrg)
            viewport.moveTopLeft(v), hasViewportOrg = true;
        if (r.function == fn::SetViewportExt && viewport.size().isNull())
            viewport.setSize(QSizeF(v.x(), v.y()));
    }
    QSizeF pixels; // plain metafiles: natural size in 96-dpi pixels
    if (mf->placeable_) {
        mf->frame_ = bbox;
        mf->himetric_ = QSizeF(bbox.width() * 2540.0 / unitsPerInch, bbox.height() * 2540.0 / unitsPerInch);
    } else if (!viewport.size().isNull() && viewport.width() != 0 && viewport.height() != 0) {
        mf->frame_ = viewport.normalized();
        pixels = mf->frame_.size();
    } else if (window.width() != 0 && window.height() != 0) {
        mf->frame_ = window.normalized();
        pixels = mf->frame_.size();
    }

    // Without a window, a first play without drawing finds what the file draws where; that
    // becomes its frame.
    if (mf->frame_.isEmpty()) {
        DryDevice device(QSize(1, 1));
        QPainter painter(&device);
        QString reason;
        const QRectF unit(0, 0, 1, 1);
        Player player(*mf, painter, unit, unit, budget, Player::Mode::Measure);
        if (!player.run(&reason))
            return refuse(reason);
        const QRect drawn = player.drawnBounds().toAlignedRect();
        if (drawn.isEmpty())
            return refuse(QStringLiteral("WMFファイルに絵がありません。"));
        mf->frame_ = QRectF(drawn);
        pixels = mf->frame_.size();
    }
    if (!mf->placeable_) {
        const double longer = std::max(pixels.width(), pixels.height());
        if (longer > kMaxPlainPixels)
            pixels *= kMaxPlainPixels / longer;
        mf->himetric_ = pixels * (2540.0 / 96.0);
    }
    return mf;
}

void Metafile::play(QPainter &painter, const QRectF &target) const
{
    DecodeBudget budget;
    play(painter, target, budget);
}

void Metafile::play(QPainter &painter, const QRectF &target, DecodeBudget &budget) const
{
    Player player(*this, painter, frame_, target, budget);
    player.run(nullptr); // a play that runs out of memory, work or time stops where it is
}

bool Metafile::playChecking(QPainter &painter, const QRectF &target, DecodeBudget &budget, QString *error) const
{
    Player player(*this, painter, frame_, target, budget, Player::Mode::DrawAndCheck);
    return player.run(error);
}

} // namespace talmo::wmf
