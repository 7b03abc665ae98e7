/*
 * Describes the workbench's dialogs as compile-time data. Small constexpr helpers turn an id, a
 * style and a position into a control entry, the entries form one array per dialog, and DIALOGS
 * ties each array to its id, caption and size. WorkbenchDialogTemplates hands that list to
 * resources.cpp, which puts it in the program's resource set. Controls are created in array order
 * and Tab follows the same order, so moving a row changes how the keyboard walks the dialog.
 */
#include "simulator/resources/dialog_templates.h"

#include "platform/win32/controls.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/user.h"
#include "simulator/resources/resource_ids.h"

namespace {

// WS_VISIBLE is left out: DialogBox shows a modal dialog itself, but one made with CreateDialog
// would stay hidden until it is shown.
constexpr DWORD DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD LABEL = WS_VISIBLE | SS_LEFT;
// ES_UPPERCASE changes the case of letters but rejects nothing, so whoever reads the field must
// still check for hexadecimal digits.
constexpr DWORD HEX_EDIT = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_UPPERCASE;
constexpr DWORD DECIMAL_EDIT = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD DROP_LIST = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
// Enter presses this button, so a dialog may have only one; each table below has exactly one.
constexpr DWORD DEFAULT_BUTTON = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD BUTTON = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD CHECK_BOX = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
// Shared by controls that are never looked up by id, such as labels, so its repeated use within a
// dialog does no harm.
constexpr UINT NO_ID = static_cast<UINT>(-1);

// A label is 8 units high and a field 12, so a label beside a field sits 2 units lower to be
// centred on it: y 9 beside y 7.
constexpr DialogItemTemplate Label(const char* text, short x, short y, short cx) {
  return {WC_STATIC, text, NO_ID, LABEL, 0, x, y, cx, 8};
}
// Wide enough for eight digits of the fixed-pitch font inside the field's frame.
constexpr DialogItemTemplate Field(UINT id, DWORD style, short x, short y, short cx = 48) {
  return {WC_EDIT, "", id, style, WS_EX_CLIENTEDGE, x, y, cx, 12};
}
// The height of 60 covers the dropped-down list as well; the closed box takes its height from the
// font. Lowering it shortens the list.
constexpr DialogItemTemplate List(UINT id, short x, short y, short cx) {
  return {WC_COMBOBOX, "", id, DROP_LIST, 0, x, y, cx, 60};
}
// The fixed width of 50 sets the right margin: x 129 ends at 179, 7 units short of a dialog 186
// wide.
constexpr DialogItemTemplate Button(UINT id, const char* text, DWORD style, short x, short y) {
  return {WC_BUTTON, text, id, style, 0, x, y, 50, 14};
}

// Three lists and a value field spell out the condition from left to right: operand, relation,
// value, with the size below.
constexpr DialogItemTemplate SET_BREAKPOINT[] = {
    Label("Break at address:", 7, 9, 64),
    Field(IDC_BREAK_ADDRESS, HEX_EDIT, 74, 7),
    {WC_BUTTON, "Break when condition is true", IDC_BREAK_CONDITIONAL, CHECK_BOX, 0, 7, 26, 140, 10},
    Label("When", 7, 45, 24),
    List(IDC_BREAK_OPERAND, 34, 43, 34),
    List(IDC_BREAK_RELATION, 72, 43, 96),
    Field(IDC_BREAK_VALUE, HEX_EDIT, 172, 43),
    Label("Size", 7, 63, 24),
    List(IDC_BREAK_SIZE, 34, 61, 34),
    Button(IDOK, "OK", DEFAULT_BUTTON, 112, 82),
    Button(IDCANCEL, "Cancel", BUTTON, 166, 82),
};

// The length takes DECIMAL_EDIT while the value and start take HEX_EDIT; the two styles differ
// only in upper-casing, so the number base is up to the code that reads the text.
constexpr DialogItemTemplate FILL_MEMORY[] = {
    Label("Fill value:", 7, 9, 60),
    Field(IDC_FILL_VALUE, HEX_EDIT, 70, 7),
    Label("Start address:", 7, 25, 60),
    Field(IDC_FILL_START, HEX_EDIT, 70, 23),
    Label("Length:", 7, 41, 60),
    Field(IDC_FILL_LENGTH, DECIMAL_EDIT, 70, 39),
    Label("Size:", 7, 57, 60),
    List(IDC_FILL_SIZE, 70, 55, 44),
    Button(IDOK, "OK", DEFAULT_BUTTON, 129, 7),
    Button(IDCANCEL, "Cancel", BUTTON, 129, 24),
};

constexpr DialogItemTemplate CLEAR_MEMORY[] = {
    Label("Start address:", 7, 9, 60),          Field(IDC_CLEAR_START, HEX_EDIT, 70, 7),
    Label("Length in bytes:", 7, 25, 60),       Field(IDC_CLEAR_LENGTH, DECIMAL_EDIT, 70, 23),
    Button(IDOK, "OK", DEFAULT_BUTTON, 129, 7), Button(IDCANCEL, "Cancel", BUTTON, 129, 24),
};

constexpr DialogItemTemplate SHOW_ADDRESS[] = {
    Label("Show address:", 7, 9, 56),
    Field(IDC_SHOW_ADDRESS, HEX_EDIT, 66, 7),
    Button(IDOK, "OK", DEFAULT_BUTTON, 122, 7),
    Button(IDCANCEL, "Cancel", BUTTON, 122, 24),
};

// The buttons read Find and Close but keep IDOK and IDCANCEL, so Enter and Esc work as in the
// other dialogs.
constexpr DialogItemTemplate FIND_VALUE[] = {
    Label("Find value:", 7, 9, 60),
    Field(IDC_FIND_VALUE, HEX_EDIT, 70, 7),
    Label("Size:", 7, 25, 60),
    List(IDC_FIND_SIZE, 70, 23, 44),
    Label("Start address:", 7, 41, 60),
    Field(IDC_FIND_START, HEX_EDIT, 70, 39),
    Button(IDOK, "Find", DEFAULT_BUTTON, 129, 7),
    Button(IDCANCEL, "Close", BUTTON, 129, 24),
};

constexpr DialogItemTemplate COPY_MEMORY_BLOCK[] = {
    Label("Byte count:", 7, 9, 60),
    Field(IDC_COPY_COUNT, DECIMAL_EDIT, 70, 7),
    Label("From:", 7, 25, 60),
    Field(IDC_COPY_FROM, HEX_EDIT, 70, 23),
    Label("To:", 7, 41, 60),
    Field(IDC_COPY_TO, HEX_EDIT, 70, 39),
    Button(IDOK, "OK", DEFAULT_BUTTON, 129, 7),
    Button(IDCANCEL, "Cancel", BUTTON, 129, 24),
};

// ES_READONLY, unlike WS_DISABLED, still lets the user focus the field and select and copy its
// text.
constexpr DWORD READ_ONLY_FIELD = WS_VISIBLE | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;

constexpr DialogItemTemplate RESET_PARAMETERS[] = {
    {WC_BUTTON, "Override default PC and stack register values", IDC_RESET_OVERRIDE, CHECK_BOX, 0, 7, 7, 172, 10},
    Label("Initial PC:", 7, 27, 50),
    Field(IDC_RESET_PC, HEX_EDIT, 60, 25, 54),
    Label("Initial Stack:", 7, 43, 50),
    Field(IDC_RESET_STACK, HEX_EDIT, 60, 41, 54),
    Button(IDOK, "OK", DEFAULT_BUTTON, 133, 25),
    Button(IDCANCEL, "Cancel", BUTTON, 133, 42),
};

constexpr DWORD NUMBER_EDIT = WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_NUMBER;
// UDS_SETBUDDYINT writes the position into the buddy field, but without UDS_AUTOBUDDY no buddy is
// picked by table order; it has to be set with UDM_SETBUDDY.
constexpr DWORD UP_DOWN = WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

// Each up-down starts where its field ends: 66 + 26 = 92. Widening a field means moving its arrows
// too.
constexpr DialogItemTemplate USER_INTERRUPT[] = {
    Label("Vector number:", 7, 9, 56),
    Field(IDC_INTERRUPT_VECTOR, NUMBER_EDIT, 66, 7, 26),
    {UPDOWN_CLASS, "", IDC_INTERRUPT_VECTOR_UPDOWN, UP_DOWN, 0, 92, 7, 9, 12},
    Label("Priority level:", 7, 25, 56),
    Field(IDC_INTERRUPT_LEVEL, NUMBER_EDIT, 66, 23, 26),
    {UPDOWN_CLASS, "", IDC_INTERRUPT_LEVEL_UPDOWN, UP_DOWN, 0, 92, 23, 9, 12},
    Button(IDOK, "OK", DEFAULT_BUTTON, 110, 7),
    Button(IDCANCEL, "Cancel", BUTTON, 110, 24),
};

// With SS_ICON the text names an icon resource, and "#104" means number 104, which is IDI_TAVRIN.
// Changing that id means changing this string too.
constexpr DialogItemTemplate ABOUT[] = {
    {WC_STATIC, "#104", NO_ID, WS_VISIBLE | SS_ICON, 0, 9, 9, 21, 20},
    {WC_STATIC, "TAVRIN - The Windows MC68000 Simulator", NO_ID, LABEL, 0, 38, 15, 168, 8},
    Button(IDOK, "OK", DEFAULT_BUTTON, 80, 36),
};

// LBS_NOTIFY makes the list report selection changes to the dialog; without it the parent would
// not hear of them. The description lies inside the group box's frame, and the right-hand column
// lines up at 243.
constexpr DialogItemTemplate DEVICES[] = {
    Label("Available Devices", 7, 7, 110),
    {WC_LISTBOX, "", IDC_DEVICE_LIST, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY, WS_EX_CLIENTEDGE, 7, 17, 110,
     88},
    {WC_BUTTON, "Description", NO_ID, WS_VISIBLE | BS_GROUPBOX, 0, 124, 7, 119, 62},
    {WC_STATIC, "", IDC_DEVICE_DESCRIPTION, LABEL, 0, 130, 19, 107, 46},
    Label("Base address:", 124, 77, 52),
    Field(IDC_DEVICE_BASE, READ_ONLY_FIELD, 178, 75, 65),
    Label("Bytes used:", 124, 93, 52),
    Field(IDC_DEVICE_SIZE, READ_ONLY_FIELD, 178, 91, 65),
    Button(IDOK, "OK", DEFAULT_BUTTON, 193, 109),
};

// The file name has a style without ES_UPPERCASE, so a path keeps the case it was typed in.
// Assemble and Close carry ids of their own instead of IDOK and IDCANCEL, so a handler must test
// for those.
constexpr DialogItemTemplate ASSEMBLER[] = {
    Label("Filename:", 7, 9, 36),
    {WC_EDIT, "", IDC_ASM_FILE_NAME, WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 44, 7, 160, 12},
    Button(IDC_ASM_BROWSE, "&Browse...", BUTTON, 210, 6),
    {WC_BUTTON, "Use Editor Window", IDC_ASM_USE_EDITOR, CHECK_BOX, 0, 7, 26, 80, 10},
    List(IDC_ASM_EDITORS, 90, 24, 114),
    {WC_BUTTON, "Create Listing File", IDC_ASM_LISTING, CHECK_BOX, 0, 7, 42, 130, 10},
    {WC_BUTTON, "Load Assembled Program", IDC_ASM_LOAD, CHECK_BOX, 0, 7, 55, 130, 10},
    {WC_BUTTON, "Perform System Reset After Load", IDC_ASM_RESET, CHECK_BOX, 0, 7, 68, 140, 10},
    Label("Output", 7, 84, 60),
    {WC_LISTBOX, "", IDC_ASM_OUTPUT, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE, 7, 94, 253, 90},
    Button(IDC_ASM_ASSEMBLE, "&Assemble", DEFAULT_BUTTON, 210, 40),
    Button(IDC_ASM_CLOSE, "&Close", BUTTON, 210, 58),
};

// Rows do not follow id order, so a row must be found by its id and not by its position. The size
// has to enclose the rightmost and lowest control: 267 by 191 leaves 7 units around the
// assembler's output list.
constexpr DialogResource DIALOGS[] = {
    {DLG_SET_BREAKPOINT, "Set Breakpoint", DIALOG_STYLE, 224, 102, nullptr, 0, SET_BREAKPOINT},
    {DLG_FILL_MEMORY, "Fill Memory", DIALOG_STYLE, 186, 76, nullptr, 0, FILL_MEMORY},
    {DLG_CLEAR_MEMORY, "Clear Memory", DIALOG_STYLE, 186, 46, nullptr, 0, CLEAR_MEMORY},
    {DLG_SHOW_ADDRESS, "Show Address", DIALOG_STYLE, 178, 46, nullptr, 0, SHOW_ADDRESS},
    {DLG_FIND_VALUE, "Find Value In Memoy", DIALOG_STYLE, 186, 60, nullptr, 0, FIND_VALUE},
    {DLG_COPY_MEMORY_BLOCK, "Copy Memory Block", DIALOG_STYLE, 186, 60, nullptr, 0, COPY_MEMORY_BLOCK},
    {DLG_DEVICES, "Devices", DIALOG_STYLE, 250, 130, nullptr, 0, DEVICES},
    {DLG_ASSEMBLER, "Assembler", DIALOG_STYLE, 267, 191, nullptr, 0, ASSEMBLER},
    {DLG_RESET_PARAMETERS, "System Reset Parameters", DIALOG_STYLE, 190, 64, nullptr, 0, RESET_PARAMETERS},
    {DLG_USER_INTERRUPT, "User Interrupt", DIALOG_STYLE, 167, 46, nullptr, 0, USER_INTERRUPT},
    {DLG_ABOUT, "About TAVRIN", DIALOG_STYLE, 210, 57, nullptr, 0, ABOUT},
};

}  // namespace

// The span points at constant data that lives as long as the program and is set before any code
// runs, so resources.cpp may call this while its own statics are being initialised.
std::span<const DialogResource> WorkbenchDialogTemplates() { return DIALOGS; }
