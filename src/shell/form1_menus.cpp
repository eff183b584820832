// The operation window's menu bar, in the order it shows.
#include "shell/form1.h"

#include "workspace/app.h"

#include <QMenu>
#include <QMenuBar>

namespace talmo {

// Builds each top menu in the order it shows, fills it with its items and groups, and only at the
// end connects every group's clicks to the command object that handles them. The menus are created
// by name, and startHistory later finds them among the menu bars' children.
void Form1::createMenus()
{
    // The window is narrower than its five menus: the last two wrap onto a second row.
    auto top = [this](const char *name, const QString &caption) {
        // Only m3 and m7 go to row 1, while f1, m1 and m2 stay on row 0. createEditMenu later adds
        // 編集 to row 1 as well.
        const bool secondRow = qstrcmp(name, "m3") == 0 || qstrcmp(name, "m7") == 0;
        QMenu *m = menuBar(secondRow ? 1 : 0)->addMenu(caption);
        // The menu and the action that opens it carry the same name, so either one can be looked
        // up by it.
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto sub = [](QMenu *parent, const char *name, const QString &caption) {
        QMenu *m = parent->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // Item i of a group is named "<name>_<i>", so the seven m11 headings become m11_0 to m11_6, in
    // the same order as captions. The checked argument gives the index that starts checked, and -1
    // checks none, which is used for plain command lists such as f11, clip11 and m31.
    auto group = [](MenuArray &arr, QMenu *menu, const char *name, const QStringList &captions, int checked) {
        for (int i = 0; i < captions.size(); ++i)
            arr.add(menu, QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i), captions[i], i == checked);
    };

    QMenu *f1 = top("f1", QStringLiteral("ファイル"));
    // 閉じる is a one-item group, f11_0, so it reaches f11_Click with index 0.
    group(f11, f1, "f11", {QStringLiteral("閉じる")}, -1);
    f1->addSeparator();
    savejpg11 =
        addMenuItem(f1, "savejpg11", QStringLiteral("保存（組写真JPG形式）"), [this] { output_.savejpg11_Click(); });
    f1->addSeparator();
    albumsave1 =
        addMenuItem(f1, "albumsave1", QStringLiteral("保存（組写真Bmp形式）"), [this] { output_.albumsave1_Click(); });
    f1->addSeparator();
    QMenu *clip1 = sub(f1, "clip1", QStringLiteral("クリップボードへ転送"));
    group(clip11, clip1, "clip11",
          {QStringLiteral("組写真一覧から"), QStringLiteral("一枚画像"), QStringLiteral("組み写真一覧画面")}, -1);
    clip2 = addMenuItem(f1, "clip2", QStringLiteral("クリップボードから一枚画像フォームへ取込み"),
                        [this] { output_.clip2_Click(); });
    // The sheet files, last, so that every other item keeps its place and its key path.
    f1->addSeparator();
    sheetsave1 =
        addMenuItem(f1, "sheetsave1", QStringLiteral("組写真を保存..."), [this] { sheetFiles_.sheetsave1_Click(); });
    sheetopen1 =
        addMenuItem(f1, "sheetopen1", QStringLiteral("組写真を開く..."), [this] { sheetFiles_.sheetopen1_Click(); });
    lastsheet1 =
        addMenuItem(f1, "lastsheet1", QStringLiteral("前回の組写真を開く"), [this] { sheetFiles_.lastsheet1_Click(); });

    QMenu *m1 = top("m1", QStringLiteral("  見出し"));
    // With checked 0, 見出しなし is the heading kind in force at start.
    group(m11, m1, "m11",
          {QStringLiteral("見出しなし"), QStringLiteral("ファイル名"), QStringLiteral("フォルダー+ファイル名"),
           QStringLiteral("作成日時"), QStringLiteral("ファイルサイズ"), QStringLiteral("表示NO"),
           QStringLiteral("全見出し非表示")},
          0);
    m1->addSeparator();
    m11x = addMenuItem(m1, "m11x", QStringLiteral("全見出し呼出"), [this] { editing_.m11x_Click(); });
    m1->addSeparator();
    QMenu *al1 = sub(m1, "al1", QStringLiteral("アルバム見出"));
    group(al11, al1, "al11", {QStringLiteral("無し"), QStringLiteral("有り"), QStringLiteral("表示内容設定")}, 0);
    m1->addSeparator();
    QMenu *m12 = sub(m1, "m12", QStringLiteral("背景色"));
    group(m121, m12, "m121", {QStringLiteral("背景色設定"), QStringLiteral("背景色無し")}, 0);
    m1->addSeparator();
    QMenu *m13 = sub(m1, "m13", QStringLiteral("見出し枠"));
    group(m131, m13, "m131", {QStringLiteral("枠有り"), QStringLiteral("枠無し")}, 0);
    m1->addSeparator();
    QMenu *m14 = sub(m1, "m14", QStringLiteral("フォント(文字）サイズ"));
    group(m141, m14, "m141", {QStringLiteral("標準"), QStringLiteral("中"), QStringLiteral("大")}, 0);
    // The heading kind added last, at the end of the menu, so that every other item keeps its place.
    m1->addSeparator();
    // This item is added outside group(), so its name and index come from kTakenItem rather than
    // from its position, and it starts unchecked.
    m11.add(m1, QStringLiteral("m11_%1").arg(kTakenItem), QStringLiteral("撮影日時"));

    QMenu *m2 = top("m2", QStringLiteral("  サイズ"));
    // With checked 3, the fourth entry, 4800x3600, starts checked.
    group(m21, m2, "m21",
          {QStringLiteral("2000x1500"), QStringLiteral("2800x2100"), QStringLiteral("3600x2700"),
           QStringLiteral("4800x3600"), QStringLiteral("7200x5400"), QStringLiteral("9600x7200"),
           QStringLiteral("10800x8100"), QStringLiteral("12000x9000"), QStringLiteral("極小（存在のみ）")},
          3);
    m2->addSeparator();
    QMenu *scwid1 = sub(m2, "scwid1", QStringLiteral("組み写真一覧台紙幅"));
    group(scwid11, scwid1, "scwid11",
          {QStringLiteral("画面幅と同一"), QStringLiteral("画面幅の１．２倍"), QStringLiteral("画面幅の１．５倍"),
           QStringLiteral("画面幅の２倍"), QStringLiteral("画面幅の３倍")},
          0);
    m2->addSeparator();
    QMenu *m22 = sub(m2, "m22", QStringLiteral("横幅間隔"));
    group(m221, m22, "m221", {QStringLiteral("各写真幅に合わせる"), QStringLiteral("等間隔")}, 0);

    QMenu *m3 = top("m3", QStringLiteral("  スライドショー（1枚表示）"));
    group(m31, m3, "m31", {QStringLiteral("開始（昇順）"), QStringLiteral("開始（降順）"), QStringLiteral("終了")}, -1);

    QMenu *m7 = top("m7", QStringLiteral("オプション "));
    QMenu *m71 = sub(m7, "m71", QStringLiteral("画像枠"));
    // With checked 1, 縁有 starts checked. In m731 below, checked 2 starts 画像NOのみ.
    group(m711, m71, "m711", {QStringLiteral("縁無"), QStringLiteral("縁有")}, 1);
    m72 = addMenuItem(m7, "m72", QStringLiteral("背景色"), [this] { appearance_.m72_Click(); });
    QMenu *m73 = sub(m7, "m73", QStringLiteral("一枚画像表示備考"));
    group(m731, m73, "m731", {QStringLiteral("備考無"), QStringLiteral("備考有"), QStringLiteral("画像NOのみ")}, 2);
    QMenu *shows1 = sub(m7, "shows1", QStringLiteral("一枚表示画像サイズ"));
    group(shows11, shows1, "shows11",
          {QStringLiteral("最大表示（タスクバー表示有り）"), QStringLiteral("最大表示"), QStringLiteral("実画像サイズ"),
           QStringLiteral("中間サイズ"), QStringLiteral("小サイズ"), QStringLiteral("自由サイズ（右ドラッグ）")},
          0);
    deteil1 = addMenuItem(m7, "deteil1", QStringLiteral("詳細設定"), [this] { deteil1_Click(); });

    // Called after m7, so 編集 lands after the two wrapped menus on the second row.
    createEditMenu();

    // Each group passes the index of the clicked item to its handler. The handlers are spread over
    // the command objects; f11 alone stays on the window itself.
    f11.onClick([this](int i) { f11_Click(i); });
    clip11.onClick([this](int i) { output_.clip11_Click(i); });
    m11.onClick([this](int i) { editing_.m11_Click(i); });
    al11.onClick([this](int i) { editing_.al11_Click(i); });
    m121.onClick([this](int i) { appearance_.m121_Click(i); });
    m131.onClick([this](int i) { editing_.m131_Click(i); });
    m141.onClick([this](int i) { editing_.m141_Click(i); });
    m21.onClick([this](int i) { build_.m21_Click(i); });
    scwid11.onClick([this](int i) { build_.scwid11_Click(i); });
    m221.onClick([this](int i) { build_.m221_Click(i); });
    m31.onClick([this](int i) { viewer_.m31_Click(i); });
    m711.onClick([this](int i) { appearance_.m711_Click(i); });
    m731.onClick([this](int i) { viewer_.m731_Click(i); });
    shows11.onClick([this](int i) { viewer_.shows11_Click(i); });
}

} // namespace talmo
