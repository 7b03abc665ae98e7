#pragma once
// Qt's Fusion style with the focus mark of classic desktop dialogs: a
// dotted rectangle inside the focused push button, around the text of a
// check box or radio button and inside a drop-down list's field. Fusion
// alone draws a focused default button like an unfocused one, and the
// other controls barely apart. Like Fusion's, the mark shows only in a
// window that has seen the keyboard move the focus.

#include <QProxyStyle>

class FocusMarkStyle : public QProxyStyle {
 public:
  FocusMarkStyle();

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
};
