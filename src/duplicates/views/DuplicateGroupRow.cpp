#include "duplicates/views/DuplicateGroupRow.h"

#include "duplicates/DuplicatesText.h"
#include "duplicates/views/PhotoPicture.h"
#include "platform/RegularFile.h"
#include "platform/SymbolName.h"
#include "ui-kit/Color.h"
#include "ui-kit/QKAccessible.h"
#include "ui-kit/QKBuild.h"
#include "ui-kit/QKFocusRing.h"
#include "ui-kit/QKIconLabel.h"
#include "ui-kit/QKLayout.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 160;
constexpr int kThumbWidth = 140;
constexpr int kThumbHeight = 90;
// The focus ring's place inside the tile's frame: it covers pixels 5 to 7 of the tile, the
// picture and the labels start at 10.
constexpr int kRingInset = 4;

// How wide a text is in a font, remembered across the tiles: the copies of a group, and the
// groups of one folder, share their heads, which the breaking of each path measures again.
// Widgets live on the main thread only; the widths of one font are kept, and of a bounded number
// of texts.
class SharedAdvance {
public:
    explicit SharedAdvance(const QFont& font) : m_font(font) {
        const QString key = font.key();
        if (key != fontKey() || widths().size() > 20'000) {
            fontKey() = key;
            widths().clear();
        }
    }
    int operator()(const QString& text) const { return qRound(exact(text)); }
    // The sum of the widths of the text's pieces, each ending after a "/" (the last one at the
    // text's end). The pieces are what the paths of one folder share, so nearly every head the
    // breaking of a path looks at is summed from widths measured before, where measuring it
    // whole shapes it anew; the sum leaves out only the kerning across a "/".
    // The pieces are summed unrounded: rounding each one first added up to a pixel a piece, and
    // broke lines a folder early that fit whole.
    int byPieces(const QString& text) const {
        qreal sum = 0;
        for (qsizetype from = 0; from < text.size();) {
            const qsizetype slash = text.indexOf(QLatin1Char('/'), from);
            const qsizetype end = slash < 0 ? text.size() : slash + 1;
            sum += exact(text.sliced(from, end - from));
            from = end;
        }
        return qRound(sum);
    }

private:
    qreal exact(const QString& text) const {
        auto it = widths().constFind(text);
        if (it == widths().constEnd())
            it = widths().insert(text, m_font.horizontalAdvance(text));
        return *it;
    }
    static QString& fontKey() {
        static QString key;
        return key;
    }
    static QHash<QString, qreal>& widths() {
        static QHash<QString, qreal> measured;
        return measured;
    }
    QFontMetricsF m_font;
};

// A path on at most `lines` lines, broken after a "/" and cut at its head when it needs more
// (DuplicatesText::pathLines).
class ClampedPath : public QLabel {
public:
    ClampedPath(const QString& text, int lines, QWidget* parent)
        : QLabel(parent), m_full(text), m_lines(lines) {
        // The lines are broken here; the label must not break them again at spaces, or a
        // three-line path would need four.
        setWordWrap(false);
        setToolTip(text);
        setAccessibleName(text);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        refit();
    }
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) {
            m_wrapped.clear();
            // A label not laid out yet breaks its lines at the width its layout gives it, when
            // it gets it; breaking them at the width it has now would be thrown away.
            if (testAttribute(Qt::WA_Resized) || isVisible())
                refit();
            else
                updateGeometry();
        }
    }
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        return QSize(kThumbWidth, fm.lineSpacing() * shownLines());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    // Breaking a long path measures many candidate lines, and layouts ask for the size hint
    // over and over, at the thumbnail's width and at the width the label has (which differ until
    // it is laid out): the lines of each width asked for are kept until the font changes.
    // The lines are broken on widths summed by pieces, then each line is measured whole once: in
    // the rare font whose kerning across a "/" makes one wider than the sum, the path is broken
    // again on whole measurements, so a line never runs past the width.
    QStringList wrapped(int width) const {
        auto it = m_wrapped.find(width);
        if (it == m_wrapped.end()) {
            const SharedAdvance advance(font());
            QStringList lines =
                DuplicatesText::pathLines(m_full, m_lines, width, [&advance](const QString& text) {
                    return advance.byPieces(text);
                });
            if (std::any_of(lines.cbegin(), lines.cend(),
                            [&](const QString& line) { return advance(line) > width; }))
                lines = DuplicatesText::pathLines(m_full, m_lines, width, advance);
            it = m_wrapped.insert(width, lines);
        }
        return *it;
    }
    int shownLines() const {
        // The tile gives the label exactly the thumbnail's width, laid out or not yet.
        return std::max<int>(1, int(wrapped(kThumbWidth).size()));
    }
    void refit() {
        const QString text = wrapped(std::max(width(), 10)).join(QLatin1Char('\n'));
        if (text != QLabel::text()) {
            setText(text);
            updateGeometry();
        }
    }

    QString m_full;
    int m_lines;
    mutable QHash<int, QStringList> m_wrapped;
};

} // namespace

