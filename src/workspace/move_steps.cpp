/*
 * Decides what a move button acts on and turns a target, direction and speed into one step in
 * twips; moveTarget picks the target first, and moveStep then sizes the step for it.
 */
#include "workspace/move_steps.h"

namespace talmo {

namespace {
constexpr double kTitleFast = 300, kTitleSlow = 80;
constexpr double kFastSideways = 500, kFastUpDown = 300, kSlow = 50;
} // namespace

MoveTarget moveTarget(bool titleSelected, bool wholeSheetChecked, bool photoSelected)
{
    // The title wins even over 全画像移動, until a photo is double-clicked again.
    if (titleSelected)
        return MoveTarget::Title;
    if (wholeSheetChecked)
        return MoveTarget::Sheet;
    return photoSelected ? MoveTarget::Photo : MoveTarget::NeedSelection;
}

MoveStep moveStep(MoveTarget target, MoveDirection direction, bool fast)
{
    double sideways = 0, upDown = 0;
    switch (target) {
    case MoveTarget::Title:
        // Fast title step: 300 every way, e.g. Up gives (0, -300).
        sideways = upDown = fast ? kTitleFast : kTitleSlow;
        break;
    case MoveTarget::Sheet:
    case MoveTarget::Photo:
        sideways = fast ? kFastSideways : kSlow;
        upDown = fast ? kFastUpDown : kSlow;
        break;
    case MoveTarget::NeedSelection:
        // Nothing selected: no step, whatever the direction.
        return {0, 0};
    }
    switch (direction) {
    case MoveDirection::Right:
        return {sideways, 0};
    case MoveDirection::Left:
        return {-sideways, 0};
    case MoveDirection::Up:
        // Callers add dy to the top, so up is negative.
        return {0, -upDown};
    case MoveDirection::Down:
        return {0, upDown};
    }
    // Reached only for a direction outside the four enumerators: no move.
    return {0, 0};
}

} // namespace talmo
