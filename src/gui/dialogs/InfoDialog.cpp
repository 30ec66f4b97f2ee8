// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialogs/InfoDialog.h"

#include "gui/kit/WidgetRoutines.h"
#include "gui/kit/Icons.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the icon at 48x48 beside the name and the build date, with a single OK button.
InfoDialog::InfoDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Info..."));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(icons::programIcon().pixmap(48, 48));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* name = new QLabel(QStringLiteral("Zettelwerk 2011"), this);
    name->setObjectName(QStringLiteral("lbName"));
    setFontSizeOffset(name, 6);
    auto* text = new QLabel(QStringLiteral("Einnahmen-Überschuss-Rechnung für Freiberufler\n\nErstellt am ")
                                + buildDate(),
                            this);
    text->setObjectName(QStringLiteral("lbBuild"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(text);
    row->addLayout(texts, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    adjustFonts(this);
    name->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The size is fixed to the layout's hint, but never below 340 by 150.
    setFixedSize(sizeHint().expandedTo(QSize(340, 150)));
}

QString InfoDialog::buildDate()
{
    // `__DATE__` has the form "Mmm dd yyyy", with a space in place of a leading zero for one-digit
    // days. `simplified()` collapses the double space so "MMM d yyyy" matches, and the C locale
    // supplies the English month abbreviations.
    const QDate date = QLocale::c().toDate(QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // A failed parse falls back to the raw compiler date text.
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString::fromLatin1(__DATE__);
}
