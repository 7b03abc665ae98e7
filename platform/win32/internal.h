#pragma once
// Shared state of the layer's modules. Nothing outside platform/win32
// includes this file.

#include "platform/win32/gdi.h"
#include "platform/win32/resources.h"
#include "platform/win32/testing.h"
#include "platform/win32/user.h"

#include <QIcon>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QPainter;
class QScrollBar;
class QMenuBar;

namespace w32 {

// Every handle of every kind comes from this one counter and is never
// given out twice. Ids start high enough that small numbers (system colour
// brushes, resource ids) are never taken for handles.
uint32_t NewHandleId();

template <typename H>
H HandleFromId(uint32_t id) {
  return reinterpret_cast<H>(static_cast<uintptr_t>(id));
}
template <typename H>
uint32_t IdFromHandle(H h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  return v > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(v);
}

// Texts of the program are in its code page; a character it lacks becomes '?'.
QString FromAnsi(const char* text, int length = -1);
std::string ToAnsi(const QString& text);
// The text as the program would read it back: what the code page lacks as '?'.
QString InCodePage(const QString& text);
// A file system's name (UTF-8) as the program names the file; false when
// the code page cannot hold it, so that no other file is ever named.
bool ProgramFileName(std::string_view fileSystemName, std::string* name);
// A name of the program's as the file system spells it, for every file call
// of the layer.
std::string FileSystemName(LPCSTR name);
// A text that quotes names as the file system gives them, as the program
// shows it: a character its code page lacks becomes '?'.
std::string ProgramText(std::string_view fileSystemText);
// Copies text into a caller's buffer of `size` chars, always terminated;
// returns the number of chars copied without the terminator.
int CopyOut(const std::string& text, char* buffer, int size);

// Built-in control classes build their own Qt widget and keep their own
// state; a custom class gets the layer's host widgets.
struct ControlState {
  virtual ~ControlState() = default;
  UINT colorMessage = 0;  // what the control asks its parent for its colours
};
struct Window;
using WidgetFactory = QWidget* (*)(Window& window, QWidget* parent);

struct ClassInfo {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  uint32_t menuId = 0;
  WidgetFactory factory = nullptr;
  bool system = false;
};

struct ScrollBarState {
  int min = 0;
  int max = 0;
  UINT page = 0;
  int pos = 0;
  bool enabled = true;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<const ClassInfo> cls;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;  // children only
  HWND owner = nullptr;   // top-level windows only
  DWORD style = 0;
  DWORD exStyle = 0;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::array<LONG_PTR, 3> dialogLongs{};
  std::string text;
  HMENU menu = nullptr;
  HFONT font = nullptr;
  std::vector<HWND> children;  // creation order

  QPointer<QWidget> outer;   // what the window rectangle measures
  QPointer<QWidget> client;  // what paints, takes the mouse and holds children
  QPointer<QMenuBar> menuBar;
  QPointer<QScrollBar> bars[2];  // SB_HORZ, SB_VERT
  ScrollBarState scroll[2];

