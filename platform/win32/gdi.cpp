// Device contexts and drawing objects over QPainter and QImage.
#include "platform/win32/internal.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <unordered_map>

namespace w32 {

namespace {

constexpr int FIXED_CELL_WIDTH = 8;
constexpr int FIXED_FONT_PIXELS = 13;
constexpr int GUI_FONT_PIXELS = 11;
constexpr int MAX_BITMAP_SIDE = 16384;

// One record serves all kinds, and kind tells which fields count: color and null for brushes and
// pens, font for fonts, image and selectedIn for bitmaps, polygon and rule for regions.
struct GdiObject {
  enum Kind { BRUSH, PEN, FONT, BITMAP, REGION };
  explicit GdiObject(Kind k) : kind(k) {}
  Kind kind;
  // Shared by all DCs and kept for the life of the table: DeleteObject reports success for it but
  // removes nothing.
  bool stock = false;
  QColor color;
  // A brush or pen that draws nothing, whatever its color says.
  bool null = false;
  QFont font;
  QImage image;
  // The memory DC that holds this bitmap, or null. It stays null for the stock bitmap, which
  // several DCs may hold at once.
  HDC selectedIn = nullptr;
  QPolygon polygon;
  Qt::FillRule rule = Qt::OddEvenFill;
};

// Drawing goes either through external, a painter lent by the caller, or through own, which
// PainterOf makes on image at the first drawing call. The selected brush, pen and font are only
// handles, looked up again at each use.
struct DeviceContext {
  HWND hwnd = nullptr;
  QPainter* external = nullptr;
  std::unique_ptr<QPainter> own;
  // Not owned: it points into ownedImage or into the selected bitmap's GdiObject, so it must not
  // outlive either of them.
  QImage* image = nullptr;
  std::unique_ptr<QImage> ownedImage;
  bool memory = false;
  HBITMAP bitmap = nullptr;
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HFONT font = nullptr;
  COLORREF text = RGB(0, 0, 0);
  COLORREF background = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  QPoint position;
};

struct Gdi {
  // An unordered_map keeps its elements in place when it grows, so a DC's image pointer into a
  // bitmap here stays good until that bitmap is erased.
  std::unordered_map<uint32_t, GdiObject> objects;
  std::unordered_map<uint32_t, std::unique_ptr<DeviceContext>> dcs;
  std::array<HGDIOBJ, STOCK_OBJECT_COUNT> stock{};
  std::array<HBRUSH, COLOR_COUNT> sysBrushes{};
  HBITMAP defaultBitmap = nullptr;
};

Gdi& G() {
  static Gdi gdi;
  return gdi;
}

// Indexed by the COLOR_ values, so the rows must keep their order. BrushColor, DrawEdge and the
// system brushes all read from here.
const COLORREF SYS_COLORS[COLOR_COUNT] = {
    RGB(0xC0, 0xC0, 0xC0),  // scroll bar
    RGB(0x00, 0x80, 0x80),  // desktop
    RGB(0xFF, 0xFF, 0xFF),  // window
    RGB(0x00, 0x00, 0x00),  // window text
    RGB(0xC0, 0xC0, 0xC0),  // button face
    RGB(0x80, 0x80, 0x80),  // button shadow
    RGB(0x00, 0x00, 0x00),  // button text
    RGB(0xFF, 0xFF, 0xFF),  // button highlight
    RGB(0x80, 0x80, 0x80),  // gray text
    RGB(0x00, 0x00, 0x80),  // highlight
    RGB(0xFF, 0xFF, 0xFF),  // highlight text
    RGB(0x00, 0x00, 0x00),  // dark shadow
    RGB(0xDF, 0xDF, 0xDF),  // light
    RGB(0x80, 0x80, 0x80),  // MDI background
};

// The new id is both the key in the table and the source of the handle, so Obj can find the object
// from the handle alone. The object lives until DeleteObject erases it.
template <typename H>
H AddObject(GdiObject obj) {
  uint32_t id = NewHandleId();
  G().objects.emplace(id, std::move(obj));
  return HandleFromId<H>(id);
}

GdiObject* Obj(HGDIOBJ h) {
  auto& objs = G().objects;
  auto it = objs.find(IdFromHandle(h));
  return it == objs.end() ? nullptr : &it->second;
}

// Also null when the handle is of another kind, so a pen passed where a brush is wanted counts as
// no brush.
GdiObject* ObjOf(HGDIOBJ h, GdiObject::Kind kind) {
  GdiObject* o = Obj(h);
  return o && o->kind == kind ? o : nullptr;
}

DeviceContext* Dc(HDC h) {
  auto& dcs = G().dcs;
  auto it = dcs.find(IdFromHandle(h));
  return it == dcs.end() ? nullptr : it->second.get();
}

QFont MakeFixedFont() {
  QFont f(QStringLiteral("DejaVu Sans Mono"));
  f.setStyleHint(QFont::Monospace);
  f.setPixelSize(FIXED_FONT_PIXELS);
  // Every glyph advances by exactly one 8-pixel cell, whatever the font's
  // own advance, so column arithmetic on character counts holds.
  qreal natural = QFontMetricsF(f).horizontalAdvance(QLatin1Char('0'));
  // The spacing makes up the difference and may be negative: a natural advance of 7.5 gets 0.5
  // added, one of 8.25 loses 0.25.
  f.setLetterSpacing(QFont::AbsoluteSpacing, FIXED_CELL_WIDTH - natural);
  return f;
}

// Liberation Sans has Arial's widths, the closest of the free fonts to the
// narrow GUI fonts the windows and dialogs were laid out for.
QFont MakeGuiFont() {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(GUI_FONT_PIXELS);
  return f;
}

// Builds the shared objects once, with the white brush as the mark that it is done. Whatever reads
// the stock tables has to call this first, or it finds null handles.
void MakeStockObjects() {
  auto& g = G();
  if (g.stock[WHITE_BRUSH]) return;
  auto colored = [](GdiObject::Kind kind, QColor c, bool null) {
    GdiObject o(kind);
    o.stock = true;
    o.color = c;
    o.null = null;
    return AddObject<HGDIOBJ>(o);
  };
  auto brush = [&](QColor c, bool null = false) { return colored(GdiObject::BRUSH, c, null); };
  auto pen = [&](QColor c, bool null = false) { return colored(GdiObject::PEN, c, null); };
  auto font = [](QFont f) {
    GdiObject o(GdiObject::FONT);
    o.stock = true;
    o.font = f;
    return AddObject<HGDIOBJ>(o);
  };
  g.stock[WHITE_BRUSH] = brush(Qt::white);
  g.stock[LTGRAY_BRUSH] = brush(QColor(0xC0, 0xC0, 0xC0));
  g.stock[GRAY_BRUSH] = brush(QColor(0x80, 0x80, 0x80));
  g.stock[DKGRAY_BRUSH] = brush(QColor(0x40, 0x40, 0x40));
  g.stock[BLACK_BRUSH] = brush(Qt::black);
  g.stock[NULL_BRUSH] = brush(Qt::black, true);
  g.stock[WHITE_PEN] = pen(Qt::white);
  g.stock[BLACK_PEN] = pen(Qt::black);
  g.stock[NULL_PEN] = pen(Qt::black, true);
  g.stock[ANSI_FIXED_FONT] = font(MakeFixedFont());
  // Aliases share one handle, so selecting either name gives the same font object.
  g.stock[SYSTEM_FIXED_FONT] = g.stock[ANSI_FIXED_FONT];
  g.stock[DEFAULT_GUI_FONT] = font(MakeGuiFont());
  g.stock[ANSI_VAR_FONT] = g.stock[DEFAULT_GUI_FONT];
  g.stock[SYSTEM_FONT] = g.stock[DEFAULT_GUI_FONT];
  // These brushes are stock too, so a program that deletes one does no harm to later callers.
  for (int i = 0; i < COLOR_COUNT; ++i)
    g.sysBrushes[static_cast<size_t>(i)] = static_cast<HBRUSH>(brush(ColorOf(SYS_COLORS[i])));
  // A new memory DC starts with this one-pixel bitmap, so it has an image before the program
  // selects its own.
  GdiObject bmp(GdiObject::BITMAP);
  bmp.stock = true;
  bmp.image = QImage(1, 1, QImage::Format_RGB32);
  bmp.image.fill(Qt::black);
  g.defaultBitmap = AddObject<HBITMAP>(bmp);
}

// Takes ownership of a DC whose target the caller has set up, and gives it the default brush, pen
// and font.
HDC AddDc(std::unique_ptr<DeviceContext> dc) {
  MakeStockObjects();
  dc->brush = static_cast<HBRUSH>(G().stock[WHITE_BRUSH]);
  dc->pen = static_cast<HPEN>(G().stock[BLACK_PEN]);
  dc->font = static_cast<HFONT>(G().stock[SYSTEM_FONT]);
  uint32_t id = NewHandleId();
  G().dcs.emplace(id, std::move(dc));
  return HandleFromId<HDC>(id);
}

// The painter has to end before its image is read, handed over, replaced or destroyed. The next
// drawing call makes a new one with Qt's default state, which is why each drawing function sets
// the pen, brush or font it needs.
void EndOwnPainter(DeviceContext& dc) {
  if (dc.own) {
    dc.own->end();
    dc.own.reset();
  }
}

// A lent painter comes first. Null when there is neither a painter nor an image with pixels, which
// the callers report as failure.
QPainter* PainterOf(DeviceContext& dc) {
  if (dc.external) return dc.external;
  if (!dc.own && dc.image && !dc.image->isNull()) dc.own = std::make_unique<QPainter>(dc.image);
  return dc.own.get();
}

QPainter* PainterOf(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  return dc ? PainterOf(*dc) : nullptr;
}

// The image a DC draws into, with its painter ended so the pixels are final.
const QImage* SourceImage(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !dc->image) return nullptr;
  EndOwnPainter(*dc);
  return dc->image;
}

// A pen handle that no longer names a pen draws in black; only a null pen suppresses the line.
QColor PenColor(const DeviceContext& dc, bool* isNull) {
  GdiObject* p = ObjOf(dc.pen, GdiObject::PEN);
  *isNull = p ? p->null : false;
  return p ? p->color : QColor(Qt::black);
}

// One setting of a DC: swapped for a new value, or read; `invalid` for a
// handle that is no DC.
template <typename T>
T Exchange(HDC hdc, T DeviceContext::*field, T value, T invalid) {
  DeviceContext* dc = Dc(hdc);
  return dc ? std::exchange(dc->*field, value) : invalid;
}

template <typename T>
T Read(HDC hdc, T DeviceContext::*field, T invalid) {
  DeviceContext* dc = Dc(hdc);
  return dc ? dc->*field : invalid;
}

// A RECT leaves out its right and bottom edge, while these QRect corners are included: 0, 0, 10, 5
// gives corners (0,0) and (9,4), still 10 wide and 5 high.
QRect ToQRect(const RECT& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// Every negative length is passed on as -1, and a null text gives an empty string.
QString TextOf(LPCSTR text, int length) {
  if (!text) return {};
  return FromAnsi(text, length < 0 ? -1 : length);
}

void PrepareText(QPainter& p, const DeviceContext& dc) {
  p.setFont(FontOf(dc.font));
  p.setPen(ColorOf(dc.text));
}

// The bottom and right lines come last and cover both ends of their side, so with all four flags
// the top right and bottom left corner pixels take the bottomRight color.
void DrawEdgeLines(QPainter& p, const QRect& r, QColor topLeft, QColor bottomRight, UINT flags) {
  p.setPen(topLeft);
  if (flags & BF_TOP) p.drawLine(r.left(), r.top(), r.right(), r.top());
  if (flags & BF_LEFT) p.drawLine(r.left(), r.top(), r.left(), r.bottom());
  p.setPen(bottomRight);
  if (flags & BF_BOTTOM) p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  if (flags & BF_RIGHT) p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

QColor ColorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A brush may also be a system color index plus one in place of a handle, so small values are
// tried first: 3 gives row 2 of SYS_COLORS, the window's white. A handle that names no brush
// counts as a null brush.
QColor BrushColor(HBRUSH brush, bool* isNull) {
  MakeStockObjects();
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  *isNull = false;
  if (v >= 1 && v <= COLOR_COUNT) return ColorOf(SYS_COLORS[v - 1]);
  GdiObject* o = ObjOf(brush, GdiObject::BRUSH);
  if (!o) {
    *isNull = true;
    return {};
  }
  *isNull = o->null;
  return o->color;
}

// Falls back to the system font, which is never deleted, so there is a font to return for any
// handle. The reference points into the object table and ends with the font's DeleteObject.
const QFont& FontOf(HFONT font) {
  MakeStockObjects();
  GdiObject* o = ObjOf(font, GdiObject::FONT);
  if (!o) o = ObjOf(G().stock[SYSTEM_FONT], GdiObject::FONT);
  return o->font;
}

HFONT DefaultGuiFont() {
  MakeStockObjects();
  return static_cast<HFONT>(G().stock[DEFAULT_GUI_FONT]);
}

// The painter stays the caller's and must outlive the DC's use; ReleaseTempDC drops the DC without
// ending it.
HDC CreatePaintDC(HWND hwnd, QPainter* painter) {
  auto dc = std::make_unique<DeviceContext>();
  dc->hwnd = hwnd;
  dc->external = painter;
  return AddDc(std::move(dc));
}

HDC CreateOwnedImageDC(QSize size, HWND hwnd) {
  auto dc = std::make_unique<DeviceContext>();
  dc->hwnd = hwnd;
  // An empty size would give an image that cannot be painted, so each side is at least 1: 0 by 20
  // becomes 1 by 20.
  dc->ownedImage = std::make_unique<QImage>(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; cleared, those the drawing does not touch stay transparent.
  dc->ownedImage->fill(Qt::transparent);
  dc->image = dc->ownedImage.get();
  return AddDc(std::move(dc));
}

// Ends the DC and gives its image to the caller. A DC without an owned image gives null and is
// left as it was.
std::unique_ptr<QImage> ReleaseOwnedImageDC(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !dc->ownedImage) return nullptr;
  EndOwnPainter(*dc);
  std::unique_ptr<QImage> image = std::move(dc->ownedImage);
  G().dcs.erase(IdFromHandle(hdc));
  return image;
}

// For paint DCs and owned image DCs. Memory DCs are passed over: they belong to the program and
// end in DeleteDC.
void ReleaseTempDC(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || dc->memory) return;
  // Members are destroyed in reverse order, ownedImage before own, so the painter must end here
  // while its image still exists.
  EndOwnPainter(*dc);
  G().dcs.erase(IdFromHandle(hdc));
}

}  // namespace w32

using namespace w32;

HDC CreateCompatibleDC(HDC) {
  // Needed before defaultBitmap is read two steps below; the same call inside AddDc would come too
  // late.
  MakeStockObjects();
  auto dc = std::make_unique<DeviceContext>();
  dc->memory = true;
  dc->bitmap = G().defaultBitmap;
  dc->image = &ObjOf(dc->bitmap, GdiObject::BITMAP)->image;
  return AddDc(std::move(dc));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // A side of 16384 is accepted, 16385 is refused, as are zero and negative sides.
  if (width <= 0 || height <= 0 || width > MAX_BITMAP_SIDE || height > MAX_BITMAP_SIDE) return nullptr;
  GdiObject o(GdiObject::BITMAP);
  o.image = QImage(width, height, QImage::Format_RGB32);
  o.image.fill(Qt::black);
  return AddObject<HBITMAP>(std::move(o));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !dc->memory) return FALSE;
  EndOwnPainter(*dc);
  // Frees the bitmap to be selected into another DC or deleted.
  if (GdiObject* b = ObjOf(dc->bitmap, GdiObject::BITMAP); b && !b->stock) b->selectedIn = nullptr;
  G().dcs.erase(IdFromHandle(hdc));
  return TRUE;
}

