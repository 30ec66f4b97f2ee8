// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the category and payee pages. Each changes the list, writes its file at once
// and shows the list again.
#include "gui/mainwindow/MainWindow.h"

#include "core/base/GermanCollation.h"
#include "commands/BookingEdits.h"
#include "commands/LedgerCommands.h"
#include "commands/CategoryCommands.h"
#include "gui/pages/BookingPage.h"
#include "gui/pages/CategoryPage.h"
#include "gui/pages/PayeePage.h"
#include "gui/kit/Prompts.h"
#include "gui/kit/TextCleaning.h"
#include "core/storage/TextFiles.h"

#include <QTreeWidget>

namespace {

const QString kNamePrompt = QStringLiteral("Bitte Kategorienamen eingeben");
const QString kConfirmDelete = QStringLiteral("Löschen bestätigen");

} // namespace

bool MainWindow::categoryInUse(const QString& category) const
{
    return categories::categoryInUse(m_book.table, category);
}

void MainWindow::reloadCategories()
{
    categories::cleanCategories(m_book.categories);
    m_categoryPage->reloadCategories(m_book.categories);
}

void MainWindow::showCategoriesKeepingSelection()
{
    const QString selected = m_categoryPage->selectedPath();
    reloadCategories();
    m_categoryPage->selectPath(selected);
}

// Shows the changed list with the category selected and writes the category file.
void MainWindow::categoriesChanged(const QString& selectCategory)
{
    // Saving brings in what another window changed in the file meanwhile: shown afterwards.
    guarded([this] { categories::saveCategories(m_book.categories, m_book.table, m_paths.dataDir); });
    reloadCategories();
    if (!selectCategory.isEmpty())
        m_categoryPage->selectPath(CategoryPage::toPath(selectCategory));
}

// A typed category name: empty ones are dropped silently, one with ":" with a message.
bool MainWindow::acceptCategoryName(const std::optional<QString>& name)
{
    if (!name)
        return false;
    switch (categories::checkName(*name)) {
    case categories::NameCheck::Empty:
        return false;
    case categories::NameCheck::Colon:
        m_prompts.message(this, categories::kColonMessage);
        return false;
    case categories::NameCheck::Ok:
        break;
    }
    return isStorableText(*name, this, m_prompts);
}

void MainWindow::onAddMainCategory()
{
    const auto name = m_prompts.inputQuery(this, QStringLiteral("Neue Hauptkategorie"), kNamePrompt, QString());
    if (!acceptCategoryName(name))
        return;
    const QString added = categories::addMain(m_book.categories, *name);
    if (added.isEmpty())
        return;
    categoriesChanged(added);
}

void MainWindow::onAddSubcategory()
{
    // With a subcategory selected, the new one goes to the same main category.
    const QString main = m_categoryPage->selectedPath().section(u'\\', 0, 0);
    if (main.isEmpty() || !m_categoryPage->findNode(main))
        return;
    const auto name = m_prompts.inputQuery(this, main, kNamePrompt, QString());
    if (!acceptCategoryName(name))
        return;
    categoriesChanged(categories::addSub(m_book.categories, main, *name));
}

void MainWindow::onRenameCategory()
{
    const QTreeWidgetItem* node = m_categoryPage->findNode(m_categoryPage->selectedPath());
    if (!node)
        return;
    const QString path = CategoryPage::pathOf(node);
    const bool sub = path.contains(u'\\');
    const QString oldName = node->text(0);
    const QString main = sub ? path.section(u'\\', 0, 0) : oldName;
    const auto name = m_prompts.inputQuery(
        this, oldName,
        sub ? QStringLiteral("Bitte Kategorienamen (Unterkategorie) ändern")
            : QStringLiteral("Bitte Kategorienamen (Hauptkategorie) ändern"),
        oldName);
    if (!acceptCategoryName(name))
        return;
    const QString oldCategory = sub ? main + u':' + oldName : oldName;
    const QString newCategory = sub ? main + u':' + *name : *name;

    // Bookings keep their category text; unless they follow, the old name comes back with the
    // next save of the category file and the evaluation under the new name misses them.
    const int used = newCategory == oldCategory ? 0 : categories::countBookingsUsing(m_book.table, oldCategory);
    if (used > 0
        && m_prompts.ask(this, QStringLiteral("Kategorie ändern"),
                         QStringLiteral("Die Kategorie wird in %1 Buchungen verwendet. Sollen diese Buchungen "
                                        "ebenfalls geändert werden?")
                             .arg(used))) {
        // The command renames the list with the bookings and writes its file, so that an undo
        // takes both back. Not stored: the bookings are as the file holds them, and so is the list.
        bool stored = false;
        guarded([&] {
            stored = m_session
                         ->run(std::make_unique<commands::RenameCategoryInBookings>(oldCategory, newCategory,
                                                                                    selectedBookingRow()))
                         .has_value();
        });
        if (stored) {
            reloadCategories();
            m_categoryPage->selectPath(CategoryPage::toPath(newCategory));
        }
        return;
    }
    categoriesChanged(categories::renameInList(m_book.categories, oldCategory, newCategory));
}

