// Rich text to PDF: one pango layout per paragraph with its runs as attributes, placed line by
// line so that a paragraph may continue on the next page.
#include "controls/print_pdf.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/errors.h"

namespace {

// Lays out a rich text document with pango and draws it on PDF pages with cairo, then offers a way
// to store the bytes. RenderRichTextPdf turns each paragraph into one layout through
// ParagraphLayout and hands it to TPageWriter, which holds the vertical position and breaks pages
// between lines. Cairo delivers the PDF through AppendBytes into the result's string, which is
// complete only once the surface is finished. Lengths come in as twips, are reckoned in points and
// reach pango in its own units, PANGO_SCALE to the point.
constexpr double kTwipsPerPoint = 20;
// RTF's tab stops without explicit ones: every half inch.
constexpr double kDefaultTabPoints = 36;

template <class T, void (*Free)(T*)>
struct TFreeWith {
  void operator()(T* p) const { Free(p); }
};
using TLayoutPtr = std::unique_ptr<PangoLayout, TFreeWith<void, g_object_unref>>;

int PangoPoints(double points) { return static_cast<int>(points * PANGO_SCALE); }
double Points(int twips) { return twips / kTwipsPerPoint; }

// Spreads 0 to 255 over the full 16-bit range: 255 * 257 = 65535, where a shift by 8 would stop at
// 65280.
guint16 Channel16(std::uint8_t c) { return static_cast<guint16>(c * 257); }

// start and end are byte offsets into the layout's text, end exclusive. The list takes ownership
// of the attribute, so callers do not free it.
void AddAttribute(PangoAttrList* list, PangoAttribute* attribute, std::size_t start,
                  std::size_t end) {
  attribute->start_index = static_cast<guint>(start);
  attribute->end_index = static_cast<guint>(end);
  pango_attr_list_insert(list, attribute);
}

void AddRunAttributes(PangoAttrList* list, const TRichCharFormat& f, const std::string& family,
                      std::size_t start, std::size_t end) {
  AddAttribute(list,
               pango_attr_family_new(f.FontFamily.empty() ? family.c_str() : f.FontFamily.c_str()),
               start, end);
  // Half points to pango units: 24 half points give 24 * 1024 / 2 = 12288, which is 12 points.
  AddAttribute(list, pango_attr_size_new(f.SizeHalfPoints * PANGO_SCALE / 2), start, end);
  AddAttribute(list, pango_attr_weight_new(f.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL), start,
               end);
  AddAttribute(list, pango_attr_style_new(f.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL),
               start, end);
  if (f.Underline) AddAttribute(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end);
  const TColor32 c = f.Color.value_or(clBlack32);
  AddAttribute(
      list,
      pango_attr_foreground_new(Channel16(RedOf(c)), Channel16(GreenOf(c)), Channel16(BlueOf(c))),
      start, end);
}

// A line break inside a paragraph must not start a new pango paragraph, which would indent its
// first line again.
std::string WithLineSeparators(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += "\u2028";
    } else {
      out += c;
    }
  }
  return out;
}

// The caller owns the description and frees it.
PangoFontDescription* MarkFont(const TRichCharFormat& f, const std::string& family) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font,
                                    f.FontFamily.empty() ? family.c_str() : f.FontFamily.c_str());
  pango_font_description_set_size(font, f.SizeHalfPoints * PANGO_SCALE / 2);
  pango_font_description_set_weight(font, f.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(font, f.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return font;
}

// Explicit stops first, then RTF's default ones up to the line's end; relative to the layout.
PangoTabArray* TabStops(const std::vector<int>& twips, double layoutLeft, double width) {
  std::vector<double> stops;
  for (const int t : twips) {
    // Stops at or left of the layout's own edge can never be reached and are dropped.
    if (Points(t) > layoutLeft) stops.push_back(Points(t) - layoutLeft);
  }
  const double last = stops.empty() ? 0 : stops.back();
  // Default stops go on at the next multiple of 36 after the last explicit one: with the layout at
  // 0, a stop at 1440 twips is 72 points, and 108, 144 and so on follow while they are below the
  // width.
  for (double next = (std::floor(last / kDefaultTabPoints) + 1) * kDefaultTabPoints; next < width;
       next += kDefaultTabPoints) {
    stops.push_back(next);
  }
  PangoTabArray* tabs = pango_tab_array_new(static_cast<gint>(stops.size()), FALSE);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    pango_tab_array_set_tab(tabs, static_cast<gint>(i), PANGO_TAB_LEFT, PangoPoints(stops[i]));
  }
  return tabs;
}

