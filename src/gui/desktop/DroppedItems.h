#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace quorvane {

// The local paths of a drop's items, in the drop's order; anything that is not a local file or
// folder (a web address, plain text) is left out.
std::vector<std::u16string> DroppedItems(const QMimeData& data);

} // namespace quorvane
