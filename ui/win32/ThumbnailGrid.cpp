/*
 * Shows captioned thumbnails in a native list view in icon mode, where item i draws image i of an
 * image list that GridNative owns. SetItems rebuilds both sides together with plain placeholder
 * squares; SetItemPicture and SetItemFileIcon later paint a fresh canvas and swap it in for one
 * item. Captions and selection are read back from the list view, pixels from the image list.
 * Native notifications reach OnSelect and OnScroll through Notify, which holds back OnSelect while
 * the code itself changes items or selection.
 */
#include "ThumbnailGrid.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "NativeControl.h"
#include "WideText.h"

namespace quillane {
namespace {

constexpr COLORREF kEmptyColour = RGB(224, 224, 224);

class GridNative : public TNativeControl {
 public:
  GridNative(HWND window, int side) : TNativeControl(window), side(side) {
    // Created without a mask, which is why each ImageList_Replace passes a null one.
    pictures = ImageList_Create(side, side, ILC_COLOR24, 0, 64);
    SendMessageW(window, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(pictures));
    SendMessageW(window, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_DOUBLEBUFFER, LVS_EX_DOUBLEBUFFER);
    // The spacing includes the picture: a side of 96 gives cells of 120 by 152, which leaves room
    // under the picture for the caption.
    SendMessageW(window, LVM_SETICONSPACING, 0, MAKELPARAM(side + 24, side + 56));
  }
  ~GridNative() override {
    // With LVS_SHAREIMAGELISTS the list view leaves its image list alone: it goes here, after
    // the window.
    DestroyWindow(window);
    ImageList_Destroy(pictures);
  }
  LRESULT Notify(const NMHDR& header) override {
    TThumbnailGrid& grid = static_cast<TThumbnailGrid&>(*owner);
    if (header.code == LVN_ITEMCHANGED) {
      // Focus changes arrive here too; the XOR lets through only a change of the selected bit.
      // Moving the selection from one item to another can run OnSelect twice, once for the loss
      // and once for the gain.
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if ((change.uChanged & LVIF_STATE) != 0 &&
          ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) != 0 && !programmatic &&
          grid.OnSelect)
        grid.OnSelect();
    } else if (header.code == LVN_ENDSCROLL) {
      if (grid.OnScroll) grid.OnScroll();
    }
    return 0;
  }

  // A `side` square bitmap filled with the empty colour, drawn on by `paint`.
  template <typename Paint>
  HBITMAP Canvas(Paint paint) const {
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and a canvas compatible
    // with it would be monochrome too.
    const HBITMAP canvas = CreateCompatibleBitmap(screen, side, side);
    const HGDIOBJ old = SelectObject(dc, canvas);
    const RECT all{0, 0, side, side};
    const HBRUSH brush = CreateSolidBrush(kEmptyColour);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    paint(dc);
    // GDI lets a bitmap be used elsewhere or deleted only once no DC has it selected. The caller
    // owns the canvas and must delete it.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return canvas;
  }
  // Takes ownership of `canvas`: the image list copies its pixels, so the bitmap can go at once.
  // The list view does not notice a changed image, hence the explicit redraw.
  void Replace(int index, HBITMAP canvas) {
    ImageList_Replace(pictures, index, canvas, nullptr);
    DeleteObject(canvas);
    SendMessageW(window, LVM_REDRAWITEMS, index, index);
  }