// Returns the handle selected before, so the caller can put it back. Brush, pen and font need no
// change to the painter, as the drawing functions look them up each time; a bitmap changes the
// target itself.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DeviceContext* dc = Dc(hdc);
  GdiObject* o = Obj(object);
  if (!dc || !o) return nullptr;
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case GdiObject::BRUSH:
      old = dc->brush;
      dc->brush = static_cast<HBRUSH>(object);
      break;
    case GdiObject::PEN:
      old = dc->pen;
      dc->pen = static_cast<HPEN>(object);
      break;
    case GdiObject::FONT:
      old = dc->font;
      dc->font = static_cast<HFONT>(object);
      break;
    case GdiObject::BITMAP: {
      if (!dc->memory) return nullptr;
      // One DC at a time may hold a bitmap, so no two painters work on its image. Selecting it
      // again into the same DC is allowed.
      if (o->selectedIn && o->selectedIn != hdc) return nullptr;
      // The painter still works on the old image, so it ends before the image pointer moves.
      EndOwnPainter(*dc);
      old = dc->bitmap;
      // The old bitmap is released before the new one is marked. When both are the same bitmap it
      // ends up marked; the other order would leave it looking free while still selected.
      if (GdiObject* prev = ObjOf(dc->bitmap, GdiObject::BITMAP); prev && !prev->stock) prev->selectedIn = nullptr;
      if (!o->stock) o->selectedIn = hdc;
      dc->bitmap = static_cast<HBITMAP>(object);
      dc->image = &o->image;
      break;
    }
    case GdiObject::REGION: return nullptr;
  }
  return old;
}

