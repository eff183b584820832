// libFuzzer target for the sheet file reader: any bytes are read without fault; what the reader
// accepts keeps the promises a window relies on (at most 1000 photos, numbers rising from 1,
// maxid at least the last number, every photo with an absolute path); and written again, it
// reads back to the same sheet and the same bytes.
#include "document/sheet_file.h"

#include <QDir>
#include <cstdint>
#include <cstdlib>

namespace {
// Not a real folder: relative paths are resolved from it and found nowhere, or found where they
// lead out of it.
const QString kSheetPath = QStringLiteral("/nonexistent-talmo-fuzz/sheets/sheet.talmo");

void require(bool condition)
{
    if (!condition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    talmo::SheetState state;
    QString error;
    if (!talmo::readSheetBytes(bytes, kSheetPath, &state, &error)) {
        require(!error.isEmpty() && state == talmo::SheetState());
        return 0;
    }
    require(state.photos.size() <= std::size_t(talmo::kSheetFileMaxPhotos));
    int last = 0;
    for (const talmo::PhotoState &p : state.photos) {
        require(p.number > last && QDir::isAbsolutePath(p.path));
        last = p.number;
    }
    require(state.maxid >= last && state.maxid <= 1000);

    const QByteArray written = talmo::sheetFileBytes(state, kSheetPath);
    talmo::SheetState back;
    require(talmo::readSheetBytes(written, kSheetPath, &back, &error));
    require(back == state);
    require(talmo::sheetFileBytes(back, kSheetPath) == written);
    return 0;
}
