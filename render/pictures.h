// Picture loading: a scrambled ".Q7G" (JPEG) or ".Q7B" (BMP) data file becomes a 32-bit bitmap,
// optionally with its alpha taken from a grey mask file or from the key colour.
#pragma once

#include <memory>
#include <string>

#include "platform/bitmap32.h"

// Pure magenta: with the colour key on, exactly this colour becomes transparent.
constexpr TColor32 KeyColour = Color32(255, 0, 255);

// The mask name of a picture: "a" before its last four characters (the extension).
std::string DerivedMaskName(const std::string& fileName);

// Loads FileName into Bitmap (a new bitmap when it is empty, else reused in place). With UseMask
// the alpha comes from MaskFileName, or from the derived mask name when that is empty; with
// ColourKey every KeyColour pixel gets alpha 0. The draw mode is dmBlend when either applied,
// else dmOpaque. Errors (all EPlatformError) name the file.
void LoadImageFile(const std::string& FileName, std::unique_ptr<TBitmap32>& Bitmap, bool UseMask,
                   bool ColourKey, const std::string& MaskFileName = "");

// Every pixel of exactly KeyColour gets alpha 0.
void ApplyColourKey(TBitmap32& bitmap);
