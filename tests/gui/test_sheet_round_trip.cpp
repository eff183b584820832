// A sheet of real pictures edited by a long random run of the user's commands (fixed seed), saved
// as a sheet file and written by the command line in a process of its own: the same pixels as
// the window's own sheet surface.
#include "test_editing.h"

#include "appearance/form4.h"
#include "document/sheet_file.h"
#include "output/sheet_capture.h"
#include "sheet/sheet_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <functional>

using namespace talmo;
using namespace talmo::test;

namespace {
const char *const kPictures[] = {"jpeg/good/pillow-hopper.jpg", "jpeg/good/mate-LadyBird.jpg",
                                 "jpeg/good/ljt-testorig.jpg",  "jpeg/good/pillow-hopper_orientation_6.jpg",
                                 "bmp/good/bmpsuite-pal8.bmp",  "bmp/good/bmpsuite-pal4rle.bmp",
                                 "gif/good/giflib-fire.gif",    "gif/good/dotnet-nature24bits87.gif"};

struct Run {
    EditedSheet &s;
    QRandomGenerator rng;
    QStringList log;

    // rng.bounded(from, to + 1) draws from the half-open range [from, to + 1), so both ends can
    // come up; pick(0, 3) gives 0, 1, 2 or 3.
    int pick(int from, int to) { return int(rng.bounded(from, to + 1)); }
    // A photo still on the sheet.
    int photo()
    {
        // The first index is dropped because it belongs to the template, and one of the rest is
        // drawn. At least one other index must remain, or pick(0, -1) has no range to draw from.
        // The "photo removed" command never removes the photo numbered f1.maxid, which keeps that
        // number in the list.
        std::vector<int> numbers = s.f2.Imagex.indices();
        numbers.erase(numbers.begin()); // the template
        return numbers[std::size_t(pick(0, int(numbers.size()) - 1))];
    }
    QPushButton *moveButton()
    {
        // Which of the four buttons is pressed is drawn at random. Whatever is selected, or the
        // whole sheet when Check3 is set, then moves in that button's direction.
        QPushButton *const buttons[] = {s.f1.Command1, s.f1.Command2, s.f1.Command3, s.f1.Command4};
        return buttons[pick(0, 3)];
    }
    // Labelx is indexed 0..79 here, so any of the 80 swatches can be chosen. The click lands in
    // the window<Form4>() that the preceding menu command brought up.
    void pickColour() { QTest::mouseClick(s.app->window<Form4>().Labelx[pick(0, 79)], Qt::LeftButton); }
};

struct Command {
    const char *name;
    std::function<void(Run &)> act;
};

const std::vector<Command> &commands()
{
    // The table is built once and kept in the same order, so a given seed always maps to the same
    // sequence of commands. The table's size is the upper bound for the index drawn in the test
    // loop.
    static const std::vector<Command> table{
        {"photo moved by button",
         [](Run &r) {
             // Check3 is cleared so that the button presses move the selected photo rather than
             // the whole sheet. Check1 is set at random, so that both of its settings are
             // exercised.
             r.s.f1.Check3->setChecked(false);
             r.s.f1.Check1->setChecked(r.pick(0, 1) == 1);
             r.s.select(r.photo());
             for (int i = r.pick(1, 4); i > 0; --i)
                 QTest::mouseClick(r.moveButton(), Qt::LeftButton);
         }},
        {"sheet moved by button",
         [](Run &r) {
             r.s.f1.Check3->setChecked(true);
             // titlesel is reset to 0 before the sheet is moved, whatever an earlier command left
             // in it.
             r.s.app->module1().titlesel = 0;
             QTest::mouseClick(r.moveButton(), Qt::LeftButton);
             // Check3 is cleared again because "title edited and moved" presses a move button
             // without setting it. A leftover check would turn that press into a move of the whole
             // sheet.
             r.s.f1.Check3->setChecked(false);
         }},
        {"sheet dragged",
         [](Run &r) {
             Pointer pointer(&r.s.f2);
             const int n = r.photo();
             // The press and the first move stay inside the photo, at (30, 30) and then (330,
             // 330). The drop on Picture1 is at a multiple of 15 in each axis: 0..900 across and
             // 0..600 down.
             pointer.press(r.s.f2.Imagex[n], 30, 30);
             pointer.move(r.s.f2.Imagex[n], 330, 330);
             const double x = r.pick(0, 60) * 15, y = r.pick(0, 40) * 15;
             pointer.move(r.s.f2.Picture1, x, y);
             pointer.release(r.s.f2.Picture1, x, y);
         }},
        {"photo removed",
         [](Run &r) {
             const int n = r.photo();
             // The photo numbered maxid is left in place, which keeps photo() from ever running
             // out of numbers.
             if (n == r.s.f1.maxid)
                 return;
             r.s.select(n);
             QTest::mouseClick(r.s.f1.Command6, Qt::LeftButton);
         }},
        {"heading edited",
         [](Run &r) {
             const int n = r.photo();
             // Photos without a heading label are skipped, since there is nothing to double-click.
             if (!r.s.f2.Labelx[n])
                 return;
             // The double-click opens Text1 for editing, and Return commits the new text. The
             // number added to the text makes successive edits differ.
             r.s.f2.Labelx_DblClick(n);
             r.s.f2.Text1->setText(QStringLiteral("見出し %1").arg(r.pick(1, 999)));
             QTest::keyClick(r.s.f2.Text1, Qt::Key_Return);
         }},
        {"headings hidden or shown", [](Run &r) { (r.pick(0, 1) ? r.s.f1.m11[6] : r.s.f1.m11x)->trigger(); }},
        {"title edited and moved",
         [](Run &r) {
             r.s.f2.Label1_DblClick();
             r.s.f2.Text2->setText(QStringLiteral("アルバム %1").arg(r.pick(1, 99)));
             QTest::keyClick(r.s.f2.Text2, Qt::Key_Return);
             QTest::mouseClick(r.moveButton(), Qt::LeftButton);
         }},
        {"title shown or hidden", [](Run &r) { r.s.f1.al11[r.pick(0, 1)]->trigger(); }},
        {"sheet colour",
         [](Run &r) {
             r.s.f1.m72->trigger();
             r.pickColour();
         }},
        {"heading colour",
         [](Run &r) {
             r.s.f1.m121[0]->trigger();
             r.pickColour();
         }},
        {"heading background off", [](Run &r) { r.s.f1.m121[1]->trigger(); }},
        {"heading frames", [](Run &r) { r.s.f1.m131[r.pick(0, 1)]->trigger(); }},
        {"photo frames", [](Run &r) { r.s.f1.m711[r.pick(0, 1)]->trigger(); }},
        {"heading font size", [](Run &r) { r.s.f1.m141[r.pick(0, 2)]->trigger(); }},
        {"another photo built",
         [](Run &r) {
             // A heading choice from m11[0..5] and a pattern from 模様1 to 模様21 are set before one
             // more picture is built. Only the file name is passed, because the test copied every
             // picture into s.folder under its bare name.
             r.s.f1.m11[r.pick(0, 5)]->trigger();
             r.s.f1.Combo2->setEditText(QStringLiteral("模様%1").arg(r.pick(1, 21)));
             buildFilesAndWait(r.s.f1, r.s.folder, {QFileInfo(kPictures[r.pick(0, 7)]).fileName()});
         }},
    };
    return table;
}
} // namespace

class TestSheetRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void randomEditsSurviveTheSheetFile()
    {
        EditedSheet s;
        // Every corpus picture is copied into the sheet's folder under its bare file name.
        // buildFilesAndWait and the "another photo built" command both refer to the pictures by
        // those names.
        QDir().mkpath(s.folder);
        QStringList names;
        for (const char *picture : kPictures) {
            names << QFileInfo(picture).fileName();
            QVERIFY(QFile::copy(corpus(picture), QDir(s.folder).filePath(names.back())));
        }
        // The sheet starts with pattern 7 and the heading choice m11[1]. Text1 and Text2 are set
        // to 2400 and 1800, the values the view test passes as the build's size.
        s.f1.Combo2->setEditText(QStringLiteral("模様7"));
        s.f1.m11[1]->trigger();
        s.f1.Text1->setText(QStringLiteral("2400"));
        s.f1.Text2->setText(QStringLiteral("1800"));
        buildFilesAndWait(s.f1, s.folder, names);
        s.f1.al11[1]->trigger();
        // One photo is built for each of the eight entries in kPictures, so maxid reaches 8.
        QCOMPARE(int(s.f1.maxid), 8);

        // The seed is fixed, so every run performs the same 60 commands. The log keeps their names
        // in order, for the failure messages.
        Run run{s, QRandomGenerator(20261214), {}};
        for (int step = 0; step < 60; ++step) {
            const Command &c = commands()[std::size_t(run.pick(0, int(commands().size()) - 1))];
            run.log << QString::fromLatin1(c.name);
            c.act(run);
        }
        // No command may have raised a message dialog on the way.
        QVERIFY(s.dialogs.messages.empty());
        const QString why = run.log.join(QStringLiteral(", "));

        const QString file = s.box.path(QStringLiteral("round.talmo"));
        // The scripted dialogs answer the save prompt with this path. The file is then read back
        // and must equal what the windows hold right now.
        s.dialogs.files = {file};
        s.f1.sheetsave1->trigger();
        SheetState saved;
        QVERIFY(readSheetFile(file, &saved, nullptr));
        QVERIFY2(saved == captureSheet(*s.app), qPrintable(why));

        const QString bmp = s.box.path(QStringLiteral("round.bmp"));
        QProcess talmo;
        // The program is run as a separate process on the saved sheet. It is given two minutes to
        // finish, and on a non-zero exit its stderr becomes the failure text.
        talmo.start(QStringLiteral(TALMO_BIN_DIR "/talmo"), {"--sheet", file, "--output", bmp});
        QVERIFY(talmo.waitForFinished(120000));
        QVERIFY2(talmo.exitCode() == 0, talmo.readAllStandardError().constData());
        // Both images are converted to RGB32, so that the BMP's stored format does not affect the
        // comparison. The sizes are compared first, so that a size mismatch is reported as such.
        const QImage window =
            renderArea(sheetSurface(s.f2), sheetSurfaceArea(s.f2)).convertToFormat(QImage::Format_RGB32);
        const QImage written = QImage(bmp).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(written.size(), window.size());
        QVERIFY2(written == window, qPrintable(why));
    }
};

QTEST_MAIN(TestSheetRoundTrip)
#include "test_sheet_round_trip.moc"
