// libFuzzer target for the WMF player: load (walk, bounds, the budgeted check) and, when
// accepted, play at the sizes the program draws: tiny and odd ones, a sheet thumbnail
// (320 x 240) and a full screen (1024 x 768). The ctest run gives each input a few seconds:
// the work budget must keep every accepted file far inside that.
#include "platform/wmf/metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv); // fonts for the text records
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    auto mf = talmo::wmf::Metafile::load(bytes, &error);
    if (!mf)
        return 0;
    for (const QSize s : {QSize(32, 24), QSize(97, 13), QSize(320, 240), QSize(1024, 768)}) {
        QImage image(s, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        mf->play(painter, QRectF(QPointF(0, 0), QSizeF(s)));
    }
    return 0;
}
