// Everything of the rendering subsystem in one include: pictures, assets, the board renderer,
// the scenes, the panel and the menu previews.
#pragma once

#include "render/assets.h"
#include "render/board_drawing.h"
#include "render/panel.h"
#include "render/pictures.h"
#include "render/previews.h"
#include "render/scenes.h"
#include "render/u_ConvJPGBMP.h"
