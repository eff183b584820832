// Pictures to and from the system clipboard.
#pragma once

namespace talmo {

class App;

// クリップボードへ転送: 0 the selected thumbnail, 1 the single image at its natural size, 2 the
// sheet window held in place for the user's own screenshot.
void copyToClipboard(App &app, int index);

// クリップボードから一枚画像フォームへ取込み: the clipboard's picture into the single-image window.
void pasteIntoSingleView(App &app);

} // namespace talmo