// Justified text is left-aligned here; ParagraphLayout switches the stretching on separately.
PangoAlignment PangoAlign(TRichAlignment alignment) {
  switch (alignment) {
    case TRichAlignment::Centre: return PANGO_ALIGN_CENTER;
    case TRichAlignment::Right: return PANGO_ALIGN_RIGHT;
    case TRichAlignment::Left:
    case TRichAlignment::Justify: break;
  }
  return PANGO_ALIGN_LEFT;
}

struct TPlacedLayout {
  TLayoutPtr Layout;
  double Left = 0;  // of the layout, from the text area's left edge
};

TPlacedLayout ParagraphLayout(PangoContext* context, const TRichParagraph& p,
                              const std::string& family, double textWidth) {
  const TRichParaFormat& f = p.Format;
  // A hanging first line starts left of the others: the layout starts there.
  const double left = std::max(0.0, Points(f.LeftIndent + std::min(f.FirstIndent, 0)));
  // Indents may use up the whole text width. At least one point stays, as pango takes a width of
  // -1 as "do not wrap".
  const double width = std::max(1.0, textWidth - left - Points(f.RightIndent));
  TLayoutPtr layout(pango_layout_new(context));
  pango_layout_set_width(layout.get(), PangoPoints(width));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  // A negative indent makes pango indent the lines after the first instead. LeftIndent 720 with
  // FirstIndent -360 puts the layout at 18 points and the indent at -18: the first line starts at
  // 18, the others at 36.
  pango_layout_set_indent(layout.get(), PangoPoints(Points(f.FirstIndent)));
  pango_layout_set_alignment(layout.get(), PangoAlign(f.Alignment));
  pango_layout_set_justify(layout.get(), f.Alignment == TRichAlignment::Justify);
  // The paragraph mark's font is the layout's base font, so a paragraph without runs still gets a
  // line of the right height.
  PangoFontDescription* mark = MarkFont(p.MarkFormat, family);
  pango_layout_set_font_description(layout.get(), mark);
  // The layout keeps a copy of its own, as it does of the tabs below.
  pango_font_description_free(mark);
  PangoTabArray* tabs = TabStops(f.TabStops, left, width);
  pango_layout_set_tabs(layout.get(), tabs);
  pango_tab_array_free(tabs);

  std::string text;
  PangoAttrList* attributes = pango_attr_list_new();
  for (const TRichRun& run : p.Runs) {
    const std::size_t start = text.size();
    text += WithLineSeparators(run.Text);
    // The end is taken after appending because a line separator is three bytes long where the line
    // feed was one; offsets from the run's own text would drift.
    AddRunAttributes(attributes, run.Format, family, start, text.size());
  }
  pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
  pango_layout_set_attributes(layout.get(), attributes);
  pango_attr_list_unref(attributes);
  return {std::move(layout), left};
}

// Puts the paragraphs' lines down the pages, opening a new page when a line would reach into
// the bottom margin.
class TPageWriter {
 public:
  TPageWriter(cairo_t* cr, const TPdfPageSetup& page) : FCr(cr), FPage(page), FY(page.Margin) {}

  int Pages() const { return FPages; }
  double Bottom() const { return FPage.Height - FPage.Margin; }
  bool AtPageTop() const { return FY <= FPage.Margin; }
  // Space between paragraphs is dropped at the top of a page, so each page's text begins right at
  // the margin.
  void Skip(double points) {
    if (!AtPageTop()) FY += points;
  }
  double Room() const { return Bottom() - FY; }

  void NewPage() {
    cairo_show_page(FCr);
    ++FPages;
    FY = FPage.Margin;
  }

