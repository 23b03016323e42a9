#pragma once
// Pieces the gallery's scene rooms share: lettering on a board or on
// nothing, the sign back to a hall, a round push button.
#include <string>

#include "DemoGallery.h"

namespace demoart {

// The text in (r, g, b) on a wooden board, or on nothing when "board" is off,
// for a picture of w x h pixels.
Painter Label(const std::string& text, int w, int h, float r, float g, float b, bool board);
// The sign "Back to the gallery" at the bottom of a room, leading to "hall".
SGalleryObject Sign(const std::string& hall);
// A round button in its colour.
Painter Button(float r, float g, float b);

}  // namespace demoart
