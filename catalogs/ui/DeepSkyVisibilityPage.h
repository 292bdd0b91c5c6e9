// The Visibility page of the "Deep Sky Objects" sheet (dialog 3084): list 453 of the deep-sky
// types 1..12, each checked when the type is shown at every magnitude, with the level from which
// it is ("Level", as the user sees levels: 1..10, 0 never). A click on a check box or Space
// toggles a type; Edit (275, also a double click) sets the selected type's level.
#pragma once

#include "DeepSkySettings.h"

#include <QWidget>

class QTreeWidget;

class CConfigDeepSkyMagLimitPage : public QWidget {
    Q_OBJECT
public:
    explicit CConfigDeepSkyMagLimitPage(QWidget* parent = nullptr);

    void Show(const DeepSkySettings& settings);
    void Take(DeepSkySettings& settings) const;

    void OnEdit();
    QTreeWidget* List() const { return m_List; }
    bool Modified() const { return m_Modified; }

protected:
    // The names take three fifths of the list's width and the second column two.
    void showEvent(QShowEvent* event) override;

private:
    void SetColumnWidths();
    QTreeWidget* m_List = nullptr;
    std::array<uint8_t, kDeepSkyTypeCount + 1> m_AlwaysVisible{};
    std::array<int16_t, kDeepSkyTypeCount + 1> m_VisLevel{};
    bool m_Modified = false;
    bool m_Filling = false;
};
