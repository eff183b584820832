// libFuzzer target for the picture loaders of today's photo formats: HEIC, HEIF and AVIF through
// libheif, PNG, WebP and TIFF through Qt's readers. Each input is a file (in memory, by its
// /proc name) taken the three ways the program takes a picture: its natural size (the sheet's
// first step), a thumbnail (its second) and the whole picture (the single view). The ctest runs
// give each input a few seconds: the decode budget must keep every file far inside that.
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
