#include "document/sheet_document.h"

#include <utility>

namespace talmo {

void SheetDocument::setState(SheetState state)
{
    const bool differs = state != state_;
    // Taken even when equal: the thumbnails may be newer.
    state_ = std::move(state);
    if (differs)
        emit changed();
}

void SheetDocument::setFileName(const QString &path)
{
    if (path == fileName_)
        return;
    fileName_ = path;
    emit fileNameChanged(fileName_);
}

} // namespace talmo
