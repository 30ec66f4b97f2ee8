// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "mainwindow/PageFrame.h"

// The page "Auswertung": the evaluation of a period by category.
class EvaluationPage : public PageFrame
{
    Q_OBJECT
public:
    explicit EvaluationPage(QWidget* parent = nullptr);
};
