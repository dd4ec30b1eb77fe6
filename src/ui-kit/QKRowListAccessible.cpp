#include "ui-kit/QKRowListAccessible.h"

#include "ui-kit/QKAccessibleParts.h"
#include "ui-kit/QKRowActions.h"

#include <memory>
#include <QHash>
#include <QItemSelectionModel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>

namespace QKAccessibleParts {

namespace {

// --- QKRowList and marked list views: rows drawn by a delegate

// One row of the model: its name and description from the model, its tick or pin as a check
// state, and the buttons its delegate draws as actions named as the buttons are. It follows its
// row through insertions, removals and moves, and goes invalid with it (or when the model is reset
// or replaced): a row the list shows later is another object, so what a reader kept of this one is
// never taken for a row it did not describe.
class RowAccessible : public PartAccessible<QListView> {
public:
    RowAccessible(QListView* list, const QModelIndex& index)
        : PartAccessible(list), m_index(index) {}

    bool isValid() const override {
        return m_owner && m_index.isValid() && m_index.model() == m_owner->model() &&
               m_index.parent() == m_owner->rootIndex();
    }
    QModelIndex index() const { return m_index; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return QString();
        switch (t) {
        case QAccessible::Name: {
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return QString();
        }
    }

    QRect rect() const override {
        if (!isValid())
            return QRect();
        const QRect local = m_owner->visualRect(m_index);
        return QRect(m_owner->viewport()->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QModelIndex i = m_index;
        s.invisible = !m_owner->isVisible();
        s.disabled = !m_owner->isEnabled();
        s.focusable = m_owner->focusPolicy() != Qt::NoFocus;
        s.focused = m_owner->hasFocus() && m_owner->currentIndex() == i;
        s.selectable = m_owner->selectionMode() != QAbstractItemView::NoSelection;
        s.selected = m_owner->selectionModel() && m_owner->selectionModel()->isSelected(i);
        const QVariant check = i.data(Qt::CheckStateRole);
        if (check.isValid()) {
            s.checkable = true;
            s.checked = check.toInt() == Qt::Checked;
        }
        return s;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (QKRowActions* d = delegate(); d && m_owner->isEnabled()) {
            for (const auto& [button, spoken] : d->rowActions(m_index))
                names << spoken;
        }
        return names;
    }
    void doAction(const QString& name) override {
        QKRowActions* d = delegate();
        if (!d || !m_owner->isEnabled())
            return;
        const QModelIndex i = m_index;
        for (const auto& [button, spoken] : d->rowActions(i)) {
            if (spoken == name) {
                d->triggerAction(i, button);
                return;
            }
        }
    }

private:
    QKRowActions* delegate() const {
        return isValid() ? dynamic_cast<QKRowActions*>(m_owner->itemDelegate()) : nullptr;
    }

    QPersistentModelIndex m_index;
};

// The list: one child per row of its model, made when first asked for and kept while its row
// lasts. It listens to the model it describes, so a reader hears of every change of a row it was
// given: a row whose data changes tells its new name, description or check state; rows that come
// with a reset (a new scan, a new model) are new objects, and when the list has the focus its
// current row (or the list, with none) takes it again so the reader reads what now stands there.
class RowListAccessible : public QAccessibleWidget {
public:
    explicit RowListAccessible(QListView* list) : QAccessibleWidget(list, QAccessible::List) {
        follow();
    }
    ~RowListAccessible() override { retire(); }

    int childCount() const override {
        const QListView* l = list();
        return l->model() ? l->model()->rowCount(l->rootIndex()) : 0;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        follow();
        const QModelIndex at =
            list()->model()->index(index, list()->modelColumn(), list()->rootIndex());
        if (RowAccessible* row = rowAt(index, at))
            return row;
        // Rows moved, went or came since the objects were filed by row: filed again.
        settle();
        if (RowAccessible* row = rowAt(index, at))
            return row;
        auto* row = new RowAccessible(list(), at);
        m_rows.insert(index, QAccessible::registerAccessibleInterface(row));
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const QAccessible::Id id : std::as_const(m_rows)) {
            if (QAccessible::accessibleInterface(id) == child) {
                const auto* row = static_cast<const RowAccessible*>(child);
                return row->isValid() ? row->index().row() : -1;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QListView* l = list();
        const QModelIndex i = l->indexAt(l->viewport()->mapFromGlobal(QPoint(x, y)));
        return i.isValid() ? child(i.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QListView* l = list();
        return l->hasFocus() && l->currentIndex().isValid() ? child(l->currentIndex().row())
                                                            : nullptr;
    }

private:
    QListView* list() const { return static_cast<QListView*>(widget()); }

    RowAccessible* rowAt(int index, const QModelIndex& at) const {
        const auto it = m_rows.constFind(index);
        if (it == m_rows.cend())
            return nullptr;
        auto* row = static_cast<RowAccessible*>(QAccessible::accessibleInterface(it.value()));
        return row && row->isValid() && row->index() == at ? row : nullptr;
    }

    // Files the row objects by the rows they now stand for, and lets go of those whose rows went.
    void settle() const {
        QHash<int, QAccessible::Id> rows;
        for (const QAccessible::Id id : std::as_const(m_rows)) {
            const auto* row = static_cast<RowAccessible*>(QAccessible::accessibleInterface(id));
            if (row && row->isValid() && !rows.contains(row->index().row()))
                rows.insert(row->index().row(), id);
            else
                QAccessible::deleteAccessibleInterface(id);
        }
        m_rows = rows;
    }

    void retire() const {
        for (const QAccessible::Id id : std::as_const(m_rows))
            QAccessible::deleteAccessibleInterface(id);
        m_rows.clear();
    }

    // Listens to the list's model, the one it has now (a list may be given another).
    void follow() const {
        QAbstractItemModel* model = list()->model();
        if (m_watched && m_model == model)
            return;
        retire();
        m_watched = std::make_unique<QObject>();
        m_model = model;
        if (!model)
            return;
        QObject* context = m_watched.get();
        QObject::connect(model, &QAbstractItemModel::dataChanged, context,
                         [this](const QModelIndex& from, const QModelIndex& to,
                                const QList<int>& roles) { tellChanged(from, to, roles); });
        QObject::connect(model, &QAbstractItemModel::modelReset, context, [this] {
            retire();
            tellFocus();
        });
        const auto refile = [this] { settle(); };
        QObject::connect(model, &QAbstractItemModel::rowsInserted, context, refile);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, context, refile);
        QObject::connect(model, &QAbstractItemModel::rowsMoved, context, refile);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, context, refile);
    }

    // Tells what changed of the rows a reader was given, among those from `from` to `to`.
    void tellChanged(const QModelIndex& from, const QModelIndex& to,
                     const QList<int>& roles) const {
        const auto changed = [&roles](std::initializer_list<int> of) {
            if (roles.isEmpty())
                return true;
            for (int role : of)
                if (roles.contains(role))
                    return true;
            return false;
        };
        const bool name = changed({Qt::DisplayRole, Qt::AccessibleTextRole});
        const bool description = changed({Qt::AccessibleDescriptionRole});
        const bool check = changed({Qt::CheckStateRole});
        if (!name && !description && !check)
            return;
        const QList<QAccessible::Id> ids = m_rows.values();
        for (const QAccessible::Id id : ids) {
            auto* row = static_cast<RowAccessible*>(QAccessible::accessibleInterface(id));
            if (!row || !row->isValid() || row->index().parent() != from.parent() ||
                row->index().row() < from.row() || row->index().row() > to.row())
                continue;
            if (name) {
                QAccessibleEvent event(row, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
            if (description) {
                QAccessibleEvent event(row, QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&event);
            }
            if (check && row->state().checkable) {
                QAccessible::State states;
                states.checked = true;
                QAccessibleStateChangeEvent event(row, states);
                QAccessible::updateAccessibility(&event);
            }
        }
    }

    // After a reset the row a reader was on is gone: the focus is told again, on the list's
    // current row or on the list.
    void tellFocus() const {
        QListView* l = list();
        if (!l->hasFocus())
            return;
        QAccessibleEvent event(l, QAccessible::Focus);
        if (l->currentIndex().isValid())
            event.setChild(l->currentIndex().row());
        QAccessible::updateAccessibility(&event);
    }

    mutable QHash<int, QAccessible::Id> m_rows;
    mutable QPointer<QAbstractItemModel> m_model;
    // The connections to m_model, gone with it.
    mutable std::unique_ptr<QObject> m_watched;
};

} // namespace

QAccessibleInterface* rowListAccessible(QListView* list) {
    return new RowListAccessible(list);
}

bool isRowListAccessible(const QAccessibleInterface* made) {
    return dynamic_cast<const RowListAccessible*>(made) != nullptr;
}

} // namespace QKAccessibleParts
