// The sheet read from the windows and shown again: whatever was edited in between, applying what
// was captured brings back the same windows and the same pixels, touching only what differs.
#include "test_editing.h"

#include "appearance/form4.h"
#include "sheet/sheet_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <functional>

using namespace talmo;
using namespace talmo::test;

namespace {
// Where two states part, for a failure that says more than "not equal".
QString firstDifference(const SheetState &a, const SheetState &b)
{
    // The comparison goes from coarse to fine: first the photo count, then each photo's heading,
    // then each whole photo, then the title, heading template and stacking. Anything else is
    // reported with a generic phrase.
    if (a.photos.size() != b.photos.size())
        return QStringLiteral("%1 photos against %2").arg(a.photos.size()).arg(b.photos.size());
    for (std::size_t i = 0; i < a.photos.size(); ++i) {
        const PhotoState &p = a.photos[i], &q = b.photos[i];
        // The headings are compared before the rest of the photo, so that a changed text is
        // reported by name. A missing heading is shown as "none".
        if (p.heading != q.heading)
            return QStringLiteral("heading of photo %1: %2 against %3")
                .arg(p.number)
                .arg(p.heading ? p.heading->text : QStringLiteral("none"))
                .arg(q.heading ? q.heading->text : QStringLiteral("none"));
        if (p != q)
            return QStringLiteral("photo %1 (%2,%3 %4x%5) against %6 (%7,%8 %9x%10)")
                .arg(p.number)
                .arg(p.left)
                .arg(p.top)
                .arg(p.width)
                .arg(p.height)
                .arg(q.number)
                .arg(q.left)
                .arg(q.top)
                .arg(q.width)
                .arg(q.height);
    }
    if (a.title != b.title)
        return QStringLiteral("title");
    if (a.headingTemplate != b.headingTemplate)
        return QStringLiteral("heading template");
    if (a.stacking != b.stacking)
        return QStringLiteral("stacking");
    // The result is empty only when the states are equal. So a difference in a field not checked
    // above still produces a non-empty message.
    return a == b ? QString() : QStringLiteral("the sheet's own values");
}

QImage sheetPixels(Form2 &f2)
{
    // Whatever the widget grabs becomes an image, so two grabs can be compared pixel for pixel.
    return f2.grab().toImage();
}

// A sheet of five photos with file-name headings, pattern 3, the title shown.
void buildSample(EditedSheet &s)
{
    s.f1.Combo2->setEditText(QStringLiteral("模様3"));
    // s.build(5, 1) is what gives the five photos with file-name headings. al11[1] then shows the
    // title.
    s.build(5, 1);
    s.f1.al11[1]->trigger();
}

void pickColour(EditedSheet &s, int swatch)
{
    // Labelx[swatch] is clicked in the window<Form4>() brought up by the preceding menu command.
    QTest::mouseClick(s.app->window<Form4>().Labelx[swatch], Qt::LeftButton);
}

using Edit = std::function<void(EditedSheet &)>;
} // namespace

// The declaration lets Edit travel through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Edit)

