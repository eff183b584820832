// The sheet being made, as one object the windows, the sheet files, undo and crash recovery share.
// It holds the current SheetState and says when it changes.
#pragma once

#include "document/sheet_state.h"

#include <QObject>

namespace talmo {

class SheetDocument : public QObject {
    Q_OBJECT
public:
    explicit SheetDocument(QObject *parent = nullptr) : QObject(parent) {}

    const SheetState &state() const { return state_; }
    // Takes the new state; emits changed() when it differs from the one held (thumbnails aside).
    void setState(SheetState state);

    // The sheet file the user opened or saved last; empty for a sheet never saved.
    const QString &fileName() const { return fileName_; }
    void setFileName(const QString &path);

signals:
    void changed();
    void fileNameChanged(const QString &path);

private:
    SheetState state_;
    QString fileName_;
};

} // namespace talmo
