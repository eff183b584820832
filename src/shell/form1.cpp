#include "shell/form1.h"

#include "platform/dialogs.h"
#include "platform/filenames.h"
#include "platform/fonts.h"
#include "platform/textfile.h"
#include "platform/vbmath.h"
#include "sheet/form2.h"
#include "sheet/layout.h"
#include "sheet/thumbnail_prefetch.h"
#include "shell/form7.h"
#include "viewer/form3.h"
#include "workspace/app.h"
#include "workspace/module1.h"
#include "workspace/paths.h"
#include "workspace/settings_file.h"
#include "workspace/settings_places.h"
#include "workspace/sheet_history.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace talmo {

namespace {
const QColor kLavender(192, 192, 255);
const QColor kMint(192, 255, 192);
const QColor kCyan(128, 255, 255);
// Room below the table's controls for the build's progress strip.
constexpr double kProgressStripTwips = 165;

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption, const Twips &t,
                     const QColor &back = QColor())
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setFont(makeFont(kGothic, 9));
    if (back.isValid())
        setBackground(c, back);
    setTwips(c, t);
    return c;
}

QLineEdit *makeTextBox(QWidget *parent, const char *name, const QString &text, const Twips &t, const QFont &font,
                       const QColor &back)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFont(font);
    setBackground(e, back);
    setTwips(e, t);
    return e;
}

// A straight line drawn on the window, from x1, y1 to x2, y2 in twips.
void makeLine(QWidget *parent, double x1, double y1, double x2, double y2)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("Line"));
    setBackground(line, Qt::black);
    const double tx = twipsPerPixelX(), ty = twipsPerPixelY();
    setTwips(line, std::min(x1, x2), std::min(y1, y2), std::max(std::abs(x2 - x1), tx),
             std::max(std::abs(y2 - y1), ty));
}
} // namespace

Form1::Form1(App &app)
    : AppForm(app, kNumber, QStringLiteral("Form1")), editing_(app, *this), viewer_(app, *this), output_(app),
      appearance_(app, *this), build_(app, *this), folders_(app, *this), sheetFiles_(app, *this)
{
    setKeepReachable(true);
    setCaption(QStringLiteral("操作メニュ           TALMO     "));
    setFont(makeFont(kGothic, 9.75));
    setBackColor(kLavender);
    // No sizing border and no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setKeyPreview(true);
    createControls();
    createMenus();
    connect(&build_, &BuildCommands::ended, this, &Form1::buildEnded);
    // The controls' table fills 7020 twips below the menu bar; the window is made that much
    // taller than the menu bar so that the lowest labels (the path of the last file) stay in view.
    const double menuTwips = menuBarHeight() * twipsPerPixelY();
    setTwips(this, 150, 615, 6030, 7020 + kProgressStripTwips + menuTwips);
    setFixedSize(size());
}

Form1::~Form1() = default;

