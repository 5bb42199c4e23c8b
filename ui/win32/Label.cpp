/*
 * Shows one line of text in a static control and passes clicks on to OnClick. While autoSize is
 * on, a new caption or font makes the window exactly as large as the text.
 */
#include "Label.h"

#include "NativeControl.h"

namespace quillane {
namespace {

// Plain text: no '&' shortcuts, no wrapping, since labels show file names as they are.
constexpr DWORD kLabelStyle = SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY;

class LabelNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  void SetCaption(std::u16string_view caption) override {
    TNativeControl::SetCaption(caption);
    FitCaption();
  }
  void FontChanged() override { FitCaption(); }
  void Command(WORD code) override {
    if (code == STN_CLICKED && owner->OnClick) owner->OnClick();
  }
  bool autoSize = true;

 private:
  void FitCaption() {
    if (!autoSize) return;
    const std::wstring text = WindowText(window);
    HDC dc = GetDC(window);
    const HGDIOBJ before = SelectObject(dc, EffectiveFont(*owner));
    // DT_CALCRECT draws nothing and only stretches the rectangle; as it starts at zero, right and
    // bottom are the width and height. The font has to be selected first, or the wrong one is
    // measured.
    RECT extent{};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, before);
    ReleaseDC(window, dc);
    SetWindowPos(window, nullptr, 0, 0, extent.right, extent.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
};

}  // namespace

TLabel::TLabel(TWinControl* parent, std::u16string_view caption)
    : TControl(parent, new LabelNative(CreateChildWindow(parent, L"STATIC", kLabelStyle)), false) {
  SetCaption(caption);
}

// Only later changes of caption or font are affected; the present size stays.
void TLabel::SetAutoSize(bool autoSize) { NativeOf<LabelNative>(*this).autoSize = autoSize; }

}  // namespace quillane
