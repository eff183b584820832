// The move buttons' rules: which target they move and by how much. No widgets here.
#pragma once

namespace talmo {

enum class MoveDirection { Right, Left, Up, Down };

// What a move button acts on: the album title (double-clicked last), the whole sheet (全画像移動
// checked), the selected photo with its heading, or nothing because no photo is selected.
enum class MoveTarget { Title, Sheet, Photo, NeedSelection };

MoveTarget moveTarget(bool titleSelected, bool wholeSheetChecked, bool photoSelected);

struct MoveStep {
    double dx, dy;
};

// One step of a move button, in twips. The title steps 300 (fast) or 80 every way; the sheet and
// a photo step 500 sideways and 300 up or down when fast, 50 every way otherwise.
MoveStep moveStep(MoveTarget target, MoveDirection direction, bool fast);

} // namespace talmo
