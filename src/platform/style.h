// The program's look and language: the widget style over Fusion, and Qt's own Japanese texts for
// the standard dialogs and buttons. Installed once at start (and by the window tests).
#pragma once

class QStyle;

namespace talmo {

// Fusion, except that a menu item of a check group shows a check mark when checked and nothing
// at all when not: no empty box beside every item of the group.
QStyle *makeProgramStyle();

// Installs the program style on the application.
void installProgramStyle();

// Loads Qt's Japanese translation (the standard dialogs' labels and buttons: "キャンセル",
// "ディレクトリ:" ...) into the application. False when it is not installed on this machine;
// those texts then stay as Qt has them.
bool installJapaneseTranslation();

} // namespace talmo
