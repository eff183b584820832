// Holds the X clipboard as a file manager does after "copy": one file, as text/uri-list, until
// another program takes the clipboard or this one is ended.
//   clipboard_owner FILE
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: clipboard_owner FILE\n");
        return 2;
    }
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromLocal8Bit(argv[1]))});
    QGuiApplication::clipboard()->setMimeData(data);
    std::puts("owned");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
