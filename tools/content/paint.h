// Shared drawing helpers and the palette, so every picture has one look.
#pragma once

#include <cairo.h>

#include <cstdint>

namespace content {

// Palette. Panels and buttons are deep navy so the light-blue captions read.
namespace color {
constexpr uint32_t navy = 0x22364f;
constexpr uint32_t navyDark = 0x17263a;
constexpr uint32_t navyLight = 0x33547a;
constexpr uint32_t caption = 0x7cabd8;
constexpr uint32_t ink = 0x1b2838;
constexpr uint32_t white = 0xffffff;
constexpr uint32_t cream = 0xfdf6e3;
constexpr uint32_t gold = 0xffc83d;
constexpr uint32_t goldDark = 0xd98e04;
constexpr uint32_t goldLight = 0xffe58a;
constexpr uint32_t green = 0x5cc46a;
constexpr uint32_t greenDark = 0x2f8f45;
constexpr uint32_t red = 0xe45858;
constexpr uint32_t redDark = 0xa8323a;
constexpr uint32_t wood = 0xc98a4b;
constexpr uint32_t woodLight = 0xe0a866;
constexpr uint32_t woodDark = 0x7d4f26;
constexpr uint32_t steel = 0xa7b4c2;
constexpr uint32_t steelDark = 0x56616e;
constexpr uint32_t asphalt = 0x4b4f58;
constexpr uint32_t grass = 0x79c25a;
constexpr uint32_t grassDark = 0x4f9a3f;
constexpr uint32_t earth = 0xa0734a;
constexpr uint32_t earthDark = 0x6f4b2e;
}  // namespace color

void setColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
// Adds a vertical linear gradient from top colour to bottom colour as source.
void setVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom, double alpha = 1.0);
uint32_t mix(uint32_t a, uint32_t b, double t);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation = 0.0);
void circlePath(cairo_t* cr, double cx, double cy, double r);

// The round game button: navy disc, light rim, soft top highlight.
void roundButton(cairo_t* cr, double w, double h, uint32_t fill = color::navy, uint32_t rim = color::caption);
// A gold coin centred at (cx, cy).
void coin(cairo_t* cr, double cx, double cy, double r);
// A gold star with a dark outline.
void goldStar(cairo_t* cr, double cx, double cy, double r);
// A popup panel covering the whole w x h area.
void panel(cairo_t* cr, double w, double h);

// Strokes the current path with a dark outline under a coloured line.
void strokeOutlined(cairo_t* cr, double width, uint32_t rgb, double outline);

}  // namespace content
