// The User-Defined Symbols dialog: the list of the user's own chart symbols, each edited in the
// symbol editor. It works on its own copy of the list; on OK it gives the new list and, for every
// symbol of the old list, its new position, so that the codes in the definition follow their
// symbols.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CUserSymbolsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CUserSymbolsDlg(const std::vector<UserSymbol>& symbols, QWidget* parent = nullptr);

    const std::vector<UserSymbol>& Symbols() const { return m_Symbols; }
    const std::vector<int>& NewIndexOfOld() const { return m_NewIndexOfOld; }
    // Replaces the definition's user symbols and renumbers the symbol codes that name them.
    void ApplyTo(CatalogDefinition& definition) const;

    void OnAdd();
    void OnEdit();
    void OnDelete();

    QTreeWidget* List() const { return m_List; }
    QPushButton* AddButton() const { return m_Add; }
    QPushButton* EditButton() const { return m_Edit; }
    QPushButton* DeleteButton() const { return m_Delete; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    void AddRow(int symbolIndex);
    QTreeWidgetItem* SelectedRow() const;

    std::vector<UserSymbol> m_Symbols;
    std::vector<int> m_NewIndexOfOld;

    QTreeWidget* m_List = nullptr;
    QPushButton* m_Add = nullptr;
    QPushButton* m_Edit = nullptr;
    QPushButton* m_Delete = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
