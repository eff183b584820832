// The save commands of the operation window, each run to its end on the window thread.
#pragma once

#include "output/save_name.h"

namespace talmo {

class App;

// 保存（組写真Bmp形式） and 保存（組写真JPG形式）: the sheet as the sheet window shows it.
void saveSheet(App &app, SaveFormat format);

// 1枚変形画像保存: the cut of the single image, as JPG.
void saveCut(App &app);

} // namespace talmo