void MainWindow::onDeleteCategory()
{
    const QTreeWidgetItem* node = m_categoryPage->findNode(m_categoryPage->selectedPath());
    if (!node)
        return;
    const int before = m_categoryPage->nodeIndex(node) - 1;
    // A category in use is refused before the question: a Yes must not end in a refusal.
    const QString category = CategoryPage::toCategory(CategoryPage::pathOf(node));
    if (categoryInUse(category)) {
        // Line breaks around the name: a message box shows a carriage return as nothing.
        m_prompts.message(this, QStringLiteral("Die Kategorie\n\n") + category
                                    + QStringLiteral("\n\nkann nicht gelöscht werden, da sie noch in Buchungen "
                                                     "vorhanden ist. Versehen Sie zunächst diese Buchungen mit "
                                                     "anderen Kategorien."));
        return;
    }
    if (!m_prompts.ask(this, kConfirmDelete, QStringLiteral("Wollen Sie die gewählte Kategorie wirklich löschen?")))
        return;
    categories::removeCategory(m_book.categories, category);
    categoriesChanged(QString());
    m_categoryPage->selectNodeAt(before);
}

void MainWindow::payeesChanged(const QString& selectName)
{
    // Saving brings in what another window changed in the file meanwhile: shown afterwards.
    guarded([this] {
        categories::savePayees(m_book.payees, m_book.payeesInFile, m_paths.dataDir);
        m_payeePage->setFileName(withTrailingSlash(m_paths.dataDir) + categories::kPayeeFile);
    });
    m_payeePage->reload(m_book.payees);
    m_payeePage->selectName(selectName);
}

void MainWindow::onAddPayee()
{
    const auto name =
        m_prompts.inputQuery(this, QStringLiteral("Neuer Empfänger"), QStringLiteral("Bitte Namen eingeben"), QString());
    if (!name || !isStorableText(*name, this, m_prompts))
        return;
    // A payee already in the list is selected instead of being added a second time.
    for (const QString& p : std::as_const(m_book.payees)) {
        if (collation::sameIgnoringCase(p, *name)) {
            m_payeePage->selectName(p);
            return;
        }
    }
    m_book.payees.append(*name);
    payeesChanged(*name);
}

void MainWindow::onRenamePayee()
{
    const std::optional<QString> selected = m_payeePage->selectedName();
    if (!selected)
        return;
    const auto name =
        m_prompts.inputQuery(this, QStringLiteral("Empfänger ändern"), QStringLiteral("Bitte Namen ändern"), *selected);
    if (!name || !isStorableText(*name, this, m_prompts))
        return;
    QStringList shown = m_payeePage->entries();
    shown.removeAt(m_payeePage->selectedRow());
    shown.append(*name);
    // From now on the payee list is in the sorted order of the page.
    m_payeePage->reload(shown);
    m_book.payees = m_payeePage->entries();
    payeesChanged(*name);
}

void MainWindow::onDeletePayee()
{
    const std::optional<QString> selected = m_payeePage->selectedName();
    if (!selected)
        return;
    if (!m_prompts.ask(this, kConfirmDelete, QStringLiteral("Wollen Sie den gewählten Empfänger wirklich löschen?")))
        return;
    // Payees are deleted even when bookings use them: bookings keep their own text.
    QStringList shown = m_payeePage->entries();
    const int row = m_payeePage->selectedRow();
    shown.removeAt(row);
    m_book.payees = shown;
    payeesChanged(shown.value(qMin(row, int(shown.size()) - 1)));
}
