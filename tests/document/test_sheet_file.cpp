// Sheet files: what is written comes back the same, photos are found again when their folder moved
// with the sheet file, a file that is not a sheet of ours is refused with a message and nothing
// read, and a failed write keeps the old file.
#include "document/sheet_file.h"
#include "file_bytes.h"
#include "sheet_samples.h"
#include "small_disk.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace talmo;
using namespace talmo::test;

namespace {
// Parses bytes that sheetFileBytes wrote so a test can look at or edit fields. Bytes that are not
// a JSON object give an empty object.
QJsonObject jsonOf(const QByteArray &bytes)
{
    return QJsonDocument::fromJson(bytes).object();
}

// Serialises an edited object again, so the reader is handed it as the bytes of a file.
QByteArray bytesOf(const QJsonObject &json)
{
    return QJsonDocument(json).toJson();
}

// The path the bytes are said to come from. The reader names it in every message, and the
// "relative" field of a photo is taken from its folder: "/home/user/写真/写真 1.jpg" is written as "写真
// 1.jpg".
const QString kSheet = QStringLiteral("/home/user/写真/秋.talmo");

// The messages, as the user reads them, for the sheet file kSheet.
QString notSheet()
{
    // Expected when the bytes parse as JSON but are not a talmo-sheet object: another format, no
    // format, or a top-level array.
    return QStringLiteral("「/home/user/写真/秋.talmo」は組写真ファイルではありません。");
}
QString unreadable()
{
    // Expected when the bytes are not JSON at all: empty, cut short, or another kind of file.
    return QStringLiteral("「/home/user/写真/秋.talmo」は組写真ファイルではないか、壊れているため開けません。");
}
QString damaged(const QString &field)
{
    // Expected when the format and version match but one field is wrong. The field is named by its
    // JSON path, such as "photos[0].number" or "title.text".
    return QStringLiteral("組写真ファイル「/home/user/写真/"
                          "秋.talmo」は壊れているため開けません（項目「%1」の値が正しくありません）。")
        .arg(field);
}

using Edit = std::function<void(QJsonObject &)>;

// Edits the first photo of a written sheet.
Edit photo0(const std::function<void(QJsonObject &)> &edit)
{
    // QJsonObject and QJsonArray hand out copies. The photo is edited in a copy and then stored
    // back into the array, and the array back into the sheet, or the edit would be lost.
    return [edit](QJsonObject &json) {
        QJsonArray photos = json["photos"].toArray();
        QJsonObject p = photos[0].toObject();
        edit(p);
        photos[0] = p;
        json["photos"] = photos;
    };
}
} // namespace

class TestSheetFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsEveryField()
    {
        const SheetState sheet = oddSheet(QStringLiteral("/home/user/写真"));
        const QByteArray bytes = sheetFileBytes(sheet, kSheet);
        const QJsonObject json = jsonOf(bytes);
        QCOMPARE(json["format"].toString(), QStringLiteral("talmo-sheet"));
        QCOMPARE(json["version"].toInt(), 1);
        const QJsonObject photo = json["photos"].toArray()[0].toObject();
        // Each photo carries both its absolute path and its path relative to the folder of kSheet.
        QCOMPARE(photo["path"].toString(), QStringLiteral("/home/user/写真/写真 1.jpg"));
        QCOMPARE(photo["relative"].toString(), QStringLiteral("写真 1.jpg"));
        // Colours are written as "#rrggbb" text; 0x12, 0x34, 0x56 gives "#123456".
        QCOMPARE(photo["heading"]["backColor"].toString(), QStringLiteral("#123456"));
        // Photo 5, at index 2, is built without a heading and is written as null rather than left
        // out.
        QVERIFY(json["photos"].toArray()[2].toObject()["heading"].isNull());

        SheetState back;
        QString error;
        // readSheetBytes returns false and fills error on failure. The error is printed only when
        // the read fails.
        QVERIFY2(readSheetBytes(bytes, kSheet, &back, &error), qPrintable(error));
        QVERIFY(back == sheet);
        // What equality rests on, seen directly.
        QCOMPARE(back.photos.size(), std::size_t(4));
        // Photo 2: left is 1234.5 × 2 = 2469.0, and top is the float 0.1f widened to double and
        // doubled, a value with many digits that the text form must keep.
        QCOMPARE(back.photos[1].left, 2469.0);
        QCOMPARE(back.photos[1].top, double(0.1f) * 2);
        // This path holds the characters U+DC8E and U+DCCA, which stand for bytes that are not
        // UTF-8, and it must come back unchanged.
        QCOMPARE(back.photos[3].path, sheet.photos[3].path);
        QVERIFY(!back.photos[2].heading);
        // Photo 2 has a heading that is hidden, not absent. shown is false but the heading is
        // kept.
        QVERIFY(!back.photos[1].heading->shown);
        QCOMPARE(back.photos[0].heading->text, sheet.photos[0].heading->text);
        QCOMPARE(back.title.foreColor.alpha(), 128);
        // -32768, the lowest 16-bit value, survives the round trip.
        QCOMPARE(back.vgap, -32768);
        // Written again, the same bytes.
        QCOMPARE(sheetFileBytes(back, kSheet), bytes);
    }

    // Each field on its own: a change makes another sheet, and the file carries it.
    void eachFieldCountsAndTravels_data()
    {
        QTest::addColumn<std::function<void(SheetState &)>>("change");
        using C = std::function<void(SheetState &)>;
        QTest::newRow("photo number") << C([](SheetState &s) { s.photos[2].number = 6; });
        QTest::newRow("photo path") << C([](SheetState &s) { s.photos[0].path += u'x'; });
        QTest::newRow("natural size") << C([](SheetState &s) { s.photos[0].naturalTwips.rheight() += 0.25; });
        // -0.0625 is an exact binary fraction, so this change is not lost in the text form.
        QTest::newRow("photo left") << C([](SheetState &s) { s.photos[0].left = -0.0625; });
        // A difference of 1e-9 twips must still count as a change and must survive the round trip.
        QTest::newRow("photo top") << C([](SheetState &s) { s.photos[0].top += 1e-9; });
        QTest::newRow("photo width") << C([](SheetState &s) { s.photos[0].width += 15; });
        QTest::newRow("photo height") << C([](SheetState &s) { s.photos[0].height = 0; });
        QTest::newRow("photo frame") << C([](SheetState &s) { s.photos[0].framed = !s.photos[0].framed; });
        QTest::newRow("heading taken off") << C([](SheetState &s) { s.photos[0].heading.reset(); });
        // Photo 5 had no heading. A default HeadingState is added, which is still a change from
        // none.
        QTest::newRow("heading added") << C([](SheetState &s) { s.photos[2].heading = HeadingState(); });
        QTest::newRow("heading kind") << C([](SheetState &s) { s.photos[0].heading->kind = 5; });
        QTest::newRow("heading text") << C([](SheetState &s) { s.photos[0].heading->text.clear(); });
        QTest::newRow("heading shown") << C([](SheetState &s) { s.photos[0].heading->shown = false; });
        QTest::newRow("heading left") << C([](SheetState &s) { s.photos[0].heading->left = 7; });
        QTest::newRow("heading top") << C([](SheetState &s) { s.photos[0].heading->top = 7; });
        QTest::newRow("heading frame") << C([](SheetState &s) { s.photos[0].heading->framed = false; });
        QTest::newRow("heading opaque") << C([](SheetState &s) { s.photos[0].heading->opaque = false; });
        // A default QColor is invalid. This row checks that an invalid colour is kept apart from
        // the one that was there.
        QTest::newRow("heading back colour") << C([](SheetState &s) { s.photos[0].heading->backColor = QColor(); });
        QTest::newRow("heading fore colour")
            << C([](SheetState &s) { s.photos[0].heading->foreColor = QColor(0xFE, 0xDC, 0xBB); });
        QTest::newRow("heading font") << C([](SheetState &s) { s.photos[0].heading->fontFamily = "IPAGothic"; });
        QTest::newRow("heading size") << C([](SheetState &s) { s.photos[0].heading->fontPoints = 12; });
        // Removing photo 2 leaves numbers 1, 5 and 9, still rising, so the file is still one the
        // reader accepts.
        QTest::newRow("a photo removed") << C([](SheetState &s) { s.photos.erase(s.photos.begin() + 1); });
        QTest::newRow("title text") << C([](SheetState &s) { s.title.text = "題"; });
        QTest::newRow("title shown") << C([](SheetState &s) { s.title.shown = false; });
        QTest::newRow("title left") << C([](SheetState &s) { s.title.left = 0; });
        QTest::newRow("title top") << C([](SheetState &s) { s.title.top = 51; });
        QTest::newRow("title font") << C([](SheetState &s) { s.title.fontFamily.clear(); });
        QTest::newRow("title size") << C([](SheetState &s) { s.title.fontPoints = 50; });
        QTest::newRow("title bold") << C([](SheetState &s) { s.title.bold = false; });
        QTest::newRow("title italic") << C([](SheetState &s) { s.title.italic = false; });
        QTest::newRow("title opaque") << C([](SheetState &s) { s.title.opaque = false; });
        QTest::newRow("title back colour") << C([](SheetState &s) { s.title.backColor = QColor(0, 0, 1); });
        // The title's foreground goes from alpha 128 to fully opaque while its RGB stays the same.
        QTest::newRow("title fore alpha") << C([](SheetState &s) { s.title.foreColor.setAlpha(255); });
        QTest::newRow("template kind") << C([](SheetState &s) { s.headingTemplate.kind = 0; });
        QTest::newRow("template frame") << C([](SheetState &s) { s.headingTemplate.framed = false; });
        QTest::newRow("template size") << C([](SheetState &s) { s.headingTemplate.fontPoints = 10; });
        QTest::newRow("thumbnail frame") << C([](SheetState &s) { s.thumbnailFramed = false; });
        QTest::newRow("thumbnail template place") << C([](SheetState &s) { s.templateTop = 720; });
        QTest::newRow("thumbnail template size") << C([](SheetState &s) { s.templateHeight = 1095.5; });
        QTest::newRow("sheet left") << C([](SheetState &s) { s.sheetLeft = 0; });
        QTest::newRow("sheet top") << C([](SheetState &s) { s.sheetTop = 0; });
        QTest::newRow("sheet width") << C([](SheetState &s) { s.sheetWidth = 15360; });
        QTest::newRow("sheet height") << C([](SheetState &s) { s.sheetHeight = 11520; });
        QTest::newRow("sheet colour") << C([](SheetState &s) { s.sheetColor = QColor(0x00, 0x80, 0x81); });
        QTest::newRow("pattern") << C([](SheetState &s) { s.pattern = "模様無"; });
        QTest::newRow("pattern file") << C([](SheetState &s) { s.patternFile.clear(); });
        QTest::newRow("pattern wiped") << C([](SheetState &s) { s.patternPainted = false; });
        // The text is kept as typed: a trailing space makes another sheet.
        QTest::newRow("width text") << C([](SheetState &s) { s.thumbnailWidthText = "4800 "; });
        // Full-width "３６００" and ASCII "3600" are different texts, even though they read as the
        // same number.
        QTest::newRow("height text") << C([](SheetState &s) { s.thumbnailHeightText = "3600"; });
        QTest::newRow("mount") << C([](SheetState &s) { s.mountIndex = 0; });
        QTest::newRow("heading frame menu") << C([](SheetState &s) { s.headingFrameIndex = 0; });
        QTest::newRow("heading size menu") << C([](SheetState &s) { s.headingSizeIndex = 1; });
        QTest::newRow("heading back menu") << C([](SheetState &s) { s.headingBackIndex = 0; });
        QTest::newRow("photo frame menu") << C([](SheetState &s) { s.photoFrameIndex = 0; });
        QTest::newRow("title menu") << C([](SheetState &s) { s.titleMenuIndex = 0; });
        QTest::newRow("heading menu") << C([](SheetState &s) { s.headingMenuIndex = 6; });
        QTest::newRow("size menu") << C([](SheetState &s) { s.sizeMenuIndex = 8; });
        QTest::newRow("maxid") << C([](SheetState &s) { s.maxid = 9; });
        QTest::newRow("labelno") << C([](SheetState &s) { s.labelno = 0; });
        QTest::newRow("maxtop") << C([](SheetState &s) { s.maxtop = 0; });
        // sw is a double here, so half a twip counts.
        QTest::newRow("sw") << C([](SheetState &s) { s.sw = 18432.5; });
        QTest::newRow("kankaku") << C([](SheetState &s) { s.kankaku = 0; });
        QTest::newRow("midasicol") << C([](SheetState &s) { s.midasicol = -1; });
        QTest::newRow("topmargin") << C([](SheetState &s) { s.topmargin = 0; });
        QTest::newRow("hgap") << C([](SheetState &s) { s.hgap = 0; });
        QTest::newRow("vgap") << C([](SheetState &s) { s.vgap = 0; });
        QTest::newRow("midasix") << C([](SheetState &s) { s.midasix = 0; });
        QTest::newRow("midasiy") << C([](SheetState &s) { s.midasiy = 0; });
        // Swapping the first two entries turns 1, -1 into -1, 1. The order of the stacking list is
        // part of the sheet.
        QTest::newRow("stacking") << C([](SheetState &s) { std::swap(s.stacking[0], s.stacking[1]); });
        QTest::newRow("no stacking") << C([](SheetState &s) { s.stacking.clear(); });
    }
    // Each row proves three things: the edit really changes the sheet (so a row that did nothing
    // would fail), the file carries the edit, and what comes back is not the base sheet.
    void eachFieldCountsAndTravels()
    {
        QFETCH(std::function<void(SheetState &)>, change);
        const SheetState base = oddSheet(QStringLiteral("/home/user/写真"));
        SheetState changed = base;
        change(changed);
        // This check catches a data row whose edit would leave the sheet equal to the base.
        QVERIFY(changed != base);
        SheetState back;
        QString error;
        QVERIFY2(readSheetBytes(sheetFileBytes(changed, kSheet), kSheet, &back, &error), qPrintable(error));
        QVERIFY(back == changed);
        QVERIFY(back != base);
    }

    void equalityLeavesTheThumbnailAside()
    {
        // b gets a thumbnail, and its sheet colour is rebuilt through HSV from the same teal.
        // Equality ignores thumbnails and compares colours by value, not by how they were made.
        SheetState a = oddSheet(QStringLiteral("/p")), b = a;
        b.photos[0].thumbnail = QImage(4, 3, QImage::Format_RGB32);
        b.sheetColor = QColor::fromHsv(b.sheetColor.hue(), b.sheetColor.saturation(), b.sheetColor.value());
        QVERIFY(a == b);
        // photo() looks a photo up by its number, not its index. Number 5 is at index 2, and
        // numbers 3, 0 and 10 give null.
        QVERIFY(a.photo(5) == &a.photos[2]);
        QVERIFY(!a.photo(3) && !a.photo(0) && !a.photo(10));
    }

    // A folder moved together with its sheet file opens from the new place; a photo still at its
    // old place is taken from there; one found nowhere keeps its old path.
    void photosAreFoundBesideTheSheetFile()
    {
        QTemporaryDir root;
        const QString before = root.filePath("before"), after = root.filePath("after");
        QVERIFY(QDir().mkpath(before + "/写真"));
        // The photos are made in before/写真 and the sheet file is saved in before, so every photo
        // also has a path relative to the sheet file.
        SheetState sheet = sheetOfPhotos(3, before + "/写真");
        for (const PhotoState &p : sheet.photos)
            writeAll(p.path, "jpeg");
        QString error;
        QVERIFY2(writeSheetFile(before + "/秋.talmo", sheet, &error), qPrintable(error));
        // The whole folder, sheet file and photos together, moves to after. The absolute paths in
        // the file now point to the old place.
        QVERIFY(QDir().rename(before, after));
        QFile::remove(after + "/写真/DSC00003.JPG");
        // Another copy of photo 2 back at the old place.
        QVERIFY(QDir().mkpath(before + "/写真"));
        writeAll(before + "/写真/DSC00002.JPG", "jpeg");

        SheetState back;
        QVERIFY2(readSheetFile(after + "/秋.talmo", &back, &error), qPrintable(error));
        QCOMPARE(back.photos[0].path, after + "/写真/DSC00001.JPG");
        QCOMPARE(back.photos[1].path, before + "/写真/DSC00002.JPG");
        QCOMPARE(back.photos[2].path, before + "/写真/DSC00003.JPG");

        // A sheet file named relative to the current folder, as on a command line.
        const QString current = QDir::currentPath();
        // A sheet file given as "../秋.talmo" must be resolved against the current folder before
        // the photo paths are. The current folder is restored before any check, so a failure does
        // not leave it changed for later tests.
        QVERIFY(QDir::setCurrent(after + "/写真"));
        SheetState fromHere;
        const bool read = readSheetFile(QStringLiteral("../秋.talmo"), &fromHere, &error);
        QDir::setCurrent(current);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(fromHere.photos[0].path, after + "/写真/DSC00001.JPG");
    }

    void badFilesAreRefusedWithTheirReason_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // One good file from oddSheet; each row edits its own parsed copy of it.
        const QByteArray good = sheetFileBytes(oddSheet(QStringLiteral("/home/user/写真")), kSheet);
        auto edited = [&good](const Edit &edit) {
            QJsonObject json = jsonOf(good);
            edit(json);
            return bytesOf(json);
        };
        QTest::newRow("empty") << QByteArray() << unreadable();
        // Files cut after 1 byte, after 100 bytes, at half and three bytes short of the end are
        // all broken JSON, and each reads as unreadable rather than damaged.
        for (const int cut : {1, 100, int(good.size() / 2), int(good.size() - 3)})
            QTest::newRow(qPrintable(QStringLiteral("cut at %1").arg(cut))) << good.left(cut) << unreadable();
        QTest::newRow("not JSON") << QByteArray("\x89PNG\r\n\x1a\n") << unreadable();
        // A top-level array is valid JSON, but it is not an object, so the message is notSheet,
        // not unreadable.
        QTest::newRow("a JSON array") << QByteArray("[{\"format\": \"talmo-sheet\", \"version\": 1}]") << notSheet();
        QTest::newRow("another format") << edited([](QJsonObject &j) { j["format"] = "gimp-sheet"; }) << notSheet();
        QTest::newRow("no format") << edited([](QJsonObject &j) { j.remove("format"); }) << notSheet();
        // A higher version gets its own message telling the user that a newer TALMO saved it.
        QTest::newRow("version 2") << edited([](QJsonObject &j) { j["version"] = 2; })
                                   << QStringLiteral("「/home/user/写真/秋.talmo」は新しい版の TALMO "
                                                     "で保存された組写真です。この版の TALMO では開けません。");
        // The version must be a number: the text "1" and the value 0 are damaged, not a newer
        // version.
        QTest::newRow("version as text") << edited([](QJsonObject &j) { j["version"] = "1"; }) << damaged("version");
        QTest::newRow("version 0") << edited([](QJsonObject &j) { j["version"] = 0; }) << damaged("version");
        QTest::newRow("photo number 0") << edited(photo0([](QJsonObject &p) { p["number"] = 0; }))
                                        << damaged("photos[0].number");
        QTest::newRow("photo number missing")
            << edited(photo0([](QJsonObject &p) { p.remove("number"); })) << damaged("photos[0].number");
        // Photo 0 is set to 2, the same number as photo 1. The error names photos[1], the first
        // photo whose number does not rise.
        QTest::newRow("numbers not rising")
            << edited(photo0([](QJsonObject &p) { p["number"] = 2; })) << damaged("photos[1].number");
        // Photo numbers go up to 1000, so 1001 is refused.
        QTest::newRow("number past 1000")
            << edited(photo0([](QJsonObject &p) { p["number"] = 1001; })) << damaged("photos[0].number");
        QTest::newRow("number with a fraction")
            << edited(photo0([](QJsonObject &p) { p["number"] = 1.5; })) << damaged("photos[0].number");
        // The last photo is number 9, so a maxid of 8 is refused.
        QTest::newRow("maxid below the last number")
            << edited([](QJsonObject &j) { j["maxid"] = 8; }) << damaged("maxid");
        // Twips are limited in size in both directions: 10,000,001 is refused, and so is -1e308 in
        // the next row.
        QTest::newRow("twips past ten million")
            << edited(photo0([](QJsonObject &p) { p["left"] = 1e7 + 1; })) << damaged("photos[0].left");
        QTest::newRow("huge twips") << edited([](QJsonObject &j) { j["sheetHeight"] = -1e308; })
                                    << damaged("sheetHeight");
        // A NaN or infinity is written as null.
        QTest::newRow("null twips") << edited(photo0([](QJsonObject &p) { p["top"] = QJsonValue::Null; }))
                                    << damaged("photos[0].top");
        // Types are checked and not converted: the text "1" is not taken as a number, and 12 is
        // not taken as a text.
        QTest::newRow("text where a number goes")
            << edited([](QJsonObject &j) { j["labelno"] = "1"; }) << damaged("labelno");
        QTest::newRow("number where a text goes")
            << edited([](QJsonObject &j) { j["pattern"] = 12; }) << damaged("pattern");
        // oddSheet's mountIndex of 4 is accepted, and 5 is refused.
        QTest::newRow("menu item past the menu")
            << edited([](QJsonObject &j) { j["mountIndex"] = 5; }) << damaged("mountIndex");
        // Stacking entries are photo numbers, some negative. -1001 is refused because 1001 is past
        // the 1000 limit.
        QTest::newRow("stacking of a number past 1000") << edited([](QJsonObject &j) {
            j["stacking"] = QJsonArray{1, -1001};
        }) << damaged("stacking");
        QTest::newRow("stacking that is not a list")
            << edited([](QJsonObject &j) { j["stacking"] = "1 2"; }) << damaged("stacking");
        // 32768 is one past the 16-bit maximum. oddSheet's 32767 and -32768 pass.
        QTest::newRow("layout value past 16 bits")
            << edited([](QJsonObject &j) { j["hgap"] = 32768; }) << damaged("hgap");
        // A title of 4097 characters is refused.
        QTest::newRow("a text too long") << edited([](QJsonObject &j) {
            QJsonObject t = j["title"].toObject();
            t["text"] = QString(4097, u'長');
            j["title"] = t;
        }) << damaged("title.text");
        // By name, cut short, with a sign or blanks, eight digits that are not hex, seven digits.
        for (const char *colour : {"red", "#12345", "#+12345", "# 12345", "#0x12345", "#abcdefgh", "#1234567"})
            QTest::newRow(qPrintable(QStringLiteral("colour %1").arg(colour)))
                << edited([colour](QJsonObject &j) { j["sheetColor"] = colour; }) << damaged("sheetColor");
        // A heading must be an object or null; a string is damaged.
        QTest::newRow("a heading that is a text")
            << edited(photo0([](QJsonObject &p) { p["heading"] = "見出し"; })) << damaged("photos[0].heading");
        QTest::newRow("a heading's font size negative") << edited(photo0([](QJsonObject &p) {
            QJsonObject h = p["heading"].toObject();
            h["fontPoints"] = -1;
            p["heading"] = h;
        })) << damaged("photos[0].heading.fontPoints");
        // The path must be absolute, and it must be present. Only "relative" may be relative to
        // the sheet file.
        QTest::newRow("a relative path") << edited(photo0([](QJsonObject &p) { p["path"] = "写真 1.jpg"; }))
                                         << damaged("photos[0].path");
        QTest::newRow("no path") << edited(photo0([](QJsonObject &p) { p.remove("path"); }))
                                 << damaged("photos[0].path");
        QTest::newRow("photos not a list")
            << edited([](QJsonObject &j) { j["photos"] = QJsonObject(); }) << damaged("photos");
        // One element of photos that is not an object is reported by its index.
        QTest::newRow("a photo that is a number") << edited([](QJsonObject &j) {
            QJsonArray photos = j["photos"].toArray();
            photos[1] = 2;
            j["photos"] = photos;
        }) << damaged("photos[1]");
        // 1001 photos, numbered 1 to 1001, get the message about the count. It comes before
        // anything said about number 1001 or maxid.
        QTest::newRow("1,001 photos") << edited([](QJsonObject &j) {
            QJsonArray photos;
            for (int n = 1; n <= 1001; ++n)
                photos.append(QJsonObject{{"number", n}, {"path", "/p.jpg"}});
            j["photos"] = photos;
        })
                                      << QStringLiteral(
                                             "組写真ファイル「/home/user/写真/秋.talmo」には写真が 1001 枚あります。"
                                             "組写真に並べられる写真は 1000 枚までです。");
        // Trailing spaces keep the JSON valid, so only the size limit, kSheetFileMaxBytes, can
        // refuse this file.
        QTest::newRow("past 16 MB")
            << good + QByteArray(kSheetFileMaxBytes, ' ')
            << QStringLiteral("「/home/user/写真/秋.talmo」は大きすぎるため、組写真ファイルとして開けません。");
    }
    void badFilesAreRefusedWithTheirReason()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // The state starts as a two-photo sheet. A refused read must leave every field of it as it
        // was, not half read.
        const SheetState before = sheetOfPhotos(2, QStringLiteral("/kept"));
        SheetState state = before;
        QString error;
        QVERIFY(!readSheetBytes(bytes, kSheet, &state, &error));
        QCOMPARE(error, message);
        QVERIFY(state == before);
    }

    // A later version 1 may add fields; a file may leave out what it does not use.
    void extraFieldsAreIgnoredAndMissingOnesTakeTheirDefault()
    {
        // "comment", "rating" and "shadow" are unknown and ignored. Every field not given, down to
        // the sheet size, takes its default.
        QJsonObject json{{"format", "talmo-sheet"},
                         {"version", 1},
                         {"comment", "made by hand"},
                         {"photos", QJsonArray{QJsonObject{{"number", 3}, {"path", "/a/b.jpg"}, {"rating", 5}}}},
                         {"maxid", 3},
                         {"title", QJsonObject{{"text", "題"}, {"shadow", true}}}};
        // back starts as oddSheet, not a default state. Matching a default-based expectation
        // proves that a read replaces the whole state and does not merge into it.
        SheetState back = oddSheet(QStringLiteral("/x"));
        QString error;
        QVERIFY2(readSheetBytes(bytesOf(json), kSheet, &back, &error), qPrintable(error));
        SheetState expected;
        expected.photos.emplace_back().number = 3;
        expected.photos[0].path = QStringLiteral("/a/b.jpg");
        expected.maxid = 3;
        expected.title.text = QStringLiteral("題");
        QVERIFY(back == expected);
        // Defaults are written as they are and read back (a size never set is -1 x -1).
        SheetState again;
        // The defaults written out and read again give the same state, so the reader accepts every
        // default value the writer puts down.
        QVERIFY2(readSheetBytes(sheetFileBytes(back, kSheet), kSheet, &again, &error), qPrintable(error));
        QVERIFY(again == back);
    }

    void readingAFileSaysWhyItCannot()
    {
        QTemporaryDir dir;
        SheetState state;
        QString error;
        // A missing file and a folder get different messages: not found, and not a sheet file.
        QVERIFY(!readSheetFile(dir.filePath("無い.talmo"), &state, &error));
        QCOMPARE(error, QStringLiteral("組写真ファイル「%1」が見つかりません。").arg(dir.filePath("無い.talmo")));
        QVERIFY(!readSheetFile(dir.path(), &state, &error));
        QCOMPARE(error, QStringLiteral("「%1」は組写真ファイルではありません。").arg(dir.path()));
        // A huge file is refused by its size, before anything is read.
        QFile huge(dir.filePath("huge.talmo"));
        // resize sets a length of 2^34 bytes, 16 GiB, without writing them. Refusing it quickly
        // shows the size is checked before reading.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 34));
        huge.close();
        QVERIFY(!readSheetFile(huge.fileName(), &state, &error));
        QVERIFY2(error.contains(QStringLiteral("大きすぎる")), qPrintable(error));
        // state was default before this read and before the two failed reads above, and it still
        // is.
        QVERIFY(state == SheetState());
    }

    void aFullDiskKeepsTheOldFile()
    {
        SmallDisk disk(256);
        SKIP_WITHOUT_SMALL_DISK(disk);
        const QString path = disk.path(QStringLiteral("秋.talmo"));
        const SheetState small = sheetOfPhotos(2, disk.path());
        QString error;
        QVERIFY2(writeSheetFile(path, small, &error), qPrintable(error));
        // The bytes of the first save, compared after the failed save.
        const QByteArray old = readAll(path);

        // A thousand photos take more than the disk has left.
        const SheetState large = sheetOfPhotos(1000, disk.path());
        // This check makes sure the large sheet really cannot fit. Without it, a disk with more
        // room would let the test pass without testing anything.
        QVERIFY(sheetFileBytes(large, path).size() > disk.freeBytes());
        QVERIFY(!writeSheetFile(path, large, &error));
        QVERIFY2(error.contains(QStringLiteral("ディスクの空きが足りません")), qPrintable(error));
        // The failed write leaves the old bytes unchanged, and no temporary file is left.
        // QDir::Hidden also lists dot-files.
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("秋.talmo")}));
        SheetState back;
        // The old file still reads back as the small sheet.
        QVERIFY2(readSheetFile(path, &back, &error), qPrintable(error));
        QVERIFY(back == small);
    }

    // What the reader would refuse is not written: the check of what landed reads it back.
    void aSheetTheReaderRefusesIsNotWritten()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("秋.talmo");
        writeAll(path, "old");
        SheetState sheet = sheetOfPhotos(2, dir.path());
        // A NaN is written as null, which the reader refuses (the "null twips" row). The writer
        // reads back what it wrote and fails with an error that says so.
        sheet.photos[1].left = std::nan("");
        QString error;
        QVERIFY(!writeSheetFile(path, sheet, &error));
        QVERIFY2(error.contains(QStringLiteral("読み直す")), qPrintable(error));
        // The old file survives untouched, and no other file is left beside it.
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({QStringLiteral("秋.talmo")}));
    }
};

QTEST_GUILESS_MAIN(TestSheetFile)
#include "test_sheet_file.moc"
