// The Objects page of the "Deep Sky Objects" sheet (dialog 3069): list 453 of the object types
// with a check box each (row 0 all objects, rows 1..12 the deep-sky types) and their magnitude
// adjustments ("n/a" for row 0, "0" or a signed value with two decimals). A click on a check box
// or Space toggles a row; Mag Adjust (875, also a double click) edits the selected type's
// adjustment; Reset All (876) sets every adjustment to 0 after asking.
#pragma once

#include "DeepSkySettings.h"

#include <QWidget>

class QTreeWidget;

class CConfigDeepSkyObjectsPage : public QWidget {
    Q_OBJECT
public:
    explicit CConfigDeepSkyObjectsPage(QWidget* parent = nullptr);

    void Show(const DeepSkySettings& settings);
    // The type mask of the checked rows and the adjustments.
    void Take(DeepSkySettings& settings) const;

    void OnMagAdjust();
    void OnResetAll();
    QTreeWidget* List() const { return m_List; }

protected:
    // The names take three fifths of the list's width and the second column two.
    void showEvent(QShowEvent* event) override;

private:
    void SetColumnWidths();
    void ShowAdjustment(int row);

    QTreeWidget* m_List = nullptr;
    std::array<int16_t, kDeepSkyTypeCount + 1> m_MagAdjust{};
};
