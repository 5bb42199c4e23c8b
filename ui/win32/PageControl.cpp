/*
 * Keeps a tab control and its page windows in step: tab i belongs to child control i, and the page
 * of the selected tab is the one shown. AddPage creates the sheet first, which puts it in the
 * child list, and then inserts its tab. A tab change by the user, a resize and SetActivePage all
 * end in ArrangePages, which places the pages and shows or hides them. A sheet's caption is kept
 * in its tab, not in its own window.
 */
#include "PageControl.h"

#include <windows.h>
#include <commctrl.h>

#include "NativeControl.h"

namespace quillane {
namespace {

// The system's tab height, below kPageTop.
constexpr int kTabHeight = 24;

// Gives -1 for a page that is not a child, which is also the tab control's value for no selection.
int IndexOf(const TPageControl& pages, const TControl* page) {
  const std::vector<TControl*>& all = pages.Controls();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == page) return static_cast<int>(i);
  return -1;
}

// Places every page and shows only the active one.
void ArrangePages(const TPageControl& pages) {
  RECT area{};
  GetClientRect(pages.Native().window, &area);
  // With no tab selected this is -1, which matches no page, so every page is hidden.
  const int active = static_cast<int>(TabCtrl_GetCurSel(pages.Native().window));
  const std::vector<TControl*>& all = pages.Controls();
  for (size_t i = 0; i < all.size(); ++i) {
    const HWND page = all[i]->Native().window;
    SetWindowPos(page, nullptr, kPageMargin, kPageTop, area.right - 2 * kPageMargin,
                 area.bottom - kPageTop - kPageMargin, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(page, static_cast<int>(i) == active ? SW_SHOWNA : SW_HIDE);
  }
}

class PageControlNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  LRESULT Notify(const NMHDR& header) override {
    // The selection has already moved when this arrives, so ArrangePages reads the new index.
    // TabCtrl_SetCurSel does not send it, which is why SetActivePage arranges the pages itself.
    if (header.code == static_cast<UINT>(TCN_SELCHANGE))
      ArrangePages(static_cast<const TPageControl&>(*owner));
    return 0;
  }
};

class TabSheetNative : public TNativeControl {
 public:
  TabSheetNative(HWND tabs, HWND page) : TNativeControl(page), tabs_(tabs) {}
  std::u16string Caption() const override {
    // Zeroed, so a tab that cannot be read gives an empty caption.
    wchar_t text[256]{};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    TabCtrl_GetItem(tabs_, Index(), &item);
    return LayerText(text);
  }
  void SetCaption(std::u16string_view caption) override {
    // The tab item takes a writable, null-terminated buffer, which a string view does not provide.
    std::wstring text = WideText(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    TabCtrl_SetItem(tabs_, Index(), &item);
  }

 private:
  // Searched for on each call, not stored. The owner must be set and its parent must be the page
  // control before a caption is read or written.
  int Index() const { return IndexOf(static_cast<const TPageControl&>(*owner->Parent()), owner); }
  HWND tabs_;
};

LRESULT CALLBACK PageControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  // The client area has its new size by the time WM_SIZE arrives. The owner is tested because a
  // size message may come before it is set.
  if (message == WM_SIZE)
    if (TNativeControl* native = NativeOfWindow(window); native != nullptr && native->owner)
      ArrangePages(static_cast<const TPageControl&>(*native->owner));
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

TPageControl::TPageControl(TWinControl* parent)
    : TWinControl(parent,
                  new PageControlNative(
                      CreateChildWindow(parent, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPCHILDREN)),
                  true) {
  // The low word is the width, which counts only for fixed-width or owner-drawn tabs, so 0 leaves
  // these tabs fitted to their text.
  SendMessageW(Native().window, TCM_SETITEMSIZE, 0, MAKELPARAM(0, kTabHeight));
  SetWindowSubclass(Native().window, PageControlProc, 0, 0);
}

TTabSheet* TPageControl::AddPage(std::u16string_view caption) {
  auto* sheet = new TTabSheet(this);
  std::wstring text = WideText(caption);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = text.data();
  // The new sheet is already counted, so the third page gets tab index 2, the same as its place
  // among the children.
  TabCtrl_InsertItem(Native().window, PageCount() - 1, &item);
  if (TabCtrl_GetCurSel(Native().window) < 0) TabCtrl_SetCurSel(Native().window, 0);
  ArrangePages(*this);
  return sheet;
}

int TPageControl::PageCount() const { return static_cast<int>(Controls().size()); }

TTabSheet* TPageControl::Pages(int index) const {
  // An index of -1 from the tab control falls under the null case, so ActivePage needs no test of
  // its own.
  return index < 0 || index >= PageCount() ? nullptr : static_cast<TTabSheet*>(Controls()[index]);
}

TTabSheet* TPageControl::ActivePage() const {
  return Pages(static_cast<int>(TabCtrl_GetCurSel(Native().window)));
}

void TPageControl::SetActivePage(TTabSheet* page) {
  TabCtrl_SetCurSel(Native().window, IndexOf(*this, page));
  ArrangePages(*this);
}

TTabSheet::TTabSheet(TPageControl* pages)
    : TWinControl(
          pages,
          new TabSheetNative(pages->Native().window,
                             CreateChildWindow(pages, ContainerWindowClass(), WS_CLIPCHILDREN)),
          false) {}

}  // namespace quillane
