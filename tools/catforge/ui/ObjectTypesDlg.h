// The Object Types dialog: whether every object gets the default object type and symbol or the type
// rules decide, the rules themselves, and the catalogue's colours. It works on its own copy of the
// rules; they replace the definition's on OK.
#pragma once

#include "CatalogDefinition.h"

#include <QDialog>

#include <functional>
#include <vector>

class CObjectTypeChoice;
class CSymbolChoice;
class QButtonGroup;
class QColor;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class CObjectTypesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CObjectTypesDlg(const CatalogDefinition& definition, QWidget* parent = nullptr);

    void ApplyTo(CatalogDefinition& definition) const;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnScreenColour();
    void OnPrinterColour();

    const std::vector<TypeRule>& Rules() const { return m_Rules; }
    int32_t ScreenColour() const { return m_ScreenColour; }
    int32_t PrinterColour() const { return m_PrinterColour; }

    QRadioButton* SameTypeButton() const { return m_SameType; }
    QRadioButton* RulesButton() const { return m_ByRules; }
    CObjectTypeChoice* DefaultTypeChoice() const { return m_DefaultType; }
    CSymbolChoice* DefaultSymbolChoice() const { return m_DefaultSymbol; }
    QTreeWidget* RuleList() const { return m_List; }
    QPushButton* AddButton() const { return m_Add; }
    QPushButton* EditButton() const { return m_Edit; }
    QPushButton* DeleteButton() const { return m_Delete; }
    QRadioButton* StandardColoursButton() const { return m_StandardColours; }
    QRadioButton* CustomColoursButton() const { return m_CustomColours; }
    QPushButton* ScreenButton() const { return m_Screen; }
    QPushButton* PrinterButton() const { return m_Printer; }
    QPushButton* OkButton() const { return m_Ok; }
    QPushButton* CancelButton() const { return m_Cancel; }

private:
    void AddRow(int ruleIndex);
    QTreeWidgetItem* SelectedRow() const;
    void EnableColourButtons();
    // Opens the colour chooser on a Windows colour value; true with the new value on OK.
    bool ChooseColour(int32_t& colour, const QString& title);

    CatalogDefinition m_Names;  // the definition's fields and user symbols, for the names shown
    std::vector<TypeRule> m_Rules;
    int32_t m_ScreenColour;
    int32_t m_PrinterColour;

    QButtonGroup* m_ModeGroup = nullptr;
    QButtonGroup* m_ColourGroup = nullptr;
    QRadioButton* m_SameType = nullptr;
    QRadioButton* m_ByRules = nullptr;
    CObjectTypeChoice* m_DefaultType = nullptr;
    CSymbolChoice* m_DefaultSymbol = nullptr;
    QTreeWidget* m_List = nullptr;
    QPushButton* m_Add = nullptr;
    QPushButton* m_Edit = nullptr;
    QPushButton* m_Delete = nullptr;
    QRadioButton* m_StandardColours = nullptr;
    QRadioButton* m_CustomColours = nullptr;
    QPushButton* m_Screen = nullptr;
    QPushButton* m_Printer = nullptr;
    QPushButton* m_Ok = nullptr;
    QPushButton* m_Cancel = nullptr;
};

// A Windows colour value 0x00BBGGRR as a QColor, and back.
QColor ColourFromWindows(int32_t colour);
int32_t ColourToWindows(const QColor& colour);