void Form1::createControls()
{
    QWidget *c = client();
    const QFont gothic9 = makeFont(kGothic, 9);
    const QFont gothic11 = makeFont(kGothic, 11.25);
    const QFont sans13 = makeFont(kSansSerif, 13.5);
    const QFont sans8 = makeFont(kSansSerif, 8.25);
    const QFont uiGothic11 = makeFont(kUiGothic, 11.25);

    Drive1 = new DriveList(c);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    setBackground(Drive1, Qt::white);
    setTwips(Drive1, 120, 120, 975, 315);
    Command10 = makeButton(c, "Command10", QStringLiteral("フォルダー呼出"), {1140, 137, 1875, 315});
    Command10->setFont(gothic9);
    Dir1 = new DirList(c);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    setTwips(Dir1, 120, 540, 2895, 2340);
    Label11 = makeLabel(c, "Label11", QString(), {1800, 2448, 1095, 86}, QColor(), false);
    Command7 = makeButton(c, "Command7", QStringLiteral("一覧表示決定"), {1560, 2880, 1455, 375}, kMint);
    Check2 = makeCheck(c, "Check2", QStringLiteral("表示確認"), {240, 3060, 1095, 195}, kMint);
    File1 = new FileList(c);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setPattern(picturePattern());
    setBackground(File1, kMint);
    setTwips(File1, 120, 3300, 2895, 2820);
    Label14 = makeLabel(c, "Label14", QStringLiteral("背景"), {240, 6200, 495, 285}, kLavender, false);
    Combo2 = makeCombo(c, "Combo2", {840, 6120, 2055, 315});
    Label3 = makeLabel(c, "Label3", QStringLiteral("最終表示ファイル名"), {240, 6480, 2115, 315}, kLavender, true);
    Label4 = makeLabel(c, "Label4", QString(), {240, 6720, 1065, 255}, kLavender, true);
    Label5 = makeLabel(c, "Label5", QString(), {1440, 6720, 945, 255}, kLavender, true);

    Label12 =
        makeLabel(c, "Label12", QStringLiteral("写真表示メニュ"), {3660, 180, 1575, 225}, kLavender, true, &gothic11);
    Label9 = makeLabel(c, "Label9", QStringLiteral("縦"), {3360, 600, 225, 225}, QColor(), true, &gothic11);
    Text2 = makeTextBox(c, "Text2", QStringLiteral("3600"), {3720, 480, 855, 435}, sans13, kLavender);
    Command6 = makeButton(c, "Command6", QStringLiteral("表示消去"), {4800, 540, 1050, 375});
    Label8 = makeLabel(c, "Label8", QStringLiteral("横"), {3360, 1080, 225, 225}, QColor(), true, &uiGothic11);
    Text1 = makeTextBox(c, "Text1", QStringLiteral("4800"), {3720, 960, 855, 435}, sans13, kLavender);
    Command9 = makeButton(c, "Command9", QStringLiteral("全消去"), {4800, 1020, 1065, 375});
    Label1 = makeLabel(c, "Label1", QStringLiteral("表示番号"), {3300, 1560, 855, 255}, QColor(), false);
    Label2 = makeLabel(c, "Label2", QString(), {4260, 1560, 465, 255}, QColor(224, 224, 224), true, &sans8);
    Command8 = makeButton(c, "Command8", QStringLiteral("１枚拡大"), {4800, 1500, 1050, 375});
    Command8->setFont(gothic9);
    auto *preview = new ImageBox(c, true);
    preview->setObjectName(QStringLiteral("Imagex"));
    setTwips(preview, 3240, 1920, 2670, 1995);
    Imagex.setTemplate(preview);
    Label13 = makeLabel(c, "Label13", QStringLiteral("写真配置移動"), {3840, 4140, 1350, 225}, QColor(192, 255, 255),
                        true, &gothic11);
    Check3 = makeCheck(c, "Check3", QStringLiteral("全画像移動"), {3360, 4440, 1335, 288});
    Check1 = makeCheck(c, "Check1", QStringLiteral("高速移動"), {4800, 4440, 1095, 255});
    Command5 = makeButton(c, "Command5", QStringLiteral("原点"), {3300, 4740, 615, 375}, QColor(255, 192, 192));
    Command3 = makeButton(c, "Command3", QStringLiteral("上移動"), {4320, 4800, 975, 375}, kCyan);
    Command2 = makeButton(c, "Command2", QStringLiteral("左移動"), {3840, 5160, 975, 375}, kCyan);
    Command1 = makeButton(c, "Command1", QStringLiteral("右移動"), {4860, 5160, 975, 375}, kCyan);
    Command4 = makeButton(c, "Command4", QStringLiteral("下移動"), {4320, 5520, 975, 375}, kCyan);
    Combo1 = makeCombo(c, "Combo1", {4800, 5950, 615, 315});
    Combo1->setFont(sans8);
    Label10 =
        makeLabel(c, "Label10", QStringLiteral("スライド時間(秒)"), {3180, 6000, 1440, 180}, kLavender, true, &gothic9);
    Command11 = makeButton(c, "Command11", QStringLiteral("スライド終了"), {3000, 6300, 1275, 315});
    Command11->setFont(gothic9);
    Command12 =
        makeButton(c, "Command12", QStringLiteral("1枚変形画像保存"), {4320, 6300, 1695, 300}, QColor(255, 192, 255));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    Picture2 = new PictureBox(c);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoRedraw(true);
    setTwips(Picture2, 360, 7920, 1695, 1515);
    Image1 = new ImageBox(c, true);
    Image1->setObjectName(QStringLiteral("Image1"));
    setTwips(Image1, 3120, 7920, 2655, 1455);

    // How far a build is: a thin strip along the bottom edge, shown only while a build runs.
    auto *progress = new QProgressBar(c);
    progress->setObjectName(QStringLiteral("buildProgress"));
    progress->setTextVisible(false);
    setTwips(progress, 120, 7020, 5790, 105);
    progress->hide();

    makeLine(c, 0, 0, 8519, 0);
    makeLine(c, 3179, 300, 3600, 300);
    makeLine(c, 5460, 300, 6000, 300);
    makeLine(c, 3179, 300, 3179, 4020);
    makeLine(c, 6000, 300, 6000, 4020);
    makeLine(c, 3179, 4020, 5999, 4020);
    makeLine(c, 3179, 4259, 3660, 4259);
    makeLine(c, 5400, 4259, 6000, 4259);
    makeLine(c, 3180, 4260, 3180, 5880);
    makeLine(c, 6000, 4260, 6000, 5880);
    makeLine(c, 3180, 5880, 6000, 5880);
    // The group captions sit on the broken top lines of their boxes.
    Label12->raise();
    Label13->raise();

    // The three lists start on the folder that is current when the program starts.
    const QString startFolder = QDir::currentPath();
    Drive1->setDrive(startFolder);
    Dir1->setPath(startFolder);
    File1->setPath(startFolder);

    connect(Drive1, &DriveList::driveChanged, this, [this] { folders_.Drive1_Change(); });
    connect(Dir1, &DirList::pathChanged, this, [this] { folders_.Dir1_Change(); });
    connect(Dir1, &DirList::openFailed, this, [this](const QString &folder) { folders_.Dir1_OpenFailed(folder); });
    connect(Command10, &QPushButton::clicked, this, [this] { folders_.Command10_Click(); });
    connect(Command7, &QPushButton::clicked, this, [this] { build_.Command7_Click(); });
    connect(Label2, &Label::captionChanged, this, &Form1::Label2_Change);
    connect(Command1, &QPushButton::clicked, this, [this] { editing_.Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { editing_.Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { editing_.Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { editing_.Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { editing_.Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { editing_.Command6_Click(); });
    connect(Command9, &QPushButton::clicked, this, [this] { editing_.Command9_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { viewer_.Command8_Click(); });
    connect(Command11, &QPushButton::clicked, this, [this] { viewer_.Command11_Click(); });
    connect(Command12, &QPushButton::clicked, this, [this] { output_.Command12_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { viewer_.Timer1_Timer(); });
}

void Form1::Form_Load()
{
    if (!startUp()) {
        app().setStartFailed();
        app().end();
        return;
    }
    startHistory();
}

bool Form1::startUp()
{
    Module1 &g = app().module1();
    // The slideshow timer starts off.
    Timer1->stop();
    // Slideshow seconds.
    for (const char *s : {"3", "5", "7", "10", "15", "20"})
        Combo1->addItem(QString::fromLatin1(s));
    Combo1->setEditText(QStringLiteral("5"));
    // Background patterns; "模様1 " with its blank matches no pattern text and so gives m1.jpg.
    Combo2->addItem(QStringLiteral("模様無"));
    Combo2->addItem(QStringLiteral("模様1 "));
    for (int i = 2; i <= 21; ++i)
        Combo2->addItem(QStringLiteral("模様%1").arg(i));
    Combo2->setEditText(QStringLiteral("模様無"));
    // The single-image window loads hidden, showing only its number label.
    Form3 &f3 = app().window<Form3>();
    f3.Label1->hide();
    f3.Label2->hide();
    f3.Label5->hide();
    f3.Label6->hide();
    f3.Label9->hide();
    f3.Label3->show();
    // Pictures and headings start framed, in step with "縁有" and "枠有り".
    Form2 &f2 = app().window<Form2>();
    Imagex[0]->setBorder(true);
    f2.Imagex[0]->setBorder(true);
    f2.Labelx[0]->setBorder(true);
    f3.Image1->setBorder(true);
    // The sheet is one screen wide (the mount width) and one screen high.
    setTwipsWidth(f2.Picture1, screenWidthTwips());
    sw = twipsOf(f2.Picture1).width;
    setTwipsHeight(f2.Picture1, screenHeightTwips());
    // The template heading and the heading editor stay hidden.
    f2.Labelx[0]->hide();
    f2.Text1->hide();
    f3.Label3->setCaption(QStringLiteral("  N0. 1"));
    // The layout settings, from the first place that has them (the folder current at start, the
    // user's configuration folder, beside the program); from here on a failure ends the program.
    // The name's letter case is ignored, as on Windows where the file may have been copied from.
    const QStringList folders = settingsFolders(currentFolder(), app().programDir());
    bool shipped = false;
    const QString iniPath =
        app().settingsFile().isEmpty() ? findSettingsFile(folders, app().programDir(), &shipped) : app().settingsFile();
    QFile ini;
    std::optional<LayoutSettings> s;
    // Only a regular file: a pipe or device of that name would hang the start.
    if (!iniPath.isEmpty() && fileFacts(iniPath).isFile && openForReading(ini, iniPath))
        s = parseLayoutSettings(ini.read(64 * 1024));
    if (!s) {
        // The file that would not do, or every place looked in.
        QStringList places{iniPath};
        if (iniPath.isEmpty()) {
            places.clear();
            for (const QString &folder : folders)
                places << QDir::toNativeSeparators(joinPath(folder, QString::fromLatin1(kSettingsFileName)));
        }
        app().dialogs().message(
            QStringLiteral("初期設定データファイル bsize01.INI  が無いか。壊れています。起動できません。\n")
                + (iniPath.isEmpty() ? QStringLiteral("探した場所: ") : QStringLiteral("読んだファイル: "))
                + displayFileName(places.join(QStringLiteral("、"))),
            Dialogs::OkOnly, kAppTitle);
        return false;
    }
    app().setSettingsRead(iniPath, shipped);
    g.inilabel1 = s->labels[0];
    g.inilabel2 = s->labels[1];
    g.inilabel3 = s->labels[2];
    g.inilabel4 = s->labels[3];
    g.inilabel5 = s->labels[4];
    g.topmargin = s->values[0];
    g.hgap = s->values[1];
    g.vgap = s->values[2];
    g.midasix = s->values[3];
    g.midasiy = s->values[4];
    // The values in use, shown in the settings window.
    Form7 &f7 = app().window<Form7>();
    f7.Combo1->setEditText(QString::number(g.topmargin));
    f7.Combo2->setEditText(QString::number(g.hgap));
    f7.Combo3->setEditText(QString::number(g.vgap));
    f7.Combo4->setEditText(QString::number(g.midasix));
    f7.Combo5->setEditText(QString::number(g.midasiy));
    // The free size of the single view starts as the screen.
    g.viewwidth = DynValue(double(float(screenWidthTwips())));
    g.viewheight = DynValue(double(float(screenHeightTwips())));
    // The single view's box; a screen too large for 16 bits keeps the largest box that fits.
    viewerState.pwidth3 = cint(screenWidthTwips());
    viewerState.pheight3 = cint(screenHeightTwips());
    // The pattern pictures are read from the program's own folder.
    QDir::setCurrent(app().programDir());
    return true;
}

void Form1::Form_Unload()
{
    // A build running now stops where it is: the windows are going.
    build_.abandon();
    app().unload(2);
    app().unload(3);
    app().unload(4);
}

void Form1::Form_KeyDown(int keyCode, Qt::KeyboardModifiers)
{
    if (keyCode == kKeyF1) {
        setNormalState();
        bringToFront();
    } else if (keyCode == kKeyF2) {
        Form2 &f2 = app().window<Form2>();
        f2.setNormalState();
        f2.bringToFront();
    }
}

void Form1::f11_Click(int)
{
    app().end();
}

void Form1::Label2_Change()
{
    indexn2 = DynValue(Label2->caption());
}

void Form1::deteil1_Click()
{
    Form7 &f7 = app().window<Form7>();
    f7.show();
    f7.raise();
    f7.activateWindow();
}

bool Form1::isBuilding() const
{
    return build_.isBuilding();
}

void Form1::buildFiles(const QString &folder, const QStringList &names, std::unique_ptr<ThumbnailPrefetch> started)
{
    build_.buildFiles(folder, names, std::move(started));
}

} // namespace talmo