// A brush, pen or font may go while selected: the DC then draws with no brush, a black pen or the
// system font.
BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = Obj(object);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  // The DC's image pointer leads into this object, so a bitmap stays until it is deselected or its
  // DC is deleted.
  if (o->kind == GdiObject::BITMAP && o->selectedIn && Dc(o->selectedIn)) return FALSE;
  G().objects.erase(IdFromHandle(object));
  return TRUE;
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= STOCK_OBJECT_COUNT) return nullptr;
  MakeStockObjects();
  return G().stock[static_cast<size_t>(index)];
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  QPainter* p = PainterOf(dest);
  if (!p || width < 0 || height < 0) return FALSE;
  // These two need no source, so src may be null here.
  if (rop == BLACKNESS || rop == WHITENESS) {
    p->fillRect(QRect(x, y, width, height), rop == BLACKNESS ? Qt::black : Qt::white);
    return TRUE;
  }
  // Reading the source ends its painter, which here would be the very one that draws.
  if (Dc(src) == Dc(dest)) return FALSE;
  const QImage* image = SourceImage(src);
  if (!image) return FALSE;
  p = PainterOf(dest);
  if (!p) return FALSE;
  QPainter::CompositionMode saved = p->compositionMode();
  // SRCINVERT combines source and destination by XOR; any other code that gets here copies the
  // source.
  if (rop == SRCINVERT) p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p->drawImage(QRect(x, y, width, height), *image, QRect(srcX, srcY, width, height));
  // The painter outlives this call and may be the caller's, so the mode goes back for the drawing
  // that follows.
  p->setCompositionMode(saved);
  return TRUE;
}

