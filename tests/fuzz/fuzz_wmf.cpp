// libFuzzer target for the WMF player: load (walk, bounds, dry play) and, when accepted, play at
// a small size and a stretched one.
#include "platform/wmf/metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);  // fonts for the text records
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    auto mf = talmo::wmf::Metafile::load(bytes, &error);
    if (!mf) return 0;
    for (const QSize s : {QSize(32, 24), QSize(97, 13)}) {
        QImage image(s, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        mf->play(painter, QRectF(QPointF(0, 0), QSizeF(s)));
    }
    return 0;
}