DuplicateTile::DuplicateTile(const QString& path, QWidget* parent)
    : QAbstractButton(parent), m_path(path) {
    setObjectName(QStringLiteral("duplicateTile"));
    // A button's own size policy would hold the tile to one line's height, and its roles would
    // give the labels inside the button's text colour instead of the window's.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);
    setFixedWidth(kTileWidth);
    setCursor(Qt::PointingHandCursor);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(DuplicatesText::shownPath(path));
    QKAccessible::setChoice(this, QAccessible::RadioButton);
    QKFocusRing::pressOnReturn(this);
    using namespace QKLayout;
    Box column = QKLayout::column(
        {10, 10, 10, 10}, 4,
        {part(m_thumb = new PhotoPicture(path, PhotoPicture::Mode::Fill, "doc"_sym, 6,
                                         2 * kThumbWidth, this))
             .with([](PhotoPicture* thumb) { thumb->setFixedSize(kThumbWidth, kThumbHeight); }),
         part(new ClampedPath(DuplicatesText::shownPath(path), 3, this))
             .name(QStringLiteral("tilePath"))
             .font(TextStyle::Caption2)
             .ink(QKForeground::Secondary)});
    const std::optional<QDateTime> born = RegularFile(path).birthTime();
    if (born && born->isValid())
        column.add(part(QKBuild::label(DuplicatesText::createdLine(born->date()),
                                       TextStyle::Caption2, QKForeground::Primary, this))
                       .name(QStringLiteral("tileCreated")));
    column
        .add(part(m_keeping =
                      new QKIconLabel("checkmark.circle.fill"_sym, DuplicatesText::keepingThisOne(),
                                      QKFont{.style = TextStyle::Caption2, .weight = QFont::Bold},
                                      QKForeground::Green, this))
                 .name(QStringLiteral("keepingThisOne"))
                 .with([](QWidget* keeping) {
                     // The tile keeps room for the label, so choosing a keeper never grows the
                     // row past its scroll area.
                     QSizePolicy policy = keeping->sizePolicy();
                     policy.setRetainSizeWhenHidden(true);
                     keeping->setSizePolicy(policy);
                     keeping->setVisible(false);
                 }))
        .add(stretch(1))
        .on(this);
}

bool DuplicateTile::hasThumbnail() const {
    return m_thumb->hasImage();
}

void DuplicateTile::setKeeper(bool keeper) {
    setChecked(keeper);
    m_keeping->setVisible(keeper);
}

void DuplicateTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(frame, 8, 8);
    QColor fill = QKForeground::color(QKForeground::Quaternary, palette());
    fill.setAlphaF(fill.alphaF() * 0.4f);
    p.fillPath(shape, fill);
    if (isChecked()) {
        p.setPen(QPen(Color::system(Color::SystemColor::Green, Color::isDark(palette())), 2));
        p.drawPath(shape);
    }
    // On the tile's own face, two pixels clear of the keeper's outline and of the picture, so
    // the face is all that lies beside it and a focused keeper shows both.
    if (QKFocusRing::shows(this)) {
        const QColor face = Color::over(fill, palette().color(QPalette::Active, QPalette::Window));
        QKFocusRing::paint(p, frame.adjusted(kRingInset, kRingInset, -kRingInset, -kRingInset),
                           8 - kRingInset, palette(), face, {face});
    }
}

