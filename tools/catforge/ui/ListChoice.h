// The drop-down choices of the definition dialogs. A choice's position is its value (a field
// index, an object type) or gives it (a symbol code). A value that names no item of the list
// (-1, or a field or symbol deleted since) is shown without a selection and given back unchanged
// unless the user chooses an item; a disabled choice is still read.
#pragma once

#include "CatalogDefinition.h"

#include <QComboBox>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

class CListChoice : public QComboBox {
    Q_OBJECT
public:
    explicit CListChoice(QWidget* parent = nullptr);

    void SetItems(const QStringList& items);
    // Selects the item at position; any other value leaves the choice without a selection.
    void SetPosition(int position);
    // The selected position; without a selection, the value set last.
    int Position() const;
    bool IsChosen() const { return currentIndex() >= 0; }

private:
    int m_Value = -1;
};

// A choice of a field of the definition: the field names in list order.
class CFieldChoice : public CListChoice {
    Q_OBJECT
public:
    CFieldChoice(const std::vector<FieldDefinition>& fields, QWidget* parent = nullptr);
};

// A choice of an object type: the 13 ObjectType codes 0 to 12 in code order.
class CObjectTypeChoice : public CListChoice {
    Q_OBJECT
public:
    explicit CObjectTypeChoice(QWidget* parent = nullptr);
};

// A choice of a chart symbol: the 11 standard symbols in code order, then the user symbols by
// name in list order.
class CSymbolChoice : public CListChoice {
    Q_OBJECT
public:
    CSymbolChoice(const std::vector<UserSymbol>& userSymbols, QWidget* parent = nullptr);

    void SetCode(int32_t code);
    // The code of the selected symbol; without a selection, the code set last.
    int32_t Code() const;

private:
    int32_t m_Code = kSymbolUnspecified;
};

// Display names: a standard symbol code 0 to 10, an ObjectType code; empty for codes outside.
QString StandardSymbolName(int32_t code);
QString DefinitionObjectTypeName(int32_t code);
// The name of any symbol code of a definition; empty for a code that names no symbol.
QString SymbolName(int32_t code, const std::vector<UserSymbol>& userSymbols);
