/*
 * Decodes each photo at the pixels it prints, never more than its own, and keeps that decode as a
 * JPEG in one nameless spill file so that drawing a page need not read the photo again. decoder()
 * gives the build a decode whose single read yields both the thumbnail and, through keep(), the
 * printed picture. photo() later finds that picture by offset and length, or decodes afresh. The
 * mutex guards the file position, end_ and the index, since page drawing calls photo() from
 * several threads at once.
 */
#include "cli/print_photos.h"

#include "platform/twips.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <cmath>

namespace talmo::cli {

namespace {
// Kept photos are coded once more before the PDF codes them: fine enough to show no loss.
constexpr int kKeptQuality = 95;
} // namespace

QImage printedPhoto(const QString &file, const QSize &onPage, QString *error)
{
    QSize want = onPage.expandedTo(QSize(1, 1));
    QSize natural;
    QSizeF twips;
    // A picture narrower than its place is decoded at its own width, the height cut in the same
    // ratio: 2000x1500 wanted from 1000 wide gives 1000x750.
    if (readPictureSize(file, twipsPerPixelX(), &natural, &twips) && natural.width() < want.width())
        want = QSize(natural.width(),
                     std::max(1, int(std::lround(double(want.height()) * natural.width() / want.width()))));
    return loadThumbnail(file, want, error);
}

PrintPhotos::PrintPhotos(const QString &folder, double scale)
    : folder_(folder), scale_(scale), spill_(QDir(folder).filePath(QStringLiteral(".talmo-photos-XXXXXX")))
{
}

bool PrintPhotos::open()
{
    // Open and nameless at once: the system takes the file back when the process ends, however.
    open_ = spill_.open() && QFile::remove(spill_.fileName());
    return open_;
}

ThumbnailDecoder PrintPhotos::decoder()
{
    return [this](const QString &path, const QSize &size, QString *error) {
        // Sheet pixels to page pixels: a 300x200 thumbnail at scale 2.5 prints at 750x500.
        const QSize onPage(int(std::lround(size.width() * scale_)), int(std::lround(size.height() * scale_)));
        const QImage printed = printedPhoto(path, onPage, error);
        if (printed.isNull())
            return QImage();
        keep(path, printed);
        return printed.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
}

bool PrintPhotos::keep(const QString &file, const QImage &printed)
{
    if (!open_)
        return false;
    QByteArray coded;
    QBuffer buffer(&coded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kKeptQuality);
    if (!writer.write(printed))
        return false;
    QMutexLocker lock(&mutex_);
    // Seeks each time because photo() moves the position; a failed write leaves end_ and the index
    // as they were, so that photo is decoded again.
    if (!spill_.seek(end_) || spill_.write(coded) != coded.size())
        return false;
    kept_.insert(file, {end_, coded.size()});
    end_ += coded.size();
    return true;
}

QImage PrintPhotos::photo(const QString &file, const QSize &onPage)
{
    QByteArray coded;
    {
        QMutexLocker lock(&mutex_);
        const auto it = kept_.constFind(file);
        if (it != kept_.constEnd() && spill_.seek(it->first))
            coded = spill_.read(it->second);
    }
    QImage kept = coded.isEmpty() ? QImage() : QImage::fromData(coded, "JPEG");
    // Nothing kept, or a kept JPEG that won't decode, falls back to reading the file now.
    return kept.isNull() ? printedPhoto(file, onPage) : kept;
}

} // namespace talmo::cli
