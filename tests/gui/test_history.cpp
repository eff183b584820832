// Undo and redo of the sheet on the real windows: every command of the table is one step, undo
// brings back the very sheet before it (its state and its pixels), redo the sheet after it; the
// keys in both windows and in the text boxes; the bound on the steps kept.
#include "test_editing.h"

#include "appearance/form4.h"
#include "sheet/form6.h"
#include "sheet/sheet_view.h"
#include "workspace/sheet_history.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QUndoStack>
#include <functional>

using namespace talmo;
using namespace talmo::test;

namespace {

// TALMO with a sheet of corpus pictures of every format, file-name headings.
struct HistorySheet : EditedSheet {
    // The app's own history, kept by reference and bound once in the constructor; settle() and
    // steps() both read it.
    SheetHistory &history;

    HistorySheet() : history(app->history()) {}

    // Each call copies the six files into its own subfolder of the box and builds from all of
    // them. The default "corpus" makes the first sheet; another name, as in "an append", builds a
    // second set onto the sheet already there.
    void buildCorpus(const QString &sub = QStringLiteral("corpus"))
    {
        const QString dir = box.path(sub);
        QDir().mkpath(dir);
        // Only the base name of each file is kept. The six base names differ, so no copy lands on
        // another and the folder holds six pictures.
        for (const char *f :
             {"jpeg/good/pillow-hopper.jpg", "bmp/good/bmpsuite-pal8.bmp", "gif/good/giflib-fire.gif",
              "ico/good/pillow-hopper.ico", "wmf/good/libwmf-2doorvan.wmf", "jpeg/good/ljt-testorig.jpg"})
            QFile::copy(corpus(QString::fromLatin1(f)),
                        QDir(dir).filePath(QFileInfo(QString::fromLatin1(f)).fileName()));
        // Both the folder control and the file list are pointed at the new folder, so the list
        // shows only these copies before they are all selected.
        f1.Dir1->setPath(dir);
        f1.File1->setPath(dir);
        for (int i = 0; i < f1.File1->listCount(); ++i)
            f1.File1->setSelected(i, true);
        // Item 1 of m11 is triggered only when another item is checked, so that item is checked
        // before every build.
        if (f1.m11.checkedIndex() != 1)
            f1.m11[1]->trigger();
        buildAndWait(f1);
        // The build's commit must be in the history before any test reads steps() or takes a
        // snapshot.
        settle();
    }

