#include "platform/textfile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace talmo {

QString decodeCp932(const QByteArray &bytes)
{
    QStringDecoder dec("CP932");
    if (!dec.isValid())
        dec = QStringDecoder("Shift_JIS");
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

bool decodeCp932Exactly(const QByteArray &bytes, QString *text)
{
    // Stateless: a lead byte left at the end is an error, not kept waiting for more input.
    QStringDecoder dec("CP932", QStringConverter::Flag::Stateless);
    if (!dec.isValid())
        return false;
    QString decoded = dec.decode(bytes);
    // Converters differ in whether they report an unmapped byte or only substitute it.
    if (dec.hasError() || decoded.contains(QChar::ReplacementCharacter) || decoded.contains(QChar(0x1A)))
        return false;
    *text = std::move(decoded);
    return true;
}

bool encodeCp932(const QString &text, QByteArray *out)
{
    QStringEncoder enc("CP932");
    if (!enc.isValid())
        enc = QStringEncoder("Shift_JIS");
    if (!enc.isValid())
        return false;
    *out = enc.encode(text);
    return !enc.hasError();
}

} // namespace talmo
