// The shared module: the program's globals and its shared procedures.
#pragma once

#include "platform/dynvalue.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>

class QWidget;

namespace talmo {

class App;
enum class MoveDirection;

class Module1 {
public:
    explicit Module1(App &app) : app_(app) {}

    // Globals, in declaration order.
    std::int16_t savecancel = 0;
    std::int16_t jpgquality = 0;
    std::int16_t titlesel = 0;
    DynValue viewwidth;
    DynValue viewheight;
    DynValue moyofile;
    std::array<QString, 1001> filelist;
    // Beside filelist, what the build knew of each image number: the picture's natural size in
    // twips and the heading kind its heading was made with (labelno then).
    std::array<QSizeF, 1001> naturalsize;
    std::array<std::int16_t, 1001> headingkind{};
    DynValue cutx0, cuty0;
    DynValue cutx1, cuty1;
    std::int16_t topmargin = 0;
    std::int16_t hgap = 0;
    std::int16_t vgap = 0;
    std::int16_t midasiy = 0;
    std::int16_t midasix = 0;
    // The label parts of the settings file's five items, kept as the file's bytes: they are only
    // written back, and bytes that cp932 text can't carry both ways must come back unchanged.
    QByteArray inilabel1, inilabel2, inilabel3, inilabel4, inilabel5;
    QString viewfolder;
    QString savefolder;
    std::int16_t foldermode = 0;

    // Shared procedures.
    // In display mode a chosen folder that can't be read is refused with a message, leaving
    // Label4 and the lists as they were.
    void getfolder();
    QString browsefolder(const QString &prompt = QString());
    // Writes bsize01.INI from the values in use, back where start-up read it or into the user's
    // configuration folder. False (after telling the
    // user) when the file could not be written; the old file then stays as it was.
    bool writeini();
    // One step of the album title (300 twips with 高速移動 checked, else 80).
    void moveright(QWidget *control);
    void moveleft(QWidget *control);
    void moveup(QWidget *control);
    void movedown(QWidget *control);

private:
    void moveTitleStep(QWidget *control, MoveDirection direction);
    App &app_;
};

} // namespace talmo