  void Place(const TPlacedLayout& placed) {
    PangoLayoutIter* iter = pango_layout_get_iter(placed.Layout.get());
    // Where the layout's top stands on the page; moves up when a line goes over.
    double shift = FY;
    do {
      PangoRectangle extents;
      pango_layout_iter_get_line_extents(iter, nullptr, &extents);
      const double top = extents.y / double(PANGO_SCALE);
      const double height = extents.height / double(PANGO_SCALE);
      // The second condition lets a line taller than the page stay where it is once it stands at
      // the top; without it that line would be sent on to another empty page.
      if (shift + top + height > Bottom() && shift + top > FPage.Margin) {
        NewPage();
        shift = FPage.Margin - top;
      }
      PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
      PangoRectangle own;
      pango_layout_line_get_extents(line, nullptr, &own);
      // The iterator's extents include alignment and indent, the line's own do not; their
      // difference is where the line's origin lies within the layout.
      const double x = FPage.Margin + placed.Left + (extents.x - own.x) / double(PANGO_SCALE);
      cairo_move_to(FCr, x, shift + pango_layout_iter_get_baseline(iter) / double(PANGO_SCALE));
      pango_cairo_show_layout_line(FCr, line);
      // Left at the bottom of the last line drawn, which is where Skip and Room continue.
      FY = shift + top + height;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
  }

 private:
  cairo_t* FCr;
  TPdfPageSetup FPage;
  double FY;
  // Starts at 1 because the first page is open without a NewPage; a document without paragraphs
  // thus counts one page.
  int FPages = 1;
};

// Cairo's write callback: closure is the result's Bytes, which must stay in place until the
// surface is finished.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

double LayoutHeight(const PangoLayout* layout) {
  int width = 0, height = 0;
  pango_layout_get_size(const_cast<PangoLayout*>(layout), &width, &height);
  return height / double(PANGO_SCALE);
}

double FirstLineHeight(const PangoLayout* layout) {
  PangoRectangle extents;
  pango_layout_line_get_extents(pango_layout_get_line_readonly(const_cast<PangoLayout*>(layout), 0),
                                nullptr, &extents);
  return extents.height / double(PANGO_SCALE);
}

// write may take fewer bytes than offered, so the loop goes on from where the last call stopped.
void WriteAll(int fd, const std::string& bytes, const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) throw EFileCreateError(path.string() + ": " + std::strerror(errno));
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

TPdfDocument RenderRichTextPdf(const TRichDocument& document, std::string_view title,
                               const std::string& defaultFamily, const TPdfPageSetup& page) {
  TPdfDocument pdf;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(AppendBytes, &pdf.Bytes, page.Width, page.Height);
  // Copied into a string because cairo wants a terminated text and a string_view need not be one.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, std::string(title).c_str());
  cairo_t* cr = cairo_create(surface);
  PangoContext* context = pango_cairo_create_context(cr);
  // Font sizes in points are cairo units on a PDF page.
  pango_cairo_context_set_resolution(context, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);

  TPageWriter writer(cr, page);
  const double textWidth = page.Width - 2 * page.Margin;
  for (const TRichParagraph& p : document.Paragraphs) {
    const TPlacedLayout placed = ParagraphLayout(context, p, defaultFamily, textWidth);
    writer.Skip(Points(p.Format.SpaceBefore));
    // A heading goes over with at least a line of what follows it.
    if (p.Format.KeepWithNext && !writer.AtPageTop() &&
        LayoutHeight(placed.Layout.get()) + 2 * FirstLineHeight(placed.Layout.get()) >
            writer.Room()) {
      // The room asked for is the heading plus two lines of its own first line's height, standing
      // in for the unknown next paragraph: one line of 16 points needs 48.
      writer.NewPage();
    }
    writer.Place(placed);
    writer.Skip(Points(p.Format.SpaceAfter));
  }
  // Emits the last page; the earlier ones were emitted by NewPage.
  cairo_show_page(cr);
  pdf.Pages = writer.Pages();
  g_object_unref(context);
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF through AppendBytes, so the status is read only
  // afterwards to cover those writes too.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw EFileCreateError(std::string("PDF: ") + cairo_status_to_string(status));
  }
  return pdf;
}

void WritePdfFile(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary file lies in the target's folder because rename replaces a file atomically only
  // within one file system.
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw EFileCreateError(path.string() + ": " + std::strerror(errno));
  try {
    WriteAll(fd, bytes, path);
    // mkstemp creates the file readable by its owner alone, hence the new mode. Syncing before the
    // rename keeps a crash from leaving the final name on unwritten content.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) {
      throw EFileCreateError(path.string() + ": " + std::strerror(errno));
    }
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  const bool closed = ::close(fd) == 0;
  if (!closed || ::rename(temp.c_str(), path.c_str()) != 0) {
    // unlink may change errno, so the cause is saved first.
    const int saved = errno;
    ::unlink(temp.c_str());
    throw EFileCreateError(path.string() + ": " + std::strerror(saved));
  }
}
