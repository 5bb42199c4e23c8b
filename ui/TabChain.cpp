/*
 * Walks the control tree afresh on each call, so a change of visibility, enabled state, bounds or
 * tab order counts at once.
 */
#include "TabChain.h"

#include <algorithm>

namespace quillane {
namespace {

bool InsideParent(const TControl& control) {
  const TWinControl* parent = control.Parent();
  if (parent == nullptr) return true;
  const TRect r = control.BoundsRect();
  // Touching an edge is not enough: Left -20 with Width 20 gives Right 0, which is outside.
  return r.Right() > 0 && r.Bottom() > 0 && r.Left < parent->ClientWidth() &&
         r.Top < parent->ClientHeight();
}

void Collect(const TWinControl& container, std::vector<TControl*>& chain) {
  std::vector<TControl*> children = container.Controls();
  // Stable, so siblings with equal tab orders keep their order in Controls().
  std::stable_sort(children.begin(), children.end(), [](const TControl* a, const TControl* b) {
    return a->TabOrder() < b->TabOrder();
  });
  for (TControl* child : children) {
    // Skipping a container drops its whole subtree; the form's own state is not tested.
    if (!child->Visible() || !child->Enabled() || !InsideParent(*child)) continue;
    if (child->TabStop()) chain.push_back(child);
    if (const auto* inner = dynamic_cast<const TWinControl*>(child)) Collect(*inner, chain);
  }
}

}  // namespace

std::vector<TControl*> TabChain(const TWinControl& form) {
  std::vector<TControl*> chain;
  Collect(form, chain);
  return chain;
}

TControl* NextInTabChain(const TWinControl& form, const TControl* current, bool forward) {
  const std::vector<TControl*> chain = TabChain(form);
  if (chain.empty()) return nullptr;
  const auto at = std::find(chain.begin(), chain.end(), current);
  if (at == chain.end()) return forward ? chain.front() : chain.back();
  const size_t index = static_cast<size_t>(at - chain.begin());
  const size_t size = chain.size();
  // Adding size first keeps the unsigned index from wrapping below zero: back from 0 of 3 gives (0
  // + 3 - 1) % 3 = 2.
  return chain[forward ? (index + 1) % size : (index + size - 1) % size];
}

}  // namespace quillane
