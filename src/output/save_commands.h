// The save commands of the operation window. Each goes on after its handler has returned, as a
// run of steps on the window thread (command_run.h); the sheet is written a strip a step.
#pragma once

#include "output/save_name.h"

namespace talmo {

class App;

// 保存（組写真Bmp形式） and 保存（組写真JPG形式）: the sheet as the sheet window shows it.
void saveSheet(App &app, SaveFormat format);

// 1枚変形画像保存: the cut of the single image, as JPG.
void saveCut(App &app);

} // namespace talmo