  int side;
  HIMAGELIST pictures;
  // True while SetItems or SetSelected runs, so that OnSelect reports only changes from elsewhere.
  bool programmatic = false;
};

GridNative& Grid(const TThumbnailGrid& grid) { return NativeOf<GridNative>(grid); }

RECT ItemRect(HWND window, int index, int part) {
  RECT r{};
  // LVM_GETITEMRECT reads the wanted part (an LVIR_ value) from `left` before it overwrites the
  // rectangle.
  r.left = part;
  SendMessageW(window, LVM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
  return r;
}

}  // namespace

TThumbnailGrid::TThumbnailGrid(TWinControl* parent, int pictureSide)
    : TControl(parent,
               new GridNative(CreateChildWindow(parent, WC_LISTVIEWW,
                                                WS_TABSTOP | LVS_ICON | LVS_SHOWSELALWAYS |
                                                    LVS_AUTOARRANGE | LVS_SHAREIMAGELISTS,
                                                WS_EX_CLIENTEDGE),
                              pictureSide),
               true),
      pictureSide_(pictureSide) {}

// Replaces all items, so earlier pictures and selection are lost. Redrawing is off meanwhile to
// avoid a repaint for each insertion.
void TThumbnailGrid::SetItems(const std::vector<std::u16string>& captions) {
  GridNative& grid = Grid(*this);
  grid.programmatic = true;
  SendMessageW(grid.window, WM_SETREDRAW, FALSE, 0);
  SendMessageW(grid.window, LVM_DELETEALLITEMS, 0, 0);
  const int count = static_cast<int>(captions.size());
  // Resizing the list leaves new images undefined and may keep old ones, so the loop below paints
  // each with the empty square.
  ImageList_SetImageCount(grid.pictures, static_cast<UINT>(count));
  const HBITMAP empty = grid.Canvas([](HDC) {});
  for (int i = 0; i < count; ++i) ImageList_Replace(grid.pictures, i, empty, nullptr);
  DeleteObject(empty);
  // Only a hint that lets the list view reserve memory once; the items still have to be inserted.
  SendMessageW(grid.window, LVM_SETITEMCOUNT, count, 0);
  for (int i = 0; i < count; ++i) {
    std::wstring text = WideText(captions[static_cast<size_t>(i)]);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    item.iImage = i;
    item.pszText = text.data();
    SendMessageW(grid.window, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(grid.window, WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on paints nothing by itself.
  InvalidateRect(grid.window, nullptr, TRUE);
  grid.programmatic = false;
}

int TThumbnailGrid::Count() const {
  return static_cast<int>(SendMessageW(Grid(*this).window, LVM_GETITEMCOUNT, 0, 0));
}

std::u16string TThumbnailGrid::ItemCaption(int index) const {
  // The buffer size includes the terminator, so a caption comes back with at most 4095 characters.
  std::wstring text(4096, L'\0');
  LVITEMW item{};
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  const auto length =
      SendMessageW(Grid(*this).window, LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
  text.resize(static_cast<size_t>(length));
  return LayerText(text);
}

void TThumbnailGrid::SetItemPicture(int index, const TPixels& picture) {
  GridNative& grid = Grid(*this);
  if (index < 0 || index >= Count()) return;
  grid.Replace(index, grid.Canvas([&](HDC dc) {
    if (picture.Empty()) return;
    // Scaled down to fit, sides kept in proportion.
    const double scale = std::min({1.0, static_cast<double>(grid.side) / picture.Width,
                                   static_cast<double>(grid.side) / picture.Height});
    // With a side of 128, a 512 by 256 picture gets scale 0.25 and is drawn 128 by 64, 32 pixels
    // from the top. The 1.0 in the minimum keeps small pictures from being enlarged, and the lower
    // bound of 1 keeps a very thin one visible.
    const int width = std::max(1, static_cast<int>(picture.Width * scale));
    const int height = std::max(1, static_cast<int>(picture.Height * scale));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.Width;
    info.bmiHeader.biHeight = -picture.Height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Rgb holds three bytes a pixel, red first; a 32-bit DIB wants blue first and a fourth, unused
    // byte. Four-byte pixels also need no row padding.
    std::vector<BYTE> bgrx(static_cast<size_t>(picture.Width) * picture.Height * 4);
    for (size_t p = 0; p < bgrx.size() / 4; ++p) {
      bgrx[p * 4] = picture.Rgb[p * 3 + 2];
      bgrx[p * 4 + 1] = picture.Rgb[p * 3 + 1];
      bgrx[p * 4 + 2] = picture.Rgb[p * 3];
    }
    SetStretchBltMode(dc, HALFTONE);
    StretchDIBits(dc, (grid.side - width) / 2, (grid.side - height) / 2, width, height, 0, 0,
                  picture.Width, picture.Height, bgrx.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  }));
}

void TThumbnailGrid::SetItemFileIcon(int index, const std::string& path) {
  GridNative& grid = Grid(*this);
  if (index < 0 || index >= Count()) return;
  SHFILEINFOW file{};
  // SHGFI_USEFILEATTRIBUTES picks the icon from the name and the given attributes without opening
  // the file, so it need not exist.
  SHGetFileInfoW(WideFromWtf8(path).c_str(), FILE_ATTRIBUTE_NORMAL, &file, sizeof file,
                 SHGFI_ICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES);
  grid.Replace(index, grid.Canvas([&](HDC dc) {
    if (file.hIcon == nullptr) return;
    const int side = grid.side / 2;
    DrawIconEx(dc, (grid.side - side) / 2, (grid.side - side) / 2, file.hIcon, side, side, 0,
               nullptr, DI_NORMAL);
  }));
  // The shell hands the icon over to the caller. Replace has already run the painting, so it is no
  // longer needed.
  if (file.hIcon != nullptr) DestroyIcon(file.hIcon);
}

TPixels TThumbnailGrid::ItemPicture(int index) const {
  const GridNative& grid = Grid(*this);
  IMAGEINFO image{};
  // Fails for an index outside the list, which gives an empty picture. The bitmap it reports still
  // belongs to the image list and must not be deleted.
  if (!ImageList_GetImageInfo(grid.pictures, index, &image)) return {};
  BITMAP whole{};
  GetObjectW(image.hbmImage, sizeof whole, &whole);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = whole.bmWidth;
  info.bmiHeader.biHeight = -whole.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<BYTE> bgrx(static_cast<size_t>(whole.bmWidth) * whole.bmHeight * 4);
  const HDC screen = GetDC(nullptr);
  GetDIBits(screen, image.hbmImage, 0, static_cast<UINT>(whole.bmHeight), bgrx.data(), &info,
            DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  TPixels pixels{grid.side, grid.side, {}};
  pixels.Rgb.reserve(static_cast<size_t>(grid.side) * grid.side * 3);
  // The image list keeps many images in one bitmap; rcImage marks this item's cell, so x and y
  // count within the whole bitmap.
  for (int y = image.rcImage.top; y < image.rcImage.top + grid.side; ++y)
    for (int x = image.rcImage.left; x < image.rcImage.left + grid.side; ++x) {
      const BYTE* at = &bgrx[(static_cast<size_t>(y) * whole.bmWidth + x) * 4];
      pixels.Rgb.insert(pixels.Rgb.end(), {at[2], at[1], at[0]});
    }
  return pixels;
}

std::vector<int> TThumbnailGrid::Selected() const {
  std::vector<int> items;
  for (int at = -1;;) {
    // The search starts after `at`, so -1 begins at the first item and the result is in ascending
    // order.
    at = static_cast<int>(
        SendMessageW(Grid(*this).window, LVM_GETNEXTITEM, at, MAKELPARAM(LVNI_SELECTED, 0)));
    if (at < 0) return items;
    items.push_back(at);
  }
}

void TThumbnailGrid::SetSelected(const std::vector<int>& items) {
  GridNative& grid = Grid(*this);
  grid.programmatic = true;
  LVITEMW state{};
  state.stateMask = LVIS_SELECTED;
  // Item -1 stands for all items: with `state` zero and the mask on the selected bit, this clears
  // the selection and leaves focus alone.
  SendMessageW(grid.window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>(&state));
  state.state = LVIS_SELECTED;
  for (int index : items)
    SendMessageW(grid.window, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&state));
  grid.programmatic = false;
}

std::vector<int> TThumbnailGrid::ItemsInView() const {
  const HWND window = Grid(*this).window;
  RECT client{};
  GetClientRect(window, &client);
  std::vector<int> items;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    const RECT r = ItemRect(window, i, LVIR_BOUNDS);
    RECT common{};
    // Partly visible items count; one that merely touches the client edge has an empty
    // intersection and does not.
    if (IntersectRect(&common, &r, &client)) items.push_back(i);
  }
  return items;
}

void TThumbnailGrid::ScrollTo(int index) {
  // FALSE asks for the whole item, so a partly visible one is scrolled too.
  SendMessageW(Grid(*this).window, LVM_ENSUREVISIBLE, index, FALSE);
}

void TThumbnailGrid::ClickItem(int index, bool adding) {
  const HWND window = Grid(*this).window;
  // Scrolled first, because the click point is taken from the item's client coordinates and must
  // lie inside the window.
  ScrollTo(index);
  const RECT r = ItemRect(window, index, LVIR_ICON);
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  BYTE keys[256]{};
  GetKeyboardState(keys);
  const BYTE control = keys[VK_CONTROL];
  if (adding) {
    // The high bit marks a key as down; the control may look at the key state as well as at the
    // message's MK_CONTROL.
    keys[VK_CONTROL] |= 0x80;
    SetKeyboardState(keys);
  }
  // The list view waits for the button's release to tell a click from a drag: it is queued
  // before the press is sent.
  PostMessageW(window, WM_LBUTTONUP, adding ? MK_CONTROL : 0, at);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON | (adding ? MK_CONTROL : 0), at);
  MSG pending{};
  // Clears the queued release if the press was handled without consuming it.
  if (PeekMessageW(&pending, window, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE))
    DispatchMessageW(&pending);
  keys[VK_CONTROL] = control;
  SetKeyboardState(keys);
}

}  // namespace quillane
