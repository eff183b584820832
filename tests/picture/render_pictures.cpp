// Developer tool: renders pictures (WMF or bitmaps) to PNG files for looking at them.
// Usage: render_pictures OUTDIR [--width N] FILE...
#include "platform/picture/picture.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

// Renders each picture named on the command line onto a white RGB32 image and saves it as
// OUTDIR/<complete base name>.png, returning 2 when fewer than two arguments are given. A "--width
// N" applies only to the files after it and keeps the aspect ratio, with a height of at least 1:
// 320 on a 640x480 picture gives 320x240. A file that fails to load prints its error and is
// skipped without stopping the run. The printed line gives the natural pixel and HIMETRIC sizes,
// not the scaled size that was saved.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: render_pictures OUTDIR [--width N] FILE...\n");
        return 2;
    }
    const QString out = args[0];
    int width = 0;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--width") && i + 1 < args.size()) {
            width = args[++i].toInt();
            continue;
        }
        QString error;
        const talmo::Picture picture = talmo::loadPicture(args[i], &error);
        if (picture.isNull()) {
            std::printf("%s: %s\n", qPrintable(args[i]), qPrintable(error));
            continue;
        }
        QSize size = picture.pixelSize(15);
        if (width > 0)
            size = QSize(width, std::max(1, width * size.height() / std::max(1, size.width())));
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        picture.draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        const QString name = out + QLatin1Char('/') + QFileInfo(args[i]).completeBaseName() + ".png";
        image.save(name);
        const QSizeF h = picture.naturalHimetric(15);
        std::printf("%s: %dx%d px, %.0fx%.0f HIMETRIC\n", qPrintable(args[i]), picture.pixelSize(15).width(),
                    picture.pixelSize(15).height(), h.width(), h.height());
    }
    return 0;
}
