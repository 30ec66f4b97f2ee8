// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The program's own pictures, drawn at run time so that no image files are needed.
namespace icons {

enum class Toolbar { Bookings, Categories, Payees, Evaluation, Report, Expense, Income };

QIcon toolbarIcon(Toolbar which); // 24 x 24
QPixmap attachmentMark();         // paper clip, 16 x 16
QPixmap tickBox(bool ticked);     // an empty or a ticked box, 16 x 16
QIcon programIcon();              // the program's picture, 16 to 256 pixels
QImage programImage(int size);    // the same picture at one size, for the desktop's icon files

} // namespace icons
