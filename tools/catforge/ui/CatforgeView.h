// Catforge's view: the main window's empty client area, and the handlers of the Operations and
// Tools commands. Each definition command copies the members its dialog edits into the dialog,
// runs it and, on OK only, copies them back and marks the document modified. Browse and Compile
// only read the definition.
#pragma once

#include "CommandTarget.h"
#include "DataCatalogCompiler.h"
#include "ToolFileChooser.h"

#include <QWidget>

class CCatforgeDoc;

class CCatforgeView : public QWidget, public CCommandTarget {
    Q_OBJECT
public:
    CCatforgeView(CCatforgeDoc& doc, QWidget* parent = nullptr);

    // The file dialogs of the General dialog's Browse button and of Compile (the Qt one unless
    // replaced).
    void SetFileChooser(ToolFileChooser chooser) { m_ChooseFile = std::move(chooser); }

    void OnGeneral();
    void OnFields();
    void OnRADec();
    void OnLabels();
    void OnObjectSize();
    void OnMagnitudes();
    void OnObjectTypes();
    void OnUserSymbols();
    void OnBrowseData();
    void OnCompile();

    CDataCatalogCompiler& Compiler() { return m_Compiler; }

signals:
    // A dialog's OK changed the definition.
    void definitionChanged();

private:
    // Runs a definition dialog; on OK its members go back into the definition.
    template <class Dialog>
    void Edit(Dialog& dialog);

    CCatforgeDoc& m_Doc;
    CDataCatalogCompiler m_Compiler;
    ToolFileChooser m_ChooseFile;
};
