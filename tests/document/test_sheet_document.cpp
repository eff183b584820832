// The document announces a change of the sheet, and only a change: a state equal but for its
// thumbnails is taken silently (undo and the recovery file follow changed()).
#include "document/sheet_document.h"
#include "sheet_samples.h"

#include <QSignalSpy>
#include <QTest>

using namespace talmo;
using namespace talmo::test;

class TestSheetDocument : public QObject {
    Q_OBJECT
private slots:
    void changedOnlyWhenTheSheetDiffers()
    {
        SheetDocument document;
        // The spy is attached before the first setState, so the count of 0 means a new document
        // already holds a state equal to a default SheetState.
        QSignalSpy changed(&document, &SheetDocument::changed);
        document.setState(SheetState());
        QCOMPARE(changed.count(), 0);

        SheetState sheet = sheetOfPhotos(3, QStringLiteral("/p"));
        document.setState(sheet);
        QCOMPARE(changed.count(), 1);
        QVERIFY(document.state() == sheet);

        sheet.photos[1].thumbnail = QImage(8, 6, QImage::Format_RGB32);
        document.setState(sheet);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(document.state().photos[1].thumbnail.size(), QSize(8, 6));

        // Half a twip is enough. A fractional move of a heading is a change and is announced.
        sheet.photos[1].heading->left += 0.5;
        document.setState(sheet);
        QCOMPARE(changed.count(), 2);
    }

    void fileNameAnnouncedOnce()
    {
        SheetDocument document;
        QSignalSpy named(&document, &SheetDocument::fileNameChanged);
        // The same name is set twice, and only the first call emits, with the name as its
        // argument.
        document.setFileName(QStringLiteral("/home/user/秋.talmo"));
        document.setFileName(QStringLiteral("/home/user/秋.talmo"));
        QCOMPARE(named.count(), 1);
        QCOMPARE(named[0][0].toString(), QStringLiteral("/home/user/秋.talmo"));
        QCOMPARE(document.fileName(), QStringLiteral("/home/user/秋.talmo"));
    }
};

QTEST_GUILESS_MAIN(TestSheetDocument)
#include "test_sheet_document.moc"