  bool destroying = false;
  bool erasePending = true;
  bool invalid = true;
  QSize reportedClient{-1, -1};
  // Part of the window rectangle outside `outer`, drawn by the window system.
  QMargins systemFrame;
  // The geometry of `outer` as the layer last set it.
  QRect placed;
  std::unique_ptr<ControlState> control;
  std::unique_ptr<QImage> overlay;  // what GetDC drew since the last paint
  // Set while a Qt paint event of this window runs.
  QPainter* paintPainter = nullptr;
  QRect paintRect;
};

Window* FindWin(HWND hwnd);
// Called while an exception a procedure threw is being handled: shows what
// failed, owned by hwnd's window while it lives.
void ReportEscapedException(HWND hwnd) noexcept;
// The box that says what failed; it may throw, as when memory is too short
// for it.
void ShowFailureBox(HWND hwnd, const std::exception_ptr& failure);
Window* WindowOfWidget(const QObject* widget);  // walks up the Qt parents
void MapWidget(const QObject* widget, HWND hwnd);
HWND DesktopHwnd();
HWND TopLevelOf(HWND hwnd);
bool IsTopLevel(const Window& w);
// Every live window in creation order (a copy: safe against destruction).
std::vector<HWND> AllWindows();
// Stores a window's text and shows it in its caption.
void SetStoredText(HWND hwnd, const char* text);
// Where a window's client origin lies on the screen.
QPoint ClientOrigin(const Window& w);

std::shared_ptr<const ClassInfo> FindClass(LPCSTR name);
void RegisterSystemClass(ClassInfo info);

// The layer needs a QApplication; it installs its event filter on first use.
bool EnsureQt();

// The text a paste takes: the clipboard's, or the selection's while
// PasteSelection sends the window its WM_PASTE.
QString PasteText();
void PasteSelection(HWND hwnd);

// Geometry helpers shared by creation, MDI and dialogs.
QMargins NonClientInsets(DWORD style, DWORD exStyle, bool menu);
void LayoutFrame(Window& w);
void NotifyClientSize(HWND hwnd);
// Marks a geometry change made by the layer; on leaving, it remembers the
// window's resulting geometry.
struct GeometryScope {
  explicit GeometryScope(HWND hwnd);
  ~GeometryScope();
  HWND hwnd;
};
bool InProgrammaticGeometry();
// Positions and sizes a program passes in are held within what Qt can place
// (QWIDGETSIZE_MAX), so that a position plus a size plus the frame metrics
// never overflows an int.
inline constexpr int GEOMETRY_LIMIT = 16777215;
inline int BoundedPosition(int v) { return std::clamp(v, -GEOMETRY_LIMIT, GEOMETRY_LIMIT); }
inline int BoundedSize(int v) { return std::clamp(v, 0, GEOMETRY_LIMIT); }

// Host widgets of custom windows.
QWidget* CreateHostWidgets(Window& w, QWidget* qtParent, Qt::WindowFlags flags);
void ScheduleExitSizeMove(HWND hwnd);

// The queue and input.
void PostInput(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void KillWindowTimers(HWND hwnd);
void DropWindowMessages(HWND hwnd);
// Keeps GetKeyState in step with the key and mouse messages retrieved.
void NoteKeyState(const MSG& m);
void FocusFromQt(HWND hwnd, bool byClick);
HWND FocusOwner();
// Whether the user's click put the focus where it is.
bool FocusTakenByClick();
// From now on the window draws the focus mark on its controls.
void ShowFocusCues(HWND hwnd);
// Whether this key, Alt or F10, is released with nothing else pressed since
// it went down; asking ends that.
bool TakeMenuKeyAlone(WPARAM vk);
// Keys the layer hands to a Qt widget itself pass its filter.
void DeliverToWidget(QWidget* widget, QEvent* event);
bool PassingKeys();
WPARAM VirtualKeyOf(int qtKey, Qt::KeyboardModifiers mods);
int QtKeyOf(WPARAM vk);
LPARAM KeyLParam(Qt::KeyboardModifiers mods, QChar ch, bool repeat, bool up);
char CharOfKeyLParam(LPARAM lParam);
// Called whenever the queue lets Qt run; modules add work that must be done
// before Qt paints or shows menus.
void AddPumpHook(void (*hook)());
// Nesting depth of calls into window procedures. Qt widgets are deleted
// only when it is zero.
struct DispatchScope {
  DispatchScope();
  ~DispatchScope();
};
int DispatchDepth();
void FlushDeletes();

// Menus and resources.
HMENU MenuFromTemplate(std::span<const MenuTemplateItem> items);
void AttachMenu(HWND hwnd);  // builds a top-level window's menu bar
bool IsMenuCommandEnabled(HMENU menu, UINT id, bool* found);
const std::vector<ACCEL>* AcceleratorsOf(HACCEL table);
// The letter or digit a caption underlines ("&File": 'F'), upper case; 0
// for none.
char MnemonicOf(const std::string& text);
// A top-level window's menu bar by the keyboard: the popup of a mnemonic,
// or with 0 the bar itself.
void KeyMenu(HWND hwnd, char mnemonic);
QIcon IconOf(HICON icon);

// Built-in controls.
void RegisterBuiltInClasses();
void RegisterEditClass();
void RegisterButtonClasses();
void RegisterListClasses();
void RegisterCommonControlClasses();
void RegisterMdiClientClass();
void WrapMdiChild(Window& w, int x, int y, int width, int height);
void ForgetMdiChild(HWND hwnd);
HWND CreateDialogFromResource(HINSTANCE instance, const DialogResource& res, HWND owner, DLGPROC proc, LPARAM param);
// Remembers the control that had the focus last in its dialog.
void NoteDialogFocus(HWND hwnd);
void RegisterControlClass(const char* name, WNDPROC proc, WidgetFactory factory, HBRUSH background = nullptr);
void NotifyParent(HWND hwnd, WORD code);
// Asks the parent for the control's colours before each paint of `widget`.
void AskColoursBeforePaint(HWND hwnd, QWidget* widget, UINT colorMessage);
// Hands a navigation key of WM_KEYDOWN to the control's Qt widget.
void DeliverKeyDown(QWidget* widget, WPARAM vk, LPARAM lParam);
QSize DialogBaseUnits(HFONT font);
template <typename T>
T* StateOf(HWND hwnd) {
  Window* w = FindWin(hwnd);
  return w ? dynamic_cast<T*>(w->control.get()) : nullptr;
}

// Modal windows: logs one as it opens and lets a responder act on it.
// Returns true when a responder was called; `record` then holds what it
// filled in. CloseModal writes the answer into the log.
bool OpenModal(ModalRecord& record, size_t* index);
void CloseModal(size_t index, int answer, const std::string& fileName = {});
// Runs one of Qt's own modal dialogs over a window of ours. As the system
// does when such a dialog ends, its owner is then the active window again:
// left to the window manager, the activation may go elsewhere, or nowhere.
int ExecOver(QDialog& dialog, QWidget* owner);
// The wait of a modal loop: GetMessage's answers, or MODAL_ENDED, with
// nothing taken, once `ended` holds.
inline constexpr int MODAL_ENDED = -2;
int GetModalMessage(LPMSG msg, const std::function<bool()>& ended);

// Painting.
HDC CreatePaintDC(HWND hwnd, QPainter* painter);
// A DC with an image of its own (GetDC); releasing it hands the image back.
HDC CreateOwnedImageDC(QSize size, HWND hwnd);
std::unique_ptr<QImage> ReleaseOwnedImageDC(HDC hdc);
void ReleaseTempDC(HDC hdc);
QColor ColorOf(COLORREF c);
QColor BrushColor(HBRUSH brush, bool* isNull);
const QFont& FontOf(HFONT font);
HFONT DefaultGuiFont();
QPalette ClassicPalette();

}  // namespace w32
