#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool operator==(const TRect&) const = default;
};

struct TSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TSize&) const = default;
};

enum class TColor { WindowText, BtnFace, Red };

// Faces in order of preference; the back end may add stand-ins for faces it lacks.
struct TFont {
  std::vector<std::u16string> Names;
  int Height = 0;  // character height in pixels
  TColor Color = TColor::WindowText;
};

enum class TCursor { Default, HandPoint };

// The keys the window's users and tests press.
enum class TKey { Tab, ShiftTab, Enter, Up, Down, Home, End, F2, CtrlR };

// None: the control keeps its bounds. Client: it fills its parent's client area.
enum class TAlign { None, Client };

class TWinControl;
class TForm;
// The back end's part of a control: its native window or widget.
class TNativeControl;

// What every control has: place, caption, font, visibility, enabled state, tab order, focus
// and a click. Controls belong to their parent and are destroyed with it.
class TControl {
 public:
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  TWinControl* Parent() const { return parent_; }
  TForm* ParentForm();

  TRect BoundsRect() const;
  void SetBounds(int left, int top, int width, int height);
  void SetAlign(TAlign align);

  std::u16string Caption() const;
  void SetCaption(std::u16string_view caption);
  void SetFont(const TFont& font);
  TCursor Cursor() const;
  void SetCursor(TCursor cursor);

  // The control's own visibility; a control is seen only when its parents are too.
  bool Visible() const;
  void SetVisible(bool visible);
  bool Enabled() const;
  void SetEnabled(bool enabled);

  // Place among its siblings in the Tab chain; TabStop tells whether the kind takes focus.
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }
  bool TabStop() const { return tabStop_; }
  bool Focused() const;
  void SetFocus();

  // A press and release of the left mouse button on the control's centre, as a user gives it.
  void MouseClick();
  // Runs on a click by the user, and on a programmatic Click of the kinds that have one.
  std::function<void()> OnClick;

  TNativeControl& Native() const { return *native_; }

 protected:
  TControl(TWinControl* parent, TNativeControl* native, bool tabStop);

 private:
  TWinControl* parent_;
  TNativeControl* native_;
  bool tabStop_;
  int tabOrder_ = 0;
};

// A control that holds others: it owns them and gives them their client area.
class TWinControl : public TControl {
 public:
  ~TWinControl() override;
  const std::vector<TControl*>& Controls() const { return controls_; }
  int ClientWidth() const;
  int ClientHeight() const;

 protected:
  using TControl::TControl;

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

}  // namespace quillane
