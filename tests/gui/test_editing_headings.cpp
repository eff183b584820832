// The heading menu (hide and show all, frames, font sizes), the in-place editors of headings and
// of the album title, the title menu and the title window with its fonts.
#include "test_editing.h"

#include "platform/fonts.h"
#include "sheet/form6.h"

#include <QAction>
#include <QComboBox>
#include <QFontInfo>

using namespace talmo;
using namespace talmo::test;

namespace {
int stackIndex(QWidget *w)
{
    return int(w->parentWidget()->children().indexOf(w));
}
} // namespace

class TestEditingHeadings : public QObject {
    Q_OBJECT
private slots:
    void hideAllThenBuildThenShowAll()
    {
        EditedSheet s;
        Form1 &f1 = s.f1;
        Form2 &f2 = s.f2;
        s.build(3, 2);
        f1.al11[1]->trigger();
        f1.m11[6]->trigger();
        QCOMPARE(f1.m11.checkedIndex(), 6);
        QCOMPARE(int(f1.labelno), 0);
        QCOMPARE(f1.al11.checkedIndex(), 0);
        QVERIFY(f2.Label1->isHidden());
        for (int n = 1; n <= 3; ++n)
            QVERIFY(f2.Labelx[n]->isHidden());
        // The next build adds photos without headings; the check mark stays.
        s.build(2, 6);
        QCOMPARE(int(f1.maxid), 5);
        QVERIFY(!f2.Labelx[4] && !f2.Labelx[5]);
        QCOMPARE(f1.m11.checkedIndex(), 6);
        // 全見出し呼出: every heading and the title show; the kind moves to ファイル名.
        f1.m11x->trigger();
        for (int n = 1; n <= 3; ++n)
            QVERIFY(f2.Labelx[n]->isVisible());
        QVERIFY(f2.Label1->isVisible());
        QCOMPARE(f1.al11.checkedIndex(), 0); // the title's menu is left as it was
        QCOMPARE(f1.m11.checkedIndex(), 1);
        QCOMPARE(int(f1.labelno), 1);
        s.build(1, 1);
        QCOMPARE(f2.Labelx[6]->caption(), QStringLiteral("p0005.jpg"));
        // After any other kind it shows them and leaves the kind alone.
        f1.m11[5]->trigger();
        f2.Labelx[2]->hide();
        f1.m11x->trigger();
        QVERIFY(f2.Labelx[2]->isVisible());
        QCOMPARE(int(f1.labelno), 5);
        QCOMPARE(f1.m11.checkedIndex(), 5);
    }

    void frameAndFontSizeOfEveryHeading()
    {
        EditedSheet s;
        Form1 &f1 = s.f1;
        Form2 &f2 = s.f2;
        s.build(3, 1);
        f1.al11[1]->trigger();
        const QFont titleFont = f2.Label1->font();
        const bool titleFramed = f2.Label1->hasBorder();
        s.f2.Imagex.unload(2); // a gap is skipped
        s.f2.Labelx.unload(2);
        const float before = s.at(f2.Labelx[1]).width;
        f1.m141[2]->trigger();
        QCOMPARE(f1.m141.checkedIndex(), 2);
        f1.m131[1]->trigger();
        QCOMPARE(f1.m131.checkedIndex(), 1);
        for (int n : {0, 1, 3}) {
            QCOMPARE(f2.Labelx[n]->font().pointSizeF(), 14.0);
            QCOMPARE(f2.Labelx[n]->font().family(), kGothic);
            QVERIFY(!f2.Labelx[n]->hasBorder());
        }
        // The self-sizing heading grew with its font; the title is not touched.
        QVERIFY(s.at(f2.Labelx[1]).width > before);
        QCOMPARE(f2.Labelx[1]->width(), f2.Labelx[1]->sizeHint().width());
        QCOMPARE(f2.Label1->font(), titleFont);
        QCOMPARE(f2.Label1->hasBorder(), titleFramed);
        // The next build makes its headings from the template: 14 pt, no frame.
        s.build(1, 1);
        QCOMPARE(f2.Labelx[4]->font().pointSizeF(), 14.0);
        QVERIFY(!f2.Labelx[4]->hasBorder());
        f1.m141[0]->trigger();
        f1.m131[0]->trigger();
        QCOMPARE(f2.Labelx[4]->font().pointSizeF(), 10.0);
        QVERIFY(f2.Labelx[4]->hasBorder() && f2.Labelx[0]->hasBorder());
        QCOMPARE(s.at(f2.Labelx[1]).width, before + 0); // back to the framed 10 pt size
    }

