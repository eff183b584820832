// Text files of the program: Shift-JIS (cp932) with CR LF line ends.
#pragma once

#include <QByteArray>
#include <QString>

namespace talmo {

QString decodeCp932(const QByteArray &bytes);
// The text of bytes that are wholly valid cp932; false when any byte sequence is not.
bool decodeCp932Exactly(const QByteArray &bytes, QString *text);
// False when a character has no cp932 form.
bool encodeCp932(const QString &text, QByteArray *out);

} // namespace talmo
