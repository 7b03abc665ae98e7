// Layout controls: panels, splitters, pictures and bevels.
#pragma once

#include "platform/vcl/controls.h"

#include <cstddef>

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TWinControl* AParent);
  TBevelCut BevelInner() const { return inner_; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return outer_; }
  void SetBevelOuter(TBevelCut Value);

 private:
  void ApplyBevel();
  TBevelCut inner_ = bvNone;
  TBevelCut outer_ = bvRaised;
};

// Dragging it resizes the control aligned on the same side just before it.
class TSplitter : public TControl {
 public:
  explicit TSplitter(TWinControl* AParent);
  int MinSize() const { return minSize_; }
  void SetMinSize(int Value) { minSize_ = Value; }
  // Moves the splitter by Delta pixels, as a drag does.
  void DragBy(int Delta);

 private:
  int minSize_ = 30;
};

class TImage : public TControl {
 public:
  explicit TImage(TWinControl* AParent);
  // A picture embedded in the program (PNG, BMP, ...); false when the
  // bytes are not a picture.
  bool LoadFromData(const void* Data, std::size_t Size);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);

 private:
  bool stretch_ = false;
};

enum TBevelStyle { bsLowered, bsRaised };

// A frame drawn around an area of the form.
class TBevel : public TControl {
 public:
  explicit TBevel(TWinControl* AParent);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle Value);

 private:
  TBevelStyle style_ = bsLowered;
};
