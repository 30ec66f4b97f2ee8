// SPDX-License-Identifier: GPL-3.0-or-later
// The booking commands of the main window: they open the booking dialogs.
#include "mainwindow/fMain.h"

void Tfrm_Main::sbOutClick()
{
}

void Tfrm_Main::bnSplittbuchungClick()
{
}

void Tfrm_Main::MenuItem10Click()
{
}

void Tfrm_Main::sbEditClick()
{
}

void Tfrm_Main::Bearbeiten2Click()
{
    sbEditClick();
}

void Tfrm_Main::sgBillDblClick()
{
    sbEditClick();
}

void Tfrm_Main::sbDeleteClick()
{
}

void Tfrm_Main::Suchen1Click()
{
}
