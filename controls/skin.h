// The skin the controls share (internal to controls/): deep jade faces with warm gold accents,
// the faces of buttons and fields, and the small shape and text helpers several controls use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controls/control.h"
#include "controls/skin_canvas.h"
#include "platform/bitmap32.h"
#include "platform/fonts.h"

namespace skin {
constexpr TColor32 PanelTop = Color32(28, 62, 56), PanelBottom = Color32(14, 36, 33);
constexpr TColor32 CaptionTop = Color32(46, 96, 86), CaptionBottom = Color32(24, 58, 52);
constexpr TColor32 Gold = Color32(212, 174, 92), GoldBright = Color32(240, 204, 120);
constexpr TColor32 GoldDeep = Color32(156, 118, 52), GoldMuted = Color32(132, 112, 66);
constexpr TColor32 Text = Color32(242, 232, 204), TextDim = Color32(128, 140, 134);
constexpr TColor32 TextOnGold = Color32(26, 34, 30);
constexpr TColor32 FaceTop = Color32(58, 112, 99), FaceBottom = Color32(30, 70, 62);
constexpr TColor32 HoverTop = Color32(74, 136, 120), HoverBottom = Color32(40, 88, 77);
constexpr TColor32 PressedTop = Color32(22, 52, 46), PressedBottom = Color32(40, 86, 76);
constexpr TColor32 DisabledTop = Color32(52, 66, 63), DisabledBottom = Color32(40, 52, 50);
constexpr TColor32 DisabledBorder = Color32(84, 96, 92);
constexpr TColor32 WellTop = Color32(9, 22, 20), WellBottom = Color32(16, 34, 31);
constexpr TColor32 Highlight = Color32(255, 255, 255, 34), HotRow = Color32(255, 255, 255, 22);
constexpr TColor32 Shadow = Color32(0, 0, 0, 70);
constexpr TColor32 TipTop = Color32(252, 244, 218), TipBottom = Color32(238, 224, 186);
constexpr TColor32 TipText = Color32(48, 38, 22);
constexpr int ButtonRadius = 6, BoxSize = 15, ScrollWidth = 14, ThumbWidth = 14;

TFont Font();
}  // namespace skin

constexpr TRect Inset(const TRect& r, int by) {
  return {r.Left + by, r.Top + by, r.Right - by, r.Bottom - by};
}
constexpr TRect Offset(const TRect& r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}
constexpr bool Contains(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// The lines of a caption: CR LF, a lone CR and a lone LF each end one.
std::vector<std::string> SplitLines(std::string_view text);

int AlignedX(TAlignment alignment, int space, int textWidth);

// The common face of buttons and fields: gradient by state, outline, a soft top highlight.
struct TFaceLook {
  TColor32 Top, Bottom, Border;
};

TFaceLook ButtonLook(TButtonState state);

void PaintFace(const TSkinCanvas& canvas, const TRect& r, int radius, const TFaceLook& look,
               bool raised);

void PaintWell(const TSkinCanvas& canvas, const TRect& r, int radius, TColor32 border);

// A chevron pointing up, down, left or right, centred in r.
void PaintArrow(const TSkinCanvas& canvas, const TRect& r, int dx, int dy, TColor32 colour);
