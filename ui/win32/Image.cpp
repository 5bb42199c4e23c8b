/*
 * Shows a picture from the program's resources in a static control. The native part owns the
 * bitmap and remembers its size, which is zero when loading failed.
 */
#include "Image.h"

#include "NativeControl.h"
#include "Pictures.h"

namespace quillane {
namespace {

class ImageNative : public TNativeControl {
 public:
  using TNativeControl::TNativeControl;
  ~ImageNative() override {
    if (picture != nullptr) DeleteObject(picture);
  }
  HBITMAP picture = nullptr;
  TSize size;
};

}  // namespace

TImage::TImage(TWinControl* parent)
    : TControl(parent, new ImageNative(CreateChildWindow(parent, L"STATIC", SS_BITMAP)), false) {}

void TImage::LoadPicture(const std::string& resource) {
  auto& native = NativeOf<ImageNative>(*this);
  // Taken before STM_SETIMAGE, which may resize the window.
  const TRect bounds = BoundsRect();
  TSize size;
  HBITMAP picture = LoadPictureBitmap(resource, size);
  SendMessageW(native.window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  // The old bitmap is deleted only after the control has been given the new one, so it never shows
  // a deleted one.
  if (native.picture != nullptr) DeleteObject(native.picture);
  native.picture = picture;
  native.size = picture == nullptr ? TSize{} : size;
  // The static control fits itself to the picture; the control keeps its own bounds.
  SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

TSize TImage::PictureSize() const { return NativeOf<ImageNative>(*this).size; }

}  // namespace quillane
