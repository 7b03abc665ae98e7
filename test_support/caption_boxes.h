#pragma once
// The parts of an MDI sub-window's caption (its title, its close, minimise,
// maximise and restore boxes) where the window's style draws them, and the
// user's hand on them: the pointer brought there in one move, as a quick
// hand brings it, then a click, through the window system's way in.

#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWindow>

// The middle of the part, in the sub-window's top-level window.
inline QPoint CaptionSpot(const QMdiSubWindow* sub, QStyle::SubControl part) {
  QStyleOptionTitleBar caption;
  caption.initFrom(sub);
  caption.subControls = QStyle::SC_All;
  caption.titleBarFlags = sub->windowFlags();
  caption.titleBarState = sub->windowState();
  caption.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &caption, sub));
  return sub->mapTo(sub->window(), sub->style()->subControlRect(QStyle::CC_TitleBar, &caption, part, sub).center());
}

inline void ClickCaption(const QMdiSubWindow* sub, QStyle::SubControl part) {
  QWindow* window = sub->window()->windowHandle();
  const QPoint at = CaptionSpot(sub, part);
  QTest::mouseMove(window, at);
  QTest::mouseClick(window, Qt::LeftButton, {}, at);
}
