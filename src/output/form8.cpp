#include "output/form8.h"

#include "output/save_rules.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "workspace/app.h"
#include "workspace/module1.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

namespace talmo {

namespace {
const QColor kMint(192, 255, 192);

// The folder the list shows: a drive root held as "C:" is the root itself, not the drive's
// current folder.
QString listedFolder(const QString &savefolder)
{
    static const QRegularExpression driveOnly(QStringLiteral("^[A-Za-z]:$"));
    return driveOnly.match(savefolder).hasMatch() ? savefolder + u'\\' : savefolder;
}
} // namespace

Form8::Form8(App &app) : AppForm(app, kNumber, QStringLiteral("Form8"))
{
    setKeepReachable(true);
    setCaption(QStringLiteral("保存ファイル名入力"));
    setFont(makeFont(kGothic, 9.75));
    // No minimise and no maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    const QSize size(twipsToPixelsX(3810), twipsToPixelsY(3375));
    resize(size);
    setFixedSize(size);
    QWidget *c = client();

    Label1 = makeLabel(c, "Label1", QStringLiteral("指定フォルダ"), {0, 120, 1335, 255});
    Label2 = makeLabel(c, "Label2", QString(), {1380, 120, 3315, 255}, kMint);
    Label6 = makeLabel(c, "Label6", QStringLiteral("既存ファイル名リスト"), {0, 480, 2115, 315});
    File1 = new FileList(c);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    File1->setPattern(picturePattern());
    setTwips(File1, 0, 780, 3735, 1065);
    Label3 = makeLabel(c, "Label3", QStringLiteral("保存ファイル名"), {0, 1920, 1695, 255}, kMint);
    Text1 = new QLineEdit(c);
    Text1->setObjectName(QStringLiteral("Text1"));
    setTwips(Text1, 0, 2190, 3195, 285);
    Command1 = makeButton(c, QStringLiteral("Command1"), QStringLiteral("OK"), {3240, 2100, 495, 375});
    Label4 = makeLabel(c, "Label4", QStringLiteral("例： gazou   （拡張子自動追加）"), {60, 2580, 3615, 255});
    Label5 = makeLabel(c, "Label5", QStringLiteral("ＪＰＧ圧縮率 ％"), {0, 3060, 1635, 255});
    Combo1 = makeCombo(c, "Combo1", {1680, 3000, 1335, 315});

    connect(File1, &QListWidget::itemClicked, this, &Form8::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form8::Command1_Click);
    // Enter in the name box answers as OK does.
    connect(Text1, &QLineEdit::returnPressed, this, &Form8::Command1_Click);
    // The close box is the user's cancel. Discarding the window from the program is not: that
    // goes through unload alone and never through this signal.
    connect(this, &Form::closeRequested, this, [this] { this->app().module1().savecancel = 1; });
}

void Form8::Form_Load()
{
    File1->setPath(listedFolder(app().module1().savefolder));
    Combo1->addItems({QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60"),
                      QStringLiteral("70"), QStringLiteral("80"), QStringLiteral("85"), QStringLiteral("90"),
                      QStringLiteral("95"), QStringLiteral("98"), QStringLiteral("99"), QStringLiteral("100")});
    Combo1->setEditText(QStringLiteral("80"));
    // First shown in the middle of the screen.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - QPoint(width() / 2, height() / 2));
}

void Form8::File1_Click()
{
    const int row = File1->currentRow();
    if (row >= 0)
        Text1->setText(nameBeforeFirstDot(File1->fileName(row)));
}

void Form8::Command1_Click()
{
    // The conversions need a whole number; a typed text that is none is sent back to be mended.
    const std::optional<int> quality = parseJpegQuality(Combo1->currentText());
    if (!quality) {
        app().dialogs().message(
            QStringLiteral("ＪＰＧ圧縮率「%1」が正しくありません。1 から 100 までの整数を入力してください。")
                .arg(Combo1->currentText()),
            Dialogs::OkOnly, kMessageTitle);
        return;
    }
    app().module1().jpgquality = std::int16_t(*quality);
    hide();
}

} // namespace talmo
