// What a person sees of a window's texts, as the tests of every window check it: each column of a
// list shows its title and every row's text whole, the title bar shows the whole title, a tab bar
// shows all its tabs, a field's hint and a wrapped note fit their space, no widget lies over
// another, and every text stands out from what it is drawn on. Each check returns its findings as
// short texts that name what is wrong; an empty list means the window reads as written.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

// ---- Columns ----

// The style option a view paints an item with (the view's own, protected, function).
class WindowFitItemOption : public QAbstractItemView {
public:
    static void Init(const QAbstractItemView* view, QStyleOptionViewItem* option) {
        (view->*(&WindowFitItemOption::initViewItemOption))(option);
    }
};

// The columns of a list or table whose title or the text of any row does not fit: each as
// "title" with the first row whose text is cut. Every row counts, not only those scrolled into
// view: a column sized from the first rows (or before the list had its size) cuts later ones.
inline QStringList CutColumns(const QAbstractItemView* view, QHeaderView* header) {
    QStringList cut;
    const QAbstractItemModel* model = view->model();
    if (!model || !header || header->orientation() != Qt::Horizontal) return cut;
    const QModelIndex root = view->rootIndex();
    // (enough for every list of the fixtures; a list of many thousands shows its first ones)
    const int rows = std::min(model->rowCount(root), 5000);
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column) || header->sectionSize(column) <= 0) continue;
        const QString title = model->headerData(column, Qt::Horizontal).toString();
        if (header->isVisible() && !title.isEmpty()) {
            // The title's own width between the header's margins, and the sort arrow's room where
            // it is drawn.
            QStyleOptionHeader option;
            option.initFrom(header);
            option.text = title;
            option.section = column;
            option.fontMetrics = QFontMetrics(header->font());
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, header);
            int needed = option.fontMetrics.horizontalAdvance(title) + 2 * margin;
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == column)
                needed += header->height() / 2 + 2 * margin;
            if (needed > header->sectionSize(column))
                cut << QString("\"%1\" (%2 of %3 pixels)")
                           .arg(title)
                           .arg(header->sectionSize(column))
                           .arg(needed);
        }
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column, root);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (!index.isValid() || text.isEmpty()) continue;
            QStyleOptionViewItem option;
            WindowFitItemOption::Init(view, &option);
            option.rect = view->visualRect(index);
            if (option.rect.isEmpty()) continue;
            // The delegate's size for the cell: check box, icon, text and their margins.
            const int needed = view->itemDelegateForIndex(index)->sizeHint(option, index).width();
            if (needed > option.rect.width()) {
                cut << QString("\"%1\", line %2 \"%3\" (%4 of %5 pixels)")
                           .arg(title)
                           .arg(row + 1)
                           .arg(text)
                           .arg(option.rect.width())
                           .arg(needed);
                break;
            }
        }
    }
    return cut;
}

// The cut columns of every list and table the window shows (the platform's file dialog lays out
// its own lists).
inline QStringList CutColumnsIn(const QWidget* window) {
    QStringList cut;
    if (qobject_cast<const QFileDialog*>(window)) return cut;
    for (const QTreeView* tree : window->findChildren<QTreeView*>())
        if (tree->isVisible() && tree->window() == window) cut << CutColumns(tree, tree->header());
    for (const QTableView* table : window->findChildren<QTableView*>())
        if (table->isVisible() && table->window() == window)
            cut << CutColumns(table, table->horizontalHeader());
    return cut;
}

// ---- Title bar ----

// The text the title bar shows: the title, and after it the program's name where the program set
// a display name of its own (as the platform adds it on X11). `programName` empty: none added.
inline QString TitleBarText(const QWidget* window, const QString& programName = QString()) {
    QString title = window->windowTitle();
    title.remove(QStringLiteral("[*]"));
    if (!programName.isEmpty() && !title.endsWith(programName))
        title += (title.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + programName;
    return title;
}

// The width a title bar needs to show `text` whole. The rule: window managers draw the title in a
// bold face of about the program's font size, with the window menu's icon on its left and the
// minimise, maximise and close buttons on its right; each of those four is taken as a square as
// high as a line of that face plus 8 pixels, and the title text keeps 8 pixels on either side.
inline int TitleBarWidthNeeded(const QString& text, QFont font = QGuiApplication::font()) {
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) + 4 * (metrics.height() + 8) + 2 * 8;
}

// The window's title when the window, as it opens, is too narrow for its title bar to show it
// whole (as "Find Object b...ommon Name"). The width as opened counts: a person who makes a window
// narrower than that accepts a shortened title, as in every program.
inline QString CutTitle(const QWidget* window, const QString& programName = QString()) {
    const QString text = TitleBarText(window, programName);
    if (text.isEmpty()) return QString();
    const int needed = TitleBarWidthNeeded(text);
    if (window->width() >= needed) return QString();
    return QString("title \"%1\" cut (%2 of %3 pixels)").arg(text).arg(window->width()).arg(needed);
}