    void headingEditor()
    {
        EditedSheet s;
        Form2 &f2 = s.f2;
        s.build(3, 5);
        // A click brings a heading to the front.
        QTest::mouseClick(f2.Labelx[1], Qt::LeftButton);
        QVERIFY(stackIndex(f2.Labelx[1]) > stackIndex(f2.Labelx[3]));
        // A double-click opens the empty editor 350 below the heading's top edge, in front.
        QTest::mouseDClick(f2.Labelx[2], Qt::LeftButton);
        const Twips h2 = s.at(f2.Labelx[2]);
        QVERIFY(f2.Text1->isVisible());
        QCOMPARE(f2.Text1->text(), QString());
        QCOMPARE(s.at(f2.Text1).left, h2.left);
        QCOMPARE(s.at(f2.Text1).top, h2.top + 350);
        QCOMPARE(int(f2.indexn3), 2);
        QVERIFY(stackIndex(f2.Text1) > stackIndex(f2.Imagex[2]));
        // Enter on an empty editor only closes it.
        QTest::keyClick(f2.Text1, Qt::Key_Return);
        QVERIFY(f2.Text1->isHidden());
        QCOMPARE(f2.Labelx[2]->caption(), QStringLiteral("  N0. 2"));
        // Typed text follows the editor to another heading and is written there.
        QTest::mouseDClick(f2.Labelx[2], Qt::LeftButton);
        f2.Text1->insert(QStringLiteral("港の朝")); // typed
        QTest::mouseDClick(f2.Labelx[3], Qt::LeftButton);
        QCOMPARE(s.at(f2.Text1).left, s.at(f2.Labelx[3]).left);
        QCOMPARE(f2.Text1->text(), QStringLiteral("港の朝"));
        QTest::keyClick(f2.Text1, Qt::Key_Enter);
        QCOMPARE(f2.Labelx[3]->caption(), QStringLiteral("港の朝"));
        QCOMPARE(f2.Labelx[2]->caption(), QStringLiteral("  N0. 2"));
        QCOMPARE(f2.Text1->text(), QString());
        QVERIFY(f2.Text1->isHidden());
        // The heading fits its new text.
        QCOMPARE(f2.Labelx[3]->width(), f2.Labelx[3]->sizeHint().width());
        // The heading being edited is removed meanwhile: the text is dropped and the editor closes.
        QTest::mouseDClick(f2.Labelx[1], Qt::LeftButton);
        QTest::keyClicks(f2.Text1, QStringLiteral("x"));
        s.select(1);
        QTest::mouseClick(s.f1.Command6, Qt::LeftButton);
        QVERIFY(!f2.Labelx[1]);
        QTest::keyClick(f2.Text1, Qt::Key_Return);
        QVERIFY(f2.Text1->isHidden());
        QCOMPARE(f2.Text1->text(), QString());
        QCOMPARE(f2.Labelx[2]->caption(), QStringLiteral("  N0. 2"));
        QVERIFY(s.dialogs.messages.empty());
    }