DWORD GetSysColor(int index) { return index >= 0 && index < COLOR_COUNT ? SYS_COLORS[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= COLOR_COUNT) return nullptr;
  MakeStockObjects();
  return G().sysBrushes[static_cast<size_t>(index)];
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject o(GdiObject::BRUSH);
  o.color = ColorOf(color);
  return AddObject<HBRUSH>(std::move(o));
}

COLORREF SetTextColor(HDC hdc, COLORREF color) { return Exchange(hdc, &DeviceContext::text, color, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return Read(hdc, &DeviceContext::text, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return Exchange(hdc, &DeviceContext::background, color, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return Read(hdc, &DeviceContext::background, CLR_INVALID); }

// A bad handle or mode gives 0 and changes nothing; otherwise the previous mode is returned.
int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(dc->bkMode, mode);
}

int GetBkMode(HDC hdc) { return Read(hdc, &DeviceContext::bkMode, 0); }

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  QPainter* p = PainterOf(hdc);
  bool isNull = true;
  QColor c = BrushColor(brush, &isNull);
  if (!p || !rect) return 0;
  // A null brush leaves the pixels alone and still counts as success. The right and bottom edges
  // are left out: left 2 and right 10 fill columns 2 to 9.
  if (!isNull) p->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), c);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  QPainter* p = PainterOf(hdc);
  if (!p || !rect) return FALSE;
  QPainter::CompositionMode saved = p->compositionMode();
  // This mode inverts what is already there and ignores the fill color, so the black below has no
  // effect. Inverting the same rectangle twice restores it.
  p->setCompositionMode(QPainter::RasterOp_NotDestination);
  p->fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), Qt::black);
  p->setCompositionMode(saved);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = Dc(hdc);
  QPainter* p = dc ? PainterOf(*dc) : nullptr;
  if (!p || right <= left || bottom <= top) return FALSE;
  bool brushNull = true, penNull = true;
  QColor fill = BrushColor(dc->brush, &brushNull);
  QColor line = PenColor(*dc, &penNull);
  QRect r(left, top, right - left, bottom - top);
  if (!brushNull) p->fillRect(r, fill);
  if (!penNull) {
    p->setPen(line);
    p->setBrush(Qt::NoBrush);
    // An outline drawn by drawRect reaches one pixel past the width and height, hence the step
    // back: for 0, 0, 10, 10 the border lies on rows and columns 0 and 9, inside the filled area.
    p->drawRect(r.adjusted(0, 0, -1, -1));
  }
  return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = POINT{dc->position.x(), dc->position.y()};
  dc->position = QPoint(x, y);
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DeviceContext* dc = Dc(hdc);
  QPainter* p = dc ? PainterOf(*dc) : nullptr;
  if (!p) return FALSE;
  bool penNull = true;
  QColor line = PenColor(*dc, &penNull);
  QPoint to(x, y);
  if (!penNull && to != dc->position) {
    // The end point itself is not drawn.
    QPoint d = to - dc->position;
    // Steps back one pixel on each axis that moves, since Qt would draw the last point: (0,0) to
    // (5,0) ends at (4,0), and (0,0) to (5,3) at (4,2).
    QPoint last = to - QPoint(d.x() > 0 ? 1 : d.x() < 0 ? -1 : 0, d.y() > 0 ? 1 : d.y() < 0 ? -1 : 0);
    p->setPen(line);
    p->drawLine(dc->position, last);
  }
  // The position moves even when a null pen drew nothing, so a chain of lines goes on from the
  // right point.
  dc->position = to;
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  DeviceContext* dc = Dc(hdc);
  QPainter* p = dc ? PainterOf(*dc) : nullptr;
  if (!p || !points || count < 2) return FALSE;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
  bool brushNull = true, penNull = true;
  QColor fill = BrushColor(dc->brush, &brushNull);
  QColor line = PenColor(*dc, &penNull);
  // Both are set, also when null, because the painter may still hold the pen and brush of an
  // earlier call.
  p->setPen(penNull ? QPen(Qt::NoPen) : QPen(line));
  p->setBrush(brushNull ? QBrush(Qt::NoBrush) : QBrush(fill));
  p->drawPolygon(poly);
  return TRUE;
}

