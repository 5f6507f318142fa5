#pragma once

namespace F2 {

// Registers the block layout's tags ("box_block", "box_group", "box_root") and the web image ("webimage")
// with their attribute tables, once. Main thread; safe to call again.
void registerBlockWidgets();

} // namespace F2
