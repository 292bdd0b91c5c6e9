// The eyepiece field dialog (180): the user's eyepieces and telescopes (InstrumentFiles.h), a
// Barlow lens, and the magnification and true field they give, for an eyepiece circle on the
// chart. Both lists are edited here (Add, Edit, Delete, a double-click edits); each list that
// changed is saved when the dialog closes, by OK or Cancel (with what another copy of the program
// saved meanwhile merged in), and the names chosen become the application's current telescope and
// eyepiece. Each list whose file could not be read is said as
// the dialog opens and is never saved over that file (InstrumentDlgSupport.h). A change that no
// file took keeps the dialog open with it; a Cancel after that leaves the change unsaved.
//
// The list boxes show the entries sorted by name; every line keeps the index of its entry, so
// that entries of the same name stay apart.
#pragma once

#include "ColourTables.h"
#include "InstrumentFiles.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CInstrumentStyleBox;
class COpticsDetailsDlg;
class QLabel;
class QLineEdit;
class QListWidget;

class CEyepieceFovDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEyepieceFovDlg(QWidget* parent = nullptr);

    // LoadLists, then the dialog.
    int exec() override;
    // What the dialog does as it opens: reads both lists (saying each one whose file could not be
    // read), selects the current names and computes the field.
    void LoadLists();
    void accept() override;
    void reject() override;

    // In and out: the application's current eyepiece and telescope (a prefix selects, any case).
    std::string CurrentEyepiece, CurrentTelescope;
    // In and out: the Barlow power, the circle's line thickness and colours; the sky's colour.
    double Barlow = 1.0;
    int Thickness = 0;
    ColourRef ScreenColour = 0, PrinterColour = 0, SkyColour = 0;
    // Out: the true field in degrees, -1 when it cannot be computed.
    double TrueField = -1;

    // The shown magnification and field texts ("101x", "0°30'").
    QString MagnificationText() const;
    QString FieldText() const;
    const std::vector<OpticsEntry>& Eyepieces() const { return m_Eyepieces; }
    const std::vector<OpticsEntry>& Telescopes() const { return m_Telescopes; }

private:
    struct ListPart {
        OpticsKind kind;
        std::vector<OpticsEntry>* entries;
        QListWidget* list;
        bool changed = false;
        bool refused = false;  // the last save of this change wrote nothing
        FileLoad load = {};    // how its file was read
    };
    void Read(ListPart& part);
    void Fill(ListPart& part, int selectIndex);
    void SelectByPrefix(ListPart& part, const std::string& prefix);
    const OpticsEntry* Selected(const ListPart& part) const;
    // The details dialog of an eyepiece (181) or a telescope (182).
    std::unique_ptr<COpticsDetailsDlg> Details(OpticsKind kind);
    void Add(ListPart& part);
    void Edit(ListPart& part);
    void Delete(ListPart& part);
    void Changed(ListPart& part);
    void Recompute();
    // Saves each list that changed; false when one of them was not saved (and the dialog stays
    // open). cancelling: a list whose change a save has already not taken is left unsaved.
    bool SaveLists(bool cancelling);
    // The names selected become the current eyepiece and telescope.
    void TakeNames();

    std::vector<OpticsEntry> m_Eyepieces, m_Telescopes;
    ListPart m_EyepiecePart, m_TelescopePart;
    QLineEdit* m_Barlow;
    QLabel* m_Magnification;
    QLabel* m_Field;
    CInstrumentStyleBox* m_Style;
};
