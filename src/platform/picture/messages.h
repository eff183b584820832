// The reasons shown to the user when a picture is refused; the caller adds the file name.
#pragma once

#include <QString>

namespace talmo::msg {

inline QString cannotOpen()
{
    return QStringLiteral("ファイルを開けません。");
}
inline QString notPicture()
{
    return QStringLiteral("画像として読み込めません。");
}
inline QString tooLarge()
{
    return QStringLiteral("画像が大きすぎます。");
}
inline QString tooComplex()
{
    return QStringLiteral("画像が複雑すぎます。");
}
inline QString emptyPicture()
{
    return QStringLiteral("画像の大きさが0です。");
}
inline QString cannotWrite()
{
    return QStringLiteral("ファイルに書き込めません。");
}

} // namespace talmo::msg