class TestSheetView : public QObject {
    Q_OBJECT
private slots:
    // Every edit the user can make is undone by applying what was captured before it.
    void applyUndoesAnEdit_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("photo moved by button") << Edit([](EditedSheet &s) {
            // Photo 2 goes one step with Command1 (右移動) and one with Command4 (下移動), so both
            // coordinates change.
            s.select(2);
            QTest::mouseClick(s.f1.Command1, Qt::LeftButton);
            QTest::mouseClick(s.f1.Command4, Qt::LeftButton);
        });
        QTest::newRow("photo raised over its neighbour") << Edit([](EditedSheet &s) {
            s.select(1);
            // Photo 1 is placed 300 twips left of photo 2's left edge, at photo 2's top. The two
            // then overlap, which brings their stacking order into play.
            moveTwips(s.f2.Imagex[1], s.at(s.f2.Imagex[2]).left - 300, s.at(s.f2.Imagex[2]).top);
        });
        QTest::newRow("photo removed") << Edit([](EditedSheet &s) {
            s.select(3);
            QTest::mouseClick(s.f1.Command6, Qt::LeftButton);
        });
        QTest::newRow("heading edited in place") << Edit([](EditedSheet &s) {
            s.f2.Labelx_DblClick(2);
            s.f2.Text1->setText(QStringLiteral("赤いバラ"));
            QTest::keyClick(s.f2.Text1, Qt::Key_Return);
        });
        QTest::newRow("headings hidden") << Edit([](EditedSheet &s) { s.f1.m11[6]->trigger(); });
        QTest::newRow("title edited and moved") << Edit([](EditedSheet &s) {
            s.f2.Label1_DblClick();
            s.f2.Text2->setText(QStringLiteral("夏の旅行"));
            QTest::keyClick(s.f2.Text2, Qt::Key_Return);
            QTest::mouseClick(s.f1.Command1, Qt::LeftButton);
        });
        QTest::newRow("sheet colour") << Edit([](EditedSheet &s) {
            s.f1.m72->trigger();
            pickColour(s, 20);
        });
        QTest::newRow("heading colour") << Edit([](EditedSheet &s) {
            s.f1.m121[0]->trigger();
            pickColour(s, 79);
        });
        QTest::newRow("frames and font size") << Edit([](EditedSheet &s) {
            s.f1.m131[1]->trigger();
            s.f1.m141[2]->trigger();
            s.f1.m711[0]->trigger();
        });
        QTest::newRow("whole sheet moved") << Edit([](EditedSheet &s) {
            // With Check3 set, Command4 (下移動) and then Command2 (左移動) move the whole sheet.
            s.f1.Check3->setChecked(true);
            QTest::mouseClick(s.f1.Command4, Qt::LeftButton);
            QTest::mouseClick(s.f1.Command2, Qt::LeftButton);
        });
        QTest::newRow("more photos built") << Edit([](EditedSheet &s) {
            s.f1.Combo2->setEditText(QStringLiteral("模様5"));
            // Three more photos are built with pattern 5, at 2400 by 1800.
            s.build(3, 5, QStringLiteral("2400"), QStringLiteral("1800"));
        });
        QTest::newRow("全消去") << Edit([](EditedSheet &s) { QTest::mouseClick(s.f1.Command9, Qt::LeftButton); });
    }
    void applyUndoesAnEdit()
    {
        QFETCH(Edit, edit);
        EditedSheet s;
        buildSample(s);
        const SheetState before = captureSheet(*s.app);
        const QImage pixels = sheetPixels(s.f2);
        edit(s);
        // The edit must really change the captured state; otherwise restoring it would prove
        // nothing.
        QVERIFY(captureSheet(*s.app) != before);
        // An empty result means every picture was found. The later test shows a missing file
        // coming back in this list.
        QVERIFY(applySheet(*s.app, before).isEmpty());
        const SheetState after = captureSheet(*s.app);
        QVERIFY2(after == before, qPrintable(firstDifference(after, before)));
        QVERIFY(sheetPixels(s.f2) == pixels);
        // Applying what the windows show already changes nothing, not even a thumbnail's bitmap.
        const qint64 bitmap = s.f2.Imagex[1]->picture().image().cacheKey();
        ImageBox *thumb = s.f2.Imagex[1];
        applySheet(*s.app, after);
        QCOMPARE(s.f2.Imagex[1], thumb);
        QCOMPARE(s.f2.Imagex[1]->picture().image().cacheKey(), bitmap);
    }

    // A state without thumbnails (as a sheet file gives it) is decoded again at the build's size;
    // a picture that is gone keeps its number, place and heading as an empty frame.
    void thumbnailsDecodedAndPicturesGone()
    {
        EditedSheet s;
        buildSample(s);
        s.select(2);
        QTest::mouseClick(s.f1.Command4, Qt::LeftButton);
        SheetState saved = captureSheet(*s.app);
        const QImage pixels = sheetPixels(s.f2);
        // The thumbnails are cleared to match a state read from a sheet file. applySheet then has
        // to decode every picture again.
        for (PhotoState &p : saved.photos)
            p.thumbnail = QImage();
        // Command9 (全消去) empties the sheet first, so applySheet rebuilds every photo from nothing.
        QTest::mouseClick(s.f1.Command9, Qt::LeftButton);
        QVERIFY(applySheet(*s.app, saved).isEmpty());
        QVERIFY2(captureSheet(*s.app) == saved, qPrintable(firstDifference(captureSheet(*s.app), saved)));
        QVERIFY(sheetPixels(s.f2) == pixels);

        // Photo 4's file is deleted. Applying the state must then report exactly that path and
        // still lay out the photo's frame and heading.
        const QString gone = saved.photo(4)->path;
        QVERIFY(QFile::remove(gone));
        QTest::mouseClick(s.f1.Command9, Qt::LeftButton);
        QCOMPARE(applySheet(*s.app, saved), QStringList{gone});
        const SheetState shown = captureSheet(*s.app);
        QVERIFY2(shown == saved, qPrintable(firstDifference(shown, saved)));
        QVERIFY(shown.photo(4)->thumbnail.isNull());
        ImageBox *frame = s.f2.Imagex[4];
        QVERIFY(frame->isVisible());
        // The empty frame keeps the width in twips recorded in the saved state.
        QCOMPARE(s.at(frame).width, float(saved.photo(4)->width));
        QVERIFY(!frame->picture().isNull()); // an empty box shows where the photo was
        QVERIFY(s.f2.Labelx[4]->isVisible());
    }
};

QTEST_MAIN(TestSheetView)
#include "test_sheet_view.moc"
