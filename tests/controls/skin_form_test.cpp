// The whole skin: every kind of control painted inside the panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "controls/button.h"
#include "controls/check_radio_box.h"
#include "controls/combo_box.h"
#include "controls/edit.h"
#include "controls/label.h"
#include "controls/list_box.h"
#include "controls/scroll_bar.h"
#include "controls/track_bar.h"
#include "platform/bitmap32.h"
#include "tests/support/controls_fixture.h"

namespace {

// Writes the layer over a dark backdrop as a binary PPM, for looking at the skin.
void SavePpm(const TBitmap32& layer, const char* path) {
  // Binary mode matters: in text mode, Windows would expand each pixel byte of value 10 into two
  // bytes and shift the picture after it.
  std::FILE* file = std::fopen(path, "wb");
  // A fatal assertion returns from this helper alone, which must therefore return void; the
  // calling test carries on, marked as failed.
  ASSERT_NE(file, nullptr);
  std::fprintf(file, "P6\n%d %d\n255\n", layer.Width(), layer.Height());
  for (int y = 0; y < layer.Height(); ++y)
    for (int x = 0; x < layer.Width(); ++x) {
      // The backdrop is a checkerboard of 16-pixel squares, so transparent parts of the layer show
      // up. Pixel (0, 0) gives 0 and the lighter colour, (16, 0) gives 1 and the darker one.
      const TColor32 backdrop =
          ((x / 16 + y / 16) % 2) ? Color32(60, 40, 70) : Color32(90, 70, 100);
      // PPM has no alpha channel, so the layer is flattened onto the backdrop before its three
      // colour bytes are written.
      const TColor32 c = BlendPixel(layer.Pixel(x, y), backdrop, 255);
      const unsigned char rgb[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
      std::fwrite(rgb, 1, 3, file);
    }
  std::fclose(file);
}

TEST_F(ControlsTest, ControlsGalleryPaintsEveryKindInsideThePanel) {
  // The panel spans 20 to 540 across and 20 to 350 down, which leaves a clear margin inside the
  // 560 by 380 layer painted below.
  Panel.SetBounds(20, 20, 520, 330);
  Panel.SetCaption("Options");
  Panel.SetShowCloseButton(true);
  auto& label = Form.Create<TbsSkinStdLabel>("Label1", &Panel);
  label.SetBounds(16, 32, 240, 40);
  label.SetCaption("Choose your tiles and board.\r\nChanges apply on OK.");
  auto button = [&](const char* name, const char* caption, int top) -> TbsSkinButton& {
    auto& b = Form.Create<TbsSkinButton>(name, &Panel);
    b.SetBounds(390, top, 110, 30);
    b.SetCaption(caption);
    b.SetUseSkinFont(false);
    TFont font;
    font.Height = 14;
    font.Bold = true;
    b.SetFont(font);
    return b;
  };
  button("Button1", "OK", 40);
  auto& hovered = button("Button2", "Cancel", 80);
  button("Button3", "Tiles", 120);
  button("Button4", "Disabled", 160).SetEnabled(false);
  const char* options[] = {"Sound effects", "Full screen", "Own cursor"};
  for (int i = 0; i < 3; ++i) {
    auto& box = Form.Create<TbsSkinCheckRadioBox>("Check" + std::to_string(i), &Panel);
    box.SetBounds(16, 80 + 24 * i, 160, 20);
    box.SetCaption(options[i]);
    // Boxes 0 and 2 are checked and box 1 is not, so both states get painted.
    box.SetChecked(i != 1);
  }
  const char* speeds[] = {"All animations", "Fewer", "None"};
  for (int i = 0; i < 3; ++i) {
    auto& box = Form.Create<TbsSkinCheckRadioBox>("Radio" + std::to_string(i), &Panel);
    box.SetRadio(true);
    box.SetSkinDataName("radiobox");
    box.GroupIndex = 1;
    box.SetBounds(16, 160 + 24 * i, 160, 20);
    box.SetCaption(speeds[i]);
    box.SetChecked(i == 1);
  }
  auto& list = Form.Create<TbsSkinListBox>("ListBox1", &Panel);
  list.SetBounds(190, 80, 180, 124);
  for (const char* name :
       {"Traditional", "Fortress", "Dragon", "Bridge", "Pyramid", "Turtle", "Cat"})
    list.Items.Add(name);
  list.SetSorted(true);
  // Index 2 is Dragon both in the order of adding and in alphabetical order.
  list.SetItemIndex(2);
  auto& track = Form.Create<TbsSkinTrackBar>("Trackbar1", &Panel);
  track.SetBounds(190, 220, 180, 24);
  // The maximum goes first, because a value beyond the current range would be clamped.
  track.SetMaxValue(255);
  track.SetValue(170);
  auto& edit = Form.Create<TbsSkinEdit>("Edit1", &Panel);
  edit.SetBounds(16, 240, 160, 24);
  edit.SetText("John Doe");
  auto& combo = Form.Create<TbsSkinComboBox>("ComboBox1", &Panel);
  combo.SetBounds(190, 260, 180, 24);
  for (const char* item : {"Autumn", "Bamboo"}) combo.Items.Add(item);
  combo.SetItemIndex(0);
  auto& scroll = Form.Create<TbsSkinScrollBar>("ScrollBar1", &Panel);
  scroll.SetBounds(490, 200, 19, 120);
  scroll.SetRange(0, 99, 30);
  scroll.SetPosition(40);
  Click(At(edit, 60, 12));
  // The pointer moves here after the click on the edit, so it rests over Cancel when the form is
  // painted.
  Move(At(hovered, 30, 15), 0);
  hovered.Hint = "Leave without changes";
  hovered.ShowHint = true;
  Form.Idle(600);

  TBitmap32 layer(560, 380);
  Form.PaintLayer(layer);
  EXPECT_FALSE(Form.NeedsPaint());
  EXPECT_EQ(AlphaOf(layer.Pixel(5, 5)), 0) << "outside the panel the layer stays clear";
  EXPECT_EQ(AlphaOf(layer.Pixel(20, 20)), 0) << "the panel's corner is rounded";
  // This point is (280, 180) within the panel, which lies inside the list box.
  EXPECT_EQ(AlphaOf(layer.Pixel(300, 200)), 255);
  // The rectangle is relative to the panel, hence the added 20. A pixel just inside the button's
  // left edge must differ from one three pixels outside it.
  const TRect close = Panel.CloseButtonRect();
  EXPECT_NE(layer.Pixel(20 + close.Left + 1, 20 + close.Top + 5),
            layer.Pixel(20 + close.Left - 3, 20 + close.Top + 5));
  // Without the environment variable getenv returns null and no file is written.
  if (const char* path = std::getenv("TESSALINE_CONTROLS_GALLERY")) SavePpm(layer, path);
}

}  // namespace
