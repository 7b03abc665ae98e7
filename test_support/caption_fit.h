#pragma once
// Captions that do not fit their controls in the font they are drawn with:
// the labels, buttons, check boxes, radio buttons and group boxes below a
// window, each named with its text and the pixels it has and needs. Shared
// by the tests of the three programs, whose windows are all Qt widgets
// underneath their layers.

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

// "&Open" shows as "Open"; "&&" as "&".
inline QString CaptionAsShown(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

inline std::vector<std::string> CaptionsThatDoNotFit(const QWidget& window) {
  std::vector<std::string> misfits;
  const QString where = window.windowTitle();
  auto check = [&](const QString& caption, int need, int have, const char* what) {
    if (need > have)
      misfits.push_back((where + ": \"" + caption + "\" " + what + " needs " + QString::number(need) + " px, has " +
                         QString::number(have))
                            .toStdString());
  };
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&window) || w->width() <= 0) continue;
    const QFontMetrics metrics(w->font());
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      const QString text = label->text();
      if (text.isEmpty() || !label->pixmap().isNull() || label->textFormat() == Qt::RichText) continue;
      const QRect area =
          label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
      if (label->wordWrap()) {
        // The last line needs the glyphs' height, not a whole line spacing.
        const QRect block = metrics.boundingRect(QRect(0, 0, area.width(), 100000), Qt::TextWordWrap, text);
        const int lines = std::max(1, (block.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
        check(text, (lines - 1) * metrics.lineSpacing() + metrics.height(), area.height(), "(wrapped) height");
        check(text, block.width(), area.width(), "(wrapped) width");
      } else {
        check(text, metrics.horizontalAdvance(text), area.width(), "width");
      }
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
      const auto* box = static_cast<const QAbstractButton*>(w);
      const bool radio = qobject_cast<const QRadioButton*>(w) != nullptr;
      const QStyle* style = box->style();
      const int indicator =
          style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, box);
      const int gap = style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing,
                                         nullptr, box);
      const QString shown = CaptionAsShown(box->text());
      if (!shown.isEmpty()) check(shown, indicator + gap + metrics.horizontalAdvance(shown), box->width(), "width");
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
      const QString shown = CaptionAsShown(button->text());
      // Room for the button's raised edge on both sides.
      if (!shown.isEmpty()) check(shown, metrics.horizontalAdvance(shown) + 4, button->width(), "width");
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
      const QString shown = CaptionAsShown(group->title());
      if (!shown.isEmpty()) check(shown, metrics.horizontalAdvance(shown) + 8, group->width(), "width");
    }
  }
  return misfits;
}

// A field limited to a few characters (an address, a value) shows them all
// at once: its widest digits, inside its frame and margins. Empty when they
// fit, else what is missing.
inline std::string FieldTooNarrow(const QLineEdit& field, int characters) {
  const QString widest(characters, QLatin1Char('D'));
  const int frame = field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field) : 0;
  const QMargins margins = field.textMargins();
  constexpr int LINE_EDIT_MARGIN = 2;  // QLineEdit's own, on each side
  constexpr int CURSOR = 1;
  const int need = QFontMetrics(field.font()).horizontalAdvance(widest) + 2 * (frame + LINE_EDIT_MARGIN) +
                   margins.left() + margins.right() + CURSOR;
  if (need <= field.width()) return {};
  return (field.window()->windowTitle() + ": a field of " + QString::number(characters) + " characters needs " +
          QString::number(need) + " px, has " + QString::number(field.width()))
      .toStdString();
}