    void titleMenuAndEditor()
    {
        EditedSheet s;
        Form1 &f1 = s.f1;
        Form2 &f2 = s.f2;
        s.build(1, 0);
        f1.al11[1]->trigger();
        QCOMPARE(f1.al11.checkedIndex(), 1);
        QVERIFY(f2.Label1->isVisible());
        QCOMPARE(f2.Label1->caption(), QStringLiteral("アルバム一覧表示"));
        const Twips t = s.at(f2.Label1);
        QCOMPARE(t.top, 50.f);
        QCOMPARE(double(t.left), std::nearbyint((9900 - t.width) / 2.0));
        // The editor opens 40 below the title with its text; emptied, Enter leaves the title.
        QTest::mouseDClick(f2.Label1, Qt::LeftButton);
        QCOMPARE(int(s.app->module1().titlesel), 1);
        QVERIFY(f2.Text2->isVisible());
        QCOMPARE(f2.Text2->text(), QStringLiteral("アルバム一覧表示"));
        QCOMPARE(s.at(f2.Text2).left, t.left);
        QCOMPARE(s.at(f2.Text2).top, t.top + t.height + 40);
        f2.Text2->clear();
        QTest::keyClick(f2.Text2, Qt::Key_Return);
        QVERIFY(f2.Text2->isHidden());
        QCOMPARE(f2.Label1->caption(), QStringLiteral("アルバム一覧表示"));
        // A new text: the title keeps its Left and fits the text.
        QTest::mouseDClick(f2.Label1, Qt::LeftButton);
        f2.Text2->setText(QStringLiteral("二〇二四年 夏の家族旅行アルバム"));
        QTest::keyClick(f2.Text2, Qt::Key_Return);
        QCOMPARE(f2.Label1->caption(), QStringLiteral("二〇二四年 夏の家族旅行アルバム"));
        QCOMPARE(f2.Text2->text(), QString());
        QCOMPARE(s.at(f2.Label1).left, t.left);
        QVERIFY(s.at(f2.Label1).width > t.width);
        // 無し hides it; the buttons still move the hidden title.
        f1.al11[0]->trigger();
        QVERIFY(f2.Label1->isHidden());
        QTest::mouseClick(f1.Command4, Qt::LeftButton);
        QCOMPARE(s.at(f2.Label1).top, 130.f);
    }