// Draws up to two one-pixel rings, the outer on the rectangle's border and the inner one pixel
// further in. Raised edges have the lighter color at top and left, sunken ones the darker. The
// caller's rectangle is not changed.
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  QPainter* p = PainterOf(hdc);
  if (!p || !rect) return FALSE;
  QRect r = ToQRect(*rect);
  QColor light = ColorOf(SYS_COLORS[COLOR_3DLIGHT]), dark = ColorOf(SYS_COLORS[COLOR_3DDKSHADOW]);
  QColor highlight = ColorOf(SYS_COLORS[COLOR_BTNHIGHLIGHT]), shadow = ColorOf(SYS_COLORS[COLOR_BTNSHADOW]);
  if (edge & BDR_RAISEDOUTER) DrawEdgeLines(*p, r, light, dark, flags);
  if (edge & BDR_SUNKENOUTER) DrawEdgeLines(*p, r, shadow, highlight, flags);
  r.adjust(1, 1, -1, -1);
  if (edge & BDR_RAISEDINNER) DrawEdgeLines(*p, r, highlight, shadow, flags);
  if (edge & BDR_SUNKENINNER) DrawEdgeLines(*p, r, dark, light, flags);
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int length) {
  DeviceContext* dc = Dc(hdc);
  QPainter* p = dc ? PainterOf(*dc) : nullptr;
  if (!p || !text || length < 0) return FALSE;
  QString s = TextOf(text, length);
  QFontMetrics fm(FontOf(dc->font));
  // The background covers just the text's advance and the font's height, and goes down first so
  // the text lies over it.
  if (dc->bkMode == OPAQUE) p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ColorOf(dc->background));
  PrepareText(*p, *dc);
  // y is the top of the text, while Qt places text by its baseline: y 20 with an ascent of 10
  // draws at 30.
  p->drawText(QPoint(x, y + fm.ascent()), s);
  return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  DeviceContext* dc = Dc(hdc);
  QPainter* p = dc ? PainterOf(*dc) : nullptr;
  if (!p || !text || !rect) return 0;
  QString s = TextOf(text, length);
  int flags = 0;
  // Right wins over center when both are given. Vertical alignment is looked at only for a single
  // line; other text starts at the top.
  flags |= (format & DT_RIGHT) ? Qt::AlignRight : (format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    flags |= Qt::TextSingleLine;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
  }
  if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
  // Unless DT_NOPREFIX is given, an ampersand marks the next character as underlined and is not
  // shown itself.
  if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
  QRect r = ToQRect(*rect);
  QFontMetrics fm(FontOf(dc->font));
  QRect bounds = fm.boundingRect(r, flags, s);
  // Measures without drawing. The top left corner stays and the other follows the text: a 40 by 13
  // text at left 5, top 2 gives right 45 and bottom 15.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + bounds.width();
    rect->bottom = rect->top + bounds.height();
    return bounds.height();
  }
  // Fills behind the text's own bounds, not the whole rectangle passed in.
  if (dc->bkMode == OPAQUE) p->fillRect(bounds, ColorOf(dc->background));
  PrepareText(*p, *dc);
  p->drawText(r, flags, s);
  return bounds.height();
}