// The sideways scrolling strip of a group's tiles, 10 points apart, each made as it comes near
// the view: a group of hundreds of copies made whole would make hundreds of tiles (widgets, a
// picture read and a file's dates each) in one turn of the main thread. The strip is as wide as
// every tile from the start, so its scroll bar spans the whole group, and a tile once made is
// kept. The first tiles and the last one are made with the strip, so Tab and Shift+Tab from
// outside reach the first and the last copy; a tile taking the focus has its neighbours made, and
// every tile is placed in the focus chain after the made one before it, so Tab walks the copies
// in their order either way. It is always as tall as the tallest tile made plus the scroll bar, so
// nothing scrolls vertically or is cut off; the tiles' height follows the text size, so they are
// placed again whenever one asks for it.
class DuplicateGroupRow::TileScroller : public QScrollArea {
public:
    using Make = std::function<DuplicateTile*(int index, QWidget* strip)>;

    TileScroller(int count, Make makeTile, QWidget* parent)
        : QScrollArea(parent), m_count(count), m_make(std::move(makeTile)) {
        // Tab moves through the tiles, each brought into view as it takes the focus; a stop of
        // the strip's own would be an empty one before them. A click still gives it the keys.
        setFocusPolicy(Qt::ClickFocus);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        m_strip = new QWidget(this);
        m_strip->setAutoFillBackground(false);
        setWidget(m_strip);
        m_strip->installEventFilter(this);
        for (int index = 0; index < std::min(count, kFirstTiles); ++index)
            make(index);
        make(count - 1);
        place();
    }
    // The tiles made so far, in the copies' order.
    QList<DuplicateTile*> tiles() const { return m_tiles.values(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_strip && event->type() == QEvent::LayoutRequest) {
            place();
        } else if (event->type() == QEvent::LayoutRequest && watched->parent() == m_strip) {
            // A tile's size changed (its text size did), shown or not: the strip has no layout
            // to hear of it, and a hidden strip is told nothing.
            placeLater();
        } else if (event->type() == QEvent::FocusIn && watched->parent() == m_strip) {
            const int index = watched->property(kIndex).toInt();
            const bool before = make(index - 1);
            if (make(index + 1) || before)
                place();
        }
        return QScrollArea::eventFilter(watched, event);
    }

protected:
    void changeEvent(QEvent* event) override {
        QScrollArea::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            place();
    }
    void showEvent(QShowEvent* event) override {
        QScrollArea::showEvent(event);
        place();
    }
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        reach();
    }
    void scrollContentsBy(int dx, int dy) override {
        QScrollArea::scrollContentsBy(dx, dy);
        if (dx != 0)
            reach();
    }

private:
    static constexpr int kSpacing = 10;
    static constexpr int kPitch = kTileWidth + kSpacing;
    // Made with the strip: more than a wide window shows.
    static constexpr int kFirstTiles = 8;
    // How far on either side of the view tiles are made ahead.
    static constexpr int kAhead = 2 * kPitch;
    // How long one turn may spend making tiles; the rest follow on later turns.
    static constexpr qint64 kTurnBudgetMs = 12;
    static constexpr const char* kIndex = "copyIndex";

    // Makes the tiles in and around the view, from its left edge, a turn's share at a time.
    void reach() {
        const int left = horizontalScrollBar()->value();
        const int first = std::max(0, (left - kAhead) / kPitch);
        const int last = std::min(m_count - 1, (left + viewport()->width() + kAhead) / kPitch);
        QElapsedTimer spent;
        spent.start();
        bool made = false;
        int index = first;
        for (; index <= last && spent.elapsed() < kTurnBudgetMs; ++index)
            made |= make(index);
        if (made)
            place();
        if (index <= last && !m_reachQueued) {
            m_reachQueued = true;
            QTimer::singleShot(0, this, [this] {
                m_reachQueued = false;
                reach();
            });
        }
    }
    // Makes the tile of the copy at `index` unless made, or out of the group; true when made now.
    bool make(int index) {
        if (index < 0 || index >= m_count || m_tiles.contains(index))
            return false;
        DuplicateTile* tile = m_make(index, m_strip);
        tile->setProperty(kIndex, index);
        // A tile made after the row follows the made one before it, not the end of the window.
        const auto after = m_tiles.lowerBound(index);
        if (after != m_tiles.begin())
            QWidget::setTabOrder(*std::prev(after), tile);
        tile->installEventFilter(this);
        tile->show();
        m_tiles.insert(index, tile);
        return true;
    }
    // Places the tiles once, after every tile that asks in this turn.
    void placeLater() {
        if (m_placeQueued)
            return;
        m_placeQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_placeQueued = false;
            place();
        });
    }
    // A tile's height at its width: its created line wraps at the largest text sizes.
    static int heightOf(const DuplicateTile* tile) {
        return tile->hasHeightForWidth() ? tile->heightForWidth(kTileWidth)
                                         : tile->sizeHint().height();
    }
    void place() {
        int height = 0;
        for (const DuplicateTile* tile : std::as_const(m_tiles))
            height = std::max(height, heightOf(tile));
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
            it.value()->setGeometry(it.key() * kPitch, 0, kTileWidth, heightOf(it.value()));
        m_strip->resize(std::max(0, m_count * kPitch - kSpacing), height);
        const int fixed = height + horizontalScrollBar()->sizeHint().height();
        if (minimumHeight() != fixed || maximumHeight() != fixed)
            setFixedHeight(fixed);
    }

    int m_count;
    Make m_make;
    QWidget* m_strip;
    QMap<int, DuplicateTile*> m_tiles;
    bool m_reachQueued = false;
    bool m_placeQueued = false;
};

