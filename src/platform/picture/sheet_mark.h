// The mark TALMO puts in the sheets it writes, where picture readers pass over it.
#pragma once

namespace talmo {

// The BMP file header's two reserved words.
inline constexpr char kBmpSheetMark[4] = {'T', 'L', 'M', 'S'};
// A JPEG comment segment (COM) right after the JFIF header, as Qt's writer puts "key: text".
inline constexpr char kJpegSheetKey[] = "TALMO";
inline constexpr char kJpegSheetText[] = "sheet";
inline constexpr char kJpegSheetComment[] = "TALMO: sheet";

} // namespace talmo
