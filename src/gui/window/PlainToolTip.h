#pragma once

#include <QString>

namespace quorvane {

// A tooltip that shows `text` character for character, line breaks kept. Qt takes a tip with a
// tag in its first line for rich text, and file names and what is read from files (EXIF
// devices, times) may hold "<", ">" and "&": every tip made from them goes through here. The
// other texts made from them are plain already or must be made so: a QLabel with
// setTextFormat(Qt::PlainText), a QMessageBox likewise; an item's DisplayRole and an accessible
// name or description are never read as markup, so they take the text itself, never this.
QString PlainToolTip(const QString& text);

} // namespace quorvane
