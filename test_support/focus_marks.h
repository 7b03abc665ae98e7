#pragma once
// Tab once round a window as a user does, from wherever the focus is, and
// see which of the watched controls drew a focus mark when Tab reached
// them: a control's picture with the focus must differ from its picture
// before the keyboard moved the focus. Shared by the tests of the three
// programs, whose windows are all Qt widgets underneath their layers.

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

struct FocusTour {
  std::vector<QWidget*> marked;    // reached, with a mark
  std::vector<QWidget*> unmarked;  // reached, looking as before
  std::vector<QWidget*> missed;    // never reached
};

// `settle` runs after each key until the window has acted on it; `atStop`
// sees each stop, numbered from 1, to picture the window.
inline FocusTour TabRound(const std::vector<QWidget*>& watched, int tabs, const std::function<void()>& settle,
                          const std::function<void(int)>& atStop = {}) {
  std::map<QWidget*, QImage> before;
  for (QWidget* w : watched) before[w] = w->grab().toImage();
  std::map<QWidget*, bool> showedMark;
  for (int stop = 1; stop <= tabs; ++stop) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) break;
    QTest::keyClick(focus, Qt::Key_Tab);
    settle();
    if (atStop) atStop(stop);
    QWidget* now = QApplication::focusWidget();
    if (before.count(now) && !showedMark.count(now)) showedMark[now] = now->grab().toImage() != before[now];
  }
  FocusTour tour;
  for (QWidget* w : watched) {
    const auto seen = showedMark.find(w);
    (seen == showedMark.end() ? tour.missed : seen->second ? tour.marked : tour.unmarked).push_back(w);
  }
  return tour;
}

// The controls by their captions, for a failure's message.
inline std::vector<std::string> Captions(const std::vector<QWidget*>& widgets) {
  std::vector<std::string> captions;
  for (QWidget* w : widgets) {
    const auto* button = qobject_cast<QAbstractButton*>(w);
    captions.push_back(button ? button->text().toStdString() : w->metaObject()->className());
  }
  return captions;
}
