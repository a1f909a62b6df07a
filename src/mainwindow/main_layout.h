// The main window's controls: containers, 96-dpi rectangles, texts, tooltips and looks.
#pragma once

#include <span>

#include "formkit/form.h"

namespace pemka {

std::span<const formkit::LayoutRow> MainWindowControls();

// The explanation under the drag icon, set at load.
extern const char* const kKaisetsuText;

}  // namespace pemka