    // Until the commit the last event asked for has been made.
    void settle()
    {
        // Queued events are delivered first so that any commit they start is pending. QTRY_VERIFY
        // then keeps processing events until no commit is pending, or fails at its timeout.
        QCoreApplication::processEvents();
        QTRY_VERIFY(!history.isCommitPending());
    }
    SheetState state() { return captureSheet(*app); }
    // The sheet window's client area: the sheet surface at its place, and what lies around it.
    QImage pixels() { return f2.client()->grab().toImage(); }
    // The stack's index is the number of steps undo can still reach. Steps that were undone and
    // can be redone lie above it and are not counted.
    int steps() const { return history.stack().index(); }
};

// One row of the table. `prepare` may be null. Its changes are settled before the "before"
// snapshot, so they never count in the step that `act` must make.
struct Command {
    const char *name;
    std::function<void(HistorySheet &)> prepare; // before the sheet is taken as "before"
    std::function<void(HistorySheet &)> act;
};

// The caller first triggers the menu item that decides what the colour applies to; this only
// clicks the swatch label in the colour window.
void pickSwatch(HistorySheet &s, int swatch)
{
    Form4 &f4 = s.app->window<Form4>();
    QTest::mouseClick(f4.Labelx[swatch], Qt::LeftButton);
}

const std::vector<Command> &commands()
{
    // The table is built once and returned by reference, so the data function and the test index
    // the same rows.
    static const std::vector<Command> table{
        {"move a photo by button", nullptr,
         [](HistorySheet &s) {
             s.select(2);
             QTest::mouseClick(s.f1.Command1, Qt::LeftButton);
         }},
        {"move the title by button", [](HistorySheet &s) { s.f1.al11[1]->trigger(); },
         [](HistorySheet &s) {
             // The title editor is opened and closed with Escape and hidden, so it is not open
             // when Command4 moves the title; only the move should be the step.
             QTest::mouseDClick(s.f2.Label1, Qt::LeftButton);
             QTest::keyClick(s.f2.Text2, Qt::Key_Escape);
             s.f2.Text2->hide();
             QTest::mouseClick(s.f1.Command4, Qt::LeftButton);
         }},
        {"drag the sheet", nullptr,
         [](HistorySheet &s) {
             // A full press, two moves and a release. The history must fold all the moves of the
             // drag into one step.
             Pointer p(&s.f2);
             p.press(s.f2.Picture1, 3000, 3000);
             p.move(s.f2.Picture1, 3600, 3300);
             p.move(s.f2.Picture1, 4500, 3900);
             p.release(s.f2.Picture1, 4500, 3900);
         }},
        {"原点",
         [](HistorySheet &s) {
             // Check3 is set, and everything is moved away from where it was built. The act's
             // Command5 then has a change to make, as the test requires a state that differs from
             // "before".
             s.f1.Check3->setChecked(true); // 全画像移動
             QTest::mouseClick(s.f1.Command1, Qt::LeftButton);
             QTest::mouseClick(s.f1.Command4, Qt::LeftButton);
         },
         [](HistorySheet &s) { QTest::mouseClick(s.f1.Command5, Qt::LeftButton); }},
        {"表示消去", nullptr,
         [](HistorySheet &s) {
             // Photo 3 is selected first, so Command6 has a selection to act on.
             s.select(3);
             QTest::mouseClick(s.f1.Command6, Qt::LeftButton);
         }},
        {"全消去", nullptr, [](HistorySheet &s) { QTest::mouseClick(s.f1.Command9, Qt::LeftButton); }},
        {"heading text", nullptr,
         [](HistorySheet &s) {
             // The double-click opens the heading editor. Typed keys, a direct insert and Return
             // must together commit as a single step.
             QTest::mouseDClick(s.f2.Labelx[2], Qt::LeftButton);
             QTest::keyClicks(s.f2.Text1, QStringLiteral("bmp"));
             s.f2.Text1->insert(QStringLiteral("の港"));
             QTest::keyClick(s.f2.Text1, Qt::Key_Return);
         }},
        {"全見出し非表示", nullptr, [](HistorySheet &s) { s.f1.m11[6]->trigger(); }},
        {"全見出し呼出", [](HistorySheet &s) { s.f1.m11[6]->trigger(); },
         [](HistorySheet &s) { s.f1.m11x->trigger(); }},
        {"見出し枠 枠無し", nullptr, [](HistorySheet &s) { s.f1.m131[1]->trigger(); }},
        {"フォントサイズ 大", nullptr, [](HistorySheet &s) { s.f1.m141[2]->trigger(); }},
        {"アルバム見出 有り", nullptr, [](HistorySheet &s) { s.f1.al11[1]->trigger(); }},
        {"title text in place", [](HistorySheet &s) { s.f1.al11[1]->trigger(); },
         [](HistorySheet &s) {
             // The text is set directly and committed with Return; the title is shown by `prepare`
             // so it can be double-clicked.
             QTest::mouseDClick(s.f2.Label1, Qt::LeftButton);
             s.f2.Text2->setText(QStringLiteral("夏の旅"));
             QTest::keyClick(s.f2.Text2, Qt::Key_Return);
         }},
        {"title window", [](HistorySheet &s) { s.f1.al11[1]->trigger(); },
         [](HistorySheet &s) {
             // The handler is queued before al11[2] is triggered, so it runs on the modal Form6
             // when it appears. A failing QVERIFY there only returns from the lambda.
             s.dialogs.modal.push_back([](QWidget *w) {
                 auto *f6 = qobject_cast<Form6 *>(w);
                 QVERIFY(f6);
                 f6->Text1->setText(QStringLiteral("卒業記念"));
                 f6->Combo1->setEditText(QStringLiteral("24"));
                 f6->Combo2->setCurrentIndex(9);
                 QTest::mouseClick(f6->Command1, Qt::LeftButton);
             });
             s.f1.al11[2]->trigger();
         }},
        {"sheet colour", nullptr,
         [](HistorySheet &s) {
             // m72 chooses the sheet as the colour's target, then swatch 20 is picked.
             s.f1.m72->trigger();
             pickSwatch(s, 20);
         }},
        {"heading colour", nullptr,
         [](HistorySheet &s) {
             // m121[0] and swatch 37. The later "見出し 背景色無し" row uses the same pair as its
             // `prepare`, so that m121[1] has a colour to remove.
             s.f1.m121[0]->trigger();
             pickSwatch(s, 37);
         }},
        {"見出し 背景色無し", [](HistorySheet &s) { s.f1.m121[0]->trigger(), pickSwatch(s, 37); },
         [](HistorySheet &s) { s.f1.m121[1]->trigger(); }},
        {"画像枠 縁無", nullptr, [](HistorySheet &s) { s.f1.m711[0]->trigger(); }},
        {"a build onto an empty sheet", [](HistorySheet &s) { QTest::mouseClick(s.f1.Command9, Qt::LeftButton); },
         [](HistorySheet &s) { buildAndWait(s.f1); }},
        {"an append", nullptr, [](HistorySheet &s) { s.buildCorpus(QStringLiteral("more")); }},
    };
    return table;
}

} // namespace

