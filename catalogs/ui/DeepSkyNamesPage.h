// The Names page of the "Deep Sky Objects" sheet (dialog 3080): the catalogue prefixes in the
// order in which they choose an object's designation (list box 182), with Add (274), Edit (275,
// also a double click), Move Up (881), Move Down (882) and Delete (276). Moving past either end
// only beeps.
#pragma once

#include "DeepSkySettings.h"

#include <QWidget>

#include <functional>

class QListWidget;

class CConfigDeepSkyNamesPage : public QWidget {
    Q_OBJECT
public:
    explicit CConfigDeepSkyNamesPage(QWidget* parent = nullptr);

    void Show(const DeepSkySettings& settings);
    void Take(DeepSkySettings& settings) const;

    void OnAdd();
    void OnEdit();
    void OnMove(int step);  // -1 up, +1 down
    void OnDelete();
    QListWidget* List() const { return m_List; }

    // The error sound; tests replace it.
    static std::function<void()> Beep;

private:
    // The selected row, or -1 after the message for that button.
    int SelectedRow(const char* button) const;

    QListWidget* m_List = nullptr;
};