    // Scripted answers to the title window: each step sets its fields, then ＯＫ or the close box.
    void titleWindow()
    {
        EditedSheet s;
        Form1 &f1 = s.f1;
        Form2 &f2 = s.f2;
        const Twips t = s.at(f2.Label1);
        Form6 *shown = nullptr;
        // First opening, ＯＫ without changes: the text and 16 pt apply, 標準ゴシック is no font here.
        s.dialogs.modal.push_back([&](QWidget *w) {
            shown = qobject_cast<Form6 *>(w);
            QVERIFY(shown);
            QCOMPARE(shown->Combo1->count(), 11);
            QCOMPARE(shown->Combo1->itemText(10), QStringLiteral("50"));
            QCOMPARE(shown->Combo1->currentText(), QStringLiteral("16"));
            QCOMPARE(shown->Combo2->count(), 10);
            QCOMPARE(shown->Combo2->itemText(0), QStringLiteral("ＭＳ Ｐゴシック"));
            QCOMPARE(shown->Combo2->itemText(9), QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
            QCOMPARE(shown->Combo2->currentText(), QStringLiteral("標準ゴシック"));
            QCOMPARE(shown->Text1->text(), QStringLiteral("アルバム一覧表示"));
            QTest::mouseClick(shown->Command1, Qt::LeftButton);
        });
        f1.al11[2]->trigger();
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QCOMPARE(s.dialogs.messages[0].text, QStringLiteral("指定フォントがありませんでした。"));
        QCOMPARE(s.dialogs.messages[0].title, QStringLiteral("TALMO"));
        QCOMPARE(f2.Label1->font().pointSizeF(), 16.0);
        QCOMPARE(f2.Label1->font().family(), kGothic);
        QVERIFY(f2.Label1->font().bold());
        QVERIFY(f2.Label1->isHidden()); // the menu's 無し still holds
        QCOMPARE(f1.al11.checkedIndex(), 0);

        // A mapped face: applied without a message, the title keeping its Left.
        s.dialogs.modal.push_back([&](QWidget *w) {
            auto *f6 = qobject_cast<Form6 *>(w);
            QCOMPARE(f6, shown); // loaded once and kept
            QCOMPARE(f6->Combo2->currentText(), QStringLiteral("標準ゴシック"));
            f6->Text1->setText(QStringLiteral("卒業記念"));
            f6->Combo1->setEditText(QStringLiteral("24"));
            f6->Combo2->setCurrentIndex(9);
            QTest::mouseClick(f6->Command1, Qt::LeftButton);
        });
        f1.al11[2]->trigger();
        QCOMPARE(int(s.dialogs.messages.size()), 1);
        QCOMPARE(f2.Label1->caption(), QStringLiteral("卒業記念"));
        QCOMPARE(f2.Label1->font().family(), QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
        QCOMPARE(f2.Label1->font().pointSizeF(), 24.0);
        QCOMPARE(s.at(f2.Label1).left, t.left);
        QCOMPARE(s.at(f2.Label1).top, t.top);

        // A size that is not a number: the text has changed already, the font stays.
        s.dialogs.modal.push_back([&](QWidget *w) {
            auto *f6 = qobject_cast<Form6 *>(w);
            f6->Text1->setText(QStringLiteral("入学記念"));
            f6->Combo1->setEditText(QStringLiteral("abc"));
            f6->Combo2->setEditText(QStringLiteral("ＭＳ 明朝"));
            QTest::mouseClick(f6->Command1, Qt::LeftButton);
        });
        f1.al11[2]->trigger();
        QCOMPARE(int(s.dialogs.messages.size()), 2);
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("指定フォントがありませんでした。"));
        QCOMPARE(f2.Label1->caption(), QStringLiteral("入学記念"));
        QCOMPARE(f2.Label1->font().family(), QStringLiteral("HG丸ｺﾞｼｯｸM-PRO"));
        QCOMPARE(f2.Label1->font().pointSizeF(), 24.0);

        // Closed with its close box: nothing changes, and the entries stay for the next time.
        s.dialogs.modal.push_back([&](QWidget *w) {
            auto *f6 = qobject_cast<Form6 *>(w);
            QCOMPARE(f6->Combo1->currentText(), QStringLiteral("abc"));
            f6->Text1->setText(QStringLiteral("取り消し"));
            f6->Combo1->setEditText(QStringLiteral("40"));
            f6->close();
        });
        f1.al11[2]->trigger();
        QCOMPARE(int(s.dialogs.messages.size()), 2);
        QCOMPARE(f2.Label1->caption(), QStringLiteral("入学記念"));
        QCOMPARE(f2.Label1->font().pointSizeF(), 24.0);
        QVERIFY(s.app->isLoaded(6));
        QVERIFY(s.app->window<Form6>().Text1->text() == QStringLiteral("取り消し"));
        QVERIFY(f2.Label1->isHidden());
        f1.al11[1]->trigger();
        QVERIFY(!f2.Label1->isHidden());
    }

    // The title window's names: the MS and HG ones stand for installed free faces of their style;
    // 標準ゴシック, 標準明朝 and names typed by hand count only when a font of that name is installed.
    void titleFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("face"); // the face that shows, when installed
        QTest::newRow("ＭＳ Ｐゴシック") << "ＭＳ Ｐゴシック" << true << "IPAPGothic";
        QTest::newRow("ＭＳ Ｐ明朝") << "ＭＳ Ｐ明朝" << true << "IPAPMincho";
        QTest::newRow("ＭＳ ゴシック") << "ＭＳ ゴシック" << true << "IPAGothic";
        QTest::newRow("ＭＳ 明朝") << "ＭＳ 明朝" << true << "IPAMincho";
        QTest::newRow("HGP創英角ｺﾞｼｯｸUB") << "HGP創英角ｺﾞｼｯｸUB" << true << "M PLUS 1 Black";
        QTest::newRow("HGP創英角ﾎﾟｯﾌﾟ体") << "HGP創英角ﾎﾟｯﾌﾟ体" << true << "Reggae One";
        QTest::newRow("HG正楷書体-PRO") << "HG正楷書体-PRO" << true << "KouzanBrushFont";
        QTest::newRow("HG丸ｺﾞｼｯｸM-PRO") << "HG丸ｺﾞｼｯｸM-PRO" << true << "MotoyaLMaru";
        QTest::newRow("標準ゴシック") << "標準ゴシック" << false << "";
        QTest::newRow("標準明朝") << "標準明朝" << false << "";
        QTest::newRow("an installed face typed by name") << "IPAGothic" << true << "IPAGothic";
        QTest::newRow("typed nonsense") << "まぼろし体" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void titleFonts()
    {
        QFETCH(QString, name);
        QFETCH(bool, installed);
        QFETCH(QString, face);
        QCOMPARE(fontInstalled(name), installed);
        if (installed) {
            QFont f(name);
            f.setBold(true);
            QCOMPARE(QFontInfo(f).family(), face);
        }
    }

    void initTestCase()
    {
        // The fonts' mapping is registered by the first start.
        EditedSheet s;
    }
};

QTEST_MAIN(TestEditingHeadings)
#include "test_editing_headings.moc"
