#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Button.h"
#include "ComboBox.h"
#include "Form.h"
#include "Label.h"
#include "SessionHits.h"
#include "StatusBar.h"
#include "ThumbnailGrid.h"
#include "Thumbnails.h"
#include "WindowContentCheck.h"

namespace quillane {

// The review window: this session's hits as thumbnails, veiled until the user picks one, and
// what can be done with them: open the folder, copy the path, dismiss a content hit, move to
// the trash, export a report.
class ReviewWindow : public TForm {
 public:
  ReviewWindow(SessionHits& hits, WindowContentCheck& content);
  ~ReviewWindow() override;

  // Shows the window with the session's hits as they stand.
  void Open();

  TLabel* SortLabel;
  TComboBox* SortBox;
  TLabel* FilterLabel;
  TComboBox* FilterBox;
  TButton* ShowAllButton;
  TThumbnailGrid* Grid;
  TButton* OpenFolderButton;
  TButton* CopyPathButton;
  TButton* DismissButton;
  TButton* TrashButton;
  TButton* ExportButton;
  TLabel* MessageLabel;
  TStatusBar* StatusBar;

  // The hits the grid shows, in its order.
  std::vector<SessionHit> ShownHits() const;
  // Whether item `index` is shown in colour, not veiled.
  bool InColour(int index) const;
  // Whether item `index` shows its thumbnail or icon yet.
  bool PictureShown(int index) const;
  // Whether every thumbnail in view is made and shown.
  bool PicturesInViewShown() const;
  // The report of every hit of the session, in the order shown, written to `path`; false when
  // it could not be written.
  bool ExportTo(const std::string& path) const;

 private:
  enum class Shown : uint8_t { Nothing, Veiled, Colour, Icon };
  struct Thumbnail {
    bool picture = false;
    TPixels colour;
    TPixels veiled;
    uint64_t used = 0;
  };

  void CreateComponents();
  void Refill();
  void Tick();
  void ShowPictures();
  void ShowItem(int index);
  void Forget();
  void SelectionChanged();
  void ToggleShowAll();
  void OpenFolder();
  void CopyPath();
  void Dismiss();
  void MoveSelectedToTrash();
  void Export();
  void ShowCounts();
  std::vector<const SessionHit*> SelectedHits() const;
  const SessionHit& HitAt(int index) const;
  // Whether the session changed since the grid was filled (a scan, an action): its items then
  // no longer match the session's hits until Refill.
  bool Stale() const { return hits_.Version() != version_; }

  SessionHits& hits_;
  WindowContentCheck& content_;
  ThumbnailMaker maker_;
  std::vector<size_t> order_;     // the places in hits_ of the grid's items
  std::vector<Shown> shown_;      // what each item of the grid shows
  std::set<std::string> chosen_;  // the files of the items selected, kept over a refill
  uint64_t version_ = 0;          // of hits_ when the grid was filled
  int colourItem_ = -1;
  bool allInColour_ = false;
  bool open_ = false;
  bool ticking_ = false;
  uint64_t uses_ = 0;
  std::unordered_map<std::string, Thumbnail> thumbnails_;
};

}  // namespace quillane