// ---- Tabs, hints, notes and overlaps ----

// Tab bars that hide tabs behind scroll arrows or cut their texts.
inline QStringList HiddenTabs(const QWidget* window) {
    QStringList hidden;
    for (const QTabBar* bar : window->findChildren<QTabBar*>()) {
        if (!bar->isVisible() || bar->window() != window || bar->count() == 0) continue;
        const bool across = bar->shape() == QTabBar::RoundedNorth || bar->shape() == QTabBar::RoundedSouth ||
                            bar->shape() == QTabBar::TriangularNorth ||
                            bar->shape() == QTabBar::TriangularSouth;
        QStringList outside;
        for (int i = 0; i < bar->count(); ++i)
            if (!bar->rect().contains(bar->tabRect(i))) outside << bar->tabText(i);
        const int wanted = across ? bar->sizeHint().width() : bar->sizeHint().height();
        const int has = across ? bar->width() : bar->height();
        if (!outside.isEmpty() || wanted > has)
            hidden << QString("tabs cut or hidden (%1 of %2 pixels): %3")
                          .arg(has)
                          .arg(wanted)
                          .arg(outside.isEmpty() ? QStringLiteral("texts cut") : outside.join(", "));
    }
    return hidden;
}

// Fields whose hint (the grey text of an empty field) is wider than the field, and wrapped notes
// that need more lines than their place gives.
inline QStringList CutHintsAndNotes(const QWidget* window) {
    QStringList cut;
    for (const QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->window() != window || edit->placeholderText().isEmpty()) continue;
        if (qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()) ||
            qobject_cast<const QComboBox*>(edit->parentWidget()))
            continue;
        // The text area of a line edit: its contents less the frame, the text margins, and the
        // font's overhang at either end, which the field keeps clear.
        const QFontMetrics metrics = edit->fontMetrics();
        const int frame =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit) : 0;
        const int room = edit->contentsRect().width() - 2 * frame - 2 * 2 - edit->textMargins().left() -
                         edit->textMargins().right() - std::max(0, -metrics.minLeftBearing()) -
                         std::max(0, -metrics.minRightBearing());
        const int needed = edit->fontMetrics().horizontalAdvance(edit->placeholderText());
        if (needed > room)
            cut << QString("hint \"%1\" cut (%2 of %3 pixels)")
                       .arg(edit->placeholderText())
                       .arg(room)
                       .arg(needed);
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->window() != window || !label->wordWrap() || label->text().isEmpty())
            continue;
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            cut << QString("note \"%1\" cut (%2 of %3 pixels high)")
                       .arg(label->text().left(40) + (label->text().size() > 40 ? "..." : ""))
                       .arg(label->height())
                       .arg(needed);
    }
    return cut;
}

// A widget's rectangle in the window's coordinates, less what its parents clip away.
inline QRect WindowFitShownRect(const QWidget* widget, const QWidget* window) {
    QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return shown;
}

inline QString WindowFitName(const QWidget* w) {
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
    text = text.simplified();
    if (text.size() > 30) text = text.left(30) + "...";
    return QString::fromLatin1(w->metaObject()->className()) +
           (text.isEmpty() ? (w->objectName().isEmpty() ? QString() : " " + w->objectName())
                           : " \"" + text + "\"");
}

// Widgets that layouts place over one another (each pair once).
inline QStringList OverlappingWidgets(const QWidget* window) {
    std::vector<const QWidget*> placed;
    std::vector<const QLayout*> layouts;
    if (window->layout()) layouts.push_back(window->layout());
    for (const QLayout* layout : window->findChildren<QLayout*>())
        layouts.push_back(layout);
    for (const QLayout* layout : layouts)
        for (int i = 0; i < layout->count(); ++i) {
            const QWidget* w = layout->itemAt(i)->widget();
            if (w && w->isVisible() && w->window() == window &&
                std::find(placed.begin(), placed.end(), w) == placed.end())
                placed.push_back(w);
        }
    QStringList over;
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const QWidget *a = placed[i], *b = placed[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            const QRect both = WindowFitShownRect(a, window) & WindowFitShownRect(b, window);
            if (!both.isEmpty())
                over << QString("%1 lies over %2 (%3x%4 pixels)")
                            .arg(WindowFitName(a), WindowFitName(b))
                            .arg(both.width())
                            .arg(both.height());
        }
    return over;
}

