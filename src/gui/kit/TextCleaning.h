// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class Prompts;
class QWidget;

// Every text field of the program turns CR, LF (a CR LF pair counts once) and TAB into a blank
// and drops every other control character as it is typed, pasted or filled in: a line break or
// a separator in a value would break the ledger file. One filter on the application object
// covers every line edit, editable combo box and text edit, also of dialogs added later; it is
// installed when the application object is made.
QString cleanFieldText(const QString& text);

// Installs the filter on the running application; doing it again changes nothing. Runs by
// itself at start-up; only a test that makes its application object by hand needs it.
void installTextCleaning();

// A field whose text goes into a data file (a ledger, the category or payee list) keeps to the
// characters Windows-1252 holds: others would be stored as "?" while the window shows them.
// They are taken out as they are typed, pasted or filled in, and a message names them. For line
// edits, editable combo boxes, plain text edits and item views (their cell editors and items).
void keepStorableText(QWidget* field, Prompts& prompts);
// The same for a text given as a whole (an input query's answer): false, after the message,
// when it holds such characters.
bool isStorableText(const QString& text, QWidget* parent, Prompts& prompts);
