// The Fields dialog: the named fields of a record, kept in ascending start column. It works on its
// own copy of the list; on OK it gives the new list and, for every field of the old list, its new
// position, so that the definition's references follow their fields.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CFieldsDlg : public QDialog {
    Q_OBJECT
public:
    // recordLength: the definition's record length; when it is 1 or more, OK refuses a field that
    // reaches past it.
    CFieldsDlg(const std::vector<FieldDefinition>& fields, int32_t recordLength, QWidget* parent = nullptr);

    // After OK: the fields in list order, and for each old field its new position (-1: deleted).
    const std::vector<FieldDefinition>& Fields() const { return m_Fields; }
    const std::vector<int>& NewIndexOfOld() const { return m_NewIndexOfOld; }
    // Replaces the definition's fields and renumbers its field references.
    void ApplyTo(CatalogDefinition& definition) const;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void accept() override;

    QTreeWidget* List() const { return m_List; }
    QPushButton* AddButton() const { return m_Add; }
    QPushButton* EditButton() const { return m_Edit; }
    QPushButton* DeleteButton() const { return m_Delete; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    // Puts a row in front of the first row whose start column is the same or greater.
    void InsertRow(const FieldDefinition& field, int oldIndex);
    FieldDefinition RowField(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* SelectedRow() const;

    int32_t m_RecordLength;
    size_t m_OldCount;
    std::vector<FieldDefinition> m_Fields;
    std::vector<int> m_NewIndexOfOld;

    QTreeWidget* m_List = nullptr;
    QPushButton* m_Add = nullptr;
    QPushButton* m_Edit = nullptr;
    QPushButton* m_Delete = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};
