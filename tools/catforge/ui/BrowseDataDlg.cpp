#include "BrowseDataDlg.h"

#include "Codec.h"
#include "DataFileRecords.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

CBrowseDataDlg::CBrowseDataDlg(const std::vector<FieldDefinition>& fields, const std::string& path,
                               int32_t recordLength, int64_t total, QWidget* parent)
    : QDialog(parent), m_Fields(fields), m_Path(path), m_RecordLength(recordLength), m_Total(total) {
    setObjectName("BrowseDataDlg");
    setWindowTitle(tr("Browse Data"));
    auto* layout = new QVBoxLayout(this);
    m_Table = new QTableWidget(0, static_cast<int>(fields.size()), this);
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Table->verticalHeader()->hide();
    m_Table->setWordWrap(false);
    const QFontMetrics metrics(m_Table->font());
    // Rows as a list's: a line of text each.
    m_Table->verticalHeader()->setMinimumSectionSize(metrics.height() + 4);
    m_Table->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    QStringList titles;
    for (const FieldDefinition& f : fields)
        titles << FromCp1252(f.Name);
    m_Table->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < m_Table->columnCount(); ++c)
        m_Table->setColumnWidth(c, metrics.horizontalAdvance(titles[c]) + 4 * metrics.averageCharWidth());
    layout->addWidget(m_Table, 1);

    auto* row = new QHBoxLayout;
    m_Label = new QLabel(this);
    row->addWidget(m_Label, 1);
    m_Previous = new QPushButton(tr("&Previous"), this);
    m_Next = new QPushButton(tr("&Next"), this);
    m_Ok = new QPushButton(tr("OK"), this);
    m_Previous->setAutoDefault(false);
    m_Next->setAutoDefault(false);
    m_Ok->setDefault(true);
    row->addWidget(m_Previous);
    row->addWidget(m_Next);
    row->addWidget(m_Ok);
    layout->addLayout(row);
    resize(760, 520);

    connect(m_Next, &QPushButton::clicked, this, &CBrowseDataDlg::OnNext);
    connect(m_Previous, &QPushButton::clicked, this, &CBrowseDataDlg::OnPrevious);
    connect(m_Ok, &QPushButton::clicked, this, &CBrowseDataDlg::accept);
}

void CBrowseDataDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_PerPage > 0) return;
    // A page is as many records as the table shows at once, and never fewer than one, so that
    // Next always moves on.
    layout()->activate();
    const int rowHeight = std::max(1, m_Table->verticalHeader()->defaultSectionSize());
    m_PerPage = std::max(1, m_Table->viewport()->height() / rowHeight);
    m_First = 0;
    FillPage();
}

void CBrowseDataDlg::FillPage() {
    std::vector<std::string> records;
    bool reachedEnd = false;
    // No page goes past the records the command counted: after them the file may hold a line
    // from which records would be cut at the wrong bytes.
    const int64_t wanted = std::clamp<int64_t>(m_Total - m_First, 0, m_PerPage);
    if (ReadDataFileRecords(m_Path, m_RecordLength, m_First, static_cast<int>(wanted), records, reachedEnd)) {
        m_ReachedEnd = reachedEnd || static_cast<int64_t>(records.size()) < m_PerPage;
        m_Table->setRowCount(0);
        m_Table->setRowCount(static_cast<int>(records.size()));
        for (int r = 0; r < static_cast<int>(records.size()); ++r) {
            for (int c = 0; c < static_cast<int>(m_Fields.size()); ++c) {
                // The field's bytes as they stand, blanks included.
                const std::string_view bytes =
                    FieldBytes(records[static_cast<size_t>(r)], m_Fields[static_cast<size_t>(c)]);
                m_Table->setItem(r, c, new QTableWidgetItem(FromCp1252(bytes)));
            }
        }
        // A column as wide as its title leaves longer fields cut to an ellipsis, and a field cut in
        // the file would look no different from one cut on the screen: every column grows to its
        // page's widest field (and keeps what it has, so pages do not jump).
        for (int c = 0; c < m_Table->columnCount(); ++c) {
            const int had = m_Table->columnWidth(c);
            m_Table->resizeColumnToContents(c);
            m_Table->setColumnWidth(c, std::max(had, m_Table->columnWidth(c)));
        }
        m_Label->setText(QStringLiteral("Records %1 to %2 of %3")
                             .arg(m_First + 1)
                             .arg(m_First + static_cast<int64_t>(records.size()))
                             .arg(m_Total));
    }
    // A file that could not be opened leaves the page as it was; only the buttons follow.
    m_Previous->setEnabled(m_First > 0);
    m_Next->setEnabled(!m_ReachedEnd);
}

void CBrowseDataDlg::OnNext() {
    m_First += m_PerPage;
    FillPage();
}

void CBrowseDataDlg::OnPrevious() {
    m_First = std::max<int64_t>(0, m_First - m_PerPage);
    FillPage();
}
