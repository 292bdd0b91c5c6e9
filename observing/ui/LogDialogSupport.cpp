/*
 * Gives the observing log's dialogs their common handling of combo boxes, numbers, text and
 * hemisphere arrows. Combo entries carry the record's id as item data, so choices are set and read
 * by id and not by position, with -1 for no choice. Text is converted from Windows-1252 on its way
 * to the screen and back to it for storage, and multi-line text also changes its line ends. The
 * remaining helpers keep a field or a word in step with what the user does.
 */
#include "LogDialogSupport.h"

#include "Codec.h"
#include "CommonNameChoiceDlg.h"
#include "MessageBox.h"
#include "ObservingLog.h"
#include "UpDown.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <charconv>
#include <cmath>

QComboBox* MakeCombo(int id, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("combo%1").arg(id));
    // Bases the width on the 16 characters set below, so a long record name does not stretch the
    // dialog.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(16);
    return combo;
}

QPlainTextEdit* MakeTextField(int id, QWidget* parent) {
    auto* field = new QPlainTextEdit(parent);
    field->setObjectName(QStringLiteral("text%1").arg(id));
    // Tab moves on to the next field instead of typing a tab character into the text.
    field->setTabChangesFocus(true);
    return field;
}

void FillTypeListCombo(QComboBox* combo, const CObservingLog& log, int code) {
    combo->clear();
    for (int i = 0; i < log.GetTypeCount(code); ++i) {
        int32_t id = -1;
        std::string name;
        // An entry that cannot be read is left out, so positions in the combo may differ from
        // those in the list; the id is what identifies an entry.
        if (log.GetTypeNameAt(code, i, id, name)) combo->addItem(LogText(name), id);
    }
    // Qt selects the first entry added to an empty combo. Without this reset ComboId would report
    // a record that nobody chose.
    combo->setCurrentIndex(-1);
}

namespace {

// Shared by the four equipment and site lists. Info needs the members name and id, and get returns
// false for an entry to be skipped.
template <class Info, class Getter>
void FillCombo(QComboBox* combo, int count, Getter get) {
    combo->clear();
    for (int i = 0; i < count; ++i) {
        Info info;
        if (get(i, info)) combo->addItem(LogText(info.name), info.id);
    }
    combo->setCurrentIndex(-1);
}

}  // namespace

void FillSiteCombo(QComboBox* combo, const CObservingLog& log) {
    FillCombo<SiteInfo>(combo, log.GetSiteCount(),
                        [&log](int i, SiteInfo& s) { return log.GetSiteInfoAt(i, s); });
}

void FillInstrumentCombo(QComboBox* combo, const CObservingLog& log) {
    FillCombo<InstrumentInfo>(combo, log.GetInstrumentCount(),
                              [&log](int i, InstrumentInfo& s) { return log.GetInstrumentInfoAt(i, s); });
}

void FillEyepieceCombo(QComboBox* combo, const CObservingLog& log) {
    FillCombo<EyepieceInfo>(combo, log.GetEyepieceCount(),
                            [&log](int i, EyepieceInfo& s) { return log.GetEyepieceInfoAt(i, s); });
}

void FillBarlowCombo(QComboBox* combo, const CObservingLog& log) {
    FillCombo<BarlowInfo>(combo, log.GetBarlowCount(),
                          [&log](int i, BarlowInfo& s) { return log.GetBarlowInfoAt(i, s); });
}

void SelectComboId(QComboBox* combo, int32_t id) {
    // findData gives -1 for an id that is not in the list, which also clears the choice.
    combo->setCurrentIndex(id < 0 ? -1 : combo->findData(id));
}

void SelectComboIdOrOnlyEntry(QComboBox* combo, int32_t id) {
    SelectComboId(combo, id);
    if (combo->currentIndex() < 0 && combo->count() == 1) combo->setCurrentIndex(0);
}

int32_t ComboId(const QComboBox* combo) {
    if (combo->currentIndex() < 0) return -1;
    bool ok = false;
    const int id = combo->currentData().toInt(&ok);
    // An entry whose data is not a number counts as no choice.
    return ok ? id : -1;
}

