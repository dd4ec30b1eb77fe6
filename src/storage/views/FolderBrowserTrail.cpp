// The trail of folders entered, in the toolbar: built once, rebuilt as the user walks, and its
// names cut to the room the toolbar gives it.
#include "storage/views/FolderBrowserView.h"

#include "storage/FolderBrowserText.h"
#include "storage/FolderTree.h"
#include "ui-kit/QKBuild.h"
#include "ui-kit/QKLayout.h"
#include "ui-kit/QKSymbol.h"
#include "ui-kit/QKSymbolButton.h"

#include <algorithm>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The property of a trail button that holds its folder's whole name, whatever the button shows.
constexpr char kWholeName[] = "wholeName";
// Between the trail's parts.
constexpr int kTrailSpacing = 4;

// A trail button: accent text while it leads somewhere, plain text for where the user is.
QPushButton* linkButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 2px 2px; }"));
    QKFont::apply(button, TextStyle::Callout);
    return button;
}

void setLinkEnabled(QPushButton* button, bool enabled) {
    button->setEnabled(enabled);
    QKForeground::apply(button, enabled ? QKForeground::Tint : QKForeground::Primary);
}

// The widest a name may be for all of `widths` to share `room`: the narrowest stay whole one after
// another while each fits its share of what those before it left; all whole, the widest.
int waterLevel(QList<int> widths, int room) {
    std::sort(widths.begin(), widths.end());
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const int share = room / int(widths.size() - i);
        if (widths.at(i) > share)
            return share;
        room -= widths.at(i);
    }
    return widths.isEmpty() ? 0 : widths.constLast();
}

} // namespace

QScrollArea* FolderBrowserView::buildTrail(QWidget* bar) {
    using namespace QKLayout;
    // The trail never scrolls: its names share the room (fitTrail). The area only keeps the
    // trail's width from reaching the toolbar's, and is no Tab stop of its own: its buttons are.
    // A reader meets it as the group of those buttons, so it is named for what they spell out.
    m_trailView = QKBuild::plainScroll(new QScrollArea(bar));
    m_trailView->setObjectName(QStringLiteral("folderBrowserPath"));
    m_trailView->setAccessibleName(FolderBrowserText::trailName());
    m_trailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_trailView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_trailView->setFocusPolicy(Qt::NoFocus);
    auto* trail = new QWidget(m_trailView);
    row({0, 0, 0, 0}, kTrailSpacing,
        {part(m_home = linkButton(FolderBrowserText::homeButton(), trail))
             .name(QStringLiteral("folderBrowserHome")),
         // The folders entered, after "Home": rebuilt whenever the trail changes.
         part(m_crumbs = new QWidget(trail)).with([](QWidget* crumbs) { crumbs->hide(); }),
         stretch(1)})
        .on(trail);
    connect(m_home, &QPushButton::clicked, this, &FolderBrowserView::goHome);
    m_trailView->setWidget(trail);
    trail->setAutoFillBackground(false); // setWidget turns it on; the toolbar shows through
    m_trailView->setMinimumHeight(trail->sizeHint().height());
    // A new width, or a new text size, cuts the names anew.
    for (QWidget* w : {m_trailView->viewport(), trail, m_crumbs})
        w->installEventFilter(this);
    return m_trailView;
}

void FolderBrowserView::rebuildTrail() {
    for (QWidget* part : std::as_const(m_trailParts))
        delete part;
    m_trailParts.clear();
    if (!m_tree)
        return;
    const QStringList& trail = m_tree->trail();
    setLinkEnabled(m_home, !trail.isEmpty());
    m_back->setEnabled(!trail.isEmpty());
    delete m_crumbs->layout();
    QKLayout::Box crumbs = QKLayout::row({0, 0, 0, 0}, kTrailSpacing, {});
    for (int i = 0; i < trail.size(); ++i) {
        auto* chevron =
            new QKSymbol(QStringLiteral("chevron.right"), QKFont{.style = TextStyle::Caption2},
                         QKForeground::Tertiary, m_crumbs);
        const QString name = QFileInfo(trail.at(i)).fileName();
        QPushButton* button = linkButton(name, m_crumbs);
        button->setObjectName(QStringLiteral("folderBrowserTrail%1").arg(i));
        button->setAccessibleName(name);
        button->setProperty(kWholeName, name);
        setLinkEnabled(button, i + 1 < trail.size());
        connect(button, &QPushButton::clicked, this, [this, i] { jumpTo(i); });
        crumbs.add(chevron).add(button);
        m_trailParts << chevron << button;
    }
    crumbs.on(m_crumbs);
    m_crumbs->setVisible(!trail.isEmpty());
    fitTrail();
}

void FolderBrowserView::fitTrail() {
    // The names share what Home and the chevrons leave: each name whole while all fit, else every
    // name wider than a common cap is cut to it with "…" (so short names stay whole and the cut
    // falls on the long ones). A cut name gives its whole self as its tooltip and accessible
    // description; its accessible name is always whole.
    QList<QPushButton*> names;
    const QList<QWidget*> parts = QList<QWidget*>{m_home} + m_trailParts;
    int room = m_trailView->viewport()->width() -
               int(std::max<qsizetype>(0, parts.size() - 1)) * kTrailSpacing;
    for (QWidget* w : parts) {
        auto* button = qobject_cast<QPushButton*>(w);
        if (button && button->property(kWholeName).isValid()) {
            names << button;
            // What the button adds around its text: its padding and the style's margins.
            room -= button->sizeHint().width() -
                    button->fontMetrics().horizontalAdvance(button->text());
        } else {
            room -= w->sizeHint().width();
        }
    }
    if (names.isEmpty())
        return;
    const QFontMetrics fm = names.constFirst()->fontMetrics();
    QList<int> wanted;
    for (QPushButton* button : std::as_const(names))
        wanted << fm.horizontalAdvance(button->property(kWholeName).toString());
    // Cut to less than a few letters, a name says nothing: then the outermost names fold to "…"
    // one by one, leaving their room to the inner ones, down to the folder the user is in.
    const int ellipsis = fm.horizontalAdvance(QChar(0x2026));
    const int readable = 4 * fm.averageCharWidth() + ellipsis;
    qsizetype folded = 0;
    int cap = waterLevel(wanted, std::max(0, room));
    while (cap < readable && folded + 1 < names.size()) {
        ++folded;
        cap = waterLevel(wanted.mid(folded), std::max(0, room - int(folded) * ellipsis));
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        QPushButton* button = names.at(i);
        const QString whole = button->property(kWholeName).toString();
        const QString text = i < folded ? QString(QChar(0x2026))
                             : wanted.at(i) <= cap
                                 ? whole
                                 : fm.elidedText(whole, Qt::ElideRight, std::max(cap, ellipsis));
        const QString offered = text == whole ? QString() : whole;
        if (button->text() != text)
            button->setText(text);
        button->setToolTip(offered);
        button->setAccessibleDescription(offered);
    }
}
