// The ファイル menu's sheet files: 組写真を保存... writes the sheet as the windows hold it,
// 組写真を開く... shows it again; bad files, a full disk and pictures gone since.
#include "small_disk.h"
#include "test_editing.h"

#include "document/sheet_file.h"
#include "sheet/sheet_view.h"

#include <QAction>
#include <QComboBox>
#include <QFile>

using namespace talmo;
using namespace talmo::test;

namespace {
const QString kFilter = QStringLiteral("組写真ファイル (*.talmo)");

// A sheet of count photos with numbers as headings and pattern 4; photo 2 moved down, the title on.
void buildEdited(EditedSheet &s, int count)
{
    s.f1.Combo2->setEditText(QStringLiteral("模様4"));
    s.build(count, 5);
    s.f1.al11[1]->trigger();
    s.select(2);
    QTest::mouseClick(s.f1.Command4, Qt::LeftButton);
}

void save(EditedSheet &s, const QString &answer)
{
    s.dialogs.files = {answer};
    s.f1.sheetsave1->trigger();
}

void open(EditedSheet &s, const QString &answer)
{
    s.dialogs.files = {answer};
    s.f1.sheetopen1->trigger();
}
} // namespace

class TestSheetFiles : public QObject {
    Q_OBJECT
private slots:
    // Saved, cleared with 全消去 and opened again: the same sheet, to the pixel.
    void saveClearOpen()
    {
        EditedSheet s;
        buildEdited(s, 4);
        const SheetState made = captureSheet(*s.app);
        const QImage pixels = s.f2.grab().toImage();
        save(s, s.box.path(QStringLiteral("旅行")));
        QCOMPARE(s.dialogs.fileQuestions.back().title, QStringLiteral("組写真を保存"));
        QCOMPARE(s.dialogs.fileQuestions.back().filter, kFilter);
        QCOMPARE(s.dialogs.fileQuestions.back().folder, s.folder); // the file list's folder first
        const QString file = s.box.path(QStringLiteral("旅行.talmo"));
        QVERIFY(QFile::exists(file));
        QVERIFY(s.dialogs.messages.empty());

        QTest::mouseClick(s.f1.Command9, Qt::LeftButton);
        open(s, file);
        QCOMPARE(s.dialogs.fileQuestions.back().title, QStringLiteral("組写真を開く"));
        QCOMPARE(s.dialogs.fileQuestions.back().folder, s.box.startDir()); // beside the last sheet file
        QVERIFY(s.dialogs.messages.empty());
        QVERIFY(captureSheet(*s.app) == made);
        QVERIFY(s.f2.isVisible());
        QVERIFY(s.f2.grab().toImage() == pixels);
        // The next build goes on after the last photo, as it would have on the sheet that was saved.
        s.build(1, 5);
        QCOMPARE(int(s.f1.maxid), 5);
        QCOMPARE(s.f2.Labelx[5]->caption(), s.f2.Labelx[4]->caption().replace(u'4', u'5'));
    }

    // A name with an extension keeps it; cancelled questions change nothing.
    void namesAndCancel()
    {
        EditedSheet s;
        s.build(2, 1);
        save(s, s.box.path(QStringLiteral("a.sheet")));
        QVERIFY(QFile::exists(s.box.path(QStringLiteral("a.sheet"))));
        QVERIFY(!QFile::exists(s.box.path(QStringLiteral("a.sheet.talmo"))));
        const SheetState before = captureSheet(*s.app);
        s.dialogs.files.clear();
        s.f1.sheetsave1->trigger();
        s.f1.sheetopen1->trigger();
        QVERIFY(s.dialogs.messages.empty());
        QVERIFY(captureSheet(*s.app) == before);
    }

    // A file that is not a sheet, or not there: the reader's message, and the sheet stays as it is.
    void badFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("\xff\xd8\xff\xe0 JFIF")
                                  << QStringLiteral("「%1」は組写真ファイルではないか、壊れているため開けません。");
        QTest::newRow("a newer version") << QByteArray(R"({"format": "talmo-sheet", "version": 9})")
                                         << QStringLiteral("「%1」は新しい版の TALMO で保存された組写真です。"
                                                           "この版の TALMO では開けません。");
        QTest::newRow("gone") << QByteArray() << QStringLiteral("組写真ファイル「%1」が見つかりません。");
    }
    void badFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        EditedSheet s;
        buildEdited(s, 3);
        const QString file = s.box.path(QStringLiteral("bad.talmo"));
        if (!bytes.isEmpty())
            writeFile(file, bytes);
        const SheetState before = captureSheet(*s.app);
        const QImage pixels = s.f2.grab().toImage();
        open(s, file);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QCOMPARE(s.dialogs.lastText(), message.arg(file));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
        QCOMPARE(s.dialogs.messages[0].buttons, Dialogs::OkOnly);
        QVERIFY(captureSheet(*s.app) == before);
        QVERIFY(s.f2.grab().toImage() == pixels);
    }

    // A disk too full for the file: the message names the file and the reason; the old file stays.
    void fullDiskKeepsTheOldFile()
    {
        EditedSheet s;
        SmallDisk disk(256);
        SKIP_WITHOUT_SMALL_DISK(disk);
        s.build(2, 1);
        const QString file = disk.path(QStringLiteral("a.talmo"));
        save(s, file);
        const QByteArray old = readFile(file);
        QVERIFY(!old.isEmpty());
        s.build(30, 1);
        QVERIFY(disk.leaveFree(0));
        save(s, file);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        const QString text = s.dialogs.lastText();
        QVERIFY2(text.startsWith(QStringLiteral("組写真を保存できませんでした。\n") + file + u'\n'), qPrintable(text));
        QVERIFY2(text.size() > QStringLiteral("組写真を保存できませんでした。\n").size() + file.size() + 1,
                 qPrintable(text)); // with the reason
        QCOMPARE(readFile(file), old);
        QCOMPARE(int(s.f1.maxid), 32); // the sheet is still there
    }

    // Pictures gone since the save: one message lists them (twenty, then how many more); their
    // frames keep number, place and heading, so saving again loses nothing.
    void picturesGone()
    {
        EditedSheet s;
        buildEdited(s, 24);
        const QString file = s.box.path(QStringLiteral("a.talmo"));
        save(s, file);
        SheetState saved;
        QVERIFY(readSheetFile(file, &saved, nullptr));
        QStringList gone;
        for (int n = 2; n <= 23; ++n) {
            gone << saved.photo(n)->path;
            QVERIFY(QFile::remove(gone.back()));
        }
        QTest::mouseClick(s.f1.Command9, Qt::LeftButton);
        open(s, file);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QString expected = QStringLiteral("次の画像ファイルが見つかりません。写真のあった場所には空の枠を表示します。");
        for (int i = 0; i < 20; ++i)
            expected += u'\n' + gone[i];
        expected += QStringLiteral("\nほか 2 件");
        QCOMPARE(s.dialogs.lastText(), expected);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
        QVERIFY(s.f2.Imagex[5]->isVisible());
        QCOMPARE(s.f2.Labelx[5]->caption(), QStringLiteral("  N0. 5"));

        const QString again = s.box.path(QStringLiteral("b.talmo"));
        save(s, again);
        SheetState resaved;
        QVERIFY(readSheetFile(again, &resaved, nullptr));
        QVERIFY(resaved == saved);
    }
};

QTEST_MAIN(TestSheetFiles)
#include "test_sheet_files.moc"
