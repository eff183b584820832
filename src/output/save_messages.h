// The save commands' own texts, exactly as the program shows them (blanks included).
#pragma once

#include <QString>

namespace talmo::savemsg {

inline const QString kBmpIntroTitle = QStringLiteral("BMP形式保存");
inline const QString kBmpIntro =
    QStringLiteral("一覧画像表示をBMP形式で保存します。 保存先のフォルダーを指定した後にファイル名を入力してださい。")
    + u'\n' + QStringLiteral(" ファイル名指定例      gazou7     （拡張子記載は不可：  拡張子「.BMP」自動追加）") + u'\n'
    + QStringLiteral("  ");

inline const QString kJpgIntroTitle = QStringLiteral("JPG形式保存について");
inline const QString kJpgIntro =
    QStringLiteral(
        "一覧画像表示を一旦BMP形式で仮保存し，それをJPG形式ファイルに変換作成します。その後自動でBMP形式を削除します。 "
        "保存先のフォルダーを指定した後にファイル名を入力してださい。")
    + u'\n' + QStringLiteral(" ファイル名指定例     gazou5    （拡張子記載は不可：拡張子「.JPG」自動追加）  ") + u'\n'
    + QStringLiteral("  ");

// Shown by askSaveTarget when the folder browser gives no folder or the name is left empty.
inline const QString kCancelled = QStringLiteral("保存を取止めます。");
// Also the first line of tellWriteFailure's message, which adds the path and the reason after it.
inline const QString kBadFolder = QStringLiteral("保存フィルの指定が不正です。保存を中止します。");
inline const QString kConfirmTitle = QStringLiteral("確認");
// Asked in a BMP save for each listed file matching the BMP name; the next text is asked in a JPG
// save, where either name may match.
inline const QString kOverwriteBmp = QStringLiteral("すでにBMP形式の同じ名前があります。上書きしますか。");
inline const QString kOverwriteBmpOrJpg =
    QStringLiteral("すでにBMP形式かJPG形式で同じ名前があります。上書きしますか。");
inline const QString kBmpDone = QStringLiteral("  "
                                               "に保存が完了しました。大きなファイルですので，汎用のファイル変換ソフト"
                                               "等で，小さなファイルに変換されることをお勧めします。");
// Shown just before the conversion; kJpgDone only after the temporary BMP file has been deleted.
inline const QString kJpgWillBeDone = QStringLiteral("JPG画像完成！  指定フォルダーにJPG形式で作成されます。");
inline const QString kJpgDone = QStringLiteral("JPG画像完成！  指定フォルダーにJPG形式で作成されました。");
// Shown by the cut save when saveJpegFromCapture returns any code but kJpegWritten.
inline const QString kError = QStringLiteral("エラーが発生しました。");

inline const QString kScreenHold =
    QStringLiteral("表示中の画面の画像一覧表をクリップボードに取込みますので OK をクリックした後に") + u'\n'
    + QStringLiteral("「Alt」キーと「PrintScreen」キーを同時に押して下さい。");

// Our own, for what the classic commands did not foresee.
inline const QString kNoPictureToCut =
    QStringLiteral("一枚画像の表示がありません。「１枚拡大」で画像を表示してから保存してください。");
// Shown when the cut's corners are not numbers, a side is zero, or it comes to no pixels.
inline const QString kNoCut = QStringLiteral(
    "切り取る範囲がありません。画像をクリックするか、Ctrl キーを押しながら右ドラッグで範囲を指定してください。");

} // namespace talmo::savemsg
