// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Zettelwerk 2011"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("EÜR - Zettelwerk 2011"));
    window.resize(859, 560);
    window.show();
    return app.exec();
}
