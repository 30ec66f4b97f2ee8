// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFontMetrics;
class QWidget;

// Shortens text to a pixel width: unchanged when it fits within width - 6, otherwise the
// shortest prefix whose width with "..." reaches width - 8, followed by "...".
QString fitTextToWidth(const QString& text, int width, const QFontMetrics& metrics);

// Per-control size offset for adjustFonts (0 gives 8 points, 4 gives 12).
void setFontSizeOffset(QWidget* widget, int offset);

// The common font set-up every window applies when it is created: Arial at 8 points plus the
// control's offset; edits, lists and grids lose bold, italic and underline.
void adjustFonts(QWidget* window);

// Marks an input field whose text cannot be used yet: red frame and the tooltip, instead of a
// message that would interrupt the typing. The property "zwInvalid" tells whether it is marked.
void markInvalid(QWidget* field, bool invalid, const QString& tooltip);

// For a field that opens filled (a date, a year): when it gets the focus by Tab, by its label's
// Alt shortcut, or as its window opens, its whole text is selected, so that typing replaces it
// instead of being refused by a full field. A click puts the caret where it points, and once
// the user has worked in the field, coming back to the window leaves the caret where it was.
// For line edits and spin boxes.
void selectTextOnEntry(QWidget* field);