class TestHistory : public QObject {
    Q_OBJECT
private slots:
    // One row per table entry, named by the entry and carrying its index.
    void everyCommandIsOneStep_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(commands().size()); ++i)
            QTest::newRow(commands()[std::size_t(i)].name) << i;
    }
    void everyCommandIsOneStep()
    {
        QFETCH(int, row);
        const Command &c = commands()[std::size_t(row)];
        HistorySheet s;
        s.buildCorpus();
        // The build must raise no message; otherwise the last message's text is shown in the
        // failure.
        QVERIFY2(s.dialogs.messages.empty(), qPrintable(s.dialogs.lastText()));
        if (c.prepare) {
            c.prepare(s);
            s.settle();
        }
        // State, pixels and step count are all taken after `prepare` has settled.
        const SheetState before = s.state();
        const QImage beforePixels = s.pixels();
        const int stepsBefore = s.steps();

        c.act(s);
        s.settle();
        QVERIFY2(s.dialogs.messages.empty(), qPrintable(s.dialogs.lastText()));
        const SheetState after = s.state();
        const QImage afterPixels = s.pixels();
        // A new step must enable undo and leave nothing to redo.
        QVERIFY(after != before);
        QCOMPARE(s.steps(), stepsBefore + 1);
        QVERIFY(s.f1.undo1->isEnabled());
        QVERIFY(!s.f1.redo1->isEnabled());

        s.f1.undo1->trigger();
        s.settle();
        // Undo must give back exactly the earlier sheet, both in its captured state and in the
        // window's pixels.
        QVERIFY(s.state() == before);
        QCOMPARE(s.pixels(), beforePixels);
        QCOMPARE(s.steps(), stepsBefore);
        QVERIFY(s.f1.redo1->isEnabled());

        s.f1.redo1->trigger();
        s.settle();
        QVERIFY(s.state() == after);
        QCOMPARE(s.pixels(), afterPixels);
        QCOMPARE(s.steps(), stepsBefore + 1);

        // Back again, and a new command in place of the undone one: nothing is left to redo.
        s.f1.undo1->trigger();
        s.settle();
        QVERIFY(s.state() == before);
        // Whichever of the first two m711 items is not checked is triggered, so it is a real
        // change. As a new step it drops the undone one: the count is back to one above "before",
        // and redo is disabled.
        s.f1.m711[s.f1.m711.checkedIndex() == 0 ? 1 : 0]->trigger();
        s.settle();
        QCOMPARE(s.steps(), stepsBefore + 1);
        QVERIFY(!s.f1.redo1->isEnabled());
    }

    // A selection (which brings the photo forward), an editor opened and closed unchanged, the
    // settings of the next build (size menu, size boxes, spacing): no step; and undo leaves those
    // settings as they were set last.
    void selectionAndBuildSettingsAreNoStep()
    {
        HistorySheet s;
        s.buildCorpus();
        const int steps = s.steps();
        s.select(2);
        QTest::mouseDClick(s.f2.Labelx[1], Qt::LeftButton);
        QTest::keyClick(s.f2.Text1, Qt::Key_Return);
        s.f1.m21[1]->trigger();
        s.f1.m221[1]->trigger();
        s.f1.Text1->setFocus();
        // The size box is only typed into. After it and after the undo below, it must read 28000.
        QTest::keyClicks(s.f1.Text1, QStringLiteral("0"));
        s.settle();
        QCOMPARE(s.steps(), steps);
        QCOMPARE(s.f1.Text1->text(), QStringLiteral("28000"));
        // None of the actions above made a step, so this undo takes back the build itself. maxid
        // drops to 0, while the size menu, the size box and kankaku keep their last values.
        s.f1.undo1->trigger();
        s.settle();
        QCOMPARE(int(s.f1.maxid), 0);
        QCOMPARE(s.f1.Text1->text(), QStringLiteral("28000"));
        QCOMPARE(s.f1.m21.checkedIndex(), 1);
        QCOMPARE(int(s.f1.kankaku), 1);
    }

    // Ctrl+Z and Ctrl+Y (and Ctrl+Shift+Z) in the operation window and the sheet window; in a text
    // box they undo its typing instead, and the sheet stays.
    void keys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("operation window") << "Form1";
        QTest::newRow("sheet window") << "Form2";
    }
    void keys()
    {
        QFETCH(QString, window);
        HistorySheet s;
        s.buildCorpus();
        // Both cases drive the same sheet history through key presses sent to a different
        // top-level window.
        QWidget *w = window == "Form1" ? static_cast<QWidget *>(&s.f1) : &s.f2;
        const SheetState built = s.state();
        s.f1.m711[0]->trigger();
        s.settle();
        const SheetState unframed = s.state();
        QVERIFY(unframed != built);

        // The shortcuts act only in the active window. Activation can arrive later, so it is
        // polled for.
        w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        s.settle();
        QVERIFY(s.state() == built);
        QTest::keyClick(w, Qt::Key_Y, Qt::ControlModifier);
        s.settle();
        QVERIFY(s.state() == unframed);
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
        s.settle();
        // After Ctrl+Z undoes the step, Ctrl+Shift+Z must redo it, just as Ctrl+Y did.
        QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        s.settle();
        QVERIFY(s.state() == unframed);
    }

    void keysInTextBoxesUndoTyping_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("heading editor") << "Form2.Text1";
        QTest::newRow("title editor") << "Form2.Text2";
        QTest::newRow("thumbnail width") << "Form1.Text1";
    }
    void keysInTextBoxesUndoTyping()
    {
        QFETCH(QString, box);
        HistorySheet s;
        s.buildCorpus();
        s.f1.m711[0]->trigger();
        s.settle();
        QLineEdit *edit = nullptr;
        if (box == "Form2.Text1") {
            QTest::mouseDClick(s.f2.Labelx[1], Qt::LeftButton);
            edit = s.f2.Text1;
        } else if (box == "Form2.Text2") {
            // The title is shown first so it has a label to double-click.
            s.f1.al11[1]->trigger();
            QTest::mouseDClick(s.f2.Label1, Qt::LeftButton);
            edit = s.f2.Text2;
        } else {
            edit = s.f1.Text1;
        }
        s.settle();
        // Taken with the editor open, after one sheet step (m711[0]) that the keys below must
        // leave alone.
        const SheetState editing = s.state();
        const int steps = s.steps();
        edit->window()->activateWindow();
        QTRY_VERIFY(edit->window()->isActiveWindow());
        edit->setFocus();
        const QString text = edit->text();
        QTest::keyClicks(edit, QStringLiteral("42"));
        QCOMPARE(edit->text(), text + QStringLiteral("42"));
        // With the box focused, Ctrl+Z and Ctrl+Y go to the line edit's own typing history and
        // remove and restore "42".
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        s.settle();
        QCOMPARE(edit->text(), text);
        QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(edit->text(), text + QStringLiteral("42"));
        s.settle();
        // The sheet's own step stays: the photos are still unframed.
        QCOMPARE(s.steps(), steps);
        // Only the frame index and the photos are compared, together with the unchanged step
        // count.
        QCOMPARE(s.state().photoFrameIndex, editing.photoFrameIndex);
        QVERIFY(s.state().photos == editing.photos);
    }

    // Undo takes back a command made a moment ago whose commit has not come yet.
    void undoRightAfterACommand()
    {
        HistorySheet s;
        s.buildCorpus();
        const SheetState built = s.state();
        s.f1.m711[0]->trigger();
        // The commit is still pending here, so the undo below runs before the history has recorded
        // the step.
        QVERIFY(s.history.isCommitPending());
        s.f1.undo1->trigger();
        QVERIFY(s.state() == built);
        // The late commit must not bring the undone change back, and the step must remain
        // redoable.
        s.settle();
        QVERIFY(s.state() == built);
        QVERIFY(s.f1.redo1->isEnabled());
    }

    // Only the newest steps are kept; the oldest go first.
    void stepsAreBounded()
    {
        HistorySheet s;
        s.buildCorpus();
        // Items 0 and 1 alternate, so each pass is a change and one step. With the build, the
        // limit plus 11 steps are made, and the limit is kept.
        for (int i = 0; i < SheetHistory::kStepLimit + 10; ++i) {
            s.f1.m711[i % 2]->trigger();
            s.settle();
        }
        QCOMPARE(s.history.stack().count(), SheetHistory::kStepLimit);
        int undone = 0;
        // Undo is triggered without settling, until it is disabled. Exactly the limit's number of
        // steps can be taken back.
        while (s.f1.undo1->isEnabled()) {
            s.f1.undo1->trigger();
            ++undone;
        }
        QCOMPARE(undone, SheetHistory::kStepLimit);
        // The build itself has gone from the steps: its photos stay.
        QCOMPARE(int(s.f1.maxid), 6);
    }
};

QTEST_MAIN(TestHistory)
#include "test_history.moc"