DuplicateGroupRow::DuplicateGroupRow(const DuplicateGroup& group, OnKeep onKeep, QWidget* parent)
    : QWidget(parent), m_group(group), m_onKeep(std::move(onKeep)) {
    setObjectName(QStringLiteral("duplicateGroupRow"));
    using namespace QKLayout;
    TileScroller* scroll = nullptr;
    Box column = QKLayout::column(
        {20, 12, 20, 12}, 8,
        {part(m_header = QKBuild::label(DuplicatesText::rowHeader(int(group.files.size()),
                                                                  group.allocatedRange().first,
                                                                  group.allocatedRange().second),
                                        TextStyle::Caption, QKForeground::Secondary, this))
             .name(QStringLiteral("rowHeader")),
         part(scroll = new TileScroller(
                  int(group.files.size()),
                  [this](int index, QWidget* strip) {
                      const QString file = m_group.files.at(index);
                      auto* tile = new DuplicateTile(file, strip);
                      tile->setKeeper(m_keeper == file);
                      connect(tile, &QAbstractButton::clicked, this,
                              [this, file] { choose(file); });
                      return tile;
                  },
                  this))
             .accessibleName(DuplicatesText::copiesStripName(int(group.files.size())))});
    m_scroller = scroll;

    column
        .add(row(10,
                 {part(m_keep = QKBuild::button(DuplicatesText::keepSelectedButton(), true, this))
                      .name(QStringLiteral("keepSelected"))
                      .accessibleName(DuplicatesText::keepSelectedName(group.files.value(0), false))
                      .with([](QPushButton* keep) { keep->setEnabled(false); }),
                  part(m_frees = QKBuild::label(DuplicatesText::freesLine(group.reclaimableBytes()),
                                                TextStyle::Caption, QKForeground::Secondary, this,
                                                std::nullopt, false))
                      .name(QStringLiteral("freesLine"))
                      .align(Qt::AlignVCenter),
                  stretch(1)}))
        .on(this);
    connect(m_keep, &QPushButton::clicked, this, [this] {
        if (m_keeper && m_onKeep)
            m_onKeep(*m_keeper);
    });
}

void DuplicateGroupRow::choose(const QString& path) {
    if (!m_group.files.contains(path))
        return;
    m_keeper = path;
    for (DuplicateTile* tile : m_scroller->tiles())
        tile->setKeeper(tile->path() == path);
    m_keep->setEnabled(true);
    m_keep->setAccessibleName(DuplicatesText::keepSelectedName(path, true));
    // The copies that would go are now known: the others, at what each takes on the disk.
    m_frees->setText(DuplicatesText::freesLine(m_group.reclaimableBytes(path)));
}
