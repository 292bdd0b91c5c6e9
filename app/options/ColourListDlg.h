// The colour list dialog: every entry of a colour table by name; Edit (or a double click) opens a
// colour picker for the selected entry. A line entry gets the picker with its pen style and width;
// a colour-only entry the plain picker. Both share the program's 16 custom colours: the line
// picker works on them directly, the plain picker hands them back only on OK.
#pragma once

#include "ColourTables.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QColorDialog;
class QComboBox;
class QListWidget;
class QSpinBox;

struct ColourListItem {
    std::string name;
    int32_t kind = 0;
    ColourRef colour = 0;
    int32_t penStyle = kPenSolid;
    int32_t penWidth = 0;
};

// The picker of a line entry: the colour, a list of the five pen styles and the pen width.
class CLineColourDlg : public QDialog {
    Q_OBJECT
public:
    CLineColourDlg(const ColourListItem& item, QWidget* parent = nullptr);

    ColourRef Colour() const;
    int32_t PenStyle() const;
    int32_t PenWidth() const;
    QColorDialog* Picker() const { return m_Picker; }
    QComboBox* StyleList() const { return m_Style; }
    QSpinBox* WidthEdit() const { return m_Width; }

private:
    QColorDialog* m_Picker = nullptr;
    QComboBox* m_Style = nullptr;
    QSpinBox* m_Width = nullptr;
};

class CColourListDlg : public QDialog {
    Q_OBJECT
public:
    // Runs a picker on an item; true when the item was changed. Tests replace it.
    using Picker = std::function<bool(ColourListItem& item, CustomColourTable& custom, QWidget* parent)>;

    CColourListDlg(const QString& caption, std::vector<ColourListItem> items,
                   CustomColourTable& customColours, QWidget* parent = nullptr);

    const std::vector<ColourListItem>& Items() const { return m_Items; }
    QListWidget* List() const { return m_List; }
    // Edits the selected row; nothing without a selection.
    void EditSelected();
    void SetPicker(Picker picker) { m_Picker = std::move(picker); }

    // The two pickers the dialog runs by default.
    static bool PickLineColour(ColourListItem& item, CustomColourTable& custom, QWidget* parent);
    static bool PickColour(ColourListItem& item, CustomColourTable& custom, QWidget* parent);

private:
    std::vector<ColourListItem> m_Items;
    CustomColourTable& m_Custom;
    QListWidget* m_List = nullptr;
    Picker m_Picker;
};

// The custom colours of Qt's colour pickers, to and from the program's table.
void SetPickerCustomColours(const CustomColourTable& custom);
CustomColourTable PickerCustomColours();
