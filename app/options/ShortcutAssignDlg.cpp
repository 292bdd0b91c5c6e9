/*
 * Pairs a command with a key combination held in m_Entry. SetEntry gives the starting values,
 * OnShortcut replaces the key and modifiers through the CaptureKey callback, and accept takes the
 * command from the drop-down list. The two halves stay apart until then: m_HasKey tells whether
 * the key half is filled, and the list's current row is what counts for the command. The dialog
 * closes with OK only when both are present.
 */
#include "ShortcutAssignDlg.h"

#include "CommandIds.h"
#include "KeyCaptureDlg.h"
#include "MessageBox.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr const char* kChooseFunction = "Please select a function from the drop-down list.";
constexpr const char* kChooseKey = "Please enter a keyboard shortcut by\nclicking the \"Shortcut\" button.";
}  // namespace

CShortcutAssignDlg::CShortcutAssignDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("ShortcutAssignDlg");
    setWindowTitle(tr("Assign Keyboard Shortcut"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* functionCaption = new QLabel(tr("&Function:"), this);
    grid->addWidget(functionCaption, 0, 0);
    m_Commands = new QComboBox(this);
    functionCaption->setBuddy(m_Commands);
    m_Commands->setObjectName("combo804");
    m_Commands->setEditable(false);
    m_Commands->setMaxVisibleItems(20);
    grid->addWidget(m_Commands, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Shortcut:"), this), 1, 0);
    m_KeyText = new QLabel(this);
    m_KeyText->setObjectName("static806");
    m_KeyText->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    grid->addWidget(m_KeyText, 1, 1);
    auto* capture = new QPushButton(tr("&Shortcut..."), this);
    capture->setObjectName("button805");
    // An auto-default button takes Enter while it has the focus; without this setting Enter stays
    // with OK.
    capture->setAutoDefault(false);
    connect(capture, &QPushButton::clicked, this, &CShortcutAssignDlg::OnShortcut);
    grid->addWidget(capture, 1, 2);
    layout->addLayout(grid);

    auto* note = new QLabel(tr("The first letter of each function name says where the command is found:\n"
                               "M  a menu command\n"
                               "T  a toolbar command\n"
                               "G  a general command, available from the keyboard only"),
                            this);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CShortcutAssignDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The list keeps its rows sorted by name.
    std::vector<::CommandName> names(AssignableCommands().begin(), AssignableCommands().end());
    // The order is by byte value, so the prefix letters keep the groups together: G, then M, then
    // T.
    std::sort(names.begin(), names.end(),
              [](const ::CommandName& a, const ::CommandName& b) { return std::strcmp(a.name, b.name) < 0; });
    for (const ::CommandName& c : names)
        m_Commands->addItem(QString::fromLatin1(c.name), c.id);
    // A combo box selects the first row added to it, so the choice is cleared; otherwise accept
    // would take a command nobody picked.
    m_Commands->setCurrentIndex(-1);

    // The usual capture, run through the key dialog. OnShortcut calls it through the member, so a
    // replacement set after construction takes effect. On false the entry is not touched.
    CaptureKey = [this](ShortcutEntry& entry) {
        CKeyCaptureDlg dialog(this);
        if (dialog.exec() != QDialog::Accepted || !dialog.Captured()) return false;
        entry.key = dialog.Key();
        entry.ctrl = dialog.Ctrl() ? 1 : 0;
        entry.alt = dialog.Alt() ? 1 : 0;
        entry.shift = dialog.Shift() ? 1 : 0;
        return true;
    };
    ShowKey();
}

void CShortcutAssignDlg::SetEntry(const ShortcutEntry& entry, bool hasKey) {
    m_Entry = entry;
    m_HasKey = hasKey;
    // findData gives -1 for a command without a row, -1 itself included, and the list then shows
    // no choice.
    m_Commands->setCurrentIndex(m_Commands->findData(entry.command));
    ShowKey();
}

void CShortcutAssignDlg::ShowKey() {
    m_KeyText->setText(m_HasKey ? QString::fromStdString(ShortcutText(m_Entry)) : QStringLiteral("<None>"));
}

void CShortcutAssignDlg::OnShortcut() {
    // The callback works on a copy, so a cancelled capture leaves the old key in place. Only the
    // key and modifiers are copied back; a command changed by the callback is ignored.
    ShortcutEntry captured = m_Entry;
    if (!CaptureKey || !CaptureKey(captured)) return;
    m_Entry.key = captured.key;
    m_Entry.ctrl = captured.ctrl;
    m_Entry.alt = captured.alt;
    m_Entry.shift = captured.shift;
    m_HasKey = true;
    ShowKey();
}

// The command is checked before the key. When only the key is missing, the command and its name
// are already stored although the dialog stays open, so callers should read them after OK.
void CShortcutAssignDlg::accept() {
    const int row = m_Commands->currentIndex();
    if (row < 0) {
        ShowMessage(kChooseFunction, MsgIcon::Error);
        return;
    }
    m_CommandName = m_Commands->itemText(row).toStdString();
    m_Entry.command = m_Commands->itemData(row).toInt();
    if (!m_HasKey) {
        ShowMessage(kChooseKey, MsgIcon::Error);
        return;
    }
    QDialog::accept();
}