QString StoredFloatText(float value) {
    char digits[64];
    const float size = std::fabs(value);
    // Plain digits, as typed, for every value the fields take (heights of -32000 m to focal
    // lengths of 99999 mm, powers from 0.01); the shortest form, which may take an exponent, only
    // for values no dialog takes (a file written elsewhere).
    const bool plain = value == 0 || (size >= 1e-4f && size < 1e9f);
    const std::to_chars_result written =
        plain ? std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed)
              : std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no closing zero, so the length comes from the end pointer it returns.
    return QString::fromLatin1(digits, written.ptr - digits);
}

void ShowStoredFloat(QLineEdit* edit, float value) {
    edit->setText(StoredFloatText(value));
}

QString LogText(const std::string& cp1252) {
    return FromCp1252(cp1252);
}

std::string StoredText(const QString& text) {
    return ToCp1252(text);
}

QString LogLines(const std::string& cp1252) {
    QString text = FromCp1252(cp1252);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Expects line ends of LF alone, as FieldLines and LogLines give them; a CR LF already in the text
// would become CR CR LF.
std::string StoredLines(const QString& text) {
    QString stored = text;
    stored.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToCp1252(stored);
}

QString FieldLines(const QPlainTextEdit* field) {
    QString text = field->document()->toRawText();
    // The raw text separates paragraphs with U+2029 and lines within a paragraph with U+2028; both
    // become LF.
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
    return text;
}

void LimitTextField(QPlainTextEdit* field, int limit) {
    const auto limitNow = [field, limit] {
        const QString text = field->toPlainText();
        // Text that fits is left alone, so ordinary typing keeps its cursor and undo history.
        if (text.size() + text.count(QLatin1Char('\n')) <= limit) return;
        qsizetype keep = 0, used = 0;
        while (keep < text.size()) {
            // Counts a line break as the two characters it takes when stored. With limit 5, "ab"
            // and "cd" on two lines need 6: a, b, the break and c use 5, so d is cut. A break that
            // would only half fit is dropped whole.
            const qsizetype width = text[keep] == QLatin1Char('\n') ? 2 : 1;
            if (used + width > limit) break;
            used += width;
            ++keep;
        }
        // Setting the text would signal textChanged and run this function again from within
        // itself.
        const QSignalBlocker blocker(field);
        field->setPlainText(text.left(keep));
        QTextCursor cursor = field->textCursor();
        cursor.movePosition(QTextCursor::End);
        field->setTextCursor(cursor);
    };
    QObject::connect(field, &QPlainTextEdit::textChanged, field, limitNow);
    // Also cuts text that was in the field before the limit was set.
    limitNow();
}

void SetHemisphere(CUpDown* spin, QLineEdit* word, int position, const QString& first,
                   const QString& second) {
    spin->SetPosition(position);
    // Reads the position back from the arrows, so the word matches what they hold.
    word->setText(spin->Position() == 0 ? first : second);
}

void ConnectHemisphere(CUpDown* spin, QLineEdit* word, const QString& first, const QString& second) {
    spin->SetRange(0, 1);
    // With two positions and wrapping, either arrow switches to the other word.
    spin->SetWrap(true);
    QObject::connect(spin, &CUpDown::positionChanged, word,
                     [word, first, second](int position) { word->setText(position == 0 ? first : second); });
}

void RefuseCombo(QComboBox* combo, const char* text) {
    ShowMessage(text, MsgIcon::Error);
    combo->setFocus(Qt::OtherFocusReason);
}

CommonNameMatch ChooseCommonName(QWidget* parent, const std::string& typed,
                                 std::vector<CommonNameMatch> choices) {
    CCommonNameChoiceDlg choice(parent, typed, std::move(choices), CCommonNameChoiceDlg::kPickName);
    // A default CommonNameMatch stands for cancel, so the caller should test for empty texts
    // before looking up an object.
    if (choice.exec() != QDialog::Accepted) return CommonNameMatch();
    return {choice.Name, choice.Designation};
}