// Every check above but the colours'.
inline QStringList FitFindings(const QWidget* window, const QString& programName = QString()) {
    QStringList all;
    const QString title = CutTitle(window, programName);
    if (!title.isEmpty()) all << title;
    for (const QString& column : CutColumnsIn(window))
        all << "column cut: " + column;
    all << HiddenTabs(window) << CutHintsAndNotes(window) << OverlappingWidgets(window);
    return all;
}

// ---- Colours ----

// The contrast ratio of two colours (WCAG 2: (L1 + 0.05) / (L2 + 0.05) of their relative
// luminances, the lighter over the darker): 1 for equal colours, 21 for black and white.
inline double ContrastRatio(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a widget's text is drawn in and on: its own face for the controls that paint one
// (buttons, fields, lists, headers), the face of what lies behind it for the others (labels,
// check boxes, group titles, tabs).
struct WindowFitTextRoles {
    QPalette::ColorRole text, face;
    bool ownFace;
    const char* name;
};

inline std::vector<WindowFitTextRoles> TextRolesOf(const QWidget* w) {
    using P = QPalette;
    if (qobject_cast<const QHeaderView*>(w))
        return {{P::ButtonText, P::Button, true, "ButtonText on Button"}};
    if (qobject_cast<const QAbstractItemView*>(w))
        return {{P::Text, P::Base, true, "Text on Base"},
                {P::HighlightedText, P::Highlight, true, "HighlightedText on Highlight"}};
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        if (qobject_cast<const QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<const QComboBox*>(w->parentWidget()))
            return {};  // (the spin box or combo box counts for it)
        std::vector<WindowFitTextRoles> roles = {{P::Text, P::Base, true, "Text on Base"}};
        if (!edit->placeholderText().isEmpty())
            roles.push_back({P::PlaceholderText, P::Base, true, "PlaceholderText on Base"});
        return roles;
    }
    if (qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w))
        return {{P::Text, P::Base, true, "Text on Base"}};
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable() ? std::vector<WindowFitTextRoles>{{P::Text, P::Base, true, "Text on Base"}}
                                   : std::vector<WindowFitTextRoles>{
                                         {P::ButtonText, P::Button, true, "ButtonText on Button"}};
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w))
        return {{P::ButtonText, P::Button, true, "ButtonText on Button"}};
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
        qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w) ||
        qobject_cast<const QTabBar*>(w))
        return {{P::WindowText, P::Window, false, "WindowText on Window"}};
    return {};
}

// The widget that paints what a see-through widget stands on (the widget itself when it fills its
// own background).
inline const QWidget* WindowFitFaceOf(const QWidget* w) {
    for (const QWidget* up = w; up; up = up->parentWidget())
        if (up->autoFillBackground() || up->isWindow()) return up;
    return w;
}

// A sample of colours chosen for the chart or the printed page (a swatch that paints its own face
// in colours set on it alone, or a label coloured by a style sheet, whose colours the palette does
// not tell): it shows those colours, not the window's.
inline bool IsColourSample(const QWidget* w) {
    return !w->styleSheet().isEmpty() || (w->testAttribute(Qt::WA_SetPalette) && w->autoFillBackground());
}

// Texts of the window, enabled and disabled, whose contrast against what they are drawn on is
// below `minimum` (each control once, at its faintest). Colour samples are left out.
inline QStringList FaintTexts(const QWidget* window, double minimum) {
    QStringList faint;
    std::vector<const QWidget*> widgets = {window};
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && w->window() == window) widgets.push_back(w);
    for (const QWidget* w : widgets) {
        if (IsColourSample(w)) continue;
        double worst = 1e9;
        QString how;
        for (const WindowFitTextRoles& roles : TextRolesOf(w)) {
            const QWidget* faceOwner = roles.ownFace ? w : WindowFitFaceOf(w);
            const QPalette::ColorRole faceRole = roles.ownFace ? roles.face : faceOwner->backgroundRole();
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
                // A see-through control that is switched off alone stands on an enabled face.
                const QPalette::ColorGroup faceGroup =
                    roles.ownFace || !faceOwner->isEnabled() ? group : QPalette::Active;
                const QColor text = w->palette().color(group, roles.text);
                const QColor face = faceOwner->palette().color(faceGroup, faceRole);
                const double ratio = ContrastRatio(text, face);
                if (ratio < worst) {
                    worst = ratio;
                    how = QString("%1 %2 (%3 on %4)")
                              .arg(group == QPalette::Disabled ? "disabled" : "enabled", roles.name,
                                   text.name(), face.name());
                }
            }
        }
        if (worst < minimum)
            faint << QString("%1: %2 reads at %3:1").arg(WindowFitName(w), how).arg(worst, 0, 'f', 2);
    }
    return faint;
}
