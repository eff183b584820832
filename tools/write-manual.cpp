// Writes the manual page talmo.1, made from the command line's own table of options.
// Usage: talmo_manual OUTPUT_FILE
#include "cli/options.h"

#include <QSaveFile>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: talmo_manual OUTPUT_FILE\n", stderr);
        return 2;
    }
    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    const QByteArray page = talmo::cli::manualPage().toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(page) != page.size() || !out.commit()) {
        std::fprintf(stderr, "talmo_manual: %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
