// libFuzzer target for the picture loaders of today's photo formats: HEIC, HEIF and AVIF through
// libheif, PNG, WebP and TIFF through Qt's readers. Each input is a file (in memory, by its
// /proc name) taken the three ways the program takes a picture: its natural size (the sheet's
// first step), a thumbnail (its second) and the whole picture (the single view). The ctest runs
// give each input a few seconds: the decode budget must keep every file far inside that.
#include "platform/picture/heif_reader.h"
#include "platform/picture/picture.h"

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {
int file = -1;
QString path;
// The kinds this target is for; the older ones (JPEG, GIF, BMP, icons, WMF) have their own.
bool todaysKind(QByteArrayView head)
{
    return talmo::looksLikeHeif(head) || head.startsWith("\x89PNG\r\n\x1a\n")
           || (head.startsWith("RIFF") && head.size() >= 12 && head.sliced(8, 4) == QByteArrayView("WEBP"))
           || head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv); // Qt's image-format plugins
    file = memfd_create("picture", 0);
    path = QStringLiteral("/proc/self/fd/%1").arg(file);
    return file >= 0 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!todaysKind(QByteArrayView(data, qsizetype(std::min<size_t>(size, 64)))))
        return 0;
    if (ftruncate(file, 0) != 0 || pwrite(file, data, size, 0) != ssize_t(size))
        return 0;
    QString error;
    QSize pixels;
    if (!talmo::readPictureSize(path, 15, &pixels, nullptr, &error))
        return 0;
    talmo::loadThumbnail(path, QSize(64, 48), &error);
    talmo::loadPicture(path, &error);
    return 0;
}
