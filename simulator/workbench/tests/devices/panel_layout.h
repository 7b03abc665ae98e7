/* The panel's client area: one 32-pixel column per bit, bit 7 at the left,
 * an LED above a switch in each. */
#ifndef PANEL_LAYOUT_H
#define PANEL_LAYOUT_H

#define PANEL_MARGIN 8
#define PANEL_CELL 32
#define PANEL_WIDTH (2 * PANEL_MARGIN + 8 * PANEL_CELL)
#define PANEL_HEIGHT 112
#define PANEL_LABEL_TOP 4
#define PANEL_LED_TOP 22
#define PANEL_LED_SIZE 20
#define PANEL_SWITCH_TOP 56
#define PANEL_SWITCH_WIDTH 16
#define PANEL_SWITCH_HEIGHT 44
#define PANEL_KNOB_HEIGHT 18

#define PANEL_LED_ON RGB(255, 32, 32)
#define PANEL_LED_OFF RGB(96, 0, 0)

/* Left edge of the column of a bit. */
#define PANEL_COLUMN_X(bit) (PANEL_MARGIN + (7 - (bit)) * PANEL_CELL)

#endif