// The height is the font's line height, whatever characters the text has.
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int length, SIZE* size) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !text || !size || length < 0) return FALSE;
  QFontMetrics fm(FontOf(dc->font));
  *size = SIZE{fm.horizontalAdvance(TextOf(text, length)), fm.height()};
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !metrics) return FALSE;
  QFontMetrics fm(FontOf(dc->font));
  *metrics = TEXTMETRIC{fm.height(), fm.ascent(), fm.descent(), fm.averageCharWidth(), fm.maxWidth()};
  return TRUE;
}

// The points are copied, so the caller's array need not outlive the call. Fewer than three enclose
// no area and give null.
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 3) return nullptr;
  GdiObject o(GdiObject::REGION);
  for (int i = 0; i < count; ++i) o.polygon << QPoint(points[i].x, points[i].y);
  o.rule = fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
  return AddObject<HRGN>(std::move(o));
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  QPainter* p = PainterOf(hdc);
  GdiObject* r = ObjOf(region, GdiObject::REGION);
  bool isNull = true;
  QColor c = BrushColor(brush, &isNull);
  if (!p || !r) return FALSE;
  // A null brush paints nothing, yet the call succeeds; only a missing painter or region fails.
  if (isNull) return TRUE;
  p->setPen(Qt::NoPen);
  p->setBrush(c);
  p->drawPolygon(r->polygon, r->rule);
  return TRUE;
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int) {
  QPainter* p = PainterOf(hdc);
  GdiObject* r = ObjOf(region, GdiObject::REGION);
  bool isNull = true;
  QColor c = BrushColor(brush, &isNull);
  if (!p || !r) return FALSE;
  if (isNull) return TRUE;
  // A width of 0 or less becomes 1. Qt centers the line on the outline, so a wide frame lies
  // partly outside the region. A QPen has one width for all directions, and the last argument has
  // no effect.
  p->setPen(QPen(c, std::max(1, width)));
  p->setBrush(Qt::NoBrush);
  p->drawPolygon(r->polygon, r->rule);
  return TRUE;
}
