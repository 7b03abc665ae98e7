/*
 * Lets Fusion do the drawing and adds the focus mark in three places. A focus frame requested as a
 * primitive is replaced outright, while push buttons and non-editable drop-down lists are drawn by
 * Fusion first and get the mark on top.
 */
#include "platform/style/focus_mark_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace {

bool ShowsFocus(const QStyleOption& option) {
  return (option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange);
}

// One pixel on, one off, in the text colour.
void DrawMark(QPainter* painter, const QRect& area, const QPalette& palette) {
  painter->save();
  // Width 0 makes a cosmetic pen, one device pixel wide at any scale.
  QPen pen(palette.color(QPalette::WindowText), 0);
  pen.setDashPattern({1.0, 1.0});
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->setRenderHint(QPainter::Antialiasing, false);
  // A one-pixel outline covers one column and one row more than its rectangle: 10 wide would paint
  // 11. Taking one off keeps the mark inside the area.
  painter->drawRect(area.adjusted(0, 0, -1, -1));
  painter->restore();
}

constexpr int BUTTON_MARK_INSET = 4;

}  // namespace

FocusMarkStyle::FocusMarkStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FocusMarkStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
  if (element != PE_FrameFocusRect) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Without the keyboard flag nothing at all is drawn, Fusion's own frame included.
  if (option->state & State_KeyboardFocusChange) DrawMark(painter, option->rect, option->palette);
}

void FocusMarkStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element == CE_PushButton && ShowsFocus(*option))
    DrawMark(painter,
             option->rect.adjusted(BUTTON_MARK_INSET, BUTTON_MARK_INSET, -BUTTON_MARK_INSET, -BUTTON_MARK_INSET),
             option->palette);
}

void FocusMarkStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const {
  QProxyStyle::drawComplexControl(control, option, painter, widget);
  const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
  // An editable list is left out, since its text field shows a caret of its own.
  if (control == CC_ComboBox && combo && !combo->editable && ShowsFocus(*option))
    DrawMark(painter, subControlRect(CC_ComboBox, option, SC_ComboBoxEditField, widget), option->palette);
}
