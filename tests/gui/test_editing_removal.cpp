// Taking photos off the sheet: 表示消去 of the selected photo and 全消去 of everything, and what the
// next build does after them.
#include "test_editing.h"

#include "sheet/form9.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>

using namespace talmo;
using namespace talmo::test;

namespace {
const QString kNoSelection =
    QStringLiteral("表示消去したい画像をダブルクリックして\n選択してから消去を実行してください。");
const QString kLast = QStringLiteral("最後の画像は削除できません。");
} // namespace

class TestEditingRemoval : public QObject {
    Q_OBJECT
private slots:
    void removePhoto3Of10ThenBuild()
    {
        EditedSheet s;
        s.build(10);
        Form1 &f1 = s.f1;
        Form2 &f2 = s.f2;
        std::vector<Twips> before;
        for (int n = 1; n <= 10; ++n)
            before.push_back(s.at(f2.Imagex[n]));
        // Its heading was hidden by 全見出し非表示: it goes with the photo all the same.
        f1.m11[6]->trigger();
        f1.m11x->trigger();
        f2.Labelx[3]->hide();
        s.select(3);
        f2.hide();
        QTest::mouseClick(f1.Command6, Qt::LeftButton);
        QVERIFY(s.dialogs.messages.empty());
        QVERIFY(f2.isVisible());
        QVERIFY(!f2.Imagex[3]);
        QVERIFY(!f2.Labelx[3]);
        QCOMPARE(f1.Label2->caption(), QString());
        QVERIFY(f1.indexn2.isBlank());
        QCOMPARE(int(f1.maxid), 10);
        for (int n : {1, 2, 4, 5, 6, 7, 8, 9, 10}) {
            QCOMPARE(s.at(f2.Imagex[n]).left, before[n - 1].left);
            QCOMPARE(s.at(f2.Imagex[n]).top, before[n - 1].top);
            QVERIFY(f2.Labelx[n]);
        }
        // Nothing selected now: a second 表示消去 asks for a selection, in two lines.
        QTest::mouseClick(f1.Command6, Qt::LeftButton);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QCOMPARE(s.dialogs.messages[0].text, kNoSelection);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
        // The next build adds photo 11 after photo 10, in its row (3 to a row: 10 starts row 4).
        s.build(1);
        QCOMPARE(int(f1.maxid), 11);
        QCOMPARE(s.at(f2.Imagex[11]).left, before[9].left + before[9].width + 120);
        QCOMPARE(s.at(f2.Imagex[11]).top, before[9].top);
        QVERIFY(!f2.Imagex[3]);
    }

    void theLastPhotoStays_data()
    {
        QTest::addColumn<int>("photos");
        QTest::newRow("one photo on the sheet") << 1;
        QTest::newRow("photo 4 of 4") << 4;
    }
    void theLastPhotoStays()
    {
        QFETCH(int, photos);
        EditedSheet s;
        s.build(photos);
        s.select(photos);
        QTest::mouseClick(s.f1.Command6, Qt::LeftButton);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QCOMPARE(s.dialogs.messages[0].text, kLast);
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("メッセージ"));
        QCOMPARE(s.dialogs.messages[0].buttons, Dialogs::OkOnly);
        QVERIFY(s.f2.Imagex[photos] && s.f2.Labelx[photos]);
        QCOMPARE(s.f1.Label2->caption(), QString::number(photos));
        QCOMPARE(s.f1.indexn2.toText(), QString::number(photos));
    }

    void allClearKeepsWhatItShould()
    {
        EditedSheet s;
        Form1 &f1 = s.f1;
        Form2 &f2 = s.f2;
        f1.Combo2->setEditText(QStringLiteral("模様3"));
        f1.al11[1]->trigger();
        s.build(5, 1);
        QVERIFY(!f2.Picture1->drawing().isEmpty() && !f2.drawing().isEmpty());
        // The title is edited, moved and selected for moving; the sheet is moved.
        QTest::mouseDClick(f2.Label1, Qt::LeftButton);
        f2.Text2->setText(QStringLiteral("夏の旅"));
        QTest::keyClick(f2.Text2, Qt::Key_Return);
        QTest::mouseClick(f1.Command1, Qt::LeftButton);
        const Twips title = s.at(f2.Label1);
        moveTwips(f2.Picture1, 300, 450);
        f1.m131[1]->trigger();
        f1.m141[2]->trigger();
        s.select(2);
        s.app->module1().titlesel = 1;

        QTest::mouseClick(f1.Command9, Qt::LeftButton);
        QVERIFY(s.dialogs.messages.empty());
        QCOMPARE(f2.Imagex.indices(), std::vector<int>{0});
        QCOMPARE(f2.Labelx.indices(), std::vector<int>{0});
        QVERIFY(f2.Picture1->drawing().isEmpty());
        QVERIFY(f2.drawing().isEmpty());
        QCOMPARE(int(f1.maxid), 0);
        QCOMPARE(f1.maxtop, 0.0);
        QCOMPARE(f1.Label2->caption(), QString());
        QVERIFY(f1.indexn2.isBlank());
        QVERIFY(f2.Label1->isHidden());
        QCOMPARE(f1.al11.checkedIndex(), 0);
        // Kept: heading kind and style, titlesel, the sheet's place, the title's text, font and
        // place, the file list.
        QCOMPARE(int(f1.labelno), 1);
        QVERIFY(!f2.Labelx[0]->hasBorder());
        QCOMPARE(f2.Labelx[0]->font().pointSizeF(), 14.0);
        QCOMPARE(int(s.app->module1().titlesel), 1);
        QCOMPARE(s.at(f2.Picture1).left, 300.f);
        QCOMPARE(s.at(f2.Picture1).top, 450.f);
        QCOMPARE(f2.Label1->caption(), QStringLiteral("夏の旅"));
        QCOMPARE(s.at(f2.Label1).left, title.left);
        QCOMPARE(s.at(f2.Label1).top, title.top);
        QVERIFY(s.app->module1().filelist[5].endsWith(QStringLiteral("p0004.jpg")));

        // A move button with nothing selected and the photo target asks for a selection.
        s.app->module1().titlesel = 0;
        QTest::mouseClick(f1.Command1, Qt::LeftButton);
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QVERIFY(s.dialogs.lastText().startsWith(QStringLiteral("移動したい画像")));
        // The next build starts again from photo 1 at the top of the sheet, with the kept style.
        s.build(2, 1);
        QCOMPARE(int(f1.maxid), 2);
        QCOMPARE(s.at(f2.Imagex[1]).left, 210.f);
        QCOMPARE(s.at(f2.Imagex[1]).top, 720.f);
        QVERIFY(s.app->module1().filelist[1].endsWith(QStringLiteral("p0005.jpg")));
        QCOMPARE(f2.Labelx[1]->font().pointSizeF(), 14.0);
        QVERIFY(!f2.Labelx[1]->hasBorder());
    }

    void allClearOfAnEmptySheet()
    {
        EditedSheet s;
        s.f1.al11[1]->trigger();
        QTest::mouseClick(s.f1.Command9, Qt::LeftButton);
        QVERIFY(s.dialogs.messages.empty());
        QCOMPARE(int(s.f1.maxid), 0);
        QVERIFY(s.f2.Label1->isHidden());
        QCOMPARE(s.f1.al11.checkedIndex(), 0);
    }
};

QTEST_MAIN(TestEditingRemoval)
#include "test_editing_removal.moc"
