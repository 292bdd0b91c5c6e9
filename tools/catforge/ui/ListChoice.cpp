/*
 * Turns numeric codes into display names and keeps combo boxes in step with stored values.
 * CListChoice remembers the value set last beside Qt's current index, so a value outside the list
 * survives a round trip. The field, object type and symbol choices fill that base with their
 * names, and the symbol choice also keeps a code of its own.
 */
#include "ListChoice.h"

#include "Codec.h"
#include "ObjectTypes.h"

namespace {

const char* const kStandardSymbolNames[kStandardSymbolCount] = {
    "Unspecified",      "Bright Nebula", "Dark Nebula",  "Galaxy", "Globular Cluster", "Open Cluster",
    "Planetary Nebula", "Quasar",        "Radio Source", "Star",   "X-Ray Source",
};

}  // namespace

QString StandardSymbolName(int32_t code) {
    if (code < 0 || code >= kStandardSymbolCount) return {};
    return QString::fromLatin1(kStandardSymbolNames[code]);
}

QString DefinitionObjectTypeName(int32_t code) {
    if (code < 0 || code >= kDefinitionObjectTypeCount) return {};
    return QString::fromLatin1(ObjectTypeName(code));
}

QString SymbolName(int32_t code, const std::vector<UserSymbol>& userSymbols) {
    if (code >= 0) return StandardSymbolName(code);
    // User symbols have negative codes: -1 is index 0, -3 is index 2. Widening to 64 bits first
    // keeps the negation of the smallest int32_t from overflowing.
    const int64_t k = -static_cast<int64_t>(code) - 1;
    if (k >= static_cast<int64_t>(userSymbols.size())) return {};
    return FromCp1252(userSymbols[static_cast<size_t>(k)].Name);
}

CListChoice::CListChoice(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(12);
}

void CListChoice::SetItems(const QStringList& items) {
    clear();
    addItems(items);
    // Qt selects the first item when an empty combo box is filled, so the value set last is
    // applied again; with the initial -1 this clears the selection.
    SetPosition(m_Value);
}

void CListChoice::SetPosition(int position) {
    m_Value = position;
    setCurrentIndex(position >= 0 && position < count() ? position : -1);
}

int CListChoice::Position() const {
    return currentIndex() >= 0 ? currentIndex() : m_Value;
}

CFieldChoice::CFieldChoice(const std::vector<FieldDefinition>& fields, QWidget* parent)
    : CListChoice(parent) {
    QStringList names;
    for (const FieldDefinition& f : fields)
        names << FromCp1252(f.Name);
    SetItems(names);
}

CObjectTypeChoice::CObjectTypeChoice(QWidget* parent) : CListChoice(parent) {
    QStringList names;
    for (int32_t code = 0; code < kDefinitionObjectTypeCount; ++code)
        names << DefinitionObjectTypeName(code);
    SetItems(names);
}

CSymbolChoice::CSymbolChoice(const std::vector<UserSymbol>& userSymbols, QWidget* parent)
    : CListChoice(parent) {
    QStringList names;
    for (int32_t code = 0; code < kStandardSymbolCount; ++code)
        names << StandardSymbolName(code);
    for (const UserSymbol& s : userSymbols)
        names << FromCp1252(s.Name);
    SetItems(names);
}

void CSymbolChoice::SetCode(int32_t code) {
    m_Code = code;
    // The items after the standard symbols are the user's. With two of them, code -2 gives 1 < 2
    // and is selected, while -3 gives 2 < 2 and is left without a selection.
    const int64_t userCount = count() - kStandardSymbolCount;
    const bool namesSymbol =
        code >= 0 ? code < kStandardSymbolCount : -static_cast<int64_t>(code) - 1 < userCount;
    SetPosition(namesSymbol ? ListPositionForSymbolCode(code) : -1);
}

int32_t CSymbolChoice::Code() const {
    return IsChosen() ? SymbolCodeForListPosition(currentIndex()) : m_Code;
}
