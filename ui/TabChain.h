#pragma once

#include <vector>

#include "Control.h"

namespace quillane {

// The controls of `form` that Tab reaches, in the order it reaches them: depth first, siblings
// by tab order; a control counts when it takes focus, is shown and enabled with all its
// parents, and lies at least partly inside its parent's client area.
std::vector<TControl*> TabChain(const TWinControl& form);

// The control after (or before) `current` in the chain, wrapping round; the first (or last)
// when `current` is not in it; null when the chain is empty.
TControl* NextInTabChain(const TWinControl& form, const TControl* current, bool forward);

}  // namespace quillane
