// Private helpers shared by the layer's units; forms never include this.
#pragma once

#include "platform/text1252/text1252.h"
#include "platform/vcl/controls.h"

#include <QColor>
#include <QFont>
#include <QResizeEvent>
#include <QString>

// Runs an event handler at a boundary with Qt's event loop: whatever it
// throws goes to the application's exception handling, never into Qt.
void RunGuarded(TObject* Sender, const std::function<void()>& Body) noexcept;

// Windows-1252 texts of the program <-> Qt's.
inline QString Q(std::string_view Text) { return QString::fromStdString(Cp1252AUtf8(Text)); }
inline std::string A(const QString& Text) { return Utf8ACp1252(Text.toStdString()); }

QColor ToQColor(TColor Color);
QFont ToQFont(const TFont& Font);
QFont ToNamedQFont(const TFont& Font);
TFont FromQFont(const QFont& Font, TColor Color);

// A container widget that re-places its aligned children when it resizes.
template <class Base>
class AlignHost : public Base {
 public:
  template <class... Args>
  explicit AlignHost(TWinControl* owner, Args&&... args) : Base(std::forward<Args>(args)...), owner_(owner) {}

 protected:
  void resizeEvent(QResizeEvent* e) override {
    Base::resizeEvent(e);
    owner_->AlignControls();
  }

 private:
  TWinControl* owner_;
};
