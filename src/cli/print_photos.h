// The photos of the PDF pages, each decoded once. While the build makes a photo's thumbnail, the
// same decode gives the photo at the size it prints; that picture waits as a JPEG in an unnamed
// file beside the output until its page is drawn. Memory holds only the index, and nothing is
// left on disk whatever ends the command.
#pragma once

#include "platform/picture/picture.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QTemporaryFile>
#include <utility>

namespace talmo::cli {

// The photo at file decoded at the pixels its place on the page has (no more than the picture's
// own). Null, with *error set, when the file can't be read.
QImage printedPhoto(const QString &file, const QSize &onPage, QString *error = nullptr);

class PrintPhotos {
public:
    // folder: where the unnamed file goes; scale: page pixels per sheet pixel.
    PrintPhotos(const QString &folder, double scale);
    // False when the file can't be made: the photos are then decoded again as pages are drawn.
    bool open();
    // The build's decode (Form1::thumbnailDecoder): the thumbnail, with the printed photo kept.
    ThumbnailDecoder decoder();
    // The photo at file as it prints at onPage pixels: the one kept, or decoded now.
    QImage photo(const QString &file, const QSize &onPage);

private:
    bool keep(const QString &file, const QImage &printed);

    QString folder_;
    double scale_;
    QTemporaryFile spill_;
    bool open_ = false;
    qint64 end_ = 0;
    QMutex mutex_;
    QHash<QString, std::pair<qint64, qint64>> kept_; // file -> offset and length in spill_
};

} // namespace talmo::cli
