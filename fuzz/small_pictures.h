// The pictures of a data folder shrunk to a few pixels each, for the targets whose runs load
// pictures only as the follow-up of what they fuzz: every step still runs, on far fewer pixels.
#pragma once

#include <string_view>

namespace fuzz {

// Every picture of the data-file folder, each side cut by kPictureShrink; a picture and its mask
// keep one size.
constexpr int kPictureShrink = 16;
void ShrinkPictures(std::string_view folder);

}  // namespace fuzz
