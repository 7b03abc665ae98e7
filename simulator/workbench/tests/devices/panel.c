/* A panel of eight LEDs and eight switches on two bytes of the bus: the
 * program writes the LEDs at offset 0 and reads the switches at offset 1;
 * a click on a switch, or its digit typed, flips it; a right click clears
 * them all. */
#include "fixture.h"
#include "panel_layout.h"

#ifndef PANEL_NAME
/* A build can define its own name, base or magic and so get another panel from this source. */
#define PANEL_NAME "LEDs and switches"
#endif
#ifndef PANEL_BASE
#define PANEL_BASE 0x80000
#endif
#ifndef PANEL_MAGIC
#define PANEL_MAGIC DEVICE_MAGIC
#endif

static uint8_t Leds;
static uint8_t Switches;
/* Set by the created event, cleared by the closing one. While it is NULL, Repaint does nothing,
   and a bus write changes only the stored byte. */
static HWND Window;

static void Repaint(void) {
  if (Window) InvalidateRect(Window, NULL, 0);
}

static void Init(void) {
  Leds = 0;
  Switches = 0;
  Note(FIXTURE_INIT, 0, 0);
}

static void Exit(void) { NoteUnload(PANEL_NAME); }

static uint8_t ReadByte(uint32_t offset) { return offset == 0 ? Leds : offset == 1 ? Switches : 0; }

/* The byte at offset 0 is the high half: LEDs 0x12 and switches 0x34 read as 0x1234. */
static uint16_t ReadWord(uint32_t offset) { return offset == 0 ? (uint16_t)(Leds << 8 | Switches) : 0; }

static void WriteByte(uint32_t offset, uint32_t value) {
  if (offset != 0) return;
  Leds = (uint8_t)value;
  Repaint();
}

/* The high byte belongs to offset 0, so writing 0xA55A there lights 0xA5; the low byte falls on
   the switches, which the bus cannot set, and is dropped. */
static void WriteWord(uint32_t offset, uint32_t value) { WriteByte(offset, value >> 8); }

static void Paint(HDC dc) {
  HBRUSH on = CreateSolidBrush(PANEL_LED_ON);
  HBRUSH off = CreateSolidBrush(PANEL_LED_OFF);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (int bit = 7; bit >= 0; --bit) {
    const int x = PANEL_COLUMN_X(bit);
    const char digit = (char)('0' + bit);
    TextOut(dc, x + PANEL_CELL / 2 - 4, PANEL_LABEL_TOP, &digit, 1);

    const int ledLeft = x + (PANEL_CELL - PANEL_LED_SIZE) / 2;
    SelectObject(dc, (Leds >> bit) & 1 ? on : off);
    Rectangle(dc, ledLeft, PANEL_LED_TOP, ledLeft + PANEL_LED_SIZE, PANEL_LED_TOP + PANEL_LED_SIZE);

    /* A slot with its knob up for 1, down for 0. */
    const int slotLeft = x + (PANEL_CELL - PANEL_SWITCH_WIDTH) / 2;
    const int slotRight = slotLeft + PANEL_SWITCH_WIDTH;
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, slotLeft, PANEL_SWITCH_TOP, slotRight, PANEL_SWITCH_TOP + PANEL_SWITCH_HEIGHT);
    /* A 1 puts the knob's top at 56, a 0 at 56 + 44 - 18 = 82, so that its bottom meets the slot's
       at 100. */
    const int knobTop =
        (Switches >> bit) & 1 ? PANEL_SWITCH_TOP : PANEL_SWITCH_TOP + PANEL_SWITCH_HEIGHT - PANEL_KNOB_HEIGHT;
    SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
    Rectangle(dc, slotLeft, knobTop, slotRight, knobTop + PANEL_KNOB_HEIGHT);
  }
  /* Hands the context back as it came before the two brushes made here are deleted; the stock
     objects need no deletion. */
  SelectObject(dc, oldFont);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(on);
  DeleteObject(off);
}

/* The bit of the column under x, or -1 between and beside the columns. */
static int BitAt(int32_t x) {
  /* Tested before the division, which truncates toward zero: x = 7 would otherwise count as bit 7.
     Past the test, x = 8 to 39 gives bit 7 and x = 263 gives bit 0. */
  if (x < PANEL_MARGIN || x >= PANEL_MARGIN + 8 * PANEL_CELL) return -1;
  return 7 - (x - PANEL_MARGIN) / PANEL_CELL;
}

static void Flip(int bit) {
  if (bit < 0) return;
  Switches ^= (uint8_t)(1u << bit);
  Repaint();
}

static void OnEvent(int32_t event, int32_t a, int32_t b) {
  /* Slot 7 of the record counts Init, so an event numbered 7 or above is left out: it would spoil
     that count or run past the arrays. */
  if (event >= 0 && event < FIXTURE_INIT) Note(event, a, b);
  switch (event) {
    case DEVICE_EVENT_CREATED: Window = DeviceWindowOf(a); break;
    case DEVICE_EVENT_CLOSING: Window = NULL; break;
    case DEVICE_EVENT_PAINT: Paint(DeviceDcOf(a)); break;
    case DEVICE_EVENT_LBUTTON:
      if (b >= PANEL_SWITCH_TOP && b < PANEL_SWITCH_TOP + PANEL_SWITCH_HEIGHT) Flip(BitAt(a));
      break;
    case DEVICE_EVENT_RBUTTON:
      Switches = 0;
      Repaint();
      break;
    case DEVICE_EVENT_CHAR:
      if (a >= '0' && a <= '7') Flip(a - '0');
      break;
    default: break;
  }
}

/* The two NULL hooks are the long read and the long write, which counter.c fills instead. */
static DeviceDescriptor Descriptor = {
    PANEL_NAME,
    "Eight LEDs that the program lights by writing the byte at its base, and eight switches "
    "it reads in the byte after. Click a switch or type its digit to flip it.",
    OnEvent,
    PANEL_WIDTH,
    PANEL_HEIGHT,
    {PANEL_MAGIC, PANEL_BASE, 2, Init, Exit, ReadByte, ReadWord, NULL, WriteByte, WriteWord, NULL},
};

DeviceDescriptor* GetDeviceInterface(void) { return &Descriptor; }
